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

namespace {

// The system's dialog over the file types of `filter` (pairs of a name and a
// pattern, "\0\0" at the end), the type `index` (1-based) shown first and
// the one chosen on return.  patterns[k] (k below type_count): type k + 1's pattern, whose
// extension a name saved without one gets.  The buffer (kFileNameSize
// bytes) holds the name shown first and the chosen path on return.
int run_file_dialog(HWND owner, char *buffer, const char *title, const char *filter, const char *const *patterns,
                    DWORD type_count, DWORD &index) {
    char chosen[kFileNameSize];
    copy_bounded(chosen, sizeof chosen, buffer);
    note_start_up_folder();
    std::string &folder = dialog_state().file_dialog_folder;
    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = index;
    request.lpstrFile = chosen;
    request.nMaxFile = sizeof chosen;
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.lpstrTitle = title;
    request.Flags = OFN_PATHMUSTEXIST;
    const bool save = is_save_title(title);
    BOOL confirmed = save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
    if (!confirmed) return -1;
    if (request.nFilterIndex >= 1 && request.nFilterIndex <= type_count) index = request.nFilterIndex;
    const std::string path = save ? saved_name(chosen, patterns[index - 1]) : std::string(chosen);
    const std::string left_in = folder_of(path);
    if (!left_in.empty()) folder = left_in;
    copy_bounded(buffer, kFileNameSize, path.c_str());
    return 0;
}

// The two file types a list is saved as.
constexpr char kListFileTypes[] = "Table file (*.db)\0*.db\0List file (*.lst)\0*.lst\0";
const char *const kListPatterns[] = {"*.db", "*.lst"};
// The two file types a report is saved as.
constexpr char kReportFileTypes[] = "Text file (*.txt)\0*.txt\0HTML page (*.html)\0*.html\0";
const char *const kReportPatterns[] = {"*.txt", "*.html"};
// What a list is opened from: either kind, told apart by its contents.
constexpr char kListOpenPattern[] = "*.db;*.lst";

}  // namespace

int AskFileName(HWND owner, char *buffer, const char *title) {
    if (!buffer) return -1;
    char pattern[kFileNameSize];
    copy_bounded(pattern, sizeof pattern, buffer);
    char filter[2 * kFileNameSize + 1];
    single_filter(filter, pattern);
    const char *const patterns[] = {pattern};
    DWORD index = 1;
    return run_file_dialog(owner, buffer, title, filter, patterns, 1, index);
}

int ask_list_save_name(HWND owner, char *path, ListFileType &type) {
    const DWORD first = type == ListFileType::List ? 2 : 1;
    copy_bounded(path, kFileNameSize, kListPatterns[first - 1]);
    DWORD index = first;
    if (run_file_dialog(owner, path, "Save", kListFileTypes, kListPatterns, 2, index) != 0) return -1;
    type = index == 2 ? ListFileType::List : ListFileType::Table;
    return 0;
}

int ask_report_save_name(HWND owner, char *path, ReportFileType &type) {
    copy_bounded(path, kFileNameSize, kReportPatterns[0]);
    DWORD index = 1;
    if (run_file_dialog(owner, path, "Save", kReportFileTypes, kReportPatterns, 2, index) != 0) return -1;
    type = index == 2 ? ReportFileType::Html : ReportFileType::Text;
    return 0;
}

int ask_list_open_name(HWND owner, char *path) {
    copy_bounded(path, kFileNameSize, kListOpenPattern);
    return AskFileName(owner, path, "Open");
}

}  // namespace tarvik
