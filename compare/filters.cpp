// The filter test: "EXDIR" excludes directories that contain one of its
// texts, "EXFILE" excludes files that match one of its patterns, and
// "INCLFILE" takes only files that match one of its patterns.
#include "compare/filters.h"

#include "compare/filter_tables.h"

namespace compare {

namespace {

// Decides whether a file passes the filters, using lists that FilterSet::from_tables reads out of
// the tables once. passes tries the excluded directories, then the excluded patterns and last the
// included ones, by searching for the stored text anywhere inside the given one. Case is not
// folded here, so callers must give names in the case of the stored entries. Verdicts on the last
// directory and on recent extensions are kept in the object, so passes changes it and threads must
// not share one without a lock.
bool contains(std::string_view where, const std::string &what) { return where.find(what) != std::string_view::npos; }

}  // namespace

// An asterisk anywhere in a part makes the whole part match. Patterns with such a name depend on
// the extension alone and go to by_extension, where a verdict can be reused; *.TMP lands there,
// TEST.TXT in by_name.
FilterSet::Patterns FilterSet::split(const std::vector<FilePattern> &stored) {
    Patterns patterns;
    for (const FilePattern &s : stored) {
        Pattern p;
        p.name = s.name;
        p.extension = s.extension;
        p.any_name = p.name.find('*') != std::string::npos;
        p.any_extension = p.extension.find('*') != std::string::npos;
        (p.any_name ? patterns.by_extension : patterns.by_name).push_back(p);
    }
    return patterns;
}

FilterSet FilterSet::from_tables(int32_t cursor) {
    FilterSet set;
    StoredFilters stored = read_filter_tables(cursor);
    set.excluded_directories_ = stored.excluded_directories;
    set.excluded_files_ = split(stored.excluded_files);
    set.included_files_ = split(stored.included_files);
    set.include_table_ = stored.include_table;
    // An empty part is found in every text, so it counts like an asterisk: a lone * includes
    // everything just as *.* does.
    for (const std::vector<Pattern> *list : {&set.included_files_.by_name, &set.included_files_.by_extension})
        for (const Pattern &p : *list)
            if ((p.any_name || p.name.empty()) && (p.any_extension || p.extension.empty()))
                set.everything_included_ = true;
    return set;
}

bool FilterSet::matches(const Pattern &pattern, std::string_view name, std::string_view extension) {
    return (pattern.any_name || contains(name, pattern.name)) &&
           (pattern.any_extension || contains(extension, pattern.extension));
}

bool FilterSet::any_matches(const std::vector<Pattern> &patterns, std::string_view name, std::string_view extension) {
    for (const Pattern &p : patterns)
        if (matches(p, name, extension)) return true;
    return false;
}

bool FilterSet::directory_excluded(std::string_view directory) {
    if (excluded_directories_.empty()) return false;
    // Files of one directory tend to come in a row, so the last verdict is reused. The flag keeps
    // the initial empty text from passing for a verdict on an empty directory.
    if (last_directory_known_ && directory == last_directory_) return last_directory_excluded_;
    bool excluded = false;
    for (const std::string &d : excluded_directories_)
        if (contains(directory, d)) {
            excluded = true;
            break;
        }
    last_directory_.assign(directory.data(), directory.size());
    last_directory_known_ = true;
    last_directory_excluded_ = excluded;
    return excluded;
}

// The patterns that look at the extension alone, tried once per extension.
// The verdicts kept are few: a tree with many extensions starts afresh.
const FilterSet::ExtensionVerdict &FilterSet::extension_verdict(std::string_view extension) {
    constexpr size_t kKept = 64;
    static const ExtensionVerdict kNone;
    if (excluded_files_.by_extension.empty() && included_files_.by_extension.empty()) return kNone;
    for (const ExtensionVerdict &v : extension_verdicts_)
        if (v.extension == extension) return v;
    // The reference returned points into this vector, so it holds only until the next call, which
    // may clear the vector or make it grow.
    if (extension_verdicts_.size() >= kKept) extension_verdicts_.clear();
    ExtensionVerdict v;
    v.extension.assign(extension.data(), extension.size());
    // The empty name does no harm: by_extension holds only patterns with any_name set, for which
    // matches does not look at the name.
    v.excluded = any_matches(excluded_files_.by_extension, "", extension);
    v.included = any_matches(included_files_.by_extension, "", extension);
    extension_verdicts_.push_back(v);
    return extension_verdicts_.back();
}

bool FilterSet::passes(std::string_view directory, std::string_view name, std::string_view extension) {
    if (directory_excluded(directory)) return false;
    const ExtensionVerdict &verdict = extension_verdict(extension);
    if (verdict.excluded || any_matches(excluded_files_.by_name, name, extension)) return false;
    if (!include_table_ || everything_included_ || verdict.included) return true;
    // Reached only when an include table exists and no broader pattern took the file. An empty
    // list gives false here, so no file passes.
    return any_matches(included_files_.by_name, name, extension);
}

// Reads the tables anew on each call, so it sees the latest store but gains nothing from the kept
// verdicts; for many files, one FilterSet spares that work. Null texts count as empty.
bool PassesFilters(int32_t base_cursor, const char *directory, const char *name, const char *extension) {
    return FilterSet::from_tables(base_cursor).passes(directory ? directory : "", name ? name : "",
                                                     extension ? extension : "");
}

}  // namespace compare
