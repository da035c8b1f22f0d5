// "&Install to File manager" and "&Remove from File manager".
//
// Installing copies the comparer and the libraries it imports from the
// directory it was loaded from into the system directory, where File Manager
// can load them by the bare name it reads from "winfile.ini", then names the
// comparer there.  The set is installed whole or not at all
// (install_files.h): a copy that fails, or a library File Manager has
// loaded, leaves the previous installation as it was.
//
// The extension key is written to both "winfile.ini" files File Manager may
// read: the Windows directory's, and the one of today's File Manager in the
// user's application-data folder.  A failed write is not reported.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "commands.h"
#include "logic/outward_links.h"
#include "help_index.h"
#include "install_files.h"
#include "module_path.h"

namespace tarvik {

namespace {

constexpr const char *kSetupCaption = "Pelun setup";
constexpr const char *kCopyFailed = "Error copying file to system directory";
constexpr const char *kInUse =
    " is in use: close File Manager (or any other program using it) first, then install again. "
    "Nothing was changed.";
constexpr const char *kInstalled = "Installation succesfull";
constexpr const char *kRemoved = "Remove succesfull";

std::string system_directory() {
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, sizeof path);
    if (length == 0 || length >= sizeof path) return std::string();
    return std::string(path, length);
}

InstallOutcome copy_into_system_directory() {
    std::string from = module_directory(), to = system_directory();
    if (from.empty() || to.empty()) return InstallOutcome{};
    return install_files(install_copies(from, to, help_file_beside(from)));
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
    InstallOutcome outcome = copy_into_system_directory();
    if (outcome.result == InstallResult::InUse) {
        setup_box(dialog, (std::string(kCopyFailed) + "\n\n" + outcome.busy_file + kInUse).c_str());
        return;
    }
    if (outcome.result != InstallResult::Installed) {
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
