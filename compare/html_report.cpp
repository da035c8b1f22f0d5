// Writing the HTML report.  Every piece of text from outside (a root, a
// name, a date) reaches the page only as JSON data made script-safe; the
// page's own script shows it as text.
#include "compare/html_report.h"

#include "compare/compare.h"
#include "compare/html_page_text.h"
#include "compare/json_text.h"
#include "compare/name_text.h"
#include "compare/record_text.h"
#include "compare/sha256.h"

namespace compare {

namespace {

// A name as its JSON value: a string, or [string, base64 bytes] where the
// string cannot say it exactly.
std::string json_name(const std::string &name) {
    if (is_utf8(name)) return json_string(name);
    // The page's script tells the two forms apart by Array.isArray: it shows and searches the
    // first element and decodes the second for the tooltip.
    return "[" + json_string(name) + ",\"" + base64(name) + "\"]";
}

std::string json_bool(bool value) { return value ? "true" : "false"; }

std::string json_side(const FileRecord *file, bool crc_asked) {
    // The script turns 0 into "no file"; an empty file stays distinct, as its array merely starts
    // with size 0.
    if (!file) return "0";
    const uint64_t size = file_size(*file);
    std::string text = "[" + std::to_string(size) + "," + std::to_string(file->mtime);
    // As the json lines do: a list scanned without CRCs holds 0 for every
    // file, which claims nothing; one asked for and not read is null.
    const uint32_t crc = static_cast<uint32_t>(file->crc);
    // Without a third element the page leaves the CRC cell empty, while null there shows as "not
    // read". A CRC that is not 0 is written even when none was asked for.
    if (crc_asked || crc != 0) text += "," + (crc_known(file->crc, size) ? std::to_string(crc) : "null");
    return text + "]";
}

std::string summary_json(const HtmlSummary &s) {
    return "{\"master\":" + json_name(s.master) + ",\"slave\":" + json_name(s.slave) +
           ",\"crc\":" + json_bool(s.crc) + ",\"time_window\":" + std::to_string(s.time_window) +
           ",\"ignore_dst\":" + json_bool(s.ignore_dst) + ",\"name_only\":" + json_bool(s.name_only) +
           ",\"ignore_case\":" + json_bool(s.ignore_case) + ",\"filters\":" + json_name(s.filters) +
           ",\"compared\":" + json_name(s.compared) + ",\"separator\":" + json_string(std::string(1, s.separator)) +
           "}";
}

// The digest goes in as raw bytes, not as hex, since a policy's hash source is the base64 of the
// digest itself, in single quotes.
std::string hash_source(const std::string &text) {
    const Sha256Digest digest = sha256(text);
    return "'sha256-" + base64(std::string(digest.begin(), digest.end())) + "'";
}

}  // namespace

std::string script_safe(const std::string &json) {
    std::string safe;
    safe.reserve(json.size());
    // The two separators take three bytes each in UTF-8: one found at 5 moves at to 7, and the
    // loop's own step goes on to 8. An E2 byte that starts some other character is copied as it
    // is.
    for (size_t at = 0; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '<') safe += "\\u003c";
        else if (c == '>') safe += "\\u003e";
        else if (c == '&') safe += "\\u0026";
        else if (c == '\xe2' && json.compare(at, 3, "\xe2\x80\xa8") == 0) safe += "\\u2028", at += 2;
        else if (c == '\xe2' && json.compare(at, 3, "\xe2\x80\xa9") == 0) safe += "\\u2029", at += 2;
        else safe += c;
    }
    return safe;
}

std::string html_page_policy() {
    // base-uri and form-action do not fall back to default-src, so they have to be named on their
    // own.
    return "default-src 'none'; script-src " + hash_source(html_page_script()) + "; style-src " +
           hash_source(html_page_style()) + "; base-uri 'none'; form-action 'none'";
}

std::string HtmlPage::begin() const {
    // The policy stands before the style because a policy in a meta element governs only what
    // follows it. The text stops inside the open findings array, which finding() fills and end()
    // closes. The JSON blocks are data that the browser does not run, so they need no hash.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
           html_page_policy() +
           "\">\n<meta name=\"referrer\" content=\"no-referrer\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>Tarvik compare report</title>\n<style>" +
           html_page_style() + "</style>\n</head>\n<body>\n" + html_page_body() +
           "<script type=\"application/json\" id=\"summary\">" + script_safe(summary_json(summary_)) +
           "</script>\n<script type=\"application/json\" id=\"findings\">[";
}

uint32_t HtmlPage::directory_index(const std::string &directory) {
    const auto found = directory_indexes_.find(directory);
    if (found != directory_indexes_.end()) return found->second;
    // The index is the vector's size before the push, so the first directory gets 0 and the next
    // new one 1; map and vector must grow together.
    const uint32_t index = static_cast<uint32_t>(directories_.size());
    directory_indexes_.emplace(directory, index);
    directories_.push_back(directory);
    return index;
}

std::string HtmlPage::finding(const HtmlFinding &f) {
    // The comma goes in front of every finding but the first, as strict JSON allows none after the
    // last; with no findings the array is just empty.
    std::string text = any_finding_ ? ",\n[" : "\n[";
    any_finding_ = true;
    text += std::to_string(directory_index(f.directory)) + "," + json_name(f.name) + "," + json_string(f.code) + "," +
            json_side(f.master, summary_.crc) + "," + json_side(f.slave, summary_.crc) + "]";
    // The whole row can be escaped at once: JSON's own brackets, commas and quotes are not among
    // the characters replaced.
    return script_safe(text);
}

// The directories can only follow the findings, since their list grows as findings are added. The
// script comes last because it runs as soon as it is read and needs all three blocks by then.
std::string HtmlPage::end() const {
    std::string text = "]</script>\n<script type=\"application/json\" id=\"directories\">[";
    for (size_t i = 0; i < directories_.size(); ++i) {
        if (i != 0) text += ",";
        text += script_safe(json_name(directories_[i]));
    }
    return text + "]</script>\n<script>" + html_page_script() + "</script>\n</body>\n</html>\n";
}

int32_t write_html_report(const char *path, const DisplayedResults &tables, const HtmlSummary &summary) {
    // A null path gives the same answer as a missing table, before any file is opened.
    if (!displayed_table(tables) || !path) return 1;
    HtmlReportWriter page(path, summary);
    if (!page.is_open()) return page.cause();
    each_displayed_result(tables, [&](const ResultRecord &result, const FileRecord *master, const FileRecord *slave) {
        // The finding only borrows the two records; add() turns them into text at once and keeps
        // no pointer.
        page.add({field_text(result.szPath, sizeof result.szPath), field_text(result.szFileName, sizeof result.szFileName),
                  field_text(result.szDiff, sizeof result.szDiff), master, slave});
    });
    return page.finish() ? 0 : page.cause();
}

HtmlReportWriter::HtmlReportWriter(const char *path, const HtmlSummary &summary) : page_(summary), out_(path) {
    // When the file could not be opened nothing is written, and the caller learns why from
    // is_open() and cause().
    if (out_.is_open()) out_.add(page_.begin());
}

bool HtmlReportWriter::finish() {
    if (!out_.is_open()) return false;
    // The end of the page has to go out before the file is finished, and no finding may be added
    // after it, as it would land behind the closed array.
    out_.add(page_.end());
    return out_.finish();
}

}  // namespace compare
