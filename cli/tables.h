// The tables the program works in: the dialogs' tables (compare/table_names.h),
// under their cursor, and how they grow here.
#ifndef CLI_TABLES_H
#define CLI_TABLES_H

#include "compare/table_names.h"

#include <cstdint>

namespace cli {

// Tables grow in few large steps: the engine copies a table at every step,
// and the dialogs' growth of 100 records would copy a table of 65,535 files
// hundreds of times.
constexpr uint16_t kInitialRecords = 5000;
constexpr uint16_t kGrowth = 20000;

}  // namespace cli

#endif
