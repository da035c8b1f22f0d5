// What the base export and import dialog runs when the user presses OK: the
// portable part, apart from the windows.
#ifndef QRT_BASE_TEXT_JOB_H
#define QRT_BASE_TEXT_JOB_H

#include <cstdint>
#include <string>

namespace qrt {

enum class BaseTextFunction { Export = 1, Import = 2 };

// The step that failed, or Done.
enum class BaseTextStep { Done, Open, Export, Import, Save };

// The head table of a base container: the path's name part, without
// directory and extension, in upper case.
std::string base_head_name(const char *path);
// The separator a choice of the dialog's list stands for: "TAB" 9, "SPACE"
// 32, one or two characters their first; anything else ";".
char separator_of_choice(const char *choice);
// Opens the base under a new client of owner_key, exports every member to
// or imports every member from its .TXT file in the current directory
// (saving the base after an import), and closes the client again.
BaseTextStep run_base_text(BaseTextFunction function, const char *path, char separator,
                           int32_t owner_key);
// The message telling the user which step failed, naming the path.
std::string base_text_failure(BaseTextStep step, const char *path);

}  // namespace qrt

#endif
