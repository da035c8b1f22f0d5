/*
 * Turns the displayed results into a file: a name dialog comes first, then one of the report
 * writers, and a nonzero answer from a writer ends in the same warning box. A nonzero answer from
 * the name dialog returns before a writer is called.
 */
#include "report_save.h"

#include "ask_file_name.h"
#include "compare/date_text.h"
#include "compare/report.h"
#include "logic/user_texts.h"

namespace tarvik {

namespace {

void warn_not_saved(HWND owner) {
    MessageBoxA(owner, "Could not save !/ Disk full or write protected", kWarrningCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace

void save_report(HWND owner, const compare::DisplayedResults &tables) {
    char path[kFileNameSize] = "*.txt";
    if (AskFileName(owner, path, "Save") != 0) return;
    if (compare::write_report(path, tables, compare::date_text_now()) != 0) warn_not_saved(owner);
}

void save_result_report(HWND owner, const compare::DisplayedResults &tables, const compare::HtmlSummary &summary) {
    char path[kFileNameSize];
    ReportFileType type = ReportFileType::Text;
    if (ask_report_save_name(owner, path, type) != 0) return;
    // Only the page takes the summary; the text report takes the current date text.
    const int32_t answer = type == ReportFileType::Html ? compare::write_html_report(path, tables, summary)
                                                        : compare::write_report(path, tables, compare::date_text_now());
    if (answer != 0) warn_not_saved(owner);
}

}  // namespace tarvik
