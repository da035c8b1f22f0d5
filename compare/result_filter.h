// Which results the result dialog shows: the records of "OUTPUT" whose
// difference code holds the letter of a checked box, copied in list order to
// the displayed-results table "DISPDIF".
#ifndef COMPARE_RESULT_FILTER_H
#define COMPARE_RESULT_FILTER_H

#include "compare/file_tables.h"
#include "compare/table_names.h"

#include <cstdint>
#include <string>
#include <vector>

namespace compare {

// The check boxes of the result dialog, in their initial states.
struct ResultFilter {
    bool time = false;      // T
    bool size = true;       // S
    bool removed = true;    // R
    bool added = true;      // N
    bool duplicate = true;  // D
    bool crc = true;        // C
};

// True when a checked box's letter occurs anywhere in the code.  A code
// holding a checked and an unchecked letter is shown.
bool result_shown(const ResultFilter &filter, const ResultRecord &result);

// The list line of a result: its name, a tab, its code.
std::string result_line(const ResultRecord &result);

struct DisplayTables {
    int32_t cursor = kListCursor;
    std::string results = kOutputTable;
    std::string displayed = kDisplayedTable;
    uint16_t growth = 100;  // of the displayed table
};

constexpr char kNotComparedYet[] = " Was not compared yet !";
constexpr char kNoDifferenceFound[] = " No difference were found !";

struct DisplayFill {
    std::vector<std::string> lines;  // the list's lines
    uint16_t count = 0;              // of them that are results ("Count :")
};

// Drops the displayed table and, when there is a results table, defines it
// anew and copies into it every result the filter shows.  Answers the list:
// the lines of the shown results, one per displayed record in the same
// order, or the single line kNotComparedYet (no results table: no displayed
// table either, so there is nothing to report) or kNoDifferenceFound (an
// empty results table), with the count 0.
DisplayFill fill_display_table(const DisplayTables &tables, const ResultFilter &filter);

// The displayed record of a list line (0-based): line i shows record i + 1.
// 0 when there is no such record (no selection, or a line that is only a
// message).
uint16_t displayed_record_of_line(TableInfo *displayed, int line);

}  // namespace compare

#endif
