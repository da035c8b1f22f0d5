// What the command line hands the HTML page: the compare's summary from
// the options, and each finding as --format=json names it.
#ifndef CLI_HTML_OUTPUT_H
#define CLI_HTML_OUTPUT_H

#include "cli/options.h"
#include "compare/file_tables.h"
#include "compare/html_report.h"

namespace cli {

compare::HtmlSummary html_summary(const Options &options, const std::string &compared);

// master and slave: the records the result concerns, null for none; they
// must outlive the finding.
compare::HtmlFinding html_finding(const compare::ResultRecord &result, const compare::FileRecord *master,
                                  const compare::FileRecord *slave, const Options &options);

}  // namespace cli

#endif
