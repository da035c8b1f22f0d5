#include "ask_file_name.h"

#include <commdlg.h>

#include <cstring>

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

}  // namespace

int AskFileName(HWND owner, char *buffer, const char *title) {
    if (!buffer) return -1;
    char pattern[kFileNameSize];
    copy_bounded(pattern, sizeof pattern, buffer);
    char filter[2 * kFileNameSize + 1];
    single_filter(filter, pattern);
    char chosen[kFileNameSize];
    copy_bounded(chosen, sizeof chosen, pattern);
    char directory[kFileNameSize + 1] = "";
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length == 0 || length >= sizeof directory) directory[0] = '\0';

    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = chosen;
    request.nMaxFile = sizeof chosen;
    request.lpstrInitialDir = directory[0] ? directory : nullptr;
    request.lpstrTitle = title;
    request.Flags = OFN_PATHMUSTEXIST;
    BOOL confirmed = is_save_title(title) ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
    if (!confirmed) return -1;
    copy_bounded(buffer, kFileNameSize, chosen);
    return 0;
}

}  // namespace tarvik
