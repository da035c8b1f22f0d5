// The HTML report of a compare: one self-contained page (its style and
// script inline, nothing loaded from anywhere, a Content-Security-Policy
// that allows only its own script and style by their SHA-256) whose script
// builds the summary, the directory tree and the table of findings from
// data embedded in the page.  The data is strict JSON in UTF-8, each block
// a `<script type="application/json">` element:
//   summary      {"master", "slave", "crc", "time_window", "ignore_dst",
//                 "name_only", "ignore_case", "filters", "compared",
//                 "separator"}
//   findings     [[directory, name, code, master, slave], ...]: directory
//                an index into "directories"; master and slave 0 for no
//                file, else [size, time] or [size, time, crc] (time in
//                seconds since 1970 UTC; crc null where asked for but not
//                read)
//   directories  [directory, ...]
// A name or directory that is no UTF-8 is [text, bytes]: the text with
// U+FFFD for each byte that is no character, the exact bytes in base64.
// "<", ">", "&", U+2028 and U+2029 are written as \u escapes wherever they
// stand, so that no name can end the element or become markup.
#ifndef COMPARE_HTML_REPORT_H
#define COMPARE_HTML_REPORT_H

#include "compare/file_tables.h"
#include "compare/report.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace compare {

// What the page says above the findings.
struct HtmlSummary {
    std::string master, slave;  // the roots (or lists) compared, as given
    bool crc = false;           // contents compared by CRC
    uint32_t time_window = 0;   // seconds within which times are equal
    bool ignore_dst = false;
    bool name_only = false;
    bool ignore_case = false;
    std::string filters;   // the filter base applied, "" for none
    std::string compared;  // when, as the text report's header says it
    char separator = '/';  // between a directory's parts
};

// One finding: its directory (as shown, parts joined by the separator,
// ending in one or empty for the root), name and code, and the files it
// concerns (null for none).
struct HtmlFinding {
    std::string directory;
    std::string name;
    std::string code;
    const FileRecord *master = nullptr;
    const FileRecord *slave = nullptr;
};

// The page as texts in order: begin(), one finding() each, end().
class HtmlPage {
public:
    explicit HtmlPage(const HtmlSummary &summary) : summary_(summary) {}
    std::string begin() const;
    std::string finding(const HtmlFinding &finding);
    std::string end() const;

private:
    uint32_t directory_index(const std::string &directory);
    HtmlSummary summary_;
    std::unordered_map<std::string, uint32_t> directory_indexes_;
    std::vector<std::string> directories_;  // in the order of their indexes
    bool any_finding_ = false;
};

// The page written to a file as the text report is (ReportWriter: the
// target replaced only once every byte was written).
class HtmlReportWriter {
public:
    HtmlReportWriter(const char *path, const HtmlSummary &summary);
    bool is_open() const { return out_.is_open(); }
    void add(const HtmlFinding &finding) { out_.add(page_.finding(finding)); }
    bool finish();
    int32_t cause() const { return out_.cause(); }

private:
    HtmlPage page_;
    ReportWriter out_;
};

// The page of the displayed results (the dialogs' report), written as
// write_report writes the text report, with the same answers: 0 when
// written, 1 when there is no displayed table, else the negated system
// error code (an existing file then left as it was).
int32_t write_html_report(const char *path, const DisplayedResults &tables, const HtmlSummary &summary);

// Text made safe inside a script element: "<", ">", "&", U+2028 and U+2029
// as JSON's \u escapes (meant for JSON text, where each stands in a string).
std::string script_safe(const std::string &json);

// The Content-Security-Policy of the page: nothing but its own style and
// script, named by their hashes.
std::string html_page_policy();

}  // namespace compare

#endif
