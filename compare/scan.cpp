// The directory scan.
#include "compare/scan.h"

#include "compare/crc.h"
#include "compare/work_pool.h"
#include "walk/walk.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <utility>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

namespace compare {

namespace {

// Copies text into a fixed field; false when it does not fit with its NUL.
// (The field is zeroed beforehand: the NUL is there.)
bool fits_into(char *field, size_t width, std::string_view text) {
    if (text.size() >= width) return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

// Where the file's name begins in its path: after the last separator the
// system knows ('/' and, on Windows, '\\').
size_t name_start(const std::string &path) {
    const char separators[] = {'/', platform::path_separator(), '\0'};
    const size_t last = path.find_last_of(separators);
    return last == std::string::npos ? 0 : last + 1;
}

uint16_t low16(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }

// A time stamp in the record's unsigned 32 bits, clamped to 1970..2106;
// *clamped is set when it had to be.
uint32_t record_time(int64_t s, bool *clamped) {
    if (s < 0 || s > int64_t{UINT32_MAX}) {
        *clamped = true;
        return s < 0 ? 0 : UINT32_MAX;
    }
    return static_cast<uint32_t>(s);
}

constexpr size_t kCrcBatch = 256;      // files checksummed together
constexpr unsigned kCrcThreads = 6;    // at most, the scan's own thread included

// The CRC threads beside the scan's own: its share of the processors, one
// fewer for itself.
unsigned crc_helpers(unsigned scans_at_once) {
    const unsigned share = std::thread::hardware_concurrency() / std::max(scans_at_once, 1u);
    return share > 1 ? std::min(share, kCrcThreads) - 1 : 0;
}

}  // namespace

std::string list_line(const FileRecord &record) {
    return std::string(record.szPath, strnlen(record.szPath, sizeof record.szPath)) +
           std::string(record.szFileName, strnlen(record.szFileName, sizeof record.szFileName));
}

Scan::Scan(ScanSettings &settings) : settings_(settings) {}

bool Scan::top_filtered_out(const std::string &line_form) {
    if (!filters_read_) {
        filters_ = FilterSet::from_tables(settings_.base_cursor);
        filters_read_ = true;
    }
    std::string directory = line_form.substr(split_list_path(line_form).drive.size());
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    make_upper_case(directory);
    return filters_.directory_excluded(directory);
}

Scan::~Scan() = default;  // here, where the pool's type is known

int32_t Scan::AddFileRecord(const std::string &path, const platform::PathStatus &status) {
    if (!settings_.list && !table_ready_) {
        // Looked up (and defined) for the walk's first file only; the add
        // looks it up again and finds it gone if it was closed meanwhile.
        if (settings_.table.empty()) return -1;
        const char *table = settings_.table.c_str();
        if (!GetTableInfo(settings_.cursor, table)) define_file_table(settings_.cursor, table, settings_.sizes);
        table_ready_ = true;
    }

    // One buffer from file to file, split into views: no copies per file.
    list_form_.assign(path);
    platform::make_windows_form(list_form_);
    if (settings_.keep_case || keeps_found_case()) case_form_ = list_form_;
    make_upper_case(list_form_);
    // The name begins after the path's last separator of the system's own:
    // natively a backslash is a byte of the name (no directory holds one).
    PathPartViews parts = split_list_path_views(list_form_, name_start(path));
    if (!filters_read_) {
        filters_ = FilterSet::from_tables(settings_.base_cursor);
        filters_read_ = true;
    }
    std::string_view filtered_directory = parts.directory;
    if (settings_.directory_filters_below_top)
        filtered_directory = root_cut_ < filtered_directory.size() ? filtered_directory.substr(root_cut_) : "\\";
    if (!filters_.passes(filtered_directory, parts.name, parts.extension)) return -1;
    // Upper-casing keeps every byte in its place: the same parts, as found
    // (the extension follows the name, which is all the record takes of it).
    auto as_found = [&](std::string_view part) {
        return std::string_view(case_form_).substr(static_cast<size_t>(part.data() - list_form_.data()), part.size());
    };
    if (settings_.keep_case) {
        parts.directory = as_found(parts.directory);
        parts.name = as_found(parts.name);
    }

    FileRecord record;
    std::memset(&record, 0, sizeof record);
    std::string_view directory = parts.directory;
    if (settings_.relative_paths) directory = root_cut_ < directory.size() ? directory.substr(root_cut_) : "";
    // Name and extension stand next to each other in the path.
    std::string_view file(parts.name.data(), parts.name.size() + parts.extension.size());
    if (!fits_into(record.szFileName, sizeof record.szFileName, file) ||
        !fits_into(record.szPath, sizeof record.szPath, directory)) {
        ++result_.too_long;
        return -1;
    }
    const std::string &type = file_system_name(path, status);
    std::memcpy(record.szFileType, type.data(), std::min(type.size(), sizeof record.szFileType - 1));
    record.st_dev = low16(status.dev);
    record.st_ino = low16(status.ino);
    record.st_mode = low16(status.mode);
    record.st_nlink = low16(status.nlink);
    record.st_rdev = low16(status.rdev);
    set_file_size(record, status.size);  // owner and group make way for the size's high half
    bool clamped = false;
    record.atime = record_time(status.accessed, &clamped);
    record.mtime = record_time(status.modified, &clamped);
    record.ctime = record_time(status.changed, &clamped);
    if (clamped) ++result_.times_out_of_range;
    Found found;
    if (keeps_found_case()) {
        found.name = as_found(file);
        found.directory = as_found(directory);
    }
    if (!settings_.crc_wanted) return add(record, keeps_found_case() ? &found : nullptr);
    pending_.push_back({record, path, false, std::string(found.name), std::string(found.directory)});
    if (pending_.size() >= kCrcBatch) flush_pending();
    return TB_OK;
}

// The platform keeps the name by volume (the device on POSIX, the root of
// the path on Windows); the scan keeps the last one while the device and the
// listed directory stay the same, so that such a file costs no look-up.
const std::string &Scan::file_system_name(const std::string &path, const platform::PathStatus &status) {
    if (!file_system_known_ || status.dev != file_system_dev_) {
        file_system_ = platform::file_system_name(path.c_str(), status);
        file_system_dev_ = status.dev;
        file_system_known_ = true;
    }
    return file_system_;
}

int32_t Scan::add(const FileRecord &record, const Found *found) {
    if (settings_.list) {
        try {
            if (found) settings_.list->add(record, found->name, found->directory);
            else settings_.list->add(record);
            return TB_OK;
        } catch (const std::bad_alloc &) {
            ++result_.not_added;  // out of memory: counted as the table's full is
            return TB_ERR_NO_MEMORY;
        }
    }
    const char *table = settings_.table.c_str();
    int32_t added = AddRecord(settings_.cursor, table, &record, sizeof record, TB_ADD_LAST);
    if (added == TB_ERR_NOT_FOUND) {
        // Closed since the walk defined it: defined again, as for the first file.
        define_file_table(settings_.cursor, table, settings_.sizes);
        added = AddRecord(settings_.cursor, table, &record, sizeof record, TB_ADD_LAST);
    }
    if (added != TB_OK) ++result_.not_added;
    return added;
}

// Reading and checksumming files is most of a CRC scan: a batch goes to a
// few threads that stay for the whole walk, and while they read it the walk
// gathers the next one.  Batches are added in the order the walk met them.
void Scan::flush_pending() {
    if (pending_.empty()) return;
    add_crc_batch();  // the batch before, once its CRCs are in
    if (!crc_pool_) {
        crc_pool_ = std::make_unique<WorkPool>(crc_helpers(settings_.scans_at_once));
    }
    in_crc_.swap(pending_);
    crc_pool_->start(in_crc_.size(), [this](size_t i) {
        Pending &p = in_crc_[i];
        p.record.crc = FileCrc(p.path.c_str(), file_size(p.record), &p.crc_read, settings_.abort);
    });
}

// Waits for the batch the threads have (helping with it) and adds it.
void Scan::add_crc_batch() {
    if (in_crc_.empty()) return;
    crc_pool_->finish();
    uint64_t bytes = 0;
    for (const Pending &p : in_crc_) {
        const Found found{p.found_name, p.found_directory};
        if (add(p.record, keeps_found_case() ? &found : nullptr) != TB_OK || p.crc_read) continue;
        ++result_.crc_unread;
        if (settings_.on_crc_unread) settings_.on_crc_unread(p.path);
        bytes += file_size(p.record);
    }
    if (settings_.on_crc_read) settings_.on_crc_read(bytes);
    in_crc_.clear();
}

// The end of a walk: the last batches in, the threads gone.
void Scan::finish_crcs() {
    flush_pending();
    add_crc_batch();
    crc_pool_.reset();
}

std::pair<std::string, std::string> Scan::record_form(const std::string &path) const {
    std::string form = platform::windows_form(path);
    if (!settings_.keep_case) make_upper_case(form);
    const PathPartViews parts = split_list_path_views(form);
    std::string_view directory = parts.directory;
    if (settings_.relative_paths) directory = root_cut_ < directory.size() ? directory.substr(root_cut_) : "";
    return {std::string(directory), std::string(parts.name.data(), parts.name.size() + parts.extension.size())};
}

// What could not be read hides the other side's copies from the compare: a
// directory all below it, a file itself.  Loops and links are the same tree
// reached twice, a FIFO or device no file of the compare, and a name that
// cannot be stored has no form to stand for.
void Scan::note_left_out(const std::string &path, uint32_t walk::WalkCounts::*why) {
    using Counts = walk::WalkCounts;
    if (why == &Counts::directories_unreadable || why == &Counts::directories_too_deep) {
        const auto form = record_form(path);
        not_read_.add_directory(form.first + form.second + "\\");
    } else if (why == &Counts::entries_unreadable || why == &Counts::paths_too_long) {
        const auto form = record_form(path);
        not_read_.add_file(form.first, form.second);
    }
    if (settings_.on_left_out) settings_.on_left_out(path, why);
}

bool Scan::walk_line(const std::string &line) {
    // A line naming nothing to walk is said as such, not taken for an empty
    // directory.
    const walk::TopProblem problem = walk::top_directory_problem(line);
    if (problem != walk::TopProblem::None) {
        tops_.push_back({line, problem});
        ++result_.tops_not_scanned;
        return !(settings_.abort && settings_.abort->load());
    }
    // Relative paths drop the listed directory from every path under it; the
    // drive has already gone with the split.  A separator the line ends in
    // (a root, "C:\") stays with the directories, which all begin with one.
    std::string form = platform::windows_form(line);
    root_cut_ = form.size() - split_list_path(form).drive.size();
    if (root_cut_ > 0 && form.back() == '\\') --root_cut_;
    if (!settings_.directory_filters_below_top && top_filtered_out(form)) ++result_.tops_filtered_out;
    file_system_known_ = false;  // another line may stand on another volume
    // Without subdirectories none is entered, and none counts as not read.
    walk::WalkOptions options;
    options.recurse = settings_.subdirectories;
    options.add_files = true;
    options.stop = settings_.abort;
    options.counts = &result_.walk_counts;
    options.on_link = settings_.on_link;
    options.left_out_at_top = settings_.own_names;
    options.walks_at_once = settings_.scans_at_once;
    options.on_left_out = [this](const std::string &path, uint32_t walk::WalkCounts::*why) { note_left_out(path, why); };
    int depth = settings_.subdirectories ? walk::kTopDepth : 1;
    return walk::WalkDirectory(line, options, depth,
                                   [&](const std::string &path, const platform::DirEntry &, const platform::PathStatus &status) {
                                       AddFileRecord(path, status);
                                       if (settings_.on_visit) settings_.on_visit(visit_);
                                       ++visit_;
                                       ++result_.visited;
                                   });
}

bool Scan::walk(const std::vector<std::string> &lines) {
    result_ = ScanResult();
    result_.into_list = settings_.list != nullptr;
    tops_.clear();
    not_read_ = NotRead();
    visit_ = 1;
    filters_read_ = false;  // every walk reads the filter tables afresh
    table_ready_ = false;
    if (!settings_.list) CloseTable(settings_.cursor, settings_.table.c_str());
    for (const std::string &line : lines) {
        if (!walk_line(line)) {
            result_.aborted = true;
            finish_crcs();  // what was visited before the abort is kept
            result_.records = GetNbRecs(settings_.cursor, settings_.table.c_str());
            return false;
        }
    }
    finish_crcs();
    return true;
}

// Upper-cased names that differed only in case in one directory (possible on
// Linux and on Wine's Z: drive) share one key; after the sort they stand
// next to each other.
namespace {

uint32_t count_same_names(const FileSpan &sorted) {
    uint32_t same = 0;
    for (uint32_t n = 1; n < sorted.count; ++n)
        if (same_key(*sorted.records[n - 1], *sorted.records[n], 2)) ++same;
    return same;
}

}  // namespace

ScanResult Scan::sort() {
    if (settings_.list) {
        platform::release_free_memory();  // the walk's buffers, before the sort's own

        settings_.list->sort();
        result_.listed = settings_.list->size();
        result_.same_names = settings_.list->same_names();
        return result_;
    }
    const char *table = settings_.table.c_str();
    SortTable(settings_.cursor, table, TB_SORT_ASC, 2);
    result_.records = GetNbRecs(settings_.cursor, table);
    TableInfo *sorted = GetTableInfo(settings_.cursor, table);
    result_.same_names = count_same_names(table_span(sorted, table_records(sorted)));
    return result_;
}

namespace {

// "1 file was", "2 files were": a count with its noun and verb in number.
std::string counted(uint32_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "N things were not done: a because, b because", the reasons that occurred.
std::string with_reasons(const std::string &head, std::initializer_list<std::pair<uint32_t, const char *>> reasons) {
    std::string line = head;
    const char *joint = ": ";
    for (const auto &reason : reasons) {
        if (reason.first == 0) continue;
        line += joint + std::to_string(reason.first) + " " + reason.second;
        joint = ", ";
    }
    return line;
}

}  // namespace

std::vector<LeftOutLine> left_out_lines(const ScanResult &result, const std::vector<TopNotScanned> &tops) {
    const walk::WalkCounts &counts = result.walk_counts;
    std::vector<LeftOutLine> lines;
    for (const TopNotScanned &top : tops) lines.push_back({walk::top_problem_text(top.directory, top.problem), true});
    if (result.left_out() != 0)
        lines.push_back({with_reasons(counted(result.left_out(), "file was not listed", "files were not listed"),
                                      {{result.too_long + counts.paths_too_long, "name or path too long"},
                                       {counts.names_unusable, "name not usable"},
                                       {counts.entries_unreadable, "could not be read"},
                                       {result.not_added, result.into_list ? "out of memory" : "the list is full"}}),
                         true});
    if (counts.directories_not_read() != 0) {
        const std::string deeper = "deeper than " + std::to_string(walk::kTopDepth) + " levels";
        lines.push_back(
            {with_reasons(counted(counts.directories_not_read(), "directory was not read", "directories were not read"),
                          {{counts.directories_unreadable, "could not be listed"},
                           {counts.directories_looping, counts.directories_looping == 1 ? "loop" : "loops"},
                           {counts.directories_too_deep, deeper.c_str()}}),
             true});
    }
    if (counts.links_not_followed() != 0)
        lines.push_back({with_reasons(counted(counts.links_not_followed(), "link not followed", "links not followed"),
                                      {{counts.links_to_directories, "to directories"},
                                       {counts.links_looping, counts.links_looping == 1 ? "in a loop" : "in loops"},
                                       {counts.links_dangling, "dangling"}}),
                         false});
    if (counts.not_regular != 0)
        lines.push_back({counted(counts.not_regular,
                                 "entry is not a regular file (a FIFO, socket or device): not compared",
                                 "entries are not regular files (FIFOs, sockets or devices): not compared"),
                         false});
    if (result.crc_unread != 0)
        lines.push_back({counted(result.crc_unread, "file could not be read for the CRC (its CRC is 0)",
                                 "files could not be read for the CRC (their CRC is 0)"),
                         true});
    if (result.same_names != 0)
        lines.push_back({counted(result.same_names, "file has the name of another file in the same directory but for case",
                                 "files have the name of another file in the same directory but for case"),
                         false});
    if (result.times_out_of_range != 0)
        lines.push_back({counted(result.times_out_of_range,
                                 "file has a time out of range (before 1970 or after 2106), kept as the nearest time in it",
                                 "files have a time out of range (before 1970 or after 2106), kept as the nearest time in it"),
                         false});
    return lines;
}

std::string left_out_report(const ScanResult &result, const std::vector<TopNotScanned> &tops) {
    std::string report;
    for (const LeftOutLine &line : left_out_lines(result, tops)) report += (report.empty() ? "" : "\r\n") + line.text;
    return report;
}

ScanResult Scan::run(const std::vector<std::string> &lines) {
    if (!walk(lines)) return result_;
    return sort();
}

}  // namespace compare
