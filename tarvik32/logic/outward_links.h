// Where the comparer reaches outside itself: the files that install it as a
// File Manager extension, the help file it opens and the web page it starts.
// Paths are Windows paths (backslashes) on every system.
#ifndef TARVIK_OUTWARD_LINKS_H
#define TARVIK_OUTWARD_LINKS_H

#include <string>
#include <vector>

namespace tarvik {

// File Manager's extension list: this key of section "AddOns" of its
// "winfile.ini" names the library it loads.
constexpr const char *kFileManagerSection = "AddOns";
constexpr const char *kFileManagerKey = "Directory scanner";
constexpr const char *kExtensionLibrary = "tarvik32.dll";
// Where today's File Manager keeps its "winfile.ini": below the user's
// roaming application-data folder.
constexpr const char *kFileManagerSettingsFolder = "Microsoft\\Winfile";
constexpr const char *kFileManagerSettingsFile = "winfile.ini";

constexpr const char *kHelpFileName = "TARVIK.HLP";
constexpr const char *kWebAddress = "https://folvane.example.org/";

// The directory part of a path, without its trailing backslash; empty for a
// bare name.
std::string directory_of(const std::string &path);
// dir + "\" + name, with one backslash between them.
std::string in_directory(const std::string &dir, const std::string &name);
// Equal as Windows compares paths: ASCII letters in either case.
bool same_path(const std::string &a, const std::string &b);

struct FileCopy {
    std::string from;
    std::string to;
};

// What installing copies into the system directory: the comparer library
// and the three libraries it imports (File Manager finds them only there),
// each from the directory the comparer was loaded from; the help file too
// when it lies there.  Nothing when the two directories are one.
std::vector<FileCopy> install_copies(const std::string &module_dir, const std::string &system_dir,
                                     bool help_file_present);

// The help file to ask the help engine for: the one beside the comparer
// when it is there, else the bare name.
std::string help_file_path(const std::string &module_dir, bool present_beside_module);

// The web page's command line: "explorer", a blank and the address.
std::string web_command_line();

}  // namespace tarvik

#endif
