// The text of one result as the command line writes it, in the format the
// options ask for:
//   line   the code, two blanks and the path as found below the root, with
//          the system's separator ("-TS--C  sub/File.h"), so that the
//          lines sort and filter by kind;
//   table  the result dialog's three fields: name, tab, code, tab,
//          directory as the list keeps it;
//   json   one object: "path", "code", and "master" and "slave" with each
//          side's "size", "time" (seconds since 1970 UTC) and "crc" where
//          known; a path that is no UTF-8 has its bytes no character
//          written as U+FFFD in "path", and its exact bytes in
//          "path_bytes" (base64), so that every line is strict JSON.
// In the line and table formats a path or name that holds a control
// character, a quote, a backslash or bytes that are no character is quoted
// as git quotes paths (compare/name_text.h): no name makes a second line.
// Each ends with a line feed, or with NUL under -0, which keeps every name
// exact: in the table format each of the three fields then ends with NUL.
#ifndef CLI_OUTPUT_FORMAT_H
#define CLI_OUTPUT_FORMAT_H

#include "cli/options.h"
#include "compare/file_tables.h"

#include <string>

namespace cli {

// master and slave: the records the result concerns, null for none.
std::string result_text(const compare::ResultRecord &result, const compare::FileRecord *master,
                        const compare::FileRecord *slave, const Options &options);

// The result's file as a path: directory and name joined, the system's
// separator, without the leading separator of a relative directory.
std::string result_path(const compare::ResultRecord &result, const Options &options);
// The directory part of that path ("" for a file at the root).
std::string result_directory(const compare::ResultRecord &result, const Options &options);

// A name as JSON members: "KEY" with the name, and where the name is no
// UTF-8 (so that "KEY" cannot say it) "KEY_bytes" with its exact bytes in
// base64.
std::string json_name_members(const std::string &key, const std::string &name);

}  // namespace cli

#endif
