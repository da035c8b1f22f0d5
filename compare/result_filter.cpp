// Filling the displayed results.
#include "compare/result_filter.h"

#include "compare/record_text.h"


namespace compare {

// Results passing the filter are copied from one table to another while their list lines are built
// in the same loop, so a line's position alone later leads back to its record.
bool result_shown(const ResultFilter &filter, const ResultRecord &result) {
    const std::string code = field_text(result.szDiff, sizeof result.szDiff);
    const struct {
        bool checked;
        char letter;
    } boxes[] = {{filter.time, 'T'},    {filter.size, 'S'},      {filter.removed, 'R'},
                 {filter.added, 'N'},   {filter.duplicate, 'D'}, {filter.crc, 'C'}};
    // With the initial boxes a code holding only T is hidden, one holding T and S is shown through
    // S; with no box checked nothing is shown.
    for (const auto &box : boxes)
        if (box.checked && code.find(box.letter) != std::string::npos) return true;
    return false;
}

std::string result_line(const ResultRecord &result) {
    return field_text(result.szFileName, sizeof result.szFileName) + "\t" +
           field_text(result.szDiff, sizeof result.szDiff);
}

DisplayFill fill_display_table(const DisplayTables &tables, const ResultFilter &filter) {
    const int32_t cursor = tables.cursor;
    const char *displayed_name = tables.displayed.c_str();
    // Closed before the results are looked up, so the early return below leaves no old records
    // behind.
    if (GetTableInfo(cursor, displayed_name)) CloseTable(cursor, displayed_name);

    DisplayFill fill;
    TableInfo *results = GetTableInfo(cursor, tables.results.c_str());
    if (!results) {
        fill.lines.push_back(kNotComparedYet);
        return fill;
    }
    const uint16_t count = TbGetNbRecs(results);
    define_result_table(cursor, displayed_name, count, tables.growth);
    if (count == 0) {
        fill.lines.push_back(kNoDifferenceFound);
        return fill;
    }
    TableInfo *displayed = GetTableInfo(cursor, displayed_name);
    // The counter is wider than count: 16 bits would wrap from 65535 to 0 and never end the loop.
    for (uint32_t i = 1; displayed && i <= count; ++i) {
        const ResultRecord *result = result_record_at(results, static_cast<uint16_t>(i));
        if (!result || !result_shown(filter, *result)) continue;
        // A line only for a record the table took, so that line and record stay in step.
        if (TbAddRecord(displayed, result, sizeof *result, TB_ADD_LAST) != TB_OK) continue;
        fill.lines.push_back(result_line(*result));
        ++fill.count;
    }
    // When the filter hides every result, the list is empty, without a message.
    return fill;
}

uint16_t displayed_record_of_line(TableInfo *displayed, int line) {
    if (!displayed || line < 0 || line >= TbGetNbRecs(displayed)) return 0;
    return static_cast<uint16_t>(line + 1);
}

}  // namespace compare
