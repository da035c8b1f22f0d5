// "&Install to File manager" and "&Remove from File manager".
//
// Installing copies the comparer and the libraries it imports from the
// directory it was loaded from into the system directory, where File Manager
// can load them by the bare name it reads from "winfile.ini", then names the
// comparer there.  Each file is copied to a temporary name first and put in
// place only once every copy is whole, so that a failed copy (a full disk, a
// read-only directory) leaves the previous installation as it was.
//
// The extension key is written to both "winfile.ini" files File Manager may
// read: the Windows directory's, and the one of today's File Manager in the
// user's application-data folder.  A failed write is not reported.
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "commands.h"
#include "logic/outward_links.h"
#include "help_index.h"
#include "module_path.h"

namespace tarvik {

namespace {

constexpr const char *kSetupCaption = "Pelun setup";
constexpr const char *kCopyFailed = "Error copying file to system directory";
constexpr const char *kInstalled = "Installation succesfull";
constexpr const char *kRemoved = "Remove succesfull";

std::string system_directory() {
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, sizeof path);
    if (length == 0 || length >= sizeof path) return std::string();
    return std::string(path, length);
}

std::string staged_name(const FileCopy &copy) { return copy.to + ".new"; }

void remove_staged(const std::vector<FileCopy> &copies) {
    for (const FileCopy &copy : copies) DeleteFileA(staged_name(copy).c_str());
}

bool fits(const std::vector<FileCopy> &copies) {
    for (const FileCopy &copy : copies)
        if (copy.from.size() >= MAX_PATH || staged_name(copy).size() >= MAX_PATH) return false;
    return true;
}

// Every file to its temporary name beside its target, then each into place.
bool copy_all(const std::vector<FileCopy> &copies) {
    if (!fits(copies)) return false;
    for (const FileCopy &copy : copies) {
        if (!CopyFileA(copy.from.c_str(), staged_name(copy).c_str(), FALSE)) {
            remove_staged(copies);
            return false;
        }
    }
    for (const FileCopy &copy : copies) {
        if (!MoveFileExA(staged_name(copy).c_str(), copy.to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            remove_staged(copies);
            return false;
        }
    }
    return true;
}

bool copy_into_system_directory() {
    std::string from = module_directory(), to = system_directory();
    if (from.empty() || to.empty()) return false;
    return copy_all(install_copies(from, to, help_file_beside(from)));
}

// Today's File Manager's settings file; its folder is made when missing.
std::string user_settings_file() {
    char folder[MAX_PATH];
    if (SHGetFolderPathAndSubDirA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                  SHGFP_TYPE_CURRENT, kFileManagerSettingsFolder, folder) != S_OK)
        return std::string();
    std::string file = in_directory(folder, kFileManagerSettingsFile);
    return file.size() < MAX_PATH ? file : std::string();
}

void write_extension_key(const char *value) {
    WritePrivateProfileStringA(kFileManagerSection, kFileManagerKey, value,
                               kFileManagerSettingsFile);
    std::string user_file = user_settings_file();
    if (!user_file.empty())
        WritePrivateProfileStringA(kFileManagerSection, kFileManagerKey, value, user_file.c_str());
}

void setup_box(HWND dialog, const char *text) { MessageBoxA(dialog, text, kSetupCaption, MB_OK); }

}  // namespace

void on_install_file_manager(HWND dialog) {
    if (!copy_into_system_directory()) {
        setup_box(dialog, kCopyFailed);
        return;
    }
    write_extension_key(kExtensionLibrary);
    setup_box(dialog, kInstalled);
    show_help_index(dialog);
}

// The key stays, empty; the copies stay in the system directory.
void on_remove_file_manager(HWND dialog) {
    write_extension_key("");
    setup_box(dialog, kRemoved);
}

}  // namespace tarvik
