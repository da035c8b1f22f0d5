// tarvik compare [options] MASTER SLAVE
//
// Both sides are compared in full, whatever their number of files: scans go
// into file lists, and the findings go straight to standard output or to
// the report as the compare makes them, never into a table.  Unlike the
// dialog, which refuses an empty side, the command line compares it: every
// file of the other side is then removed or new, as diff -r says.
#include "cli/commands.h"
#include "cli/filter_base.h"
#include "cli/html_output.h"
#include "cli/messages.h"
#include "cli/output_format.h"
#include "cli/results.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "compare/compare.h"
#include "compare/date_text.h"
#include "compare/html_report.h"
#include "compare/report.h"
#include "compare/result_filter.h"
#include "platform/platform.h"

#include <cstring>
#include <vector>

namespace cli {

namespace {

struct Compared {
    compare::FileList *master, *slave;
    compare::NotReadSides not_read;  // what the scans could not read
    int32_t key_fields = 2;
    uint32_t removed = 0;  // master files without a partner, shown or not
    compare::CrcGaps crc_gaps;  // pairs not compared by content
};

// Runs the compare, handing every displayed finding to `shown`; answers
// their number.
template <typename Shown>
uint32_t each_shown(Compared &c, const Options &options, Shown shown) {
    uint32_t count = 0;
    c.removed = 0;
    c.crc_gaps = compare::CrcGaps();
    compare::compare_lists(*c.master, *c.slave, c.key_fields,
                         [&](const compare::ResultRecord &result, uint32_t i, uint32_t j) {
                             if (j == 0) ++c.removed;
                             if (!compare::result_shown(options.shown, result)) return;
                             ++count;
                             shown(result, i, j);
                         },
                         options.tolerance, &c.crc_gaps, c.not_read);
    return count;
}

// Two sides of files of which not one pairs are most often two forms of
// directory: a list saved with full paths against a tree taken relative
// to its root, or the other way round.
void hint_when_nothing_pairs(const Compared &c, const Options &options, const Console &console) {
    if (options.quiet || c.master->size() == 0 || c.slave->size() == 0 || c.removed != c.master->size()) return;
    std::fprintf(console.err,
                 "tarvik: not one file pairs: the sides may hold their directories in different forms (a list "
                 "saved with full paths pairs with a tree only with --full-path, one saved relative to its root "
                 "only without it)\n");
}

// CRCs were asked for, but a side holds none for some pairs (a list saved
// without them, files that could not be read): said once, with the count.
void say_crc_gaps(const Compared &c, const Options &options, const Console &console) {
    const std::string text = compare::crc_gap_text(c.crc_gaps);
    if (!options.crc || options.quiet || text.empty()) return;
    std::fprintf(console.err, "tarvik: %s\n", text.c_str());
}

// The file at a position of a list as a record, in `record`; null for none.
const compare::FileRecord *record_at(const compare::FileList &list, uint32_t position, compare::FileRecord &record) {
    if (position == 0) return nullptr;
    record = list.record(position);
    return &record;
}

uint32_t print_findings(Compared &c, const Options &options, const Console &console) {
    return each_shown(c, options, [&](const compare::ResultRecord &result, uint32_t i, uint32_t j) {
        compare::FileRecord master, slave;
        const std::string text =
            result_text(result, record_at(*c.master, i, master), record_at(*c.slave, j, slave), options);
        std::fwrite(text.data(), 1, text.size(), console.out);
    });
}

// Names are compared in their own case, as a case-sensitive file system
// names files, unless told otherwise (and on Windows); a list the dialogs
// saved holds upper-case names, so against one both sides are compared
// without case.
Options with_case_rule(const Options &given) {
    Options options = given;
    bool list_side = false;
    for (const std::string &operand : options.operands)
        list_side = list_side || platform::path_status(operand.c_str()).kind == platform::PathKind::Regular;
    options.keep_case = !options.ignore_case && !list_side;
    return options;
}

// What the report needs of a finding once the count is known: the two
// records' positions and the code (a few bytes, where the result record
// takes 406); the names come back from the records.
struct KeptFinding {
    uint32_t master, slave;
    char code[sizeof compare::ResultRecord().szDiff];
};

compare::ResultRecord result_of(const Compared &c, const KeptFinding &kept) {
    compare::ResultRecord result = compare::blank_result();
    // The report is the result dialog's, byte for byte: its names as the
    // dialog's tables keep them (upper case where case is ignored).
    compare::FileRecord file;
    if (kept.master != 0) record_at(*c.master, kept.master, file);
    else record_at(*c.slave, kept.slave, file);
    compare::name_result(result, file);
    std::memcpy(result.szDiff, kept.code, sizeof result.szDiff);
    return result;
}

// The header holds the number of results: the compare runs once, keeping
// its findings, and the report is written when their number is known.
bool write_report(Compared &c, const Options &options, const Console &console, uint32_t *count) {
    std::vector<KeptFinding> kept;
    *count = each_shown(c, options, [&](const compare::ResultRecord &result, uint32_t i, uint32_t j) {
        KeptFinding finding{i, j, {}};
        std::memcpy(finding.code, result.szDiff, sizeof finding.code);
        kept.push_back(finding);
    });
    compare::ReportWriter report(options.report.c_str());
    bool written = report.is_open();
    if (written) {
        report.add(compare::report_header(*count, compare::date_text_now()));
        for (const KeptFinding &finding : kept) {
            compare::FileRecord master, slave;
            report.add(compare::report_line(result_of(c, finding), record_at(*c.master, finding.master, master),
                                            record_at(*c.slave, finding.slave, slave)));
        }
        written = report.finish();
    }
    if (!written) error_line(console, options.report, "the report " + write_failure(report.cause()));
    return written;
}

// The page counts the findings itself: each goes into the file as the
// compare makes it.
bool write_html_report(Compared &c, const Options &options, const Console &console, uint32_t *count) {
    compare::HtmlReportWriter page(options.report.c_str(), html_summary(options, compare::date_text_now()));
    if (page.is_open())
        *count = each_shown(c, options, [&](const compare::ResultRecord &result, uint32_t i, uint32_t j) {
            compare::FileRecord master, slave;
            page.add(html_finding(result, record_at(*c.master, i, master), record_at(*c.slave, j, slave), options));
        });
    const bool written = page.finish();
    if (!written) error_line(console, options.report, "the report " + write_failure(page.cause()));
    return written;
}

// A list loads in a moment and may be refused: lists are loaded first, so
// that a refused one ends the compare before a scan of the other side has
// begun; two directories are scanned at the same time.
void fill_both(Side &master, Side &slave, SideOutcome *m, SideOutcome *s, const Options &options,
               Progress &progress) {
    const std::string &mo = options.operands[0], &so = options.operands[1];
    const bool master_list = is_list_operand(mo), slave_list = is_list_operand(so);
    if (master_list || slave_list) {
        fill_pair(master, mo, m, master_list, slave, so, s, slave_list, options, progress);
        if ((master_list && !m->usable) || (slave_list && !s->usable)) return;
        fill_pair(master, mo, m, !master_list, slave, so, s, !slave_list, options, progress);
        return;
    }
    fill_pair(master, mo, m, true, slave, so, s, true, options, progress);
}

}  // namespace

int compare_command(const Options &given, const Console &console) {
    const Options options = with_case_rule(given);
    FilterBase filters;
    if (!open_filters(options, console, filters)) return kTrouble;
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side master(compare::kMasterTable, filters.cursor()), slave(compare::kSlaveTable, filters.cursor());
    SideOutcome m, s;
    // Both operands are looked at (and both named when wrong) before either
    // is scanned: a missing side must not wait for the other's whole scan.
    const bool master_usable = master.usable_operand(options.operands[0]);
    const bool slave_usable = slave.usable_operand(options.operands[1]);
    if (master_usable && slave_usable) fill_both(master, slave, &m, &s, options, progress);
    progress.clear();
    master.say(console);
    slave.say(console);
    if (!m.usable || !s.usable) return kTrouble;
    if (master.file_count(Into::List) == 0)
        no_files_line(console, options.operands[0], "nothing of it was compared");
    if (slave.file_count(Into::List) == 0)
        no_files_line(console, options.operands[1], "nothing of it was compared");
    Compared compared;
    compared.master = &master.list();
    compared.slave = &slave.list();
    compared.not_read = {&master.not_read(), &slave.not_read()};
    compared.key_fields = options.name_only ? 1 : 2;
    uint32_t count = 0;
    bool written = true;
    if (options.report.empty()) count = print_findings(compared, options, console);
    else if (options.format == Format::Html) written = write_html_report(compared, options, console, &count);
    else written = write_report(compared, options, console, &count);
    hint_when_nothing_pairs(compared, options, console);
    say_crc_gaps(compared, options, console);
    return exit_code(!m.complete || !s.complete || !written, count);
}

}  // namespace cli
