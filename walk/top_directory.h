// Whether the directory a walk starts from can be listed at all, and if not,
// why: a walk of it would list nothing, which must not read as an empty
// directory.
#ifndef WALK_TOP_DIRECTORY_H
#define WALK_TOP_DIRECTORY_H

#include <string>

namespace walk {

enum class TopProblem {
    None,          // it can be listed
    Missing,       // nothing by that name (or its path cannot be reached)
    NotDirectory,  // a file or another kind of entry
    NotListable,   // a directory that will not be listed (no access)
};

// Asks the system once, by opening a listing of it.
TopProblem top_directory_problem(const std::string &directory);

// "C:\NOPE was not scanned: it does not exist"; "" for TopProblem::None.
std::string top_problem_text(const std::string &directory, TopProblem problem);

}  // namespace walk

#endif
