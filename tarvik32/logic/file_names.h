// The names the file dialogs hand back: the extension a save adds to a name
// typed without one, and the folder the next file dialog starts in.
#ifndef TARVIK_FILE_NAMES_H
#define TARVIK_FILE_NAMES_H

#include <string>

namespace tarvik {

// The path with the pattern's extension ("*.db": ".db") added when its file
// name has none, so that the dialog listing that pattern shows the file; a
// name with an extension, and a pattern without one, leave it as typed.
std::string with_pattern_extension(const std::string &path, const std::string &pattern);

// The folder a Windows path lies in: "C:\LISTS\A.DB" gives "C:\LISTS", a file
// in a drive's root "C:\"; "" when the path names no folder.
std::string folder_of(const std::string &path);

}  // namespace tarvik

#endif
