// Each file is first copied beside its target under a temporary name, so a
// copy that fails (a full disk, say) has touched no target.  Then the
// targets are looked at: one that cannot be opened for writing because a
// program holds it (a library File Manager has loaded) stops the install
// before anything is replaced.  Only then is each target moved aside and its
// new file moved in; should a move still fail, the targets already replaced
// get their previous files back.  The previous files go last, once every new
// file is in place.
#include "install_files.h"

#include <windows.h>

namespace tarvik {

namespace {

std::string staged(const FileCopy &copy) { return copy.to + ".new"; }
std::string previous(const FileCopy &copy) { return copy.to + ".old"; }

bool exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool fits(const std::vector<FileCopy> &copies) {
    for (const FileCopy &copy : copies)
        if (copy.from.size() >= MAX_PATH || staged(copy).size() >= MAX_PATH || previous(copy).size() >= MAX_PATH)
            return false;
    return true;
}

void remove_all(const std::vector<FileCopy> &copies, std::string (*name)(const FileCopy &)) {
    for (const FileCopy &copy : copies) DeleteFileA(name(copy).c_str());
}

std::string file_name(const std::string &path) {
    std::string::size_type slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

InstallOutcome failed() { return InstallOutcome{InstallResult::Failed, std::string()}; }

InstallOutcome in_use(const FileCopy &copy) { return InstallOutcome{InstallResult::InUse, file_name(copy.to)}; }

bool copy_all(const std::vector<FileCopy> &copies) {
    for (const FileCopy &copy : copies)
        if (!CopyFileA(copy.from.c_str(), staged(copy).c_str(), FALSE)) return false;
    return true;
}

// A program that has the file open without letting others write it (as the
// loader holds a library) makes opening it for writing fail with a sharing
// violation; nothing is written by opening it.
bool held_by_a_program(const FileCopy &copy) {
    HANDLE file = CreateFileA(copy.to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

const FileCopy *first_held(const std::vector<FileCopy> &copies) {
    for (const FileCopy &copy : copies)
        if (exists(copy.to) && held_by_a_program(copy)) return &copy;
    return nullptr;
}

struct Replaced {
    const FileCopy *copy;
    bool had_previous;
};

// The targets replaced so far get back what they held (or go again).
void put_back(const std::vector<Replaced> &replaced) {
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        const FileCopy &copy = *it->copy;
        if (it->had_previous)
            MoveFileExA(previous(copy).c_str(), copy.to.c_str(), MOVEFILE_REPLACE_EXISTING);
        else
            DeleteFileA(copy.to.c_str());
    }
}

// Moves the previous file aside and the new one in.  Answers 0, or the
// error of the move that failed (the target is then as it was).
DWORD replace(const FileCopy &copy, bool had_previous) {
    if (had_previous && !MoveFileExA(copy.to.c_str(), previous(copy).c_str(), MOVEFILE_REPLACE_EXISTING))
        return GetLastError();
    if (MoveFileExA(staged(copy).c_str(), copy.to.c_str(), 0)) return 0;
    DWORD error = GetLastError();
    if (had_previous) MoveFileExA(previous(copy).c_str(), copy.to.c_str(), MOVEFILE_REPLACE_EXISTING);
    return error;
}

InstallOutcome replace_all(const std::vector<FileCopy> &copies) {
    std::vector<Replaced> replaced;
    for (const FileCopy &copy : copies) {
        bool had_previous = exists(copy.to);
        DWORD error = replace(copy, had_previous);
        if (error != 0) {
            put_back(replaced);
            return error == ERROR_SHARING_VIOLATION ? in_use(copy) : failed();
        }
        replaced.push_back({&copy, had_previous});
    }
    return InstallOutcome{InstallResult::Installed, std::string()};
}

}  // namespace

// The previous files are removed only once every new one is in place; a
// previous file that could not be put back stays beside its target.
InstallOutcome install_files(const std::vector<FileCopy> &copies) {
    if (!fits(copies)) return failed();
    InstallOutcome outcome = failed();
    if (copy_all(copies)) {
        const FileCopy *held = first_held(copies);
        outcome = held ? in_use(*held) : replace_all(copies);
    }
    remove_all(copies, staged);
    if (outcome.result == InstallResult::Installed) remove_all(copies, previous);
    return outcome;
}

}  // namespace tarvik
