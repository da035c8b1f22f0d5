// "&Index": the help file's index.  The file beside the comparer is asked for
// by its full path, so that the help does not depend on the directory the
// program was started from.
#include "help_index.h"

#include <string>

#include "commands.h"
#include "logic/outward_links.h"
#include "module_path.h"

namespace tarvik {

namespace {

constexpr const char *kViewerClass = "MS_WINHELP";
constexpr int kViewerWaitMs = 3000;
constexpr int kViewerPollMs = 50;

// True once the help viewer's window exists, within kViewerWaitMs.
bool wait_for_viewer() {
    for (int waited = 0; waited < kViewerWaitMs; waited += kViewerPollMs) {
        if (FindWindowA(kViewerClass, nullptr)) return true;
        Sleep(kViewerPollMs);
    }
    return false;
}

// The help engine may start the viewer and then look for its window before
// the viewer has made it (Wine's does); it fails then, and is asked once
// more when the window has come.
void ask_help_engine(HWND owner, const std::string &file) {
    if (WinHelpA(owner, file.c_str(), HELP_INDEX, 0)) return;
    if (wait_for_viewer()) WinHelpA(owner, file.c_str(), HELP_INDEX, 0);
}

}  // namespace

bool help_file_beside(const std::string &module_dir) {
    std::string beside = in_directory(module_dir, kHelpFileName);
    if (module_dir.empty() || beside.size() >= MAX_PATH) return false;
    DWORD attributes = GetFileAttributesA(beside.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void show_help_index(HWND owner) {
    std::string dir = module_directory();
    ask_help_engine(owner, help_file_path(dir, help_file_beside(dir)));
}

void on_help_index(HWND dialog) { show_help_index(dialog); }

}  // namespace tarvik
