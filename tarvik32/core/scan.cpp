// The directory scan.
#include "core/scan.h"

#include "core/crc.h"
#include "walk/walk.h"

#include <cstdio>
#include <atomic>
#include <cstring>
#include <new>
#include <thread>

namespace tarvik {

namespace {

// Copies text into a fixed field; false when it does not fit with its NUL.
bool fits_into(char *field, size_t width, const std::string &text) {
    if (text.size() >= width) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

uint16_t low16(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }

constexpr size_t kCrcBatch = 256;      // files checksummed together
constexpr unsigned kCrcThreads = 4;    // at most, the scan's own thread included

}  // namespace

std::string list_line(const FileRecord &record) {
    return std::string(record.szPath, strnlen(record.szPath, sizeof record.szPath)) +
           std::string(record.szFileName, strnlen(record.szFileName, sizeof record.szFileName));
}

int32_t Scan::AddFileRecord(const std::string &path, const platform::PathStatus &status) {
    if (!settings_.list) {
        if (settings_.table.empty()) return -1;
        const char *table = settings_.table.c_str();
        if (!GetTableInfo(settings_.cursor, table)) define_file_table(settings_.cursor, table, settings_.sizes);
    }

    PathParts parts = split_list_path(upper_case(platform::windows_form(path)));
    if (!filters_read_) {
        filters_ = FilterSet::from_tables(settings_.base_cursor);
        filters_read_ = true;
    }
    if (!filters_.passes(parts.directory, parts.name, parts.extension)) return -1;

    FileRecord record;
    std::memset(&record, 0, sizeof record);
    std::string directory = parts.directory;
    if (settings_.relative_paths) directory = root_cut_ < directory.size() ? directory.substr(root_cut_) : "";
    if (!fits_into(record.szFileName, sizeof record.szFileName, parts.name + parts.extension) ||
        !fits_into(record.szPath, sizeof record.szPath, directory)) {
        ++result_.too_long;
        return -1;
    }
    std::snprintf(record.szFileType, sizeof record.szFileType, "%s",
                  platform::file_system_name(path.c_str(), status).c_str());
    record.st_dev = low16(status.dev);
    record.st_ino = low16(status.ino);
    record.st_mode = low16(status.mode);
    record.st_nlink = low16(status.nlink);
    record.st_rdev = low16(status.rdev);
    set_file_size(record, status.size);  // owner and group make way for the size's high half
    record.atime = static_cast<int32_t>(status.accessed);
    record.mtime = static_cast<int32_t>(status.modified);
    record.ctime = static_cast<int32_t>(status.changed);
    if (!settings_.crc_wanted) return add(record);
    pending_.push_back({record, path, status.size, false});
    if (pending_.size() >= kCrcBatch) flush_pending();
    return TB_OK;
}

int32_t Scan::add(const FileRecord &record) {
    if (settings_.list) {
        try {
            settings_.list->add(record);
            return TB_OK;
        } catch (const std::bad_alloc &) {
            ++result_.not_added;  // out of memory: counted as the table's full is
            return TB_ERR_NO_MEMORY;
        }
    }
    int32_t added = AddRecord(settings_.cursor, settings_.table.c_str(), &record, sizeof record, TB_ADD_LAST);
    if (added != TB_OK) ++result_.not_added;
    return added;
}

// Reading and checksumming files is most of a CRC scan: a batch is shared
// out among a few threads, then added in the order the walk met the files.
void Scan::flush_pending() {
    size_t count = pending_.size();
    if (count == 0) return;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            Pending &p = pending_[i];
            p.record.crc = FileCrc(p.path.c_str(), p.size, &p.crc_read, settings_.abort);
        }
    };
    unsigned helpers = std::thread::hardware_concurrency();
    helpers = helpers > kCrcThreads ? kCrcThreads - 1 : (helpers > 1 ? helpers - 1 : 0);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (...) {
            break;  // no thread to be had: this one does the rest
        }
    }
    work();
    for (std::thread &thread : threads) thread.join();
    uint64_t bytes = 0;
    for (const Pending &p : pending_) {
        if (add(p.record) == TB_OK && !p.crc_read) ++result_.crc_unread;
        bytes += p.size;
    }
    if (settings_.on_crc_read) settings_.on_crc_read(bytes);
    pending_.clear();
}

bool Scan::walk_line(const std::string &line) {
    // Relative paths drop the listed directory from every path under it; the
    // drive has already gone with the split.
    std::string form = platform::windows_form(line);
    root_cut_ = form.size() - split_list_path(form).drive.size();
    // Without subdirectories none is entered, and none counts as not read.
    walk::WalkOptions options;
    options.recurse = settings_.subdirectories;
    options.add_files = true;
    options.stop = settings_.abort;
    options.counts = &result_.walk_counts;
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
    visit_ = 1;
    filters_read_ = false;  // every walk reads the filter tables afresh
    if (!settings_.list) CloseTable(settings_.cursor, settings_.table.c_str());
    for (const std::string &line : lines) {
        if (!walk_line(line)) {
            result_.aborted = true;
            flush_pending();  // what was visited before the abort is kept
            result_.records = GetNbRecs(settings_.cursor, settings_.table.c_str());
            return false;
        }
    }
    flush_pending();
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
        settings_.list->sort();
        result_.listed = settings_.list->size();
        result_.same_names = count_same_names(settings_.list->span());
        return result_;
    }
    const char *table = settings_.table.c_str();
    SortTable(settings_.cursor, table, TB_SORT_ASC, 2);
    result_.records = GetNbRecs(settings_.cursor, table);
    TableInfo *sorted = GetTableInfo(settings_.cursor, table);
    result_.same_names = count_same_names(table_span(sorted, table_records(sorted)));
    return result_;
}

std::string left_out_report(const ScanResult &result) {
    const walk::WalkCounts &counts = result.walk_counts;
    std::string report;
    char line[256];
    auto add = [&](uint32_t count, const char *text) {
        if (count == 0) return;
        std::snprintf(line, sizeof line, text, count);
        if (!report.empty()) report += "\r\n";
        report += line;
    };
    if (result.left_out() != 0) {
        std::snprintf(line, sizeof line,
                      "%u files were not listed: %u name or path too long, %u name not usable, "
                      "%u could not be read, %u the list is full",
                      result.left_out(), result.too_long + counts.paths_too_long, counts.names_unusable,
                      counts.entries_unreadable, result.not_added);
        report = line;
    }
    if (counts.directories_not_read() != 0) {
        std::snprintf(line, sizeof line,
                      "%u directories were not read: %u could not be listed, %u links or loops, "
                      "%u deeper than %d levels",
                      counts.directories_not_read(), counts.directories_unreadable, counts.directories_linked,
                      counts.directories_too_deep, walk::kTopDepth);
        if (!report.empty()) report += "\r\n";
        report += line;
    }
    add(result.crc_unread, "%u files could not be read for the CRC (their CRC is 0)");
    add(result.same_names, "%u files have the name of another file in the same directory but for case");
    return report;
}

ScanResult Scan::run(const std::vector<std::string> &lines) {
    if (!walk(lines)) return result_;
    return sort();
}

}  // namespace tarvik
