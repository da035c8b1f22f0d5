// What the platform files ask of the test seams (test_seams.h): private to
// platform_win32.cpp and platform_posix.cpp.
#ifndef PLATFORM_SEAM_HOOKS_H
#define PLATFORM_SEAM_HOOKS_H

#include <cstdint>

#include "platform/test_seams.h"  // SaveStep

namespace platform {
namespace seams {

// Called by file_write before it writes count bytes: tells the write
// observer, and answers true when this write is the one set to fail.
bool write_should_fail(uint32_t count);
// Called by file_write before it writes: true when the process is to end
// now, as killed.
bool write_should_kill();
// Whether saves are to use named temporaries only.
bool named_temporaries_only();
// Whether moves are to answer as if the "never replace" flag were unknown.
bool no_replace_flag_refused();
// Called by ReplacingFile::commit before each step: tells the step
// observer, and answers true when the step is to fail.
bool save_step_fails(SaveStep step);
// Called by beep: tells the beep observer.
void beep_heard();
// Called by message_box: answers true when a box observer took the box (it
// is then not shown).
bool box_observed(const char *text, const char *caption);

}  // namespace seams
}  // namespace platform

#endif
