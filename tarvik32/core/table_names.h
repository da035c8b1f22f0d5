// The names of the comparer's own tables, all kept under the list cursor.
#ifndef TARVIK_TABLE_NAMES_H
#define TARVIK_TABLE_NAMES_H

namespace tarvik {

constexpr const char kMasterTable[] = "MASTER";      // the master file list
constexpr const char kSlaveTable[] = "SLAVE";        // the slave file list
constexpr const char kOutputTable[] = "OUTPUT";      // results of a compare or search
constexpr const char kDisplayedTable[] = "DISPDIF";  // the results on display

}  // namespace tarvik

#endif
