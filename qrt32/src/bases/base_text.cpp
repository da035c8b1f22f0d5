// Whole bases to and from text: every member table named in the head table,
// each in the .TXT file its name gives, in the current directory.
#include "src/engine/engine.h"
#include "src/tables/fields.h"
#include "src/text/text_export.h"
#include "src/text/text_import.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The member name of head record i, as stored (either name form).
bool member_name(TableInfo *head, uint16_t i, char out[TB_NAME_SLOT + 1]) {
    const char *field = static_cast<const char *>(TbGetFieldAddress(head, i, 1));
    if (!field || head->fieldCount == 0) return false;
    size_t size = qrt::field_size(head, 1);
    if (size > TB_NAME_SLOT) size = TB_NAME_SLOT;
    std::memset(out, 0, TB_NAME_SLOT + 1);
    std::memcpy(out, field, size);
    return true;
}

std::string upper(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The text file of every member, in head-record order.  A member's file is
// the one its name gives (the first 8 characters and ".TXT") unless an
// earlier member has that file already: it then gets the first name of the
// form "first characters~N.TXT" (still 8 characters at most) that no member
// takes or is given, N counting from 1.  Export and import both name the
// files this way, so each finds the other's; a member named twice is one
// table and keeps one file.
std::vector<std::pair<std::string, std::string>> member_files(TableInfo *head) {
    std::vector<std::pair<std::string, std::string>> members;
    std::set<std::string> own;  // every member's own file name
    for (uint32_t i = 1; i <= head->recordCount; ++i) {
        char name[TB_NAME_SLOT + 1];
        if (!member_name(head, static_cast<uint16_t>(i), name)) continue;
        members.emplace_back(name, qrt::table_text_file(name));
        own.insert(upper(members.back().second));
    }
    std::map<std::string, std::string> given;  // member name (upper case) -> file
    std::set<std::string> taken;
    for (auto &member : members) {
        char plain[TB_NAME_SLOT + 1];
        qrt::plain_name(member.first.c_str(), plain, sizeof plain);
        const std::string key = upper(plain);
        auto same = given.find(key);
        if (same != given.end()) {
            member.second = same->second;
            continue;
        }
        std::string file = member.second;
        const std::string stem = file.substr(0, file.size() - 4);  // without ".TXT"
        for (unsigned n = 1; taken.count(upper(file)); ++n) {
            const std::string mark = "~" + std::to_string(n);
            const size_t keep = mark.size() < 8 ? 8 - mark.size() : 0;
            file = stem.substr(0, std::min(keep, stem.size())) + mark + ".TXT";
            if (own.count(upper(file))) file = member.second;  // another member's own name: go on
        }
        taken.insert(upper(file));
        given.emplace(key, file);
        member.second = file;
    }
    return members;
}

template <typename Step>
int32_t for_each_member(int32_t client, const char *head_name, Step step) {
    TableInfo *head = GetTableInfo(client, head_name);
    if (!head) return TB_OK;
    int32_t result = TB_OK;
    for (const auto &member : member_files(head)) {
        int32_t done = step(member.first.c_str(), member.second);
        if (done != TB_OK) result = done;
    }
    return result;
}

}  // namespace

extern "C" {

int32_t ExportBase2ASCII(int32_t client, const char *head, int32_t separator) {
    return for_each_member(client, head, [&](const char *member, const std::string &file) {
        TableInfo *t = GetTableInfo(client, member);
        return t ? qrt::export_base_member(t, file.c_str(), separator) : TB_OK;
    });
}

// Lines that fail go to each member's error file; what fails the import is
// a member whose text file cannot be read, or a line that could not be
// stored (the first such line's code).  A replaced record is no failure.
int32_t ImportASCII2Base(int32_t client, const char *head, int32_t separator) {
    return for_each_member(client, head, [&](const char *member, const std::string &file) {
        TableInfo *t = GetTableInfo(client, member);
        if (!t) return TB_OK;
        qrt::ImportOutcome outcome;
        qrt::apply_base_text(client, file.c_str(), t, separator, false, &outcome);
        return outcome.opened ? outcome.failed : TB_ERR_NO_FILE;
    });
}

}  // extern "C"
