// The refusals of a whole plan, checked before its first change.  Each is
// what peers' users lost trees to: an empty or unmounted side mirrored,
// swapped arguments, a root that holds the other, a disk too small.
#include "syncing/syncing.h"

#include "compare/directory_path.h"
#include "compare/list_path.h"
#include "compare/name_text.h"
#include "platform/platform.h"

namespace syncing {

namespace {

constexpr char kForce[] = "--force goes on all the same";

std::string tidy(const std::string &root) {
    const std::string full = platform::full_path(root);
    return compare::tidy_directory_path(full.empty() ? root : full, compare::native_path_style());
}

bool is_separator(char c) {
    return c == platform::path_separator() || (compare::native_path_style() == compare::PathStyle::Windows && c == '/');
}

// Text compared as the system compares names: without case on Windows.
std::string comparable(const std::string &path) {
    return compare::native_path_style() == compare::PathStyle::Windows ? compare::upper_case(path) : path;
}

// Whether `inner` is `outer` or lies below it, by the text of full paths.
bool inside_by_text(const std::string &inner, const std::string &outer) {
    const std::string a = comparable(inner), b = comparable(outer);
    if (a.compare(0, b.size(), b) != 0) return false;
    return a.size() == b.size() || is_separator(b.back()) || is_separator(a[b.size()]);
}

// The path one part up ("" above a root).
std::string parent_of(const std::string &path) {
    size_t end = path.size();
    while (end > 0 && !is_separator(path[end - 1])) --end;
    if (end == 0) return std::string();
    const std::string parent = compare::tidy_directory_path(path.substr(0, end), compare::native_path_style());
    return parent == path ? std::string() : parent;
}

// Whether `inner` is `outer` or lies below it, by what the directories are:
// an ancestor of one that is the other directory, whatever links led there.
// ".." is asked of the system, which goes up from where a link led, not
// from where its name stands; the text's parents are asked too.
bool inside_by_identity(const std::string &inner, const std::string &outer) {
    for (std::string at = inner; !at.empty(); at = parent_of(at))
        if (platform::same_file(at.c_str(), outer.c_str())) return true;
    std::string at = inner;
    for (int level = 0; level < 512; ++level) {
        const std::string up = at + platform::path_separator() + "..";
        if (!platform::same_file(up.c_str(), up.c_str()) || platform::same_file(up.c_str(), at.c_str())) return false;
        if (platform::same_file(up.c_str(), outer.c_str())) return true;
        at = up;
    }
    return false;
}

bool is_directory(const std::string &root) {
    return platform::path_status(root.c_str()).kind == platform::PathKind::Directory &&
           platform::DirListing(root).is_open();
}

// "/", a drive's root ("C:\"), a network share's root, or the home directory.
bool is_system_root(const std::string &root) {
    if (parent_of(root).empty()) return true;
    const std::string home = platform::home_directory();
    if (!home.empty() && (comparable(tidy(home)) == comparable(root) || platform::same_file(root.c_str(), home.c_str())))
        return true;
    const std::string top = compare::native_path_style() == compare::PathStyle::Windows ? std::string() : "/";
    return !top.empty() && platform::same_file(root.c_str(), top.c_str());
}

uint64_t deletions(const Plan &plan) {
    uint64_t count = 0;
    for (const Action &action : plan.actions) count += action.kind == ActionKind::Delete ? 1 : 0;
    return count;
}

bool too_many_deletes(uint64_t count, const Plan &plan) {
    const DeleteLimit &limit = plan.options.max_delete;
    if (!limit.percent) return count > limit.value;
    if (limit.value >= 100) return false;
    // count > files * value / 100, without overflow.
    const uint64_t files = plan.slave.files;
    const uint64_t allowed = files / 100 * limit.value + files % 100 * limit.value / 100;
    return count > allowed;
}

std::string delete_limit_text(const DeleteLimit &limit) {
    return std::to_string(limit.value) + (limit.percent ? "%" : "");
}

class Refusals {
public:
    void add(Limit limit, const std::string &text, const std::string &lift = kForce) {
        list_.push_back({limit, text, lift});
    }
    std::vector<Refusal> take() { return std::move(list_); }

private:
    std::vector<Refusal> list_;
};

void check_sides(const Plan &plan, const std::string &master, const std::string &slave, Refusals &out) {
    const bool master_there = plan.master.exists && is_directory(master);
    const bool slave_there = plan.slave.exists && is_directory(slave);
    if (!master_there)
        out.add(Limit::MasterMissing, "the master " + compare::shown_name(master) +
                                          " is missing or cannot be listed");
    if (!slave_there)
        out.add(Limit::SlaveMissing, "the slave " + compare::shown_name(slave) + " is missing or cannot be listed");
    if (master_there && plan.master.files == 0 && plan.slave.files > 0)
        out.add(Limit::MasterEmpty, "the master " + compare::shown_name(master) +
                                        " holds no file while the slave holds some (an unmounted disk?)");
    if (slave_there && plan.slave.files == 0 && plan.master.files > 0)
        out.add(Limit::SlaveEmpty, "the slave " + compare::shown_name(slave) +
                                       " holds no file while the master holds some (an unmounted disk?)");
    if (plan.master.not_read > 0)
        out.add(Limit::MasterNotRead, std::to_string(plan.master.not_read) + " director" +
                                          (plan.master.not_read == 1 ? "y or file" : "ies or files") +
                                          " of the master could not be read");
}

void check_roots(const std::string &master, const std::string &slave, Refusals &out) {
    for (const std::string *root : {&master, &slave})
        if (is_system_root(*root))
            out.add(Limit::SystemRoot, compare::shown_name(*root) +
                                           " is the system's root, a drive's root or the home directory");
    if (inside_by_text(master, slave) || inside_by_text(slave, master) || inside_by_identity(master, slave) ||
        inside_by_identity(slave, master))
        out.add(Limit::Overlap, "the master " + compare::shown_name(master) + " and the slave " +
                                    compare::shown_name(slave) + " overlap: one holds the other");
}

void check_room(const Plan &plan, const std::string &slave, Refusals &out) {
    const uint64_t needed = plan_totals(plan).bytes_needed;
    uint64_t free = 0;
    if (needed == 0 || !platform::free_bytes(slave.c_str(), &free) || free >= needed) return;
    out.add(Limit::NoRoom, "the slave's file system has " + std::to_string(free) + " bytes free, the plan needs " +
                               std::to_string(needed));
}

}  // namespace

std::vector<Refusal> check_limits(const Plan &plan) {
    Refusals out;
    const std::string master = tidy(plan.master_root), slave = tidy(plan.slave_root);
    check_sides(plan, master, slave, out);
    const uint64_t count = deletions(plan);
    if (count > 0 && too_many_deletes(count, plan))
        out.add(Limit::TooManyDeletes, "the plan deletes " + std::to_string(count) + " of the slave's " +
                                           std::to_string(plan.slave.files) + " files, more than --max-delete=" +
                                           delete_limit_text(plan.options.max_delete),
                "a higher --max-delete, or --force, goes on");
    check_roots(master, slave, out);
    check_room(plan, slave, out);
    return out.take();
}

}  // namespace syncing
