// The names a copy keeps in the slave's root for itself.
#include "syncing/syncing.h"

namespace syncing {

bool is_own_name(const std::string &name) {
    return name == kBackupFolder || name == kLockFile || name == kJournalFile;
}

}  // namespace syncing
