// A plan of the findings chosen out of a compare's list.  The lists behind
// such a choice keep names in upper case: each chosen file is looked up on
// disk for the form it has there, then the chosen files alone go through
// make_plan, so that every safeguard of a whole pair's plan holds for them.
#include "syncing/syncing.h"

#include "compare/list_path.h"
#include "platform/platform.h"

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

namespace syncing {

namespace {

// The names of a directory by their upper-case form; a name two entries
// share that way (a system that keeps case apart) stands for neither.
using FoldedNames = std::unordered_map<std::string, std::string>;
constexpr char kAmbiguous[] = "";

class FoundForms {
public:
    explicit FoundForms(std::string root) : root_(std::move(root)) {}

    // A record's directory and name as they stand under the root; false
    // (and the record's own forms) when a part of them is not there.
    bool look_up(const compare::FileRecord &record, std::string &directory, std::string &name) {
        const std::string_view record_directory(record.szPath, strnlen(record.szPath, sizeof record.szPath));
        const std::string_view record_name(record.szFileName, strnlen(record.szFileName, sizeof record.szFileName));
        directory.assign(record_directory);
        name.assign(record_name);
        std::string found = "\\";
        for (size_t from = record_directory.empty() || record_directory[0] != '\\' ? 0 : 1;
             from < record_directory.size();) {
            size_t cut = record_directory.find('\\', from);
            if (cut == std::string_view::npos) cut = record_directory.size();
            std::string part;
            if (!entry_of(found, record_directory.substr(from, cut - from), part)) return false;
            found += part + "\\";
            from = cut + 1;
        }
        std::string found_name;
        if (!entry_of(found, record_name, found_name)) return false;
        directory = std::move(found);
        name = std::move(found_name);
        return true;
    }

private:
    bool entry_of(const std::string &directory, std::string_view part, std::string &found) {
        auto listed = listings_.find(directory);
        if (listed == listings_.end()) listed = listings_.emplace(directory, list(directory)).first;
        const auto entry = listed->second.find(compare::upper_case(std::string(part)));
        if (entry == listed->second.end() || entry->second == kAmbiguous) return false;
        found = entry->second;
        return true;
    }

    FoldedNames list(const std::string &directory) const {
        const char separator = platform::path_separator();
        std::string path = root_;
        if (!path.empty() && path.back() != separator && path.back() != '/') path += separator;
        for (size_t k = 1; k < directory.size(); ++k) path += directory[k] == '\\' ? separator : directory[k];
        FoldedNames names;
        platform::DirListing listing(path);
        platform::DirEntry entry;
        while (listing.is_open() && listing.next(entry)) {
            if (entry.name == "." || entry.name == "..") continue;
            auto placed = names.emplace(compare::upper_case(entry.name), entry.name);
            if (!placed.second) placed.first->second = kAmbiguous;
        }
        return names;
    }

    std::string root_;
    // By the directory's found form, relative ("\", "\A\").
    std::unordered_map<std::string, FoldedNames> listings_;
};

void fill(const std::string &root, const std::vector<compare::FileRecord> &records, compare::FileList &list) {
    FoundForms forms(root);
    std::string directory, name;
    for (const compare::FileRecord &record : records) {
        forms.look_up(record, directory, name);
        list.add(record, name, directory);
    }
    list.sort();
}

}  // namespace

int32_t make_chosen_plan(const ChosenInput &input, Plan *plan) {
    *plan = Plan();
    try {
        compare::FileList master, slave;
        fill(input.master_root, input.master, master);
        fill(input.slave_root, input.slave, slave);
        const compare::NotRead nothing;
        PlanInput planned;
        planned.master_root = input.master_root;
        planned.slave_root = input.slave_root;
        planned.master = &master;
        planned.slave = &slave;
        planned.master_not_read = &nothing;
        planned.slave_not_read = &nothing;
        planned.master_facts = input.master_facts;
        planned.slave_facts = input.slave_facts;
        planned.options = input.options;
        return make_plan(planned, plan);
    } catch (const std::bad_alloc &) {
        *plan = Plan();
        return kNoMemory;
    }
}

}  // namespace syncing
