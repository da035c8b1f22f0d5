// The compare's time tolerance as a setting of the dialogs: the window in
// seconds and whether a shift of exactly an hour is ignored.  Kept in
// section "Compare" of the settings file, keys "TimeWindow" (decimal
// seconds) and "IgnoreDST" ("1" or "0"); missing keys give the exact test.
#ifndef TARVIK_TIME_TOLERANCE_OPTIONS_H
#define TARVIK_TIME_TOLERANCE_OPTIONS_H

#include "compare/time_tolerance.h"

#include <string>

namespace tarvik {

compare::TimeTolerance read_time_tolerance(const char *settings_file);
// False when the file could not be written.
bool write_time_tolerance(const char *settings_file, const compare::TimeTolerance &tolerance);

// The dialog's entries: a window that is not a whole number of seconds is 0.
compare::TimeTolerance time_tolerance_from_entries(const std::string &window, bool ignore_dst);
// A window entry the dialog refuses, so that a typing slip never silently
// becomes the exact test: the refusal's text; "" when the entry may be
// stored (a whole number of seconds, 0 to 4294967295, blanks around it
// aside, or nothing, which is 0).
std::string time_window_refusal(const std::string &entry);
// The entry without the blanks around it, as it is stored.
std::string trimmed_window_entry(const std::string &entry);
// The window as the dialog shows it.
std::string window_text(const compare::TimeTolerance &tolerance);

}  // namespace tarvik

#endif
