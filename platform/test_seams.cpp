// The test seams, one copy for both platform files.
#include "platform/seam_hooks.h"
#include "platform/test_seams.h"

namespace platform {

namespace {

// These hooks are process-wide and have no lock, so a setter must not run while another thread is
// writing, saving, beeping or showing a box.
int write_seam = 0;  // the k-th write from now fails; 0 off
int kill_seam = 0;   // the k-th write from now ends the process; 0 off
bool named_only = false;
bool no_replace_refused = false;
void (*write_observer)(uint32_t) = nullptr;
bool (*step_observer)(SaveStep) = nullptr;
void (*beep_observer)() = nullptr;
void (*box_observer)(const char *, const char *) = nullptr;

}  // namespace

void fail_write_after(int k) { write_seam = k; }

void kill_at_write(int k) { kill_seam = k; }

void use_named_temporaries(bool named) { named_only = named; }

void refuse_no_replace_moves(bool refused) { no_replace_refused = refused; }

void observe_writes(void (*observer)(uint32_t)) { write_observer = observer; }

void observe_save_steps(bool (*observer)(SaveStep)) { step_observer = observer; }

void observe_beeps(void (*observer)()) { beep_observer = observer; }

void observe_boxes(void (*observer)(const char *, const char *)) { box_observer = observer; }

namespace seams {

bool write_should_fail(uint32_t count) {
    // Told before the countdown, so the observer also hears of a write that is then made to fail.
    if (write_observer) write_observer(count);
    // Set to 3, the seam counts 2, 1, 0 and the third call answers true; at 0 the first test stops
    // the decrement, so later writes pass until it is set again.
    return write_seam > 0 && --write_seam == 0;
}

bool write_should_kill() { return kill_seam > 0 && --kill_seam == 0; }

bool named_temporaries_only() { return named_only; }

bool no_replace_flag_refused() { return no_replace_refused; }

// Without an observer no step fails.
bool save_step_fails(SaveStep step) { return step_observer && step_observer(step); }

void beep_heard() {
    if (beep_observer) beep_observer();
}

bool box_observed(const char *text, const char *caption) {
    if (!box_observer) return false;
    // Null texts arrive as empty strings, so an observer may read both unchecked.
    box_observer(text ? text : "", caption ? caption : "");
    return true;
}

}  // namespace seams

}  // namespace platform
