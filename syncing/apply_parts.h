// What the pieces of an apply share: paths under the roots, the planned
// states compared with the disk, the journal, the backup folder.  Internal
// to the library (the tests include it too).
#ifndef SYNCING_APPLY_PARTS_H
#define SYNCING_APPLY_PARTS_H

#include "platform/platform.h"
#include "syncing/syncing.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace syncing {

// The directory part of a full path ("" when it has none).
std::string parent_of(const std::string &path);

// ---- Planned states against the disk ---------------------------------------------
// The window within which a copy's time counts as its source's: the plan's,
// and never less than the 2 s in which FAT keeps times.
compare::TimeTolerance copy_window(const compare::TimeTolerance &planned);
// True when times a and b count as equal under `tolerance` (64-bit times).
bool within_window(int64_t a, int64_t b, const compare::TimeTolerance &tolerance);
// What changed between the planned state of a file and its status now, in a
// few words ("size 10 -> 12", "time 100 -> 130", "gone", "no longer a
// file"); "" when nothing did.
std::string state_change(const FileState &planned, const platform::PathStatus &now);
// True when `now` is a file that a copy of `source` made: the same size,
// and the time within `window`.
bool is_copy_of(const platform::PathStatus &now, const FileState &source, const compare::TimeTolerance &window);
// Which part of `relative` under `root` is a symbolic link now, each
// directory on the way and (with `last`) the last part itself: "" for none,
// else the relative path of the first one.  Directories in `checked` were
// found no link a moment ago (in the same batch) and are not asked again;
// those found now are added (none when every directory on the way is in
// it already, so that threads may share a set filled before).
std::string link_on_the_way(const std::string &root, const std::string &relative, bool last,
                            std::set<std::string> *checked = nullptr);

// ---- The journal -----------------------------------------------------------------
// The actions a run has done, by index in plan.actions, for the plan of
// `identity`.  Written whole each time (a replacing save), so that a kill
// leaves the previous journal or the new one.
std::vector<uint8_t> encode_journal(uint32_t identity, const std::vector<bool> &done);
// The done flags of a journal of the plan `identity` with `count` actions;
// false (and `done` all false) for a journal of another plan, a damaged one
// or none.
bool decode_journal(const std::vector<uint8_t> &bytes, uint32_t identity, size_t count, std::vector<bool> *done);
bool read_journal(const std::string &path, uint32_t identity, size_t count, std::vector<bool> *done);
int32_t write_journal(const std::string &path, uint32_t identity, const std::vector<bool> &done);

// ---- The backup folder -----------------------------------------------------------
// "YYYYMMDDTHHMMSSZ" of a UTC time.
std::string backup_stamp(int64_t utc_seconds);

// SLAVE/.tarvik-backup/<stamp>/, made when first needed.
class BackupFolder {
public:
    BackupFolder(const std::string &slave_root, int64_t utc_seconds);
    // Where the slave file `relative` goes, its directories made: 0, or the
    // negated system code of the directory that could not be made.
    int32_t place_for(const std::string &relative, std::string *full);
    const std::string &folder() const { return folder_; }  // "" until used
    // The directories whose entries changed since the last call (made
    // directories' parents), for their flush.
    std::set<std::string> take_touched();

private:
    int32_t make_folder();
    std::string slave_root_;
    int64_t seconds_;
    std::string folder_;
    std::set<std::string> made_;
    std::set<std::string> touched_;
};

// 0 when the directory is there (made now or before), else the negated code.
int32_t ensure_directory(const std::string &path);

}  // namespace syncing

#endif
