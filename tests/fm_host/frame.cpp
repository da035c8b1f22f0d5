#include "frame.h"

#include <commctrl.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <deque>
#include <string>

#include "host_protocol.h"
#include "report.h"

namespace fm_host {

namespace {

constexpr UINT kRunNextCommand = WM_APP + 1;
constexpr int kToolbarId = 1;

Extension *extension = nullptr;
HWND toolbar = nullptr;
std::deque<int> pending;

bool is_extension_command(int id) { return id > kMenuDelta && id <= kMenuDelta + FMMENU_LAST; }

// Where the extension's image lies, taken when it was loaded (its module
// handle is its base).
bool inside_extension(ULONG_PTR address) {
    const auto *base = reinterpret_cast<const BYTE *>(extension->library);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    ULONG_PTR first = reinterpret_cast<ULONG_PTR>(base);
    return address >= first && address < first + nt->OptionalHeader.SizeOfImage;
}

// Threads of this process that started in the extension's code and still
// run.
int extension_threads() {
    constexpr THREADINFOCLASS kStartAddress = static_cast<THREADINFOCLASS>(9);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int found = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread) continue;
        ULONG_PTR start = 0;
        if (NtQueryInformationThread(thread, kStartAddress, &start, sizeof start, nullptr) == 0 &&
            inside_extension(start))
            ++found;
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return found;
}

// File Manager calls the extension with the command's own number.  When
// the command has returned, whatever its dialogs started has ended.
void run_extension_command(HWND frame, int command) {
    const std::string name = "command " + std::to_string(command);
    note(name + " starts");
    if (!extension->proc) {
        note(name + " not sent: the library is freed");
        return;
    }
    LONG answer = extension->proc(frame, static_cast<WORD>(command), 0);
    check(answer == 0, name + " answered 0");
    int left = extension_threads();
    check(left == 0, name + " left no thread of the extension running (" + std::to_string(left) + ")");
}

// File Manager's exit: the extension hears of it, then its library goes at
// once, while whatever the extension runs may still be on the stack.
void exit_file_manager(HWND frame) {
    if (extension->proc) {
        LONG answer = extension->proc(frame, FMEVENT_UNLOAD, 0);
        check(answer == 0, "unload event answered 0");
        extension->proc = nullptr;
        FreeLibrary(extension->library);
        note("library freed");
    }
    DestroyWindow(frame);
}

void run_next_command(HWND frame) {
    if (pending.empty()) {
        exit_file_manager(frame);
        return;
    }
    int command = pending.front();
    pending.pop_front();
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kMenuDelta + command, 0), 0);
    // The frame may have gone meanwhile (an exit while the command ran).
    if (IsWindow(frame)) PostMessageA(frame, kRunNextCommand, 0, 0);
}

LRESULT CALLBACK frame_proc(HWND frame, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        int id = LOWORD(wparam);
        if (id == kExitCommand) exit_file_manager(frame);
        else if (is_extension_command(id)) run_extension_command(frame, id - kMenuDelta);
        return 0;
    }
    case kRunNextCommand:
        run_next_command(frame);
        return 0;
    case WM_CLOSE:
        exit_file_manager(frame);
        return 0;
    case WM_SIZE:
        if (toolbar) SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(all_held() ? 0 : 1);
        return 0;
    default:
        return DefWindowProcA(frame, message, wparam, lparam);
    }
}

HMENU file_menu() {
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kExitCommand, "E&xit");
    return file;
}

// The toolbar draws the button's picture onto a background of a colour the
// picture does not use.  Where the picture has the button's face, the
// background must show (the toolbar mapped its grey to the face and left it
// out); the rest is the picture.  Both take a fair part of the button.
void check_button_picture(int image) {
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    HDC screen = GetDC(nullptr);
    HDC surface = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(surface, canvas);
    const COLORREF background = RGB(255, 0, 255);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(surface, &all, brush);
    DeleteObject(brush);
    ImageList_Draw(images, image, surface, 0, 0, ILD_TRANSPARENT);
    int drawn = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) drawn += GetPixel(surface, x, y) != background;
    SelectObject(surface, previous);
    DeleteObject(canvas);
    DeleteDC(surface);
    const int pixels = width * height, clear = pixels - drawn;
    check(width == 16 && height == 15, "the toolbar's pictures are 16 x 15");
    check(drawn >= pixels / 8 && clear >= pixels / 8,
          "the button's picture stands on the button's face (" + std::to_string(drawn) + " of " +
              std::to_string(pixels) + " pixels drawn, " + std::to_string(clear) + " clear)");
}

}  // namespace

HWND create_frame(Extension &held) {
    extension = &held;
    InitCommonControls();
    WNDCLASSA frame_class{};
    frame_class.lpfnWndProc = frame_proc;
    frame_class.hInstance = GetModuleHandleA(nullptr);
    frame_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    frame_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame_class.lpszClassName = kFrameClass;
    if (!RegisterClassA(&frame_class)) return nullptr;
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file_menu()), "&File");
    HWND frame = CreateWindowExA(0, kFrameClass, "File Manager stand-in", WS_OVERLAPPEDWINDOW, 40, 40,
                                 480, 240, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
    if (!frame) return nullptr;
    toolbar = CreateToolbarEx(frame, WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS, kToolbarId, 0,
                              nullptr, 0, nullptr, 0, 16, 15, 16, 15, sizeof(TBBUTTON));
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    return frame;
}

void add_extension_menu(HWND frame) {
    HMENU moved = CreatePopupMenu();
    char text[64];
    for (int i = 0; i < GetMenuItemCount(extension->menu); ++i) {
        text[0] = '\0';
        GetMenuStringA(extension->menu, i, text, sizeof text, MF_BYPOSITION);
        AppendMenuA(moved, MF_STRING, kMenuDelta + GetMenuItemID(extension->menu, i), text);
    }
    AppendMenuA(GetMenu(frame), MF_POPUP, reinterpret_cast<UINT_PTR>(moved), extension->menu_title.c_str());
    DrawMenuBar(frame);
}

// As File Manager does: the bitmap goes to the toolbar by the library and
// its number, one picture a button.
void add_extension_buttons(HWND frame) {
    const FMS_TOOLBARLOAD &record = extension->toolbar;
    if (!toolbar || !record.lpButtons || !record.cButtons) {
        check(false, "a toolbar and a button to put on it");
        return;
    }
    TBADDBITMAP pictures{extension->library, record.idBitmap};
    int first = static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, record.cButtons,
                                              reinterpret_cast<LPARAM>(&pictures)));
    check(first >= 0, "the toolbar took the button's bitmap");
    for (int i = 0; i < record.cButtons; ++i) {
        const EXT_BUTTON &button = record.lpButtons[i];
        TBBUTTON added{};
        added.iBitmap = first + i;
        added.idCommand = kMenuDelta + button.idCommand;
        added.fsState = TBSTATE_ENABLED;
        added.fsStyle = static_cast<BYTE>(button.fsStyle);
        SendMessageA(toolbar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&added));
    }
    if (first >= 0) check_button_picture(first);
    InvalidateRect(frame, nullptr, TRUE);
}

int run_frame(HWND frame, const std::vector<int> &commands) {
    pending.assign(commands.begin(), commands.end());
    PostMessageA(frame, kRunNextCommand, 0, 0);
    MSG msg;
    int code = 1;
    for (;;) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        if (got < 0) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return all_held() ? code : 1;
}

}  // namespace fm_host
