/*
 * Tries to open a listing of a walk's starting directory and, only if that fails, asks for the
 * path's status to name the cause, which top_problem_text turns into one sentence.
 */
#include "walk/top_directory.h"

#include "platform/platform.h"

namespace walk {

TopProblem top_directory_problem(const std::string &directory) {
    if (platform::DirListing(directory).is_open()) return TopProblem::None;
    switch (platform::path_status(directory.c_str()).kind) {
    case platform::PathKind::Directory: return TopProblem::NotListable;
    case platform::PathKind::Regular:
    case platform::PathKind::Other: return TopProblem::NotDirectory;
    case platform::PathKind::Failure: break;
    }
    // Reached only by the break for Failure: the path gave no status at all.
    return TopProblem::Missing;
}

std::string top_problem_text(const std::string &directory, TopProblem problem) {
    const char *cause = nullptr;
    switch (problem) {
    case TopProblem::None: return "";
    case TopProblem::Missing: cause = "it does not exist"; break;
    case TopProblem::NotDirectory: cause = "it is not a directory"; break;
    case TopProblem::NotListable: cause = "it cannot be listed (no access)"; break;
    }
    return directory + " was not scanned: " + cause;
}

}  // namespace walk
