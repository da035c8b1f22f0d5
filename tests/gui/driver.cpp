// The GUI test driver (see driver.h).
#include "driver.h"

#include "temp_tree.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace gui {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 10;
constexpr int kMessageBoxText = 0xFFFF;
// Controls of the old-style file-open dialog.
constexpr int kChooserDirectoryList = 1121;

std::string class_of(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD process_of(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

bool is_visible_dialog_of(HWND window, DWORD process_id) {
    return process_of(window) == process_id && IsWindowVisible(window) &&
           class_of(window) == "#32770";
}

struct DialogSearch {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_dialog(HWND window, LPARAM param) {
    auto *search = reinterpret_cast<DialogSearch *>(param);
    if (is_visible_dialog_of(window, search->pid)) search->found.push_back(window);
    return TRUE;
}

// Every visible top-level dialog of the process, in z-order (topmost first).
std::vector<HWND> dialogs_of(DWORD process_id) {
    DialogSearch search{process_id, {}};
    EnumWindows(collect_dialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A message box is a dialog of no module (or of the system's user module)
// with its text in the static 0xFFFF.  Dialogs of the program's modules may
// have statics with that id as well.
bool is_message_box(HWND window) {
    static const HINSTANCE user_module = GetModuleHandleA("user32.dll");
    HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    HWND label = GetDlgItem(window, kMessageBoxText);
    return (!module || module == user_module) && label && class_of(label) == "Static";
}

// The icon of a message box: the visible static child of the SS_ICON type.
HICON icon_of_box(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (class_of(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(child))
            return reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    return nullptr;
}

Icon classify_icon(HICON icon) {
    if (!icon) return Icon::None;
    // Message boxes use the shared system icons, so the handles compare.
    if (icon == LoadIcon(nullptr, IDI_INFORMATION)) return Icon::Information;
    if (icon == LoadIcon(nullptr, IDI_WARNING)) return Icon::Warning;
    if (icon == LoadIcon(nullptr, IDI_ERROR)) return Icon::Error;
    if (icon == LoadIcon(nullptr, IDI_QUESTION)) return Icon::Question;
    return Icon::Other;
}

std::vector<int> buttons_of(HWND box) {
    std::vector<int> ids;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (class_of(child) == "Button" && IsWindowVisible(child))
            ids.push_back(GetDlgCtrlID(child));
    }
    return ids;
}

MessageBoxInfo describe_box(HWND box) {
    MessageBoxInfo info;
    info.window = box;
    info.caption = caption_of(box);
    info.text = text(box, kMessageBoxText);
    info.icon = classify_icon(icon_of_box(box));
    info.buttons = buttons_of(box);
    return info;
}

HWND find_message_box(DWORD process_id) {
    for (HWND window : dialogs_of(process_id))
        if (is_message_box(window)) return window;
    return nullptr;
}

// ---- sync and on_thread_of: a probe message seen by a message hook on the window's thread ----

UINT probe_message() {
    static const UINT message = RegisterWindowMessageA("TarvikGuiDriverProbe");
    return message;
}

std::atomic<unsigned> probe_next{0};

// Work that a probe carries to the window's thread (on_thread_of): done by
// the hook when that thread takes the probe, unless the waiter gave up
// first.  One errand at a time (the driver is one thread); its probe number
// and state are one atomic word, so that a late hook of an errand given up
// can never take the next one's work.
enum ErrandState : uint64_t { kPending, kRunning, kDone, kCancelled };
std::atomic<uint64_t> errand_ticket{kCancelled};
std::atomic<const std::function<void()> *> errand_work{nullptr};

uint64_t ticket(unsigned probe, ErrandState state) { return (static_cast<uint64_t>(probe) << 2) | state; }

LRESULT CALLBACK probe_hook(int code, WPARAM remove, LPARAM param) {
    if (code == HC_ACTION && remove == PM_REMOVE) {
        const MSG *msg = reinterpret_cast<const MSG *>(param);
        if (msg->message == probe_message()) {
            const unsigned probe = static_cast<unsigned>(msg->wParam);
            uint64_t pending = ticket(probe, kPending);
            if (errand_ticket.compare_exchange_strong(pending, ticket(probe, kRunning))) {
                (*errand_work.load())();
                errand_ticket = ticket(probe, kDone);
            }
        }
    }
    return CallNextHookEx(nullptr, code, remove, param);
}

void post_command(HWND dialog, int id, WORD notification, HWND from) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(from));
    sync(dialog);
}

// Closes what the process still shows: boxes and dialogs get IDCANCEL (every
// dialog of the system ends on it), anything else WM_CLOSE.
void cancel_all_windows() {
    for (HWND window : dialogs_of(GetCurrentProcessId()))
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Seeds a unique number per call so that stale probes are never taken for new ones.
unsigned next_probe() { return ++probe_next; }

}  // namespace

// ---- Running a scenario -------------------------------------------------------

INT_PTR drive(const std::function<INT_PTR()> &open_dialog, const std::function<void()> &driver) {
    std::atomic<bool> dialog_returned{false};
    std::thread driving([&] {
        driver();
        // Whatever the scenario left open (a failed step) is cancelled until
        // the dialog has returned; give up after a minute and say so.
        auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!dialog_returned && Clock::now() < deadline) {
            cancel_all_windows();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (!dialog_returned) {
            std::fprintf(stderr, "gui driver: the dialog did not end; stopping the tests\n");
            std::fflush(stderr);
            ExitProcess(3);
        }
    });
    INT_PTR result = open_dialog();
    dialog_returned = true;
    driving.join();
    return result;
}

// ---- Finding windows ------------------------------------------------------------

bool wait_until(const std::function<bool()> &condition, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

std::string caption_of(HWND window) {
    char buffer[512] = "";
    // WM_GETTEXT reaches windows of other threads; other processes answer
    // from the window's stored text.
    if (process_of(window) == GetCurrentProcessId())
        SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    else
        GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

HWND find_dialog(const std::string &caption, int timeout_ms, DWORD process_id) {
    HWND found = nullptr;
    wait_until(
        [&] {
            for (HWND window : dialogs_of(process_id)) {
                if (!is_message_box(window) && caption_of(window) == caption) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout_ms);
    return found;
}

std::vector<HWND> open_dialogs(DWORD process_id) { return dialogs_of(process_id); }

bool wait_destroyed(HWND window, int timeout_ms) {
    return wait_until([&] { return !IsWindow(window); }, timeout_ms);
}

// ---- Commands -------------------------------------------------------------------

bool on_thread_of(HWND window, const std::function<void()> &work, int timeout_ms) {
    if (process_of(window) != GetCurrentProcessId()) return false;
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (!thread) return false;
    if (thread == GetCurrentThreadId()) {  // it would wait for itself
        work();
        return true;
    }
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, probe_hook, nullptr, thread);
    if (!hook) return false;
    const unsigned probe = next_probe();
    errand_work = &work;
    errand_ticket = ticket(probe, kPending);
    if (PostMessageA(window, probe_message(), probe, 0))
        wait_until([&] { return errand_ticket == ticket(probe, kDone) || !IsWindow(window); }, timeout_ms);
    // Given up: unless the hook has begun the work, it must not begin it
    // now; begun, it is let finish (the work refers to the caller's data).
    uint64_t pending = ticket(probe, kPending);
    if (!errand_ticket.compare_exchange_strong(pending, ticket(probe, kCancelled)))
        while (errand_ticket != ticket(probe, kDone)) Sleep(1);
    UnhookWindowsHookEx(hook);
    return errand_ticket == ticket(probe, kDone);
}

void sync(HWND dialog) {
    on_thread_of(dialog, [] {}, kTimeoutMs);
}

void press(HWND dialog, int id) { post_command(dialog, id, BN_CLICKED, GetDlgItem(dialog, id)); }

void menu(HWND dialog, int id) { post_command(dialog, id, 0, nullptr); }

// ---- Controls -------------------------------------------------------------------

int horizontal_extent(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETHORIZONTALEXTENT, 0, 0));
}

int client_width(HWND dialog, int id) {
    RECT client{};
    GetClientRect(GetDlgItem(dialog, id), &client);
    return client.right - client.left;
}

int text_width(HWND dialog, int id, const std::string &text) {
    HWND control = GetDlgItem(dialog, id);
    HDC dc = GetDC(control);
    if (!dc) return 0;
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size.cx;
}

bool exists(HWND dialog, int id) { return GetDlgItem(dialog, id) != nullptr; }

std::string text(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return "";
    LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = SendMessageA(control, WM_GETTEXT, buffer.size(),
                               reinterpret_cast<LPARAM>(&buffer[0]));
    buffer.resize(static_cast<size_t>(got));
    return buffer;
}

void set_text(HWND dialog, int id, const std::string &value) {
    SendDlgItemMessageA(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

bool checked(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void set_checked(HWND dialog, int id, bool on) {
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool enabled(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control && IsWindowEnabled(control);
}

bool visible(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control && IsWindowVisible(control);
}

std::vector<std::string> child_texts(HWND dialog, const std::string &window_class) {
    std::vector<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (class_of(child) != window_class) continue;
        char buffer[512] = "";
        SendMessageA(child, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        texts.push_back(buffer);
    }
    return texts;
}

namespace {

// One line of a list box; false past its end.
bool read_list_line(HWND list, int index, std::string *line) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return false;
    line->assign(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&(*line)[0]));
    line->resize(static_cast<size_t>(length));
    return true;
}

}  // namespace

// Read on the list's own thread where it can be: one round trip for the
// whole list, where each line from here costs two.  (The control is looked
// up once: every lookup asks the Wine server.)
std::vector<std::string> list_lines(HWND dialog, int id) {
    std::vector<std::string> lines;
    HWND list = GetDlgItem(dialog, id);
    if (!list) return lines;
    const std::function<void()> read = [&] {
        lines.clear();
        const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        std::string line;
        for (int i = 0; i < count && read_list_line(list, i, &line); ++i) lines.push_back(line);
    };
    if (!on_thread_of(list, read, kTimeoutMs)) read();
    return lines;
}

int list_count(HWND dialog, int id) {
    LRESULT count = SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
    return count < 0 ? 0 : static_cast<int>(count);
}

std::string list_line(HWND dialog, int id, int index) {
    std::string line;
    return read_list_line(GetDlgItem(dialog, id), index, &line) ? line : "";
}

void select_line(HWND dialog, int id, int index, bool on) {
    SendDlgItemMessageA(dialog, id, LB_SETSEL, on ? TRUE : FALSE, index);
}

// ---- Message boxes ----------------------------------------------------------------

const char *icon_name(Icon icon) {
    switch (icon) {
    case Icon::None: return "none";
    case Icon::Information: return "information";
    case Icon::Warning: return "warning";
    case Icon::Error: return "error";
    case Icon::Question: return "question";
    case Icon::Other: return "other";
    }
    return "?";
}

MessageBoxInfo wait_message_box(int timeout_ms, DWORD process_id) {
    HWND box = nullptr;
    wait_until([&] { return (box = find_message_box(process_id)) != nullptr; }, timeout_ms);
    if (!box) return MessageBoxInfo{};
    return describe_box(box);
}

MessageBoxInfo wait_message_box_saying(const std::string &text, int timeout_ms, DWORD process_id) {
    HWND box = nullptr;
    wait_until(
        [&] {
            for (HWND window : dialogs_of(process_id)) {
                if (is_message_box(window) && describe_box(window).text == text) {
                    box = window;
                    return true;
                }
            }
            return false;
        },
        timeout_ms);
    if (!box) return MessageBoxInfo{};
    return describe_box(box);
}

bool no_message_box(DWORD process_id) { return find_message_box(process_id) == nullptr; }

bool answer(const MessageBoxInfo &box, int button) {
    if (!box.window) return false;
    HWND owner = GetWindow(box.window, GW_OWNER);
    PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, button)));
    if (!wait_destroyed(box.window)) return false;
    // The command that showed the box goes on; let it reach its next step.
    if (owner) sync(owner);
    return true;
}

MessageBoxInfo answer_next_box(int button, int timeout_ms) {
    MessageBoxInfo box = wait_message_box(timeout_ms);
    answer(box, button);
    return box;
}

// ---- The directory chooser --------------------------------------------------------
// The chooser hides its file-name field and confirms whatever directory it
// shows.  To move it, the directory is given to its directory list as an
// entry "[path]" and opened there (a double click), which enters it.

bool choose_directory(const std::string &windows_path, int timeout_ms) {
    HWND chooser = find_dialog("Directory select", timeout_ms);
    if (!chooser) return false;
    HWND list = GetDlgItem(chooser, kChooserDirectoryList);
    if (!list) return false;
    std::string entry = "[" + windows_path + "]";
    SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(kChooserDirectoryList, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list));
    sync(chooser);
    // Entering a directory lists it anew; a directory that could not be
    // entered leaves our entry in place.
    std::vector<std::string> lines = list_lines(chooser, kChooserDirectoryList);
    if (!lines.empty() && lines.front() == entry) return false;
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(chooser, IDOK)));
    HWND owner = GetWindow(chooser, GW_OWNER);
    if (!wait_destroyed(chooser, timeout_ms)) return false;
    if (owner) sync(owner);
    return true;
}

bool cancel_directory_chooser(int timeout_ms) {
    HWND chooser = find_dialog("Directory select", timeout_ms);
    if (!chooser) return false;
    HWND owner = GetWindow(chooser, GW_OWNER);
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(chooser, IDCANCEL)));
    if (!wait_destroyed(chooser, timeout_ms)) return false;
    if (owner) sync(owner);
    return true;
}

// ---- The file dialogs ---------------------------------------------------------------
// The name field is the combo box 1148 of the explorer-style dialog, the edit
// 1152 of the old style; the dialog takes what it holds on OK.

namespace {

constexpr int kExplorerNameField = 1148;
constexpr int kOldStyleNameField = 1152;
constexpr int kFileTypeList = 1136;  // the combo box "Save as type" / "Files of type"

bool close_file_dialog(HWND dialog, int button, int timeout_ms) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    if (!wait_destroyed(dialog, timeout_ms)) return false;
    if (owner) sync(owner);
    return true;
}

}  // namespace

bool answer_file_dialog(const std::string &caption, const std::string &windows_path, int timeout_ms) {
    HWND dialog = find_dialog(caption, timeout_ms);
    if (!dialog) return false;
    HWND name = GetDlgItem(dialog, kExplorerNameField);
    if (!name) name = GetDlgItem(dialog, kOldStyleNameField);
    if (!name) return false;
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(windows_path.c_str()));
    return close_file_dialog(dialog, IDOK, timeout_ms);
}

bool cancel_file_dialog(const std::string &caption, int timeout_ms) {
    HWND dialog = find_dialog(caption, timeout_ms);
    return dialog && close_file_dialog(dialog, IDCANCEL, timeout_ms);
}

FileTypes file_types(const std::string &caption, int timeout_ms) {
    FileTypes types;
    HWND dialog = find_dialog(caption, timeout_ms);
    HWND list = dialog ? GetDlgItem(dialog, kFileTypeList) : nullptr;
    if (!list) return types;
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0) break;
        std::string name(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&name[0]));
        name.resize(static_cast<size_t>(length));
        types.names.push_back(name);
    }
    types.chosen = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    return types;
}

// The dialog hears of a choice only through the combo box's notifications,
// which CB_SETCURSEL does not send: a click in the list sends both, and the
// system's dialog takes the type on the second.
bool choose_file_type(const std::string &caption, int index, int timeout_ms) {
    HWND dialog = find_dialog(caption, timeout_ms);
    HWND list = dialog ? GetDlgItem(dialog, kFileTypeList) : nullptr;
    if (!list || SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR) return false;
    post_command(dialog, kFileTypeList, CBN_SELCHANGE, list);
    post_command(dialog, kFileTypeList, CBN_SELENDOK, list);
    return true;
}

// ---- Processes ------------------------------------------------------------------

DWORD wait_for_exit(const PROCESS_INFORMATION &process, DWORD timeout_ms) {
    DWORD code = static_cast<DWORD>(-1000);
    if (WaitForSingleObject(process.hProcess, timeout_ms) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// ---- Files ----------------------------------------------------------------------

std::string windows_directory() {
    char path[MAX_PATH] = "";
    UINT n = GetWindowsDirectoryA(path, sizeof path);
    if (n == 0 || n >= sizeof path) return "";
    return path;
}

std::string fresh_directory(const std::string &name) {
    return test_tree::fresh_directory(std::filesystem::path("tarvik-gui") / name);
}

bool write_sized_file(const std::string &path, uint64_t size) {
    // Shared: the program under test may be reading the file meanwhile.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

bool write_file(const std::string &path, size_t size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    char chunk[4096] = {};
    while (ok && size > 0) {
        DWORD n = static_cast<DWORD>(size < sizeof chunk ? size : sizeof chunk);
        DWORD written = 0;
        ok = WriteFile(file, chunk, n, &written, nullptr) && written == n;
        size -= n;
    }
    CloseHandle(file);
    return ok;
}

std::string read_file(const std::string &path) {
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

}  // namespace gui
