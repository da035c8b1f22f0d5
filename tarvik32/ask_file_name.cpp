#include "ask_file_name.h"

#include <commdlg.h>

#include <cstring>
#include <string>

#include "logic/file_names.h"
#include "module_state.h"

namespace tarvik {

namespace {

void copy_bounded(char *to, size_t size, const char *from) {
    const size_t length = strnlen(from, size - 1);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// The file-type list: the pattern as its only entry, named by itself
// ("*.txt\0*.txt\0\0").
void single_filter(char (&filter)[2 * kFileNameSize + 1], const char *pattern) {
    std::memset(filter, 0, sizeof filter);
    const size_t length = strnlen(pattern, kFileNameSize - 1);
    std::memcpy(filter, pattern, length);
    std::memcpy(filter + length + 1, pattern, length);
}

bool is_save_title(const char *title) { return title && lstrcmpiA(title, "save") == 0; }

std::string current_directory() {
    char directory[kFileNameSize + 1] = "";
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length == 0 || length >= sizeof directory) return "";
    return directory;
}

// The name a save takes: with the pattern's extension when typed without
// one, unless that no longer fits the caller's buffer.
std::string saved_name(const char *chosen, const char *pattern) {
    std::string name = with_pattern_extension(chosen, pattern);
    return name.size() < kFileNameSize ? name : chosen;
}

}  // namespace

void note_start_up_folder() {
    std::string &folder = dialog_state().file_dialog_folder;
    if (folder.empty()) folder = current_directory();
}

int AskFileName(HWND owner, char *buffer, const char *title) {
    if (!buffer) return -1;
    char pattern[kFileNameSize];
    copy_bounded(pattern, sizeof pattern, buffer);
    char filter[2 * kFileNameSize + 1];
    single_filter(filter, pattern);
    char chosen[kFileNameSize];
    copy_bounded(chosen, sizeof chosen, pattern);
    note_start_up_folder();
    std::string &folder = dialog_state().file_dialog_folder;

    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = chosen;
    request.nMaxFile = sizeof chosen;
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.lpstrTitle = title;
    request.Flags = OFN_PATHMUSTEXIST;
    BOOL confirmed = is_save_title(title) ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
    if (!confirmed) return -1;
    const std::string path = is_save_title(title) ? saved_name(chosen, pattern) : std::string(chosen);
    const std::string left_in = folder_of(path);
    if (!left_in.empty()) folder = left_in;
    copy_bounded(buffer, kFileNameSize, path.c_str());
    return 0;
}

}  // namespace tarvik
