// The words for what became of an action.
#include "syncing/syncing.h"

namespace syncing {

const char *outcome_word(Outcome outcome) {
    switch (outcome) {
        case Outcome::Done: return "DONE";
        case Outcome::AlreadyEqual: return "EQUAL";
        case Outcome::Changed: return "CHANGED";
        case Outcome::Failed: return "FAILED";
        case Outcome::NotDone: return "NOT DONE";
    }
    return "NOT DONE";
}

}  // namespace syncing
