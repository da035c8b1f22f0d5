// Showing a search's hits.
#include "cli/results.h"

#include "cli/messages.h"
#include "cli/output_format.h"
#include "compare/date_text.h"
#include "compare/report.h"
#include "compare/result_filter.h"

#include <vector>

namespace cli {

namespace {

bool displayed(const Search &search, const Options &options, const compare::ResultRecord &result) {
    // Everything is tested first, so the letter filter is not consulted for a search whose codes
    // it cannot judge.
    return search.display == Display::Everything || compare::result_shown(options.shown, result);
}

// Writes each hit from within the search's callback, so nothing is collected. The file is passed
// as master and the slave is null, so JSON lines hold no "slave".
uint32_t print_hits(const compare::FileList &list, const Search &search, const Options &options,
                    const Console &console) {
    uint32_t count = 0;
    search.hits(list, [&](uint32_t position) {
        const compare::FileRecord file = list.record(position);
        const compare::ResultRecord result = search.result(file);
        // Filtered hits return before the count, so the number returned is that of the lines
        // written.
        if (!displayed(search, options, result)) return;
        ++count;
        const std::string text = result_text(result, &file, nullptr, options);
        // Written by length, since under -0 the text holds NUL, where a string call would stop.
        std::fwrite(text.data(), 1, text.size(), console.out);
    });
    return count;
}

// The header holds the number of hits: their positions are kept (a few
// bytes each) until it is known, and their records made again for the lines.
bool write_report(const compare::FileList &list, const Search &search, const Options &options,
                  const Console &console, uint32_t *count) {
    std::vector<uint32_t> kept;
    search.hits(list, [&](uint32_t position) {
        if (displayed(search, options, search.result(list.record(position)))) kept.push_back(position);
    });
    *count = static_cast<uint32_t>(kept.size());
    // The report is opened only once the search is over. *count is set by then, so the caller has
    // the number of hits even if the opening fails.
    compare::ReportWriter report(options.report.c_str());
    bool written = report.is_open();
    if (written) {
        report.add(compare::report_header(*count, compare::date_text_now()));
        for (uint32_t position : kept) {
            const compare::FileRecord file = list.record(position);
            report.add(compare::report_line(search.result(file), &file, nullptr));
        }
        // The lines count as written only if finish() succeeds, so its result replaces that of the
        // opening.
        written = report.finish();
    }
    // Reached by a failed opening and a failed finish alike; cause() supplies the reason for both.
    if (!written) error_line(console, options.report, "the report " + write_failure(report.cause()));
    return written;
}

}  // namespace

Shown show_hits(const compare::FileList &list, const Search &search, const Options &options, const Console &console) {
    Shown shown;
    // An empty report path means standard output. ok is then true without a check here: run()
    // tests the stream for errors at the end and turns one into kTrouble.
    if (options.report.empty()) {
        shown.count = print_hits(list, search, options, console);
        shown.ok = true;
        return shown;
    }
    shown.ok = write_report(list, search, options, console, &shown.count);
    return shown;
}

}  // namespace cli
