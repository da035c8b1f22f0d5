// The main dialog's commands: identifier to handler.  Guards are looked up by
// identifier too (logic/command_guards.cpp), so a handler starts where its
// guards have passed.
#include "commands.h"

#include "command_refusal.h"
#include "module_state.h"
#include "tarvik32_resource.h"

namespace tarvik {

namespace {

struct Command {
    int id;
    CommandHandler handler;
};

const Command kCommands[] = {
    {IDC_EXIT, on_exit},
    {IDM_EXIT, on_exit},
    {IDC_MASTER_ADD, on_master_add},
    {IDC_SLAVE_ADD, on_slave_add},
    {IDC_MASTER_DELETE, on_master_delete},
    {IDC_SLAVE_DELETE, on_slave_delete},
    {IDC_MASTER_RESET, on_master_reset},
    {IDC_SLAVE_RESET, on_slave_reset},
    {IDC_MASTER_CREATE, on_master_create},
    {IDC_SLAVE_CREATE, on_slave_create},
    {IDC_ABORT_SCAN, on_abort_scan},
    {IDC_COMPARE, on_compare},
    {IDC_DISPLAY_RESULT, on_display_result},
    {IDC_SEARCH_DUPLICATES, on_search_duplicates},
    {IDC_FILE_USAGE, on_file_usage},
    {IDM_MASTER_SAVE_AS, on_master_save_as},
    {IDM_MASTER_SAVE, on_master_save},
    {IDM_MASTER_LOAD, on_master_load},
    {IDM_SLAVE_SAVE_AS, on_slave_save_as},
    {IDM_SLAVE_SAVE, on_slave_save},
    {IDM_SLAVE_LOAD, on_slave_load},
    {IDM_INSTALL_FILE_MANAGER, on_install_file_manager},
    {IDM_REMOVE_FILE_MANAGER, on_remove_file_manager},
    {IDM_TABLE_OPTIONS, on_table_options},
    {IDM_SCAN_OPTIONS, on_scan_options},
    {IDM_SIZE_SCANNER, on_size_scanner},
    {IDM_ABOUT, on_about},
    {IDM_HELP_INDEX, on_help_index},
    {IDM_WEB_PAGE, on_web_page},
};

CommandHandler handler_of(int id) {
    for (const Command &command : kCommands)
        if (command.id == id) return command.handler;
    return nullptr;
}

}  // namespace

// While the dialog closes (its workers are being stopped), no command
// starts: a compare ending meanwhile asks for its results, which are about
// to be dropped.
void dispatch_command(HWND dialog, int command_id) {
    if (workers().closing) return;
    CommandHandler handler = handler_of(command_id);
    if (!handler || command_refused(dialog, command_id)) return;
    handler(dialog);
}

}  // namespace tarvik
