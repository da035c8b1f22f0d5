/*
 * Runs a whole base export or import under one temporary client: open the container, move its
 * members to or from text, save after an import, close. The first step to fail becomes the result,
 * which base_text_failure turns into a message.
 */
#include "src/bases/base_text_job.h"

#include "src/bases/base_paths.h"
#include "src/engine/engine.h"

#include <cstring>

namespace qrt {

// The name OpenMBase gives the head table.
std::string base_head_name(const char *path) { return paths::base_name(path ? path : ""); }

char separator_of_choice(const char *choice) {
    if (!choice) return ';';
    // The match is exact, case included: "tab" has three characters and ends up as ';', as does an
    // empty choice.
    if (std::strcmp(choice, "TAB") == 0) return '\t';
    if (std::strcmp(choice, "SPACE") == 0) return ' ';
    size_t length = std::strlen(choice);
    if (length == 1 || length == 2) return choice[0];
    return ';';
}

BaseTextStep run_base_text(BaseTextFunction function, const char *path, char separator,
                           int32_t owner_key) {
    int32_t client = TbGetCursor(owner_key);
    if (!client) return BaseTextStep::Open;
    std::string head = base_head_name(path);
    BaseTextStep failed = BaseTextStep::Done;
    // Going through unsigned char keeps codes above 127 positive: byte 0xA7 becomes 167, not -89.
    int32_t code = static_cast<unsigned char>(separator);
    // A null path fails here, so the copy of path below never sees one.
    if (OpenMBase(client, path, 4) != 0) {
        failed = BaseTextStep::Open;
    } else if (function == BaseTextFunction::Export) {
        if (ExportBase2ASCII(client, head.c_str(), code) != TB_OK) failed = BaseTextStep::Export;
    } else {
        if (ImportASCII2Base(client, head.c_str(), code) != TB_OK) failed = BaseTextStep::Import;
        // What did import is saved even when a member failed.
        std::string buffer = path;
        buffer.append(8, '\0');  // SaveMBase may add ".MBF"
        // An earlier import failure outranks a failed save.
        if (SaveMBase(client, &buffer[0]) != TB_OK && failed == BaseTextStep::Done)
            failed = BaseTextStep::Save;
    }
    // Reached even when the open failed, so the client is released on every path.
    CloseCursor(client);
    return failed;
}

std::string base_text_failure(BaseTextStep step, const char *path) {
    const char *what = "";
    switch (step) {
    case BaseTextStep::Open: what = "Unable to open the base "; break;
    case BaseTextStep::Export: what = "Unable to export the base "; break;
    case BaseTextStep::Import: what = "Unable to import the base "; break;
    case BaseTextStep::Save: what = "Unable to save the base "; break;
    case BaseTextStep::Done: return std::string();
    }
    return std::string(what) + (path ? path : "");
}

}  // namespace qrt
