// "&Index": the help file's index.  The file beside the comparer is asked for
// by its full path, so that the help does not depend on the directory the
// program was started from.
#include "help_index.h"

#include <string>

#include "commands.h"
#include "core/outward_links.h"
#include "module_path.h"

namespace tarvik {

namespace {

bool is_file(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void show_help_index(HWND owner) {
    std::string dir = module_directory();
    std::string beside = join_path(dir, kHelpFileName);
    bool present = !dir.empty() && beside.size() < MAX_PATH && is_file(beside);
    WinHelpA(owner, help_file_path(dir, present).c_str(), HELP_INDEX, 0);
}

void on_help_index(HWND dialog) { show_help_index(dialog); }

}  // namespace tarvik
