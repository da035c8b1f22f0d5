// The two sides of the main dialog, master and slave: their controls, their
// table and the rules that enable their buttons.
#ifndef TARVIK32_LIST_SIDES_H
#define TARVIK32_LIST_SIDES_H

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "compare/displayed_results.h"
#include "compare/file_list.h"
#include "module_state.h"

namespace tarvik {

enum class Side { Master, Slave };

struct ListSide {
    Side side;
    int list;      // the list box of directories, then files
    int label;     // what the list holds (scan time or file)
    int count;     // the number of files
    int add;
    int remove;
    int create;
    int relative_path;  // the "Use relative path" radio button
    const char *table;
    const char *status_name;  // status pane 3 while the side is scanned
    bool DialogState::*editable;
    std::atomic<bool> WorkerState::*scan_running;
    std::unique_ptr<compare::FileList> DialogState::*files;  // beyond the table limit
    compare::NotRead DialogState::*not_read;                 // by the last scan
};

extern const ListSide kMasterSide;
extern const ListSide kSlaveSide;

const ListSide &list_side(Side side);
// The side's scan running flag.
std::atomic<bool> &scan_running(const ListSide &side);

// The side's files when they lie beyond the table limit, else null (they
// are in the side's table).
compare::FileList *side_list(const ListSide &side);
// Gives the side the files of a scan or load: beyond the table limit the
// list itself, with the side's table closed; null when the files went into
// the table.  `not_read`: what the scan that made them could not read.
void keep_side_list(const ListSide &side, std::unique_ptr<compare::FileList> list,
                    compare::NotRead not_read = compare::NotRead());
// How many files the side holds, in its list or its table.
uint32_t side_file_count(const ListSide &side);
// The directories the side's list was scanned from (DialogState).
std::string &scanned_from(const ListSide &side);
ScannedForm &scanned_form(const ListSide &side);
// The displayed results with both sides as they are now.
compare::DisplayedResults displayed_results();

// Enables or disables the side's Add, Delete and Create buttons and stores
// on as its editable flag; then the four common buttons are enabled exactly
// when neither side is editable any more.
void enable_group(HWND dialog, const ListSide &side, bool on);
// "&Compare", "Dis&play Result", "Search Du&plicates" and "File &Usage".
void enable_common_buttons(HWND dialog, bool on);
bool list_has_items(HWND dialog, int list_id);

}  // namespace tarvik

#endif
