// The tables the program works in: the dialogs' names, under their cursor.
#ifndef CLI_TABLES_H
#define CLI_TABLES_H

#include <cstdint>

namespace cli {

constexpr const char *kMaster = "MASTER";
constexpr const char *kSlave = "SLAVE";
constexpr const char *kOutput = "OUTPUT";

// Tables grow in few large steps: the engine copies a table at every step,
// and the dialogs' growth of 100 records would copy a table of 65,535 files
// hundreds of times.
constexpr uint16_t kInitialRecords = 5000;
constexpr uint16_t kGrowth = 20000;

}  // namespace cli

#endif
