// The compare's findings as the actions of a copy from master to slave.
//
// The pairing and the findings are the compare's own (compare_lists); this
// only decides what each finding means for a copy, and looks at the
// slave's disk where the lists cannot tell: links, directories a copy
// needs, and names that the slave's file system takes for another file's.
// Every disk call here is per action or per directory on a copy's way,
// never per unchanged file.
#include "syncing/syncing.h"

#include "compare/compare.h"
#include "compare/list_path.h"
#include "platform/platform.h"

#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace syncing {

namespace {

// A list's directory ("\", "\A\B\") and a name as a plan's path ("A/B/name").
std::string relative_path(std::string_view directory, std::string_view name) {
    std::string path;
    path.reserve(directory.size() + name.size());
    for (size_t k = directory.empty() || directory[0] != '\\' ? 0 : 1; k < directory.size(); ++k)
        path += directory[k] == '\\' ? '/' : directory[k];
    path.append(name.data(), name.size());
    return path;
}

std::string_view directory_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view() : std::string_view(path).substr(0, slash);
}

std::string_view name_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

// What a slave directory on an action's way is.
enum class Way : uint8_t { Present, Missing, Link, NotDirectory };

struct Finding {
    uint32_t master, slave;
    bool time, size, crc;
};

class Planner {
public:
    Planner(const PlanInput &input, Plan &plan) : in_(input), plan_(plan), master_(*input.master), slave_(*input.slave) {}

    void run() {
        const bool found_forms = master_.keeps_found_case() || slave_.keeps_found_case();
        std::vector<Finding> findings;
        std::vector<uint32_t> partner(found_forms ? master_.size() + 1u : 0u, 0);
        const compare::FindingSink sink = [&](const compare::ResultRecord &result, uint32_t i, uint32_t j) {
            findings.push_back({i, j, result.szDiff[compare::kTimePosition] != '-',
                                result.szDiff[compare::kSizePosition] != '-',
                                result.szDiff[compare::kCrcPosition] != '-'});
        };
        // Only names paired without case need to know the pairs that do
        // not differ: their names may still differ in case.
        const compare::NotReadSides not_read{in_.master_not_read, in_.slave_not_read};
        if (found_forms)
            compare::compare_lists(master_, slave_, 2, sink, in_.options.tolerance, nullptr, not_read,
                                   [&](uint32_t i, uint32_t j) { partner[i] = j; });
        else
            compare::compare_lists(master_, slave_, 2, sink, in_.options.tolerance, nullptr, not_read);
        mark_case_twins();
        std::vector<bool> differs(found_forms ? master_.size() + 1u : 0u, false);
        for (const Finding &f : findings) {
            if (f.master != 0 && found_forms) differs[f.master] = true;
            if (f.master == 0) new_on_slave_.emplace(folded(slave_path(f.slave)), f.slave);
        }
        for (const Finding &f : findings) {
            if (f.master != 0 && f.slave == 0) copy(f.master);
            else if (f.master != 0) update(f);
        }
        if (found_forms)
            for (uint32_t i = 1; i <= master_.size(); ++i)
                if (partner[i] != 0 && !differs[i]) rename_only(i, partner[i]);
        for (const Finding &f : findings)
            if (f.master == 0 && in_.options.mode == Mode::Mirror && taken_.count(f.slave) == 0) remove(f.slave);
        skip_not_read();
        plan_.actions.reserve(mkdirs_.size() + cases_.size() + writes_.size() + deletes_.size());
        for (std::vector<Action> *group : {&mkdirs_, &cases_, &writes_, &deletes_})
            for (Action &action : *group) plan_.actions.push_back(std::move(action));
    }

private:
    std::string master_path(uint32_t i) const {
        return relative_path(master_.found_directory(i), master_.found_name(i));
    }
    std::string slave_path(uint32_t j) const { return relative_path(slave_.found_directory(j), slave_.found_name(j)); }
    static std::string folded(std::string path) { return compare::upper_case(std::move(path)); }

    FileState state_of(const compare::FileList &list, uint32_t p) const {
        FileState state;
        state.exists = true;
        state.size = list.file_size(p);
        state.mtime = static_cast<uint32_t>(list.mtime(p));
        state.crc_known = compare::crc_known(list.crc(p), state.size);
        state.crc = state.crc_known ? static_cast<uint32_t>(list.crc(p)) : 0;
        return state;
    }

    std::string slave_disk(const std::string &relative) const { return under_root(in_.slave_root, relative); }
    std::string master_disk(const std::string &relative) const { return under_root(in_.master_root, relative); }

    void skip(std::vector<Action> &group, std::string path, const char *reason, const FileState &source = {},
              const FileState &target = {}) {
        Action action;
        action.kind = ActionKind::Skip;
        action.path = std::move(path);
        action.source = source;
        action.target = target;
        action.reason = reason;
        group.push_back(std::move(action));
    }

    // Master files whose names differ only in case, where the slave ignores
    // case (names paired without case): on the slave they would be one file,
    // so neither is copied, except the one whose name the slave's file has.
    void mark_case_twins() {
        if (master_.same_names() == 0) return;
        for (uint32_t i = 2; i <= master_.size(); ++i)
            if (master_.name(i) == master_.name(i - 1) && master_.directory(i) == master_.directory(i - 1)) {
                twins_.insert(i);
                twins_.insert(i - 1);
            }
    }
    bool twin_skipped(uint32_t i, uint32_t j) {
        if (twins_.count(i) == 0) return false;
        if (j != 0 && master_.found_name(i) == slave_.found_name(j) &&
            master_.found_directory(i) == slave_.found_directory(j))
            return false;
        skip(writes_, master_path(i), "another master file's name differs from it only in case", state_of(master_, i),
             j != 0 ? state_of(slave_, j) : FileState());
        return true;
    }

    // Each slave directory above `path`, from the top: asked once.  Missing
    // ones become MKDIRs, parents first; a link or a file there stops the
    // action.
    Way way_to(const std::string &path, bool make) {
        std::string_view directory = directory_of(path);
        if (directory.empty()) return Way::Present;
        Way way = Way::Present;
        for (size_t end = 0; end != std::string_view::npos;) {
            end = directory.find('/', end + 1);
            const std::string part(directory.substr(0, end));
            auto known = ways_.find(part);
            if (known == ways_.end()) known = ways_.emplace(part, look_at(part, way)).first;
            way = known->second;
            if (way == Way::Link || way == Way::NotDirectory) return way;
            if (way == Way::Missing && make && made_.insert(part).second) {
                Action mkdir;
                mkdir.kind = ActionKind::Mkdir;
                mkdir.path = part;
                mkdirs_.push_back(std::move(mkdir));
            }
        }
        return way;
    }
    Way look_at(const std::string &part, Way above) const {
        if (above == Way::Missing) return Way::Missing;
        const std::string full = slave_disk(part);
        if (platform::is_link(full.c_str())) return Way::Link;
        switch (platform::path_status(full.c_str()).kind) {
        case platform::PathKind::Directory: return Way::Present;
        case platform::PathKind::Failure: return Way::Missing;
        default: return Way::NotDirectory;
        }
    }
    bool way_blocked(const std::string &path, const FileState &source, const FileState &target, bool make) {
        switch (way_to(path, make)) {
        case Way::Link: skip(writes_, path, "a directory on its way on the slave is a symbolic link", source, target); return true;
        case Way::NotDirectory: skip(writes_, path, "a file on the slave stands where its directory goes", source, target); return true;
        default: return false;
        }
    }

    void copy(uint32_t i) {
        if (twin_skipped(i, 0)) return;
        const std::string path = master_path(i);
        const FileState source = state_of(master_, i);
        if (platform::is_link(master_disk(path).c_str())) return skip(writes_, path, "a symbolic link on the master", source);
        // The directories first: a target below a link is never asked about.
        if (way_blocked(path, source, FileState(), false)) return;
        // Nothing there, or a link to nothing, which the copy's rename
        // replaces without writing through it.
        const std::string target = slave_disk(path);
        const platform::PathStatus status = platform::path_status(target.c_str());
        if (status.kind == platform::PathKind::Failure) {
            way_to(path, true);
            return add_write(ActionKind::Copy, path, source, FileState(), false);
        }
        if (platform::is_link(target.c_str())) return skip(writes_, path, "a symbolic link on the slave", source);
        case_on_slave(i, path, source, status);
    }

    // The slave's file system found a file under the master's name that the
    // slave's scan listed under another: a name that differs only in case,
    // on a slave that ignores case.  When it is a file the slave has and the
    // master does not, it is renamed, never copied over and deleted.
    void case_on_slave(uint32_t i, const std::string &path, const FileState &source,
                       const platform::PathStatus &status) {
        const auto twin = new_on_slave_.find(folded(path));
        if (status.kind != platform::PathKind::Regular || twin == new_on_slave_.end() ||
            taken_.count(twin->second) != 0 ||
            !platform::same_file(slave_disk(slave_path(twin->second)).c_str(), slave_disk(path).c_str()))
            return skip(writes_, path, "the slave holds another file under this name (its name differs only in case)",
                        source);
        const uint32_t j = twin->second;
        taken_.insert(j);
        const FileState target = state_of(slave_, j);
        add_case(slave_path(j), path, source, target);
        if (!same_contents(i, j)) plan_write(ActionKind::Update, path, source, target, i, j);
    }

    bool same_contents(uint32_t i, uint32_t j) const {
        const uint32_t a = static_cast<uint32_t>(master_.mtime(i)), b = static_cast<uint32_t>(slave_.mtime(j));
        const bool crcs_differ = compare::crc_known(master_.crc(i), master_.file_size(i)) &&
                                 compare::crc_known(slave_.crc(j), slave_.file_size(j)) && master_.crc(i) != slave_.crc(j);
        return compare::times_equal(a, b, in_.options.tolerance) && master_.file_size(i) == slave_.file_size(j) &&
               !crcs_differ;
    }

    void add_case(const std::string &from, const std::string &path, const FileState &source, const FileState &target) {
        Action action;
        action.kind = ActionKind::Case;
        action.path = path;
        action.from = from;
        action.source = source;
        action.target = target;
        cases_.push_back(std::move(action));
    }

    void add_write(ActionKind kind, const std::string &path, const FileState &source, const FileState &target,
                   bool replaces_newer) {
        Action action;
        action.kind = kind;
        action.path = path;
        action.source = source;
        action.target = target;
        action.replaces_newer = replaces_newer;
        writes_.push_back(std::move(action));
    }

    // An UPDATE, or a SKIP where the slave's file is the newer one and
    // replacing it was not asked for.
    void plan_write(ActionKind kind, const std::string &path, const FileState &source, const FileState &target,
                    uint32_t i, uint32_t j) {
        const bool newer = static_cast<uint32_t>(slave_.mtime(j)) > static_cast<uint32_t>(master_.mtime(i)) &&
                           !compare::times_equal(static_cast<uint32_t>(master_.mtime(i)),
                                                 static_cast<uint32_t>(slave_.mtime(j)), in_.options.tolerance);
        if (newer && !in_.options.overwrite_newer) return skip(writes_, path, "newer on the slave", source, target);
        add_write(kind, path, source, target, newer);
    }

    // A pair's file on the slave, with the master's name: whether the
    // action can reach it there (a directory whose name differs only in
    // case resolves on a slave that ignores case, not on another).
    bool reachable(uint32_t i, uint32_t j, const std::string &path, const FileState &source, const FileState &target) {
        if (master_.found_directory(i) == slave_.found_directory(j)) return true;
        const std::string master_form(directory_of(path)), slave_form(directory_of(slave_path(j)));
        auto known = same_directories_.find(master_form);
        if (known == same_directories_.end())
            known = same_directories_
                        .emplace(master_form, platform::same_file(slave_disk(master_form).c_str(),
                                                                  slave_disk(slave_form).c_str()))
                        .first;
        if (known->second) return true;
        skip(writes_, path, "its directory's name on the slave differs only in case", source, target);
        return false;
    }

    // The checks of a pair's slave file before it is renamed or replaced.
    // Its directories are not asked about: the scan found the file, and it
    // enters no directory through a link.
    bool pair_usable(uint32_t i, uint32_t j, const std::string &path, const FileState &source, const FileState &target) {
        if (twin_skipped(i, j)) return false;
        if (platform::is_link(master_disk(path).c_str())) {
            skip(writes_, path, "a symbolic link on the master", source, target);
            return false;
        }
        if (platform::is_link(slave_disk(slave_path(j)).c_str())) {
            skip(writes_, path, "a symbolic link on the slave", source, target);
            return false;
        }
        return reachable(i, j, path, source, target);
    }

    void update(const Finding &f) {
        const uint32_t i = f.master, j = f.slave;
        const std::string path = master_path(i);
        const FileState source = state_of(master_, i), target = state_of(slave_, j);
        if (!pair_usable(i, j, path, source, target)) return;
        if (name_of(path) != name_of(slave_path(j))) add_case(slave_path(j), path, source, target);
        plan_write(ActionKind::Update, path, source, target, i, j);
    }

    // A pair alike but for the case of its name (names paired without case).
    void rename_only(uint32_t i, uint32_t j) {
        if (master_.found_name(i) == slave_.found_name(j)) return;
        const std::string path = master_path(i);
        const FileState source = state_of(master_, i), target = state_of(slave_, j);
        if (!pair_usable(i, j, path, source, target)) return;
        add_case(slave_path(j), path, source, target);
    }

    void remove(uint32_t j) {
        const std::string path = slave_path(j);
        const FileState target = state_of(slave_, j);
        if (platform::is_link(slave_disk(path).c_str())) return skip(deletes_, path, "a symbolic link on the slave", {}, target);
        // The master's scan follows no link to a directory and takes no
        // dangling one: what stands there is not known to be missing.
        if (master_link_on_way(path) || platform::is_link(master_disk(path).c_str()))
            return skip(deletes_, path, "a symbolic link on the master stands in its place", {}, target);
        Action action;
        action.kind = ActionKind::Delete;
        action.path = path;
        action.target = target;
        deletes_.push_back(std::move(action));
    }

    // Whether a master directory above `path` is a link, each asked once.
    bool master_link_on_way(const std::string &path) {
        const std::string_view directory = directory_of(path);
        for (size_t end = 0; !directory.empty() && end != std::string_view::npos;) {
            end = directory.find('/', end + 1);
            const std::string part(directory.substr(0, end));
            auto known = master_links_.find(part);
            if (known == master_links_.end())
                known = master_links_.emplace(part, platform::is_link(master_disk(part).c_str())).first;
            if (known->second) return true;
        }
        return false;
    }

    // Files the compare left out because the other side could not look
    // where they lie: listed, never acted on.
    void skip_not_read() {
        if (in_.slave_not_read && !in_.slave_not_read->empty())
            for (uint32_t i = 1; i <= master_.size(); ++i)
                if (in_.slave_not_read->covers(master_.directory(i), master_.name(i)))
                    skip(writes_, master_path(i), "its place on the slave could not be read", state_of(master_, i));
        if (in_.options.mode != Mode::Mirror || !in_.master_not_read || in_.master_not_read->empty()) return;
        for (uint32_t j = 1; j <= slave_.size(); ++j)
            if (in_.master_not_read->covers(slave_.directory(j), slave_.name(j)))
                skip(deletes_, slave_path(j), "its place on the master could not be read", {}, state_of(slave_, j));
    }

    const PlanInput &in_;
    Plan &plan_;
    compare::FileList &master_, &slave_;
    std::vector<Action> mkdirs_, cases_, writes_, deletes_;
    std::unordered_map<std::string, Way> ways_;
    std::unordered_set<std::string> made_;
    std::unordered_map<std::string, bool> same_directories_;
    std::unordered_map<std::string, bool> master_links_;
    // Slave files without a partner, by their folded path; those a CASE took.
    std::unordered_map<std::string, uint32_t> new_on_slave_;
    std::unordered_set<uint32_t> taken_;
    std::unordered_set<uint32_t> twins_;
};

std::string full_or_given(const std::string &root) {
    const std::string full = platform::full_path(root);
    return full.empty() ? root : full;
}

}  // namespace

int32_t make_plan(const PlanInput &input, Plan *plan) {
    *plan = Plan();
    if (!input.master || !input.slave) return 0;
    try {
        plan->master_root = full_or_given(input.master_root);
        plan->slave_root = full_or_given(input.slave_root);
        plan->options = input.options;
        plan->master = input.master_facts;
        plan->slave = input.slave_facts;
        PlanInput rooted = input;
        rooted.master_root = plan->master_root;
        rooted.slave_root = plan->slave_root;
        Planner(rooted, *plan).run();
    } catch (const std::bad_alloc &) {
        *plan = Plan();
        return kNoMemory;
    }
    return 0;
}

}  // namespace syncing
