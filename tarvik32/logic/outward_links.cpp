/*
 * Works out paths and a command line as plain strings; no file is touched here. install_copies
 * first asks same_path whether there is anything to install, then builds each source and target
 * with in_directory. Whether the help file exists is told by the caller, through a flag.
 */
#include "logic/outward_links.h"

#include <cctype>

#include "walk/walk.h"

namespace tarvik {

namespace {

// The comparer last, so that a failure on the way leaves no comparer whose
// imports are missing.
const char *const kInstalledLibraries[] = {"qrt32.dll", "pelun32.dll", "qrtpas.dll",
                                           kExtensionLibrary};

}  // namespace

std::string in_directory(const std::string &dir, const std::string &name) {
    return walk::join_path(dir, name, '\\');
}

std::string directory_of(const std::string &path) {
    // A file in a drive's root, "C:\A.DLL", gives "C:" without the separator that folder_of keeps.
    std::string::size_type slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool same_path(const std::string &a, const std::string &b) {
    // Lengths must agree, so "C:\WIN" and "C:\WIN\" count as different; either slash matches the
    // other.
    if (a.size() != b.size()) return false;
    for (std::string::size_type i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        bool x_slash = x == '\\' || x == '/', y_slash = y == '\\' || y == '/';
        if (x_slash != y_slash) return false;
        if (!x_slash && std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

std::vector<FileCopy> install_copies(const std::string &module_dir, const std::string &system_dir,
                                     bool help_file_present) {
    std::vector<FileCopy> copies;
    // With one directory for both, each file would be copied onto itself.
    if (same_path(module_dir, system_dir)) return copies;
    if (help_file_present)
        copies.push_back({in_directory(module_dir, kHelpFileName), in_directory(system_dir, kHelpFileName)});
    for (const char *library : kInstalledLibraries)
        copies.push_back({in_directory(module_dir, library), in_directory(system_dir, library)});
    return copies;
}

std::string help_file_path(const std::string &module_dir, bool present_beside_module) {
    // Without a directory there is nothing to join, so the flag alone is not enough.
    if (!present_beside_module || module_dir.empty()) return kHelpFileName;
    return in_directory(module_dir, kHelpFileName);
}

std::string web_command_line() { return std::string("explorer ") + kWebAddress; }

}  // namespace tarvik
