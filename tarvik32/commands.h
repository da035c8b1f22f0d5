// The handlers of the main dialog's commands, one per command.  The command
// table (command_table.cpp) maps identifiers to them; a handler runs only
// after the command's guards have let it through.
#ifndef TARVIK32_COMMANDS_H
#define TARVIK32_COMMANDS_H

#include <windows.h>

namespace tarvik {

using CommandHandler = void (*)(HWND dialog);

// Runs the command's handler unless a guard refuses it; unknown identifiers
// do nothing.
void dispatch_command(HWND dialog, int command_id);

// main_dialog.cpp
void on_exit(HWND dialog);

// list_commands.cpp
void on_master_add(HWND dialog);
void on_slave_add(HWND dialog);
void on_master_delete(HWND dialog);
void on_slave_delete(HWND dialog);
void on_master_reset(HWND dialog);
void on_slave_reset(HWND dialog);

// scan_commands.cpp
void on_master_create(HWND dialog);
void on_slave_create(HWND dialog);
void on_abort_scan(HWND dialog);

// result_commands.cpp
void on_compare(HWND dialog);
void on_display_result(HWND dialog);
void on_search_duplicates(HWND dialog);
void on_file_usage(HWND dialog);

// list_file_commands.cpp
void on_master_save_as(HWND dialog);
void on_master_save(HWND dialog);
void on_master_load(HWND dialog);
void on_slave_save_as(HWND dialog);
void on_slave_save(HWND dialog);
void on_slave_load(HWND dialog);

// menu_commands.cpp
void on_table_options(HWND dialog);
void on_scan_options(HWND dialog);
void on_size_scanner(HWND dialog);
void on_about(HWND dialog);

// file_manager_setup.cpp
void on_install_file_manager(HWND dialog);
void on_remove_file_manager(HWND dialog);

// help_index.cpp, web_page.cpp
void on_help_index(HWND dialog);
void on_web_page(HWND dialog);

}  // namespace tarvik

#endif
