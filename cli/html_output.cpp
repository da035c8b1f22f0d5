/*
 * Copies parsed options and a result record into the plain structures the HTML page is built from.
 * html_summary reads keep_case, so the command must have set that before calling it.
 */
#include "cli/html_output.h"

#include "cli/output_format.h"
#include "compare/record_text.h"
#include "platform/platform.h"

namespace cli {

compare::HtmlSummary html_summary(const Options &options, const std::string &compared) {
    compare::HtmlSummary summary;
    // An operand that was not given leaves its side empty.
    summary.master = options.operands.size() > 0 ? options.operands[0] : "";
    summary.slave = options.operands.size() > 1 ? options.operands[1] : "";
    summary.crc = options.crc;
    summary.time_window = options.tolerance.window;
    summary.ignore_dst = options.tolerance.ignore_dst;
    summary.name_only = options.name_only;
    // Follows keep_case, which the command sets, and not the --ignore-case option itself.
    summary.ignore_case = !options.keep_case;
    summary.filters = options.filters;
    summary.compared = compared;
    summary.separator = platform::path_separator();
    return summary;
}

compare::HtmlFinding html_finding(const compare::ResultRecord &result, const compare::FileRecord *master,
                                  const compare::FileRecord *slave, const Options &options) {
    compare::HtmlFinding finding;
    finding.directory = result_directory(result, options);
    // sizeof passes the width of the whole field, so these members must stay arrays.
    finding.name = compare::field_text(result.szFileName, sizeof result.szFileName);
    finding.code = compare::field_text(result.szDiff, sizeof result.szDiff);
    finding.master = master;
    finding.slave = slave;
    return finding;
}

}  // namespace cli
