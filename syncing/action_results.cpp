// Results of actions, their causes, and the progress of a run.
#include "syncing/actions.h"

namespace syncing {

// Takes the code negated: -5 is looked up as 5 and reads "access denied", while a number with no
// case of its own keeps its digits in the text.
std::string system_cause(int32_t code) {
    switch (-code) {
        case 2:
        case 3: return "no such file or directory";
        case 5: return "access denied";
        case platform::kWriteProtectedError: return "a read-only file system";
        case 32:
        case 33: return "in use by another program";
        case 80:
        case 183: return "something of that name is there already";
        case platform::kDiskFullError: return "the disk is full";
        case platform::kNameNotResolvedError: return "a link loop";
        default: return "system error " + std::to_string(-code);
    }
}

ActionResult outcome_of(Outcome outcome, std::string cause, int32_t code) {
    ActionResult result;
    result.outcome = outcome;
    result.cause = std::move(cause);
    result.code = code;
    return result;
}

void Progress::add_bytes(uint64_t bytes) {
    bytes_ += bytes;
    // Measured from the last report, not from multiples of a MiB: two calls of 700 KiB give one
    // report, at 1400 KiB.
    if (bytes_ - last_report_ < (1u << 20)) return;
    last_report_ = bytes_;
    if (report_) report_(files_, bytes_);
}

void Progress::file_done() {
    ++files_;
    // This report carries the bytes too, so the next one from add_bytes waits for a full MiB
    // beyond it.
    last_report_ = bytes_;
    if (report_) report_(files_, bytes_);
}

}  // namespace syncing
