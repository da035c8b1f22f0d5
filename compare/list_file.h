// The comparer's own list file, for lists of any length (a table file holds
// at most 65,535 records).  Little-endian throughout:
//
//   offset  size  field
//   0       8     signature "TARVIKL" and 0x1A
//   8       2     version, 2 (1 is read too: the same layout)
//   10      2     flags: bit 0 set when the files are sorted on name, then
//                 directory (as a scan leaves them); other bits 0
//   12      4     number of volumes V
//   16      4     number of directories D
//   20      8     number of files N
//   28            V volumes: device (2), rdev (2), name length (1, at most
//                 20), the file-system name
//                 D directories: volume (4, below V), text length (2, at
//                 most 256), the directory beginning and ending in "\"
//                 N files, in the list's order: directory (4, below D),
//                 size (8), access, modification and change time (4 each,
//                 seconds since 1970-01-01 UTC), CRC (4), mode (2),
//                 inode's low half (2), links (2), compare mark (1, 0 or 1),
//                 name length (1, at most 128), the name
//
// (The widths are those of the table record's fields.)  Names and
// directories in any case (list_case.h), as list_check.h allows them; the
// comparer writes them as found on disk.
//   end-4   4     CRC-32 (IEEE 802.3) of every byte before it
//
// A file that does not have this exact form, to the last byte, is refused.
#ifndef COMPARE_LIST_FILE_H
#define COMPARE_LIST_FILE_H

#include "compare/file_list.h"

#include <cstdint>
#include <string>

namespace compare {

constexpr char kListSignature[8] = {'T', 'A', 'R', 'V', 'I', 'K', 'L', 0x1A};
// Version 2 keeps each name and directory as found on disk; version 1 (read
// still) held them as the scan gave them, in upper case unless names were
// compared in their own case.  The layout is the same.
constexpr uint16_t kListVersion = 2;
constexpr uint16_t kListFirstVersion = 1;

// True when the file starts with the list file's signature (whatever
// follows); false for a file that cannot be read.
bool has_list_signature(const std::string &path);

// Writes the list in its order; 0 when written, else the negated system
// error code of the failure (platform.h), kListTooManyVolumes for a list
// of more than 65,536 volumes, or kListNotLoadable for a list the reader
// would refuse (list_check.h: a name with a line break, say; `fault`, when
// given, then says which record and why).  Neither is written.  The file is
// written beside the target and replaces it only once complete: a failed
// save keeps any older file as it was.
constexpr int32_t kListTooManyVolumes = 1;
constexpr int32_t kListNotLoadable = 2;
int32_t write_list_file(const FileList &list, const std::string &path, std::string *fault = nullptr);

enum class ListRead { Loaded, Unreadable, NotAList, Damaged, NoMemory };

struct ListReadResult {
    ListRead status = ListRead::Unreadable;
    std::string reason;  // for Damaged: what is wrong, for a message
};

// Reads a list file into `list` (emptied first): its checksum first, in a
// pass that holds one read buffer, then its records, each checked as a
// loaded list's are (list_check.h).  Anything but a whole, undamaged list
// file of plausible records leaves `list` empty and says why.
ListReadResult read_list_file(const std::string &path, FileList &list);

// CRC-32 (IEEE 802.3, reflected, as zip and PNG use it) of `n` bytes,
// continuing from `crc` (0 to start).
uint32_t crc32_update(uint32_t crc, const void *data, size_t n);

}  // namespace compare

#endif
