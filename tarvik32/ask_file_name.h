// The file-name dialogs of the comparer: the system's save or open dialog,
// listing only the files of one pattern, starting in the folder the last of
// them was left in (at first the start-up directory).
#ifndef TARVIK32_ASK_FILE_NAME_H
#define TARVIK32_ASK_FILE_NAME_H

#include <windows.h>

#include <cstddef>

namespace tarvik {

constexpr size_t kFileNameSize = 256;

// buffer (kFileNameSize bytes) holds a pattern such as "*.txt" on entry and
// the chosen path on return; a name saved without an extension gets the
// pattern's (".txt"), so that the dialog listing the pattern shows it.  A title of "save" in any letter case opens the
// save dialog, any other title the open dialog.  0 when the user confirmed;
// -1 when cancelled or failed, the buffer unchanged.
int AskFileName(HWND owner, char *buffer, const char *title);

// The two kinds of file a side's list is saved as: the table file, which
// holds at most 65,535 files and which other programs read, and the list
// file of the comparer's own, which holds any number.
enum class ListFileType { Table, List };
// The save dialog of a list: its file types "Table file (*.db)" and "List
// file (*.lst)", the one of `type` shown first; on return `type` is the one
// chosen, and a name typed without an extension has that type's.  0 when
// the user confirmed (path, kFileNameSize bytes, holds the path), -1 else.
int ask_list_save_name(HWND owner, char *path, ListFileType &type);
// The two kinds of file a report of results is saved as: the text report
// and the HTML page.
enum class ReportFileType { Text, Html };
// The save dialog of a report: its file types "Text file (*.txt)" and "HTML
// page (*.html)", the text first; as ask_list_save_name otherwise.
int ask_report_save_name(HWND owner, char *path, ReportFileType &type);

// The open dialog of a list, listing both kinds of file.
int ask_list_open_name(HWND owner, char *path);

// Keeps the current directory as the folder the file dialogs start in, when
// none is kept yet; the main dialog calls it when it opens.
void note_start_up_folder();

}  // namespace tarvik

#endif
