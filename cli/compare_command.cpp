// tarvik compare [options] MASTER SLAVE
//
// Both sides are compared in full, whatever their number of files: scans go
// into file lists, and the findings go straight to standard output or to
// the report as the compare makes them, never into a table.  Unlike the
// dialog, which refuses an empty side, the command line compares it: every
// file of the other side is then removed or new, as diff -r says.
#include "cli/commands.h"
#include "cli/filter_base.h"
#include "cli/messages.h"
#include "cli/results.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "compare/compare.h"
#include "compare/date_text.h"
#include "compare/report.h"
#include "compare/result_filter.h"

#include <functional>
#include <new>
#include <system_error>
#include <thread>

namespace cli {

namespace {

struct Compared {
    compare::FileSpan master, slave;
    int32_t key_fields = 2;
};

// Runs the compare, handing every displayed finding to `shown`; answers
// their number.
template <typename Shown>
uint32_t each_shown(const Compared &c, const Options &options, Shown shown) {
    uint32_t count = 0;
    compare::compare_spans(c.master, c.slave, c.key_fields,
                         [&](const compare::ResultRecord &result, uint32_t i, uint32_t j) {
                             if (!compare::result_shown(options.shown, result)) return;
                             ++count;
                             shown(result, i, j);
                         });
    return count;
}

uint32_t print_findings(const Compared &c, const Options &options, const Console &console) {
    return each_shown(c, options, [&](const compare::ResultRecord &result, uint32_t, uint32_t) {
        std::fprintf(console.out, "%s\n", output_line(result).c_str());
    });
}

const compare::FileRecord *record_at(const compare::FileSpan &span, uint32_t position) {
    return position == 0 ? nullptr : span.records[position - 1];
}

// The header holds the number of results, so the compare runs twice: once
// to count them, once to write them (it gives the same findings each time).
bool write_report(const Compared &c, const Options &options, const Console &console, uint32_t *count) {
    *count = each_shown(c, options, [](const compare::ResultRecord &, uint32_t, uint32_t) {});
    compare::ReportWriter report(options.report.c_str());
    bool written = report.is_open();
    if (written) {
        report.add(compare::report_header(*count, compare::date_text_now()));
        each_shown(c, options, [&](const compare::ResultRecord &result, uint32_t i, uint32_t j) {
            report.add(compare::report_line(result, record_at(c.master, i), record_at(c.slave, j)));
        });
        written = report.finish();
    }
    if (!written) error_line(console, options.report, "the report " + write_failure(report.cause()));
    return written;
}

// The two sides are scanned at the same time, the master on a thread of its
// own (on this one when no thread can be had).  Out of memory makes a side
// unusable rather than ending the program on another thread.
void fill_both(Side &master, Side &slave, SideOutcome *m, SideOutcome *s, const Options &options,
               Progress &progress) {
    auto fill = [&](Side &side, const std::string &operand, SideOutcome *outcome) {
        try {
            *outcome = side.fill(operand, Into::List, options, progress);
        } catch (const std::bad_alloc &) {
            side.note(operand, "out of memory");
            *outcome = SideOutcome();
        }
    };
    std::thread master_thread;
    try {
        master_thread = std::thread(fill, std::ref(master), std::cref(options.operands[0]), m);
    } catch (const std::system_error &) {
        fill(master, options.operands[0], m);
    }
    fill(slave, options.operands[1], s);
    if (master_thread.joinable()) master_thread.join();
}

}  // namespace

int compare_command(const Options &options, const Console &console) {
    FilterBase filters;
    if (!open_filters(options, console, filters)) return kTrouble;
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side master(compare::kMasterTable, filters.cursor()), slave(compare::kSlaveTable, filters.cursor());
    SideOutcome m, s;
    fill_both(master, slave, &m, &s, options, progress);
    progress.clear();
    master.say(console);
    slave.say(console);
    if (!m.usable || !s.usable) return kTrouble;
    Compared compared;
    compared.master = master.span();
    compared.slave = slave.span();
    compared.key_fields = options.name_only ? 1 : 2;
    uint32_t count = 0;
    bool written = true;
    if (options.report.empty()) count = print_findings(compared, options, console);
    else written = write_report(compared, options, console, &count);
    return exit_code(!m.complete || !s.complete || !written, count);
}

}  // namespace cli
