// Showing results.
#include "cli/results.h"

#include "cli/messages.h"
#include "cli/tables.h"
#include "core/date_search.h"
#include "core/label_text.h"
#include "core/record_text.h"
#include "core/report.h"
#include "core/result_filter.h"

namespace cli {

namespace {

uint32_t fill_displayed(Display display, const Options &options) {
    if (display == Display::Everything) return tarvik::fill_usage_list(tarvik::kListCursor, kGrowth).count;
    tarvik::DisplayTables tables;
    tables.growth = kGrowth;
    return tarvik::fill_display_table(tables, options.shown).count;
}

void print_lines(const Console &console) {
    TableInfo *displayed = GetTableInfo(tarvik::kListCursor, tarvik::DisplayedResults().displayed.c_str());
    const uint16_t count = displayed ? TbGetNbRecs(displayed) : 0;
    for (uint32_t i = 1; i <= count; ++i) {
        const tarvik::ResultRecord *result = tarvik::result_record_at(displayed, static_cast<uint16_t>(i));
        if (result) std::fprintf(console.out, "%s\n", output_line(*result).c_str());
    }
}

}  // namespace

std::string output_line(const tarvik::ResultRecord &result) {
    return tarvik::result_line(result) + "\t" + tarvik::field_text(result.szPath, sizeof result.szPath);
}

Shown show_results(Display display, const Options &options, const Console &console) {
    Shown shown;
    shown.count = fill_displayed(display, options);
    if (options.report.empty()) {
        print_lines(console);
        shown.ok = true;
        return shown;
    }
    if (tarvik::write_report(options.report.c_str(), tarvik::DisplayedResults(), tarvik::label_date_now()) != 0) {
        error_line(console, options.report, "the report could not be written (no such directory, no access, or disk full)");
        return shown;
    }
    shown.ok = true;
    return shown;
}

}  // namespace cli
