#include "logic/scan_texts.h"

#include <cstdio>
#include <vector>

namespace tarvik {

namespace {

std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    // The break goes in front of a line once there is text, so none trails at the end.
    for (const std::string &line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

}  // namespace

std::string scan_counts_text(size_t list_lines, const compare::ScanResult &result, bool include_list_empty) {
    std::vector<std::string> lines;
    char head[96];
    std::snprintf(head, sizeof head, "%d Directory and %d Files were scanned", static_cast<int>(list_lines),
                  static_cast<int>(result.files()));
    lines.push_back(head);
    if (const uint32_t lost = result.left_out())
        lines.push_back(std::to_string(lost) + (lost == 1 ? " file was not listed" : " files were not listed"));
    if (const uint32_t inside = result.tops_filtered_out)
        lines.push_back(inside == 1 ? "1 directory line lies inside an excluded directory of the scan options: none of "
                                      "its files was taken."
                                    : std::to_string(inside) + " directory lines lie inside an excluded directory of "
                                                               "the scan options: none of their files was taken.");
    if (include_list_empty) lines.push_back("The include list of the scan options is empty: no file was taken.");
    return joined(lines);
}

std::string scan_losses_text(const compare::ScanResult &result, const std::vector<compare::TopNotScanned> &tops) {
    std::vector<std::string> lines;
    const std::string report = compare::left_out_report(result, tops);
    if (!report.empty()) lines.push_back(report);
    // The advice on the limit fits only files that found no room while the result was not kept as
    // a list.
    if (result.not_added != 0 && !result.into_list)
        lines.push_back("A list holds at most 65535 files, the most the table size setting reaches; "
                        "tarvik.exe, the command-line program in this program's folder, compares any number of files.");
    return joined(lines);
}

}  // namespace tarvik
