// Putting a set of files in place, all or nothing: afterwards either every
// target holds its new file, or every target is as it was before (a file
// that was not there is still not there), and no temporary file is left.
#ifndef TARVIK32_INSTALL_FILES_H
#define TARVIK32_INSTALL_FILES_H

#include <string>
#include <vector>

#include "logic/outward_links.h"

namespace tarvik {

enum class InstallResult {
    Installed,
    // A target is open in a program that shares it for reading only (a
    // library loaded by File Manager, say): nothing was changed.
    InUse,
    // A copy or a move failed otherwise (a full disk, no right to write, a
    // path too long): nothing was changed.
    Failed,
};

struct InstallOutcome {
    InstallResult result = InstallResult::Failed;
    std::string busy_file;  // InUse: the target that is in use
};

InstallOutcome install_files(const std::vector<FileCopy> &copies);

}  // namespace tarvik

#endif
