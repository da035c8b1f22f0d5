// The names of the comparer's own tables, all kept under the list cursor.
#ifndef COMPARE_TABLE_NAMES_H
#define COMPARE_TABLE_NAMES_H

namespace compare {

constexpr const char kMasterTable[] = "MASTER";      // the master file list
constexpr const char kSlaveTable[] = "SLAVE";        // the slave file list
constexpr const char kOutputTable[] = "OUTPUT";      // results of a compare or search
constexpr const char kDisplayedTable[] = "DISPDIF";  // the results on display

}  // namespace compare

#endif
