// The GUI test driver: real dialogs, driven from a second thread.
//
// A scenario runs a dialog the way the product does (for example by calling
// TARVIK32_DlgBox) on the test's own thread and drives it from a second thread
// with the functions below:
//
//     TEST(MainDialog, ResetEmptiesTheList) {
//         gui::drive([] { return TARVIK32_DlgBox(); },   // runs on this thread
//                    [] {                                // runs on the driver thread
//                        HWND main = gui::find_dialog("Folvane");
//                        ASSERT_TRUE(main);
//                        gui::press(main, 1012);
//                        EXPECT_EQ(gui::list_lines(main, 1001).size(), 0u);
//                        gui::press(main, 2);            // closes the dialog
//                    });
//     }
//
// Rules of thumb:
//   - press() and menu() post the command and return once the dialog thread
//     has taken it (it either finished the command or sits in a modal loop of
//     a box or dialog the command opened), so what follows sees its effects;
//   - a message box is answered with answer(); it returns once the box is
//     gone, so the next wait_message_box() cannot find the same box again;
//   - everything that waits has a timeout (default kTimeoutMs) and reports a
//     miss as a null window / false, never by hanging;
//   - when the driving function returns (also after a failed ASSERT), drive()
//     cancels every window the process still shows, so the dialog always ends;
//   - work on another thread (a scan, a compare) ends when it ends: the next
//     step waits for what the dialog shows at that end (main_dialog_session.h
//     has the waits), never for a time.
//
// Windows of another process (the launcher) are found with the same
// functions by passing its process id.  main_dialog_session.h wraps drive()
// for the comparer's main dialog.  Scenario files are tests/gui/test_*.cpp,
// all linked into gui_tests.exe.
#ifndef TARVIK_GUI_DRIVER_H
#define TARVIK_GUI_DRIVER_H

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gui {

constexpr int kTimeoutMs = 10000;

// ---- Running a scenario -------------------------------------------------------
// Runs driver on a second thread and open_dialog on this one; answers
// open_dialog's result.  When driver returns, windows it left open are
// cancelled so that open_dialog returns too.
INT_PTR drive(const std::function<INT_PTR()> &open_dialog, const std::function<void()> &driver);

// ---- Finding windows ------------------------------------------------------------
// A visible top-level dialog (class #32770) of the process with exactly this
// caption; null after the timeout.
HWND find_dialog(const std::string &caption, int timeout_ms = kTimeoutMs,
                 DWORD process_id = GetCurrentProcessId());
// Every visible top-level dialog of the process.
std::vector<HWND> open_dialogs(DWORD process_id = GetCurrentProcessId());
// True once the window no longer exists.
bool wait_destroyed(HWND window, int timeout_ms = kTimeoutMs);
// Polls condition every few milliseconds until it holds or the time is up.
bool wait_until(const std::function<bool()> &condition, int timeout_ms = kTimeoutMs);
std::string caption_of(HWND window);

// ---- Commands -------------------------------------------------------------------
// A button click (WM_COMMAND, BN_CLICKED, with the button's window).
void press(HWND dialog, int id);
// A menu item (WM_COMMAND from a menu).
void menu(HWND dialog, int id);
// Returns once the dialog's thread has taken every message posted to the
// dialog before this call.
void sync(HWND dialog);
// Runs work on the thread of a window of this process, when that thread
// takes its next message (also inside a box's or dialog's modal loop); true
// once done, false when the thread did not take it in time (then it is not
// done at all).  For reading much of a window at once: every message sent
// from the driver's thread is a round trip.
bool on_thread_of(HWND window, const std::function<void()> &work, int timeout_ms = kTimeoutMs);

// ---- Controls -------------------------------------------------------------------
bool exists(HWND dialog, int id);
std::string text(HWND dialog, int id);
void set_text(HWND dialog, int id, const std::string &text);
bool checked(HWND dialog, int id);
void set_checked(HWND dialog, int id, bool on);
bool enabled(HWND dialog, int id);
bool visible(HWND dialog, int id);
// The texts of the dialog's child controls of one window class ("Static",
// "Button", ...), in their order; for labels, which share the id -1.
std::vector<std::string> child_texts(HWND dialog, const std::string &window_class);
// Lines of a list box, first to last.
std::vector<std::string> list_lines(HWND dialog, int id);
// How many lines a list box holds, and one of them ("" past its end): for
// lists too long to read whole at every step.
int list_count(HWND dialog, int id);
std::string list_line(HWND dialog, int id, int index);
// How far a list box's lines scroll sideways (LB_GETHORIZONTALEXTENT), and
// the width of its client area, in pixels.
int horizontal_extent(HWND dialog, int id);
int client_width(HWND dialog, int id);
// The width of a text in the control's font, in pixels.
int text_width(HWND dialog, int id, const std::string &text);
// Selects (or deselects) one line of a multiple-selection list box.
void select_line(HWND dialog, int id, int index, bool on = true);

// ---- Message boxes ----------------------------------------------------------------
enum class Icon { None, Information, Warning, Error, Question, Other };
const char *icon_name(Icon icon);

struct MessageBoxInfo {
    HWND window = nullptr;    // null: no box appeared
    std::string caption;
    std::string text;         // the static 0xFFFF
    Icon icon = Icon::None;
    std::vector<int> buttons; // ids of its visible buttons (IDOK, IDYES, ...)
    explicit operator bool() const { return window != nullptr; }
};

// The next message box of the process; window null after the timeout.
MessageBoxInfo wait_message_box(int timeout_ms = kTimeoutMs,
                                DWORD process_id = GetCurrentProcessId());
// The next message box of the process showing exactly this text, also when
// other boxes are open (one box shown while another waits for its answer).
MessageBoxInfo wait_message_box_saying(const std::string &text, int timeout_ms = kTimeoutMs,
                                       DWORD process_id = GetCurrentProcessId());
// True when no message box is open right now.
bool no_message_box(DWORD process_id = GetCurrentProcessId());
// Presses the box's button (IDOK, IDYES, IDNO, ...) and waits until it is gone.
bool answer(const MessageBoxInfo &box, int button);
// wait_message_box() then answer(); answers what was seen.
MessageBoxInfo answer_next_box(int button, int timeout_ms = kTimeoutMs);

// ---- The directory chooser ("Directory select") ---------------------------------
// Waits for the chooser, moves it to the directory (a Windows path such as
// "Z:\\tmp\\fixture" or "C:\\") and confirms it.  False when the chooser did not
// appear, the directory could not be entered or the chooser did not close.
bool choose_directory(const std::string &windows_path, int timeout_ms = kTimeoutMs);
// Waits for the chooser and cancels it.
bool cancel_directory_chooser(int timeout_ms = kTimeoutMs);

// ---- The file dialogs (the system's save and open dialogs) ------------------------
// Waits for the file dialog with this caption ("Save", "Open"), types the path
// into its name field and confirms it.  False when the dialog did not appear
// or did not close.
bool answer_file_dialog(const std::string &caption, const std::string &windows_path,
                        int timeout_ms = kTimeoutMs);
// Waits for the file dialog with this caption and cancels it.
bool cancel_file_dialog(const std::string &caption, int timeout_ms = kTimeoutMs);
// The file types the file dialog with this caption offers ("Save as type"),
// in their order, and the one chosen (-1: none, or no such dialog).
struct FileTypes {
    std::vector<std::string> names;
    int chosen = -1;
};
FileTypes file_types(const std::string &caption, int timeout_ms = kTimeoutMs);
// Chooses a file type of that dialog as a user's click in the list does;
// false when there is no such dialog or type.
bool choose_file_type(const std::string &caption, int index, int timeout_ms = kTimeoutMs);

// ---- Processes ------------------------------------------------------------------
// Waits for a process a scenario started to end (ending it with code 99 after
// timeout_ms), closes its handles and answers its exit code; -1000 when it
// did not end by itself.
DWORD wait_for_exit(const PROCESS_INFORMATION &process, DWORD timeout_ms = 30000);

// ---- Files ----------------------------------------------------------------------
// The Windows directory (private profile files given as bare names live there).
std::string windows_directory();
// An empty directory of this name under the temporary directory, made anew
// (whatever it held is removed); its path without a trailing backslash.
std::string fresh_directory(const std::string &name);
// Creates (or replaces) a file of size bytes; false when it cannot.
bool write_file(const std::string &path, size_t size);
// The bytes of a file; "" when it cannot be read.
std::string read_file(const std::string &path);
// A file of any size, made (or its size changed) by moving its end (sparse
// on the host), so that files of 4 GiB and more cost no disk; also while
// the program under test reads it.
bool write_sized_file(const std::string &path, uint64_t size);

}  // namespace gui

#endif
