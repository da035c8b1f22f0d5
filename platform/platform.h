// The one place that knows the operating system.  Everything above it — the
// engine, the comparer's core, the size scanner's core — is portable and calls
// only these functions.  One implementation per system: platform_win32.cpp and
// platform_posix.cpp, and the same for replacing_file_*.cpp.
#ifndef PLATFORM_PLATFORM_H
#define PLATFORM_PLATFORM_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace platform {

// ---- Memory blocks ----------------------------------------------------------
// Zero-initialised blocks, locked for their whole life (movable global memory
// on Windows).  resize keeps the content and zeroes the new bytes; on failure
// it answers null and leaves the old block as it was.
void *block_alloc(size_t size);
void *block_resize(void *block, size_t old_size, size_t new_size);
void block_free(void *block);
// The system handle of a block, as kept in a table descriptor.
void *block_handle(void *block);

// ---- Guarded memory copy ------------------------------------------------------
// Copies n bytes; an unreadable source or unwritable destination makes the copy
// fail without touching the caller (answers false).
bool guarded_copy(void *destination, const void *source, size_t n);

// ---- Locks --------------------------------------------------------------------
// Recursive, as Windows critical sections are: the thread holding a lock may
// enter it again.
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    void enter();
    void leave();

private:
    alignas(8) unsigned char storage_[64];
};

class Hold {
public:
    explicit Hold(Lock &lock) : lock_(lock) { lock_.enter(); }
    ~Hold() { lock_.leave(); }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

private:
    Lock &lock_;
};

// ---- Files ----------------------------------------------------------------------
// Handles are 32-bit values >= 0; failures answer the negated system error code
// in the Windows numbering (2 file not found, 3 path not found, 5 access denied,
// 19 write protected, 32 sharing violation, 80 file exists, 112 disk full,
// 1921 a name whose links cannot be resolved, ...).
// CreateNew fails with 80 when the file exists.
constexpr int32_t kWriteProtectedError = 19;    // a read-only file system or medium (POSIX: EROFS)
constexpr int32_t kDiskFullError = 112;         // the system's "disk full", as a code
constexpr int32_t kNameNotResolvedError = 1921;  // symbolic links in a loop, or too many (POSIX: ELOOP)
enum class OpenMode { Read, ReadWrite, Create, Write, CreateNew };
int32_t file_open(const char *path, OpenMode mode);
// Answers the bytes read (0 at the end), or -1.
int32_t file_read(int32_t file, void *buffer, uint32_t count);
// Answers the bytes written, or -1.
int32_t file_write(int32_t file, const void *buffer, uint32_t count);
enum class Seek { Begin, Current, End };
// Answers the new position, or -1.
int64_t file_seek(int32_t file, int64_t offset, Seek from);
void file_close(int32_t file);
// Answers 0 on success or the negated system error code.
int32_t file_delete(const char *path);
bool file_exists(const char *path);
// ---- Replacing a file ---------------------------------------------------------
// The one way a save writes a file: the new bytes go into a temporary file
// beside the target, which takes the target's place only once every byte is
// written, so a save that fails or is cut short leaves the previous file as it
// was.
//
// POSIX: the temporary is an unnamed file (O_TMPFILE) linked in at the end, so
// a process killed while it writes leaves nothing; where the file system has
// no unnamed files, a named one.  Windows: a named one.  A named temporary is
// the target's name + ".~" + the writer's process id and a count, both in hex
// (no fixed number of names), and is held by its writer (a lock on POSIX, its
// open handle on Windows) until it has replaced the target; each save first
// removes the temporaries of its target that nobody holds any more, the
// debris of writers that died, whatever their mode (a named temporary keeps
// its owner's read and write access until just before it takes the target's
// place; POSIX: an older one that is write-only is locked through a write
// descriptor); one it may not open or remove (another user's) stays, never
// stops the save, and is named once by kept_temporaries().  A target that is a symbolic link is saved
// through the link: the file it names is replaced, the link stays.  The
// replacement keeps the mode, and where the process may, the owner and group
// of the file it replaces (Windows: its hidden, system and archive
// attributes); a new file gets the process's default mode.
//
// Every byte is on the disk before the temporary takes the target's name,
// and (POSIX) the new name is on the disk before commit answers: after a
// power loss the target is the old file or the whole new one.
//
// Answers are 0 or negated system error codes (the numbering above), the
// system's own cause: 3 no such directory, 5 access denied, 19 a read-only
// file system, 32 in use by another program, 112 disk full, 1921 a link loop, ...
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();  // a file not committed is discarded
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Opens the temporary for `target`.  A read-only target is refused with
    // 5 (access denied), as Windows refuses to open it for writing.
    int32_t open(const char *target);
    bool is_open() const { return file_ >= 0; }
    // The open temporary, for writers that write through the file calls.
    int32_t file() const { return file_; }
    // Writes all count bytes; false when they were not all written.
    bool write(const void *bytes, uint32_t count);
    // A write the caller made on file() fell short: keeps the cause the
    // system gave for it (disk full when it gave none).  Call it at once,
    // before any other file call.
    void write_failed();
    // Closes the temporary and puts it in place of the target; answers 0, or
    // the cause of the first failed write or of the replacement.
    int32_t commit();
    // Drops the temporary; the target stays as it was.
    void discard();
    // commit, the file it replaces kept under `backup` (a path on the same
    // volume whose directory exists, where nothing is yet): the target's
    // name holds the old file or the new one at every moment, never
    // nothing (POSIX: a hard link to the old file is made at `backup`
    // before the rename; Windows: ReplaceFile with a backup name).  A file
    // system without hard links answers -50 (the system's "not supported") and
    // changes nothing: the temporary then stays open, for a commit without
    // a backup or a discard.  Otherwise answers as commit.
    int32_t commit_keeping_old(const char *backup);

    // For a copy rather than a save: the times the file is to keep (seconds
    // since 1970 UTC), set on the temporary before it takes the target's
    // place, so that a target never shows the copy's moment as its time.
    void keep_times(int64_t access_time, int64_t write_time);
    // The same for the access rights: those of `source` (POSIX: its
    // permission bits; Windows: its read-only, hidden, system and archive
    // attributes) in place of the replaced file's.  Call after open().
    void take_attributes_of(const char *source);
    // Leaves the directory's flush (POSIX) to the caller, who flushes each
    // directory once after many replacements (flush_directory): the bytes
    // are still on the disk before the rename, so the target is whole.
    void defer_directory_flush(bool deferred) { defer_directory_flush_ = deferred; }
    // Leaves the flush of the temporary's bytes to the caller too, who puts
    // a whole batch of copies on the disk at once (flush_volume) before
    // committing them: only where flush_volume answers true.
    void defer_file_flush(bool deferred) { defer_file_flush_ = deferred; }
    // Leaves the removal of earlier temporaries to the caller, who sweeps
    // each directory once for all its targets (remove_stale_temporaries_in)
    // before the first open there: a sweep per file reads the directory
    // once for every file written into it.  Call before open().
    void skip_stale_sweep(bool skipped) { skip_stale_sweep_ = skipped; }
    // Once every byte is written, with the flush deferred: starts putting
    // the bytes on the disk without waiting for them (POSIX; Windows has
    // nothing to start), so that the writers share that work and the
    // caller's flush_volume waits for less.
    void start_writing_out();

private:
    // Drops an earlier temporary and its state for a new open; false for a
    // target with no name.
    bool start_over(const char *target);
    // commit, with the replaced file kept at `backup` when it is not null.
    int32_t put_in_place(const char *backup);

    int32_t file_ = -1;
    int32_t failure_ = 0;
    std::string final_;      // the target, links followed
    std::string temp_;       // the named temporary; empty for an unnamed one
    uint32_t attributes_ = 0;  // POSIX: mode; Windows: attributes (of a replaced file)
    uint32_t owner_ = 0, group_ = 0;
    bool replaces_ = false;  // the target existed
    bool defer_directory_flush_ = false;
    bool defer_file_flush_ = false;
    bool skip_stale_sweep_ = false;
    bool keep_times_ = false;
    uint32_t longest_ = 0;  // the longest name the target's directory takes
    bool attributes_taken_ = false;  // take_attributes_of gave attributes_
    int64_t access_time_ = 0, write_time_ = 0;
};
// The temporaries of earlier saves that this process's saves found beside
// their targets and could not remove (another user's, which this user may
// not open or delete): they are left in place and never stop a save.  Each
// path is answered once, by the first call after the save that found it.
std::vector<std::string> kept_temporaries();

// Removes the temporaries of `target` that nobody holds any more (the
// debris of a killed writer), as every save does before it writes; for a
// caller that will not write the target after all.
void remove_stale_temporaries(const char *target);
// The same for many targets of one directory at once: the temporaries in
// `directory` of any of `names` (names of files in it, sorted) that nobody
// holds any more.
void remove_stale_temporaries_in(const char *directory, const std::set<std::string> &names);

// ---- Directories, moves, links -------------------------------------------------
// Creates one directory (its parent must exist): 0, or the negated system
// code (80 "file exists" when anything of that name is there).
int32_t make_directory(const char *path);
// Removes an empty directory: 0, or the negated system code.
int32_t remove_directory(const char *path);
// Gives a file or a directory a new name on the same volume, never
// replacing anything: 0, or the negated system code (80 when `to` exists,
// 17 "not the same device" across volumes).  A name that differs from the
// old one only in case is a rename too (on file systems that ignore case).
int32_t move_path(const char *from, const char *to);
// Whether the path's last part is itself a symbolic link, a junction or
// another reparse point (not followed); false when it is not or cannot be
// asked.
bool is_link(const char *path);
// Whether two paths name the same file (the same volume and file id):
// `a` and `b` may differ only in case on a file system that ignores case.
// False when either cannot be asked.
bool same_file(const char *a, const char *b);
// Puts every byte written to the volume holding `path` on the disk (POSIX
// syncfs): true when done; false where the system has no such call
// (Windows: each file flushes itself) or it failed.
bool flush_volume(const char *path);
// Puts a directory's entries on the disk (POSIX fsync of the directory;
// Windows has no such step and answers 0): 0, or the negated system code.
int32_t flush_directory(const char *path);
// The longest name (in bytes) the file system holding `directory` allows
// for one entry: 255 where the system cannot tell.
uint32_t longest_name(const char *directory);

// ---- A lock held by a file ------------------------------------------------------
// A file that says a process is working on a tree: created when missing,
// locked while this object holds it (an open-file lock on POSIX, a handle
// that shares nothing on Windows), released when it is dropped or its
// process dies, so that a lock file a killed process left never stops the
// next one.  The file itself is removed on release.
class HeldLock {
public:
    HeldLock() = default;
    ~HeldLock();  // releases
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    // 0 when held; 32 (negated: -32) when another process holds it; else
    // the negated system code.  `note` is written into the file (who holds it).
    int32_t acquire(const char *path, const std::string &note);
    void release();
    bool held() const { return file_ >= 0; }

private:
    int32_t file_ = -1;
    std::string path_;
};

// ---- Interruption ---------------------------------------------------------------
// Sets *flag when the user interrupts the program (SIGINT and SIGTERM on
// POSIX, Ctrl+C and Ctrl+Break in a Windows console) instead of ending it, so
// that work in progress ends at a safe point; a second interruption ends
// the program as usual.  Null restores the system's default.
void watch_interrupts(std::atomic<bool> *flag);

// Free bytes of the volume holding `directory` ("" for the current one);
// false when the system cannot tell.
bool free_bytes(const char *directory, uint64_t *bytes);

// Last-write time of an open file as a DOS time word (UTC).
bool file_dos_time(int32_t file, uint16_t *dos_time);
// Last-write date and time of an open file as DOS date and time words (UTC).
bool file_dos_date_time(int32_t file, uint16_t *dos_date, uint16_t *dos_time);
// Attributes of an open file in the Windows FILE_ATTRIBUTE_* numbering.
bool file_attributes(int32_t file, uint32_t *attributes);
// Sets a file's last access and last write times (seconds since 1970, UTC).
bool set_file_times(const char *path, int64_t access_time, int64_t write_time);

// Local time in 64-bit seconds since 1970 UTC, past 2038 on every system
// (localtime and mktime of the 32-bit Windows run-time stop there).
// local_time: the broken-down local time of `seconds`; false when the
// system cannot convert it.  local_seconds: the seconds of a broken-down
// local time, its fields normalised as mktime normalises them (tm_isdst -1:
// whatever the time zone has in force then); false when it cannot.
bool local_time(int64_t seconds, std::tm *out);
bool local_seconds(std::tm *local, int64_t *seconds);

// Reads a file for its contents only, in binary, leaving its times alone: on
// POSIX without moving its access time where the system permits (O_NOATIME),
// never rewriting times (that would move the status-change time backup tools
// rely on); on Windows the last access time is put back when the reader
// closes (the write time is left as it is: a write another program makes
// meanwhile keeps its time).
// Only regular files are opened: a FIFO, a device or a socket would block or
// never end.
class QuietReader {
public:
    explicit QuietReader(const char *path);
    ~QuietReader();
    QuietReader(const QuietReader &) = delete;
    QuietReader &operator=(const QuietReader &) = delete;
    bool is_open() const { return file_ >= 0; }
    // Bytes read (0 at the end), or -1.
    int32_t read(void *buffer, uint32_t count);

private:
    int32_t file_ = -1;
    uint64_t accessed_ = 0;  // Windows: the access time to put back
    bool have_times_ = false;
};

// ---- Current directory ---------------------------------------------------------
// Writes the current directory into buffer (at most size bytes with the NUL);
// answers its length, or 0 when it does not fit or cannot be read.
uint32_t current_directory(char *buffer, uint32_t size);
bool set_current_directory(const char *path);
// The full path of a path named relatively or with "." and ".." in it,
// worked out on the text (links are not followed); "" when it cannot be.
std::string full_path(const std::string &path);

// ---- Directory listing and path status -------------------------------------------
// The separator the system writes between a directory and a name.
char path_separator();
// Whether the system's names are UTF-8 (POSIX), or bytes of the ANSI code
// page, any of which is a character (Windows).
bool names_are_utf8();

// What the run-time library's status call says of a path (symbolic links
// followed).  Failure: the call failed (missing, no access, name too long).
enum class PathKind { Directory, Regular, Other, Failure };
struct PathStatus {
    PathKind kind = PathKind::Failure;
    uint64_t size = 0;             // 64-bit: right for files of 2 GiB and more
    // Seconds since 1970 UTC in 64 bits on every system: the 32-bit Windows
    // run-time's time_t ends in January 2038.
    int64_t modified = 0;          // st_mtime
    int64_t accessed = 0;          // st_atime
    int64_t changed = 0;           // st_ctime (the creation time on Windows)
    uint32_t mode = 0;             // st_mode
    // The rest of the status call's fields, as the system gives them.
    uint32_t dev = 0, ino = 0, nlink = 0, uid = 0, gid = 0, rdev = 0;
};

// What tells one directory from every other while a walk runs: device and
// inode on POSIX; on Windows the volume serial number of the path's root and
// the file index (which Wine fills from the inode of the Linux file).
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t file = 0;
    bool operator==(const FileIdentity &other) const { return volume == other.volume && file == other.file; }
};
// False when the directory cannot be opened to ask, or the file system gives
// no identity (a file index of 0).
bool directory_identity(const std::string &path, FileIdentity &identity);

// False when a path is too long for the calls that open files by name (the
// ANSI calls on Windows take fewer than MAX_PATH characters).
bool path_fits(const std::string &path);

// One entry of a directory listing.  The attributes and the three times are
// the listing's own data on Windows (the find data: FILE_ATTRIBUTE_* numbering,
// FILETIME values, 100 ns units since 1601 UTC); on POSIX they are made from
// the entry's status in the same numbering (creation time: the status change
// time).  Sizes are 64-bit, so files of 4 GiB and more keep their size.
struct DirEntry {
    std::string name;
    uint64_t size = 0;
    bool is_directory = false;
    uint32_t attributes = 0;
    uint64_t creation_time = 0;
    uint64_t access_time = 0;
    uint64_t write_time = 0;
    // The entry's status as path_status would give it, when the listing
    // already knows it (has_status): POSIX listings read it anyway, Windows
    // listings make it from the find data.  Otherwise ask path_status.
    PathStatus status;
    bool has_status = false;
    // A directory's identity, when the listing gives it (has_identity): the
    // walk then need not ask directory_identity for every directory.
    FileIdentity identity;
    bool has_identity = false;
    // A symbolic link, junction or other reparse point: a walk does not enter
    // a directory reached through one.
    bool is_link = false;
    // Windows: the name cannot be stored in the ANSI code page, not even as
    // its short name, so it cannot be opened by the ANSI calls; `name` then
    // holds the best the conversion could do.  POSIX: a directory's name
    // holds a backslash, the separator of the Windows-form directories the
    // lists keep (a file's name may hold one).
    bool name_unusable = false;
};

// Lists one directory: every entry the system gives, "." and ".." included
// (callers skip them; POSIX gives them without status), in the system's
// order.  On Windows "" lists the root of the current drive and "C:" the root
// of drive C; on POSIX "" lists "/".  Symbolic links are followed for the size
// and the directory flag, as the path status does.  On Windows the listing is
// read in wide characters from a handle on the directory, with each entry's
// file id: a name that converts to the ANSI code page without loss is given
// as it is, any other as its short name when it has one (the ANSI calls open
// a file by either).
class DirListing {
public:
    explicit DirListing(const std::string &directory);
    ~DirListing();
    DirListing(const DirListing &) = delete;
    DirListing &operator=(const DirListing &) = delete;
    // False when the directory could not be listed (missing, no access, ...).
    bool is_open() const { return state_ != nullptr; }
    // Takes the next entry, the first one included; false once exhausted.
    bool next(DirEntry &entry);

private:
    struct State;
    State *state_ = nullptr;
};

PathStatus path_status(const char *path);

// The name of the file system holding a path (for example "NTFS", "FAT",
// "EXT4"), "" when the system cannot tell.  Asked once per volume: the answer
// is kept by volume (the drive root on Windows, the device on POSIX).
std::string file_system_name(const char *path, const PathStatus &status);

// A path in the form the lists keep: backslashes for separators.  On Windows
// the path as given; on POSIX every "/" becomes "\".
std::string windows_form(const std::string &path);
// The same in place, for a buffer kept from path to path.
void make_windows_form(std::string &path);

// ---- Messages ---------------------------------------------------------------------
// An error box owned by the window that has the keyboard focus (Windows); on
// systems without windows the text goes to the standard error stream.
void error_box(const char *text);
// A modal box with an OK button, owned by the active window, with the given
// text and caption; on systems without windows it goes to the standard error
// stream.
void message_box(const char *text, const char *caption);

// ---- Profile (INI) files ----------------------------------------------------------
// Sections "[name]" holding lines "key=value"; section and key names match
// without regard to case.  On Windows these are the system's private profile
// functions, so a bare file name means that file in the Windows directory; on
// POSIX the file is the path as given.
// The value of key in section, at most max_length characters of it;
// default_value when the file, the section or the key is missing.
std::string profile_read(const char *file, const char *section, const char *key,
                         const char *default_value, size_t max_length);
// Sets key in section to value, adding the section and the key when missing;
// false when the file could not be written.
bool profile_write(const char *file, const char *section, const char *key, const char *value);

// The user's home directory, full path ("" when the system does not say):
// a tree no copy may take as its root.
std::string home_directory();

// ---- Sound and process ----------------------------------------------------------
// The default system beep (MessageBeep on Windows; silent elsewhere).
void beep();
// The id of the calling process.
uint32_t process_id();
// Runs a command line through the system's command interpreter (sh, cmd)
// and waits for it: the command's exit code, or -1 when it could not be run
// or did not end by itself.
int run_command(const std::string &command_line);

// ---- Console --------------------------------------------------------------------
// True when the standard error stream is a terminal (a console window on
// Windows), not a file or a pipe.
bool stderr_is_terminal();

// ---- Memory ---------------------------------------------------------------------
// Hands memory the process has freed back to the system where the allocator
// keeps it (glibc keeps freed blocks of other threads in their arenas), so
// that a big allocation after many small freed ones does not add to them.
void release_free_memory();

}  // namespace platform

#endif
