// Plausibility checks of a loaded list, record by record.
#include "compare/list_check.h"

#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace compare {

namespace {

// Looks at no more than width bytes, so a field without a NUL is not read past its end.
bool terminated(const char *field, size_t width) { return std::memchr(field, '\0', width) != nullptr; }

// Control means 0 to 31 and 127. The cast matters where char is signed: bytes from 0x80 up would
// be negative there and count as control characters.
bool has_control(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

bool is_dot_or_dots(std::string_view part) { return part == "." || part == ".."; }

// Compares whole components: "\A\..\B\" splits into "", "A", ".." and "B" and is refused at the
// third, while a directory called "..A" passes. The empty part before the leading backslash is no
// fault.
bool has_dot_component(std::string_view directory) {
    size_t start = 0;
    while (start < directory.size()) {
        size_t end = directory.find('\\', start);
        if (end == std::string_view::npos) end = directory.size();
        if (is_dot_or_dots(directory.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// What is wrong with one record's fields, or "".
const char *record_fault(const FileRecord &r) {
    // The four NUL tests come first because the checks below take the name and the directory as C
    // strings, which are read up to their NUL.
    if (!terminated(r.szFileName, sizeof r.szFileName)) return "the file name has no end inside its field";
    if (!terminated(r.szPath, sizeof r.szPath)) return "the directory has no end inside its field";
    if (!terminated(r.szFileType, sizeof r.szFileType)) return "the file-system name has no end inside its field";
    if (!terminated(r.szDiff, sizeof r.szDiff)) return "the difference code has no end inside its field";
    // A table's names may not hold a backslash on any system, hence the fixed false here.
    if (const char *what = name_fault(r.szFileName, false); *what) return what;
    if (const char *what = directory_fault(r.szPath); *what) return what;
    return size_fault(file_size(r));
}

// FNV-1a, 64 bits, over the key's parts with a separator no part holds.
uint64_t key_hash(const FileKey &key) {
    uint64_t hash = 0xCBF29CE484222325ull;
    auto mix = [&hash](std::string_view bytes) {
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        // 0x100 is above any byte's value, so no byte can stand for the separator. Without it the
        // name "AB" with directory "C" would feed in the same bytes as "A" with "BC".
        hash = (hash ^ 0x100) * 0x100000001B3ull;
    };
    mix(key.name);
    mix(key.directory);
    mix(key.file_system);
    // The two 16-bit numbers take separate halves of one 32-bit value, so that swapping dev and
    // rdev gives another value to mix in.
    return hash ^ (uint64_t{key.dev} << 16 | key.rdev) * 0x9E3779B97F4A7C15ull;
}

// The numbers are compared before the texts, as they are the cheapest way to tell two keys apart.
// Equal hashes only make two files candidates; this decides.
bool same_key(const FileKey &a, const FileKey &b) {
    return a.dev == b.dev && a.rdev == b.rdev && a.name == b.name && a.directory == b.directory &&
           a.file_system == b.file_system;
}

bool has_letter_in(std::string_view text, char from, char to) {
    return std::any_of(text.begin(), text.end(), [=](char c) { return c >= from && c <= to; });
}

// Two names an upper-casing scan may have made one.
bool may_be_case_fold(const FileKey &key) {
    return !has_letter_in(key.name, 'a', 'z') && !has_letter_in(key.directory, 'a', 'z') &&
           (has_letter_in(key.name, 'A', 'Z') || has_letter_in(key.directory, 'A', 'Z'));
}

}  // namespace

const char *name_fault(std::string_view name, bool backslash_is_a_byte) {
    if (name.empty()) return "the file name is empty";
    if (is_dot_or_dots(name)) return "the file name is \".\" or \"..\"";
    if (has_control(name)) return "the file name holds a control character";
    // A slash is refused in either mode; the flag only decides about the backslash.
    if (name.find_first_of(backslash_is_a_byte ? "/" : "\\/") != std::string_view::npos)
        return "the file name holds a path separator";
    return "";
}

bool backslash_is_a_byte_here() { return platform::path_separator() != '\\'; }

const char *directory_fault(std::string_view directory) {
    // The empty test must stand before front() and back(), which need at least one character. The
    // root, a single "\", passes, since that one character is both the first and the last.
    if (directory.empty() || directory.front() != '\\' || directory.back() != '\\')
        return "the directory does not begin and end with a backslash";
    if (has_control(directory)) return "the directory holds a control character";
    // A scan gives a directory in the Windows form; a slash makes a second
    // separator wherever the path is written in the system's form.
    if (directory.find('/') != std::string_view::npos) return "the directory holds a slash";
    if (has_dot_component(directory)) return "the directory has a \".\" or \"..\" component";
    return "";
}

// 0x7FFFFFFFFFFFFFFF is the largest size that passes; one more would turn negative as a signed
// number.
const char *size_fault(uint64_t size) {
    // The size's 64 bits are signed where a system gives them.
    return size > static_cast<uint64_t>(INT64_MAX) ? "the size is beyond any file's" : "";
}

// Sorts small hash and index pairs instead of the keys, then compares real keys only inside a run
// of equal hashes. key_at is called again for those, so it must give the same key for the same
// index, and the texts its views point to must live until this returns.
Twice first_file_entered_twice(uint64_t count, const std::function<FileKey(uint64_t index)> &key_at) {
    struct Hashed {
        uint64_t hash;
        uint64_t index;
    };
    std::vector<Hashed> hashed;
    hashed.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) hashed.push_back({key_hash(key_at(i)), i});
    // Equal hashes are ordered by index, so within a run the earlier entry is also the earlier
    // file in the list.
    std::sort(hashed.begin(), hashed.end(),
              [](const Hashed &a, const Hashed &b) { return a.hash != b.hash ? a.hash < b.hash : a.index < b.index; });
    Twice twice;
    for (size_t run = 0; run < hashed.size();) {
        size_t end = run + 1;
        while (end < hashed.size() && hashed[end].hash == hashed[run].hash) ++end;
        // A run is almost always one file; within one, each against those before it.
        for (size_t later = run + 1; later < end; ++later) {
            // Runs come in hash order, not list order, so a later run may still hold an earlier
            // repeat. If file 9 is already known to repeat, only files before 9 are looked at from
            // here on.
            if (twice.again != 0 && hashed[later].index + 1 >= twice.again) break;
            const FileKey key = key_at(hashed[later].index);
            for (size_t earlier = run; earlier < later; ++earlier) {
                // A hash collision between different files ends here too: unequal keys are passed
                // over.
                if (!same_key(key, key_at(hashed[earlier].index)) || may_be_case_fold(key)) continue;
                twice.again = hashed[later].index + 1;
                twice.first = hashed[earlier].index + 1;
                break;
            }
        }
        run = end;
    }
    return twice;
}

ListFault first_implausible_record(TableInfo *table) {
    ListFault fault;
    // A null table counts as one without records and gives the default fault, record 0.
    const uint16_t count = table ? TbGetNbRecs(table) : 0;
    std::vector<const FileRecord *> records;
    records.reserve(count);
    for (uint16_t i = 1; i <= count; ++i) {
        const FileRecord *record = file_record_at(table, i);
        const char *what = record ? record_fault(*record) : "the record cannot be read";
        if (*what) {
            fault.record = i;
            fault.what = what;
            return fault;
        }
        // Reached only by a record that passed its checks, so records[0] is record 1, and its name
        // and directory can be read as C strings below.
        records.push_back(record);
    }
    const Twice twice = first_file_entered_twice(count, [&records](uint64_t index) {
        const FileRecord &r = *records[static_cast<size_t>(index)];
        return FileKey{r.st_dev, r.st_rdev, field_view(r.szFileType, sizeof r.szFileType), r.szPath, r.szFileName};
    });
    if (twice.again != 0) {
        fault.record = twice.again;
        fault.what = twice_text("record", twice.first);
    }
    return fault;
}

namespace {

// The position is 1-based. The key holds views of the list's own texts, so the list must not
// change while a key is in use.
FileKey key_of(const FileList &list, uint32_t position) {
    const uint32_t place = list.directory_place(position);
    const FileList::Volume &volume = list.volume(list.directory_volume(place));
    return FileKey{volume.dev, volume.rdev, volume.file_system, list.directory_text(place), list.name(position)};
}

// Files of one name and directory stand together: each against the others
// of its run, without the hashes.
Twice first_twice_in_key_order(const FileList &list) {
    Twice twice;
    // The 1-based position where the present run of equal name and directory began.
    uint32_t run = 1;
    for (uint32_t p = 2; p <= list.size(); ++p) {
        const FileKey key = key_of(list, p);
        const FileKey start = key_of(list, run);
        if (key.name != start.name || key.directory != start.directory) {
            run = p;
            continue;
        }
        // A run may span volumes: with the same name and directory on volumes A, B and A, file 3
        // differs from file 2 but matches file 1, giving {3, 1}. Positions rise, so the first
        // match found is the earliest repeat.
        for (uint32_t earlier = run; earlier < p; ++earlier)
            if (same_key(key, key_of(list, earlier)) && !may_be_case_fold(key)) return Twice{p, earlier};
    }
    return twice;
}

}  // namespace

Twice first_file_entered_twice(const FileList &list, bool in_key_order) {
    // The short way compares neighbours only, so true for a list that is not in key order would
    // let repeats that stand apart go unseen.
    if (in_key_order) return first_twice_in_key_order(list);
    return first_file_entered_twice(list.size(), [&list](uint64_t index) {
        // Turns the 0-based index of the hashed check into the list's 1-based position.
        return key_of(list, static_cast<uint32_t>(index + 1));
    });
}

// Directories are checked first, each once however many files share it, then names and sizes, and
// repeats last. The first fault found ends the check, so a bad directory is reported before any
// bad file.
ListFileFault first_implausible_file(const FileList &list) {
    ListFileFault fault;
    for (uint32_t d = 0; d < list.directory_count(); ++d)
        if (const char *what = directory_fault(list.directory_text(d)); *what) {
            fault.directory = true;
            fault.place = d + 1;
            fault.what = what;
            return fault;
        }
    for (uint32_t p = 1; p <= list.size(); ++p) {
        const char *what = name_fault(list.name(p), backslash_is_a_byte_here());
        if (!*what) what = size_fault(list.file_size(p));
        if (*what) {
            fault.place = p;
            fault.what = what;
            return fault;
        }
    }
    const Twice twice = first_file_entered_twice(list, list.sorted());
    if (twice.again != 0) {
        fault.place = twice.again;
        fault.what = twice_text("file", twice.first);
    }
    return fault;
}

std::string fault_text(const ListFileFault &fault) {
    // A repeat reads, for example, "file 7: the file is in the list twice (first as file 3)".
    return std::string(fault.directory ? "directory " : "file ") + std::to_string(fault.place) + ": " + fault.what;
}

std::string twice_text(const char *kind, uint64_t first) {
    return std::string("the file is in the list twice (first as ") + kind + " " + std::to_string(first) + ")";
}

std::string fault_text(const ListFault &fault) {
    return "record " + std::to_string(fault.record) + ": " + fault.what;
}

}  // namespace compare
