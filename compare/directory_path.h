// A directory as the user names it, in one form before it is scanned: the
// command line's operands and the dialogs' list lines alike.  "A/", "A//"
// and "A/." name the directory "A", so they must give the same records as
// "A"; a root keeps its one separator, since "C:" alone is the drive's
// current directory and "" is no directory at all.
#ifndef COMPARE_DIRECTORY_PATH_H
#define COMPARE_DIRECTORY_PATH_H

#include <string>

namespace compare {

// Which characters separate the parts: '/' alone on POSIX systems; '\' and
// '/' on Windows (and for the lists' Windows-form paths).
enum class PathStyle { Posix, Windows };

// The path with runs of separators made one, "." parts dropped and no
// separator at the end, except that a root ("/", "\", "C:\") keeps its
// own.  On Windows the separators come out as backslashes, a drive ("C:")
// stays as typed and a leading pair (a network path) stays a pair.  ".." is
// kept: what it names depends on links, which this does not read.
std::string tidy_directory_path(const std::string &path, PathStyle style);
// The style of the system the program runs on, for paths the user typed
// (the lists' own paths are always PathStyle::Windows).
PathStyle native_path_style();

}  // namespace compare

#endif
