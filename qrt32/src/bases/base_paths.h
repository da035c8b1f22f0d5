// Paths of bases and containers: splitting them, the table name a base path
// gives, and member file names resolved against the base's directory (the
// engine never changes the process's current directory for them).
#ifndef QRT_BASE_PATHS_H
#define QRT_BASE_PATHS_H

#include <string>

namespace qrt {
namespace paths {

struct Split {
    std::string directory;  // drive and directory, with its final separator
    std::string name;       // without the extension
    std::string ext;        // from the last dot of the name part, dot included
};
Split split(const char *path);

// The table name a base path gives: its name part with one trailing "."
// removed, in upper case ("" for an empty name part).
std::string base_name(const char *path);

// `text` with a-z in upper case (other bytes kept).
std::string upper(std::string text);

// `file` taken relative to `directory`, unless it is absolute or carries a
// drive.
std::string resolve(const std::string &directory, const char *file);

}  // namespace paths
}  // namespace qrt

#endif
