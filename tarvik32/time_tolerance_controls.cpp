// The time tolerance controls.
#include "time_tolerance_controls.h"

#include "logic/table_options.h"
#include "logic/time_tolerance_options.h"
#include "module_state.h"
#include "tarvik32_resource.h"

#include <string>

namespace tarvik {

// The module gets the setting before any control is looked for, so a window with neither control
// still loads it.
void load_time_tolerance(HWND window) {
    const compare::TimeTolerance tolerance = read_time_tolerance(kSettingsFile);
    dialog_state().time_tolerance = tolerance;
    if (GetDlgItem(window, IDC_TIME_WINDOW)) SetDlgItemTextA(window, IDC_TIME_WINDOW, window_text(tolerance).c_str());
    if (GetDlgItem(window, IDC_IGNORE_DST))
        CheckDlgButton(window, IDC_IGNORE_DST, tolerance.ignore_dst ? BST_CHECKED : BST_UNCHECKED);
}

void save_time_tolerance(HWND window) {
    // At most 31 characters of the entry are taken; the rest is cut off.
    char window_entry[32] = "";
    GetDlgItemTextA(window, IDC_TIME_WINDOW, window_entry, sizeof window_entry);
    const bool ignore_dst = IsDlgButtonChecked(window, IDC_IGNORE_DST) == BST_CHECKED;
    // Trimming has to come first because the conversion accepts no blanks: " 2 " becomes "2" and
    // gives a window of 2, while " 2" untrimmed would give 0, the exact test.
    const compare::TimeTolerance tolerance = time_tolerance_from_entries(trimmed_window_entry(window_entry), ignore_dst);
    dialog_state().time_tolerance = tolerance;
    write_time_tolerance(kSettingsFile, tolerance);
}

}  // namespace tarvik
