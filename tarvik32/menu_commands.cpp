// The commands of the "&Options", "&Tools" and "&Help" menus.
#include "about_box.h"
#include "commands.h"
#include "include_exclude_dialog.h"
#include "pelun32_import.h"
#include "table_options_dialog.h"

namespace tarvik {

void on_table_options(HWND dialog) { run_table_options_dialog(dialog); }
void on_size_scanner(HWND dialog) { ScanSize_DlgBox(dialog); }
void on_about(HWND dialog) { run_about_box(dialog); }
void on_scan_options(HWND dialog) { run_include_exclude_dialog(dialog); }

}  // namespace tarvik
