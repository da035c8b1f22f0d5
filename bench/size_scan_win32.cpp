// The size scanner's whole scan of a tree, as the user starts it: the dialog
// opened by PackList_DlgBox, the directory typed, "Recurse subdirectories"
// checked, "&New List" pressed, and the dialog closed once the list is
// complete.  scan_ratios times it beside the comparer's metadata scan.
//   size_scan DIR
// Prints the count and the total; exits 0 when the walk ended with a count.
#include <windows.h>

#include <cstdio>
#include <string>

#include "pelun32.h"

namespace {

constexpr int kDirectoryEdit = 1000;
constexpr int kCount = 1014;
constexpr int kNewList = 1015;
constexpr int kRecurse = 1016;
constexpr int kTotal = 1017;
constexpr char kCaption[] = "Directory size scanner ";

struct Run {
    std::string directory;
    UINT count = 0;
    char total[32] = "";
    bool ended = false;
};

HWND find_scanner() {
    for (int tries = 0; tries < 10000; ++tries) {
        HWND scanner = FindWindowA("#32770", kCaption);
        if (scanner && IsWindowVisible(scanner)) return scanner;
        Sleep(1);
    }
    return nullptr;
}

// Drives the dialog from a second thread, as a user would.
DWORD WINAPI drive(LPVOID parameter) {
    Run &run = *static_cast<Run *>(parameter);
    HWND scanner = find_scanner();
    if (!scanner) return 1;
    SendDlgItemMessageA(scanner, kDirectoryEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(run.directory.c_str()));
    SendDlgItemMessageA(scanner, kRecurse, BM_SETCHECK, BST_CHECKED, 0);
    HWND button = GetDlgItem(scanner, kNewList);
    SendMessageA(scanner, WM_COMMAND, MAKEWPARAM(kNewList, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // The button comes back when the walk has ended and its last entries are in.
    while (!IsWindowEnabled(button)) Sleep(1);
    run.count = GetDlgItemInt(scanner, kCount, nullptr, FALSE);
    GetDlgItemTextA(scanner, kTotal, run.total, sizeof run.total);
    run.ended = true;
    PostMessageA(scanner, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: size_scan DIR\n");
        return 2;
    }
    Run run;
    run.directory = argv[1];
    HANDLE driver = CreateThread(nullptr, 0, drive, &run, 0, nullptr);
    if (!driver) return 1;
    PackList_DlgBox();
    WaitForSingleObject(driver, INFINITE);
    CloseHandle(driver);
    std::printf("%u entries, %s bytes\n", run.count, run.total);
    return run.ended && run.count > 0 ? 0 : 1;
}
