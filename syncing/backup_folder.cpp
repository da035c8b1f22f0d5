// The folder of a run's backups: SLAVE/.tarvik-backup/<UTC time>/, holding
// what the run replaced or deleted under its relative path.
#include "syncing/apply_parts.h"

#include <cstdio>

namespace syncing {
namespace {

// Days since 1970-01-01 as a civil date (proleptic Gregorian): done by hand
// because the 32-bit Windows run-time's gmtime stops in 2038.
void civil_date(int64_t days, int64_t *year, unsigned *month, unsigned *day) {
    // Shifts day 0 to 1 March of year 0, so that a leap day falls at the end of its counted year.
    // Day 0 becomes 719468: era 4, day_of_era 135080, year_of_era 369, day_of_year 306,
    // shifted_month 10, which gives 1 January 1970.
    days += 719468;
    // Rounds down for negative days too, which keeps day_of_era within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned day_of_era = static_cast<unsigned>(days - era * 146097);
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;
    *day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    *month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    *year = static_cast<int64_t>(year_of_era) + era * 400 + (*month <= 2);
}

}  // namespace

std::string backup_stamp(int64_t utc_seconds) {
    int64_t days = utc_seconds / 86400, rest = utc_seconds % 86400;
    // Division truncates toward zero, so a time before 1970 leaves a negative rest: -1 becomes day
    // -1, second 86399, stamped 19691231T235959Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t year;
    unsigned month, day;
    civil_date(days, &year, &month, &day);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld%02u%02uT%02u%02u%02uZ", static_cast<long long>(year), month, day,
                  static_cast<unsigned>(rest / 3600), static_cast<unsigned>(rest / 60 % 60),
                  static_cast<unsigned>(rest % 60));
    return text;
}

int32_t ensure_directory(const std::string &path) {
    const int32_t made = platform::make_directory(path.c_str());
    if (made == 0) return 0;
    const platform::PathStatus status = platform::path_status(path.c_str());
    // A failed make is fine when a real directory stands there already; a link to one is refused
    // with the code of the failed make.
    return status.kind == platform::PathKind::Directory && !platform::is_link(path.c_str()) ? 0 : made;
}

BackupFolder::BackupFolder(const std::string &slave_root, int64_t utc_seconds)
    : slave_root_(slave_root), seconds_(utc_seconds) {}

// A folder of its own for this run: a second run within the same second
// takes the stamp with a count after it, so that no backup meets another's.
int32_t BackupFolder::make_folder() {
    const std::string top = under_root(slave_root_, kBackupFolder);
    int32_t result = ensure_directory(top);
    if (result != 0) return result;
    touched_.insert(slave_root_);
    const std::string stamp = backup_stamp(seconds_);
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string name = attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt);
        const std::string folder = under_root(top, name);
        // Not ensure_directory, which would accept a folder that another run made. Only -80 leads
        // on to the next name, "-2" after the bare stamp.
        result = platform::make_directory(folder.c_str());
        if (result == 0) {
            folder_ = folder;
            touched_.insert(top);
            return 0;
        }
        if (result != -80) return result;
    }
    return result;
}

int32_t BackupFolder::place_for(const std::string &relative, std::string *full) {
    // folder_ is set only on success, so a failed make_folder is tried again at the next call.
    if (folder_.empty()) {
        const int32_t made = make_folder();
        if (made != 0) return made;
    }
    // Makes parents before children: "a/b/c.txt" makes a, then a/b, and leaves the last part to
    // the caller.
    size_t from = 0;
    for (;;) {
        const size_t cut = relative.find('/', from);
        if (cut == std::string::npos) break;
        const std::string directory = under_root(folder_, relative.substr(0, cut));
        if (made_.insert(directory).second) {
            const int32_t made = ensure_directory(directory);
            if (made != 0) {
                // Forgotten again, or a later call would take the directory as made.
                made_.erase(directory);
                return made;
            }
            touched_.insert(parent_of(directory));
        }
        from = cut + 1;
    }
    *full = under_root(folder_, relative);
    // The caller moves the file in after this returns, so take_touched belongs after that move.
    touched_.insert(parent_of(*full));
    return 0;
}

std::set<std::string> BackupFolder::take_touched() {
    std::set<std::string> taken;
    taken.swap(touched_);
    return taken;
}

}  // namespace syncing
