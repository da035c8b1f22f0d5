// The test seams, one copy for both platform files.
#include "platform/seam_hooks.h"
#include "platform/test_seams.h"

namespace platform {

namespace {

int write_seam = 0;  // the k-th write from now fails; 0 off
void (*write_observer)(uint32_t) = nullptr;
void (*beep_observer)() = nullptr;

}  // namespace

void fail_write_after(int k) { write_seam = k; }

void observe_writes(void (*observer)(uint32_t)) { write_observer = observer; }

void observe_beeps(void (*observer)()) { beep_observer = observer; }

namespace seams {

bool write_should_fail(uint32_t count) {
    if (write_observer) write_observer(count);
    return write_seam > 0 && --write_seam == 0;
}

void beep_heard() {
    if (beep_observer) beep_observer();
}

}  // namespace seams

}  // namespace platform
