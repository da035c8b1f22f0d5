// Showing results.
#include "cli/results.h"

#include "cli/messages.h"
#include "cli/output_format.h"
#include "cli/tables.h"
#include "compare/date_search.h"
#include "compare/date_text.h"
#include "compare/record_text.h"
#include "compare/report.h"
#include "compare/result_filter.h"

namespace cli {

namespace {

// Either way the results end up in a table that the printing or the report then reads; only the
// count comes back. The --only filter applies to the second way alone.
uint32_t fill_displayed(Display display, const Options &options) {
    if (display == Display::Everything) return compare::fill_usage_list(compare::kListCursor, kGrowth).count;
    compare::DisplayTables tables;
    tables.growth = kGrowth;
    return compare::fill_display_table(tables, options.shown).count;
}

void print_lines(const Options &options, const Console &console) {
    // Either table may be missing: without the displayed one nothing is printed, without the
    // master one results print without a file record.
    TableInfo *displayed = GetTableInfo(compare::kListCursor, compare::DisplayedResults().displayed.c_str());
    TableInfo *master = GetTableInfo(compare::kListCursor, compare::kMasterTable);
    const uint16_t count = displayed ? TbGetNbRecs(displayed) : 0;
    // Wider than the count on purpose: at 65,535 records a 16-bit index would wrap to 0 and never
    // end the loop.
    for (uint32_t i = 1; i <= count; ++i) {
        const compare::ResultRecord *result = compare::result_record_at(displayed, static_cast<uint16_t>(i));
        if (!result) continue;
        // Zero or a number beyond the table gives no record, and JSON then has no "master".
        const uint16_t recno = result->wRecMaster;
        const compare::FileRecord *file =
            master && recno != 0 && recno <= TbGetNbRecs(master) ? compare::file_record_at(master, recno) : nullptr;
        const std::string text = result_text(*result, file, nullptr, options);
        // Written by length because the text may end in NUL.
        std::fwrite(text.data(), 1, text.size(), console.out);
    }
}

}  // namespace

Shown show_results(Display display, const Options &options, const Console &console) {
    Shown shown;
    // Must come first, and the count stands even if the report fails.
    shown.count = fill_displayed(display, options);
    if (options.report.empty()) {
        print_lines(options, console);
        shown.ok = true;
        return shown;
    }
    const int32_t written =
        compare::write_report(options.report.c_str(), compare::DisplayedResults(), compare::date_text_now());
    if (written != 0) {
        error_line(console, options.report, "the report " + write_failure(written));
        return shown;
    }
    shown.ok = true;
    return shown;
}

}  // namespace cli
