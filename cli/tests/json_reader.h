// A small JSON reader for the lines of --format=json, shared by the
// program's tests.
#ifndef CLI_TESTS_JSON_READER_H
#define CLI_TESTS_JSON_READER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace json_test {

// A small JSON reader for the lines of --format=json: objects, strings,
// whole numbers, true, false and null; anything else fails the read.
struct Json {
    // A Bool keeps its value in number, 1 for true and 0 for false.
    enum Kind { Null, Bool, Number, String, Object } kind = Null;
    uint64_t number = 0;
    std::string text;
    std::vector<std::pair<std::string, Json>> members;
    // Gives the first member of that name, so {"a":1,"a":2} yields 1, and null when there is none
    // or the value is no object. The pointer leads into members and lasts only as long as they
    // stay unchanged.
    const Json *member(const std::string &name) const {
        for (const auto &m : members)
            if (m.first == name) return &m.second;
        return nullptr;
    }
};

class JsonReader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit JsonReader(const std::string &text) : s_(text) {}
    // The value must be the whole text but for blanks: "12 x" fails. A failed read may leave the
    // value partly filled.
    bool read(Json *value) { return value_of(value) && (skip(), at_ == s_.size()); }

private:
    // Line ends are not skipped, so a line must come without its LF.
    void skip() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
    }
    // On a mismatch only blanks are consumed, so the caller can try another character.
    bool take(char c) {
        skip();
        if (at_ >= s_.size() || s_[at_] != c) return false;
        ++at_;
        return true;
    }
    // Appends to out, which must start empty.
    bool string_of(std::string *out) {
        if (!take('"')) return false;
        for (; at_ < s_.size(); ++at_) {
            const char c = s_[at_];
            if (c == '"') return ++at_, true;
            // The cast keeps UTF-8 bytes above 0x7F, negative where char is signed, from passing
            // for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (++at_ >= s_.size()) return false;
            const char e = s_[at_];
            if (e == '"' || e == '\\' || e == '/') *out += e;
            else if (e == 'n') *out += '\n';
            else if (e == 't') *out += '\t';
            else if (e == 'u' && at_ + 4 < s_.size()) {
                *out += static_cast<char>(std::stoi(s_.substr(at_ + 1, 4), nullptr, 16));
                at_ += 4;
            } else return false;
        }
        return false;
    }
    // The first character decides the kind, and objects recurse through here. The value must be
    // fresh, as digits add to number: "42" goes 0, 4, 42.
    bool value_of(Json *v) {
        skip();
        if (at_ >= s_.size()) return false;
        if (s_[at_] == '"') return v->kind = Json::String, string_of(&v->text);
        if (s_[at_] >= '0' && s_[at_] <= '9') {
            v->kind = Json::Number;
            for (; at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9'; ++at_) v->number = v->number * 10 + (s_[at_] - '0');
            return true;
        }
        for (const char *word : {"true", "false", "null"})
            if (s_.compare(at_, std::string(word).size(), word) == 0) {
                at_ += std::string(word).size();
                v->kind = word[0] == 'n' ? Json::Null : Json::Bool;
                v->number = word[0] == 't';
                return true;
            }
        if (!take('{')) return false;
        v->kind = Json::Object;
        if (take('}')) return true;
        do {
            std::pair<std::string, Json> m;
            // A name must follow each comma, so {"a":1,} fails.
            if (!string_of(&m.first) || !take(':') || !value_of(&m.second)) return false;
            v->members.push_back(std::move(m));
        } while (take(','));
        return take('}');
    }
    const std::string &s_;
    size_t at_ = 0;
};

}  // namespace json_test

#endif
