// The plan file: a plan written out for review, applied later.  Little-endian
// throughout:
//
//   offset  size  field
//   0       8     signature "TARVIKP" and 0x1A
//   8       2     version, 1
//   10      1     direction, 1: the first root is the master, copied onto the second
//   11      1     mode: 0 update, 1 mirror
//   12      2     flags: bit 0 overwrite newer, 1 backup, 2 CRC, 3 verify by
//                 CRC, 4 names paired without case, 5 force, 6 ignore the
//                 daylight-saving hour, 7 the deletion limit is a percentage;
//                 other bits 0
//   14      4     time window, seconds
//   18      8     deletion limit (a count, or a percentage of at most 100)
//   26      17    master facts: listed (1, 0 or 1), files (8), not read (8)
//   43      17    slave facts, the same
//   60            master root: length (2, 1 to 32,767), the full path
//                 slave root: the same
//                 action count A (8)
//                 A actions: kind (1, 1 MKDIR to 6 SKIP), flags (1: bit 0
//                 replaces a newer file), path (2 + bytes, 1 to 4,096),
//                 from (2 + bytes, at most 4,096; CASE's alone, and it must
//                 have one), reason (2 + bytes, at most 1,024, printable;
//                 SKIP's alone), then the source's and the target's state:
//                 flags (1: bit 0 exists, bit 1 CRC known), size (8),
//                 modification time (8, signed seconds since 1970 UTC), CRC (4)
//   end-4   4     CRC-32 (IEEE 802.3) of every byte before it
//
// Paths are relative to the roots, parts joined by '/', none empty, "." or
// "..", no NUL, never through the slave's own names: whatever file was
// handed in, applying it acts inside the slave's root and nowhere else.
// A file that does not have this exact form, to the last byte, is refused.
#include "syncing/syncing.h"

#include "compare/byte_encoder.h"
#include "compare/list_file.h"
#include "compare/list_path.h"
#include "compare/report.h"
#include "platform/platform.h"

#include <cstring>
#include <new>

namespace syncing {

namespace {

constexpr uint8_t kMasterToSlave = 1;
constexpr uint32_t kOverwriteNewer = 1, kBackup = 2, kCrc = 4, kVerifyCrc = 8, kIgnoreCase = 16, kForce = 32,
                   kIgnoreDst = 64, kDeletePercent = 128, kKnownFlags = 255;
constexpr uint32_t kReplacesNewer = 1;
constexpr uint32_t kExists = 1, kCrcKnown = 2;
constexpr size_t kFixedSize = 60 + 2 + 2 + 8;
constexpr size_t kStateSize = 1 + 8 + 8 + 4;
constexpr size_t kActionFixed = 1 + 1 + 2 + 2 + 2 + 2 * kStateSize;
constexpr size_t kTrailerSize = 4;
constexpr uint32_t kLongestRoot = 32767, kLongestPath = 4096, kLongestReason = 1024;

// ---- Writing -----------------------------------------------------------------------

uint32_t flags_of(const PlanOptions &o) {
    return (o.overwrite_newer ? kOverwriteNewer : 0) | (o.backup ? kBackup : 0) | (o.crc ? kCrc : 0) |
           (o.verify_crc ? kVerifyCrc : 0) | (o.ignore_case ? kIgnoreCase : 0) | (o.force ? kForce : 0) |
           (o.tolerance.ignore_dst ? kIgnoreDst : 0) | (o.max_delete.percent ? kDeletePercent : 0);
}

template <typename Out>
void write_facts(Out &out, const SideFacts &facts) {
    out.u8(facts.exists ? 1 : 0);
    out.u64(facts.files);
    out.u64(facts.not_read);
}

template <typename Out>
void write_state(Out &out, const FileState &state) {
    out.u8((state.exists ? kExists : 0) | (state.crc_known ? kCrcKnown : 0));
    out.u64(state.size);
    out.u64(static_cast<uint64_t>(state.mtime));
    out.u32(state.crc);
}

template <typename Out>
void encode(Out &out, const Plan &plan) {
    out.bytes(kPlanSignature, sizeof kPlanSignature);
    out.u16(kPlanVersion);
    out.u8(kMasterToSlave);
    out.u8(static_cast<uint32_t>(plan.options.mode));
    out.u16(flags_of(plan.options));
    out.u32(plan.options.tolerance.window);
    out.u64(plan.options.max_delete.value);
    write_facts(out, plan.master);
    write_facts(out, plan.slave);
    out.text16(plan.master_root);
    out.text16(plan.slave_root);
    out.u64(plan.actions.size());
    for (const Action &action : plan.actions) {
        out.u8(static_cast<uint32_t>(action.kind));
        out.u8(action.replaces_newer ? kReplacesNewer : 0);
        out.text16(action.path);
        out.text16(action.from);
        out.text16(action.reason);
        write_state(out, action.source);
        write_state(out, action.target);
        out.flush_if_full();
    }
}

// What a plan that could not be read back must never be written as: a
// field longer than the reader takes.
bool writable(const Plan &plan) {
    if (plan.master_root.size() > kLongestRoot || plan.slave_root.size() > kLongestRoot) return false;
    for (const Action &action : plan.actions)
        if (action.path.size() > kLongestPath || action.from.size() > kLongestPath ||
            action.reason.size() > kLongestReason)
            return false;
    return true;
}

// Takes the blocks and keeps nothing: for the identity, which is the CRC.
struct Discard {
    void add(const std::string &) {}
};

// ---- Reading -----------------------------------------------------------------------

class Decoder {
public:
    Decoder(const char *data, size_t size) : at_(data), left_(size) {}
    bool number(uint64_t &v, int width) {
        if (left_ < static_cast<size_t>(width)) return false;
        v = 0;
        for (int i = width - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(at_[i]);
        at_ += width;
        left_ -= static_cast<size_t>(width);
        return true;
    }
    template <typename T>
    bool get(T &out, int width) {
        uint64_t v = 0;
        if (!number(v, width)) return false;
        out = static_cast<T>(v);
        return true;
    }
    // A text of at most `longest` bytes.
    bool text(std::string &out, uint32_t longest) {
        uint32_t length = 0;
        if (!get(length, 2) || length > longest || length > left_) return false;
        out.assign(at_, length);
        at_ += length;
        left_ -= length;
        return true;
    }
    size_t left() const { return left_; }

private:
    const char *at_;
    size_t left_;
};

struct Reader {
    Decoder in;
    std::string fault;

    bool fail(const std::string &why) {
        if (fault.empty()) fault = why;
        return false;
    }
    bool facts(SideFacts &facts, const char *side) {
        uint32_t exists = 0;
        if (!in.get(exists, 1) || !in.get(facts.files, 8) || !in.get(facts.not_read, 8)) return fail("it is too short");
        if (exists > 1) return fail(std::string("the ") + side + "'s facts are not plausible");
        facts.exists = exists == 1;
        return true;
    }
    bool state(FileState &state) {
        uint32_t flags = 0;
        uint64_t time = 0;
        if (!in.get(flags, 1) || !in.get(state.size, 8) || !in.number(time, 8) || !in.get(state.crc, 4))
            return fail("it is too short");
        if ((flags & ~(kExists | kCrcKnown)) != 0) return fail("a file's state has unknown flags");
        state.exists = (flags & kExists) != 0;
        state.crc_known = (flags & kCrcKnown) != 0;
        state.mtime = static_cast<int64_t>(time);
        return true;
    }
};

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A path that stays inside its root on every system: a backslash counts as
// a separator too, since Windows takes it for one.
const char *unsafe_path(const std::string &path) {
    if (path.empty()) return "an empty path";
    if (path.find('\0') != std::string::npos) return "a path holding a NUL";
    size_t start = 0;
    bool first = true;
    while (true) {
        size_t end = start;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::string part = path.substr(start, end - start);
        if (part.empty()) return "a path with an empty part (absolute, or a doubled separator)";
        if (part == "." || part == "..") return "a path with a \".\" or \"..\" part";
        if (first && (is_own_name(part) || compare::upper_case(part) == compare::upper_case(kBackupFolder) ||
                      compare::upper_case(part) == compare::upper_case(kLockFile) ||
                      compare::upper_case(part) == compare::upper_case(kJournalFile)))
            return "a path through the copy's own files in the slave's root";
        if (first && part.size() == 2 && part[1] == ':') return "a path naming a drive";
        first = false;
        if (end == path.size()) return nullptr;
        start = end + 1;
    }
}

bool printable(const std::string &text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool read_action(Reader &r, Action &action, uint64_t place) {
    uint32_t kind = 0, flags = 0;
    if (!r.in.get(kind, 1) || !r.in.get(flags, 1)) return r.fail("it is too short");
    const std::string where = "action " + std::to_string(place) + ": ";
    if (kind < static_cast<uint32_t>(ActionKind::Mkdir) || kind > static_cast<uint32_t>(ActionKind::Skip))
        return r.fail(where + "an unknown kind");
    if ((flags & ~kReplacesNewer) != 0) return r.fail(where + "unknown flags");
    action.kind = static_cast<ActionKind>(kind);
    action.replaces_newer = (flags & kReplacesNewer) != 0;
    if (!r.in.text(action.path, kLongestPath) || !r.in.text(action.from, kLongestPath) ||
        !r.in.text(action.reason, kLongestReason))
        return r.fail(where + "a text longer than its field or than the file");
    if (const char *why = unsafe_path(action.path)) return r.fail(where + why);
    const bool is_case = action.kind == ActionKind::Case;
    if (is_case != !action.from.empty()) return r.fail(where + "a renamed name where none belongs, or none");
    if (is_case) {
        if (const char *why = unsafe_path(action.from)) return r.fail(where + why);
    }
    if ((action.kind == ActionKind::Skip) != !action.reason.empty() || !printable(action.reason))
        return r.fail(where + "a reason where none belongs, none, or one that is not one line");
    if (action.replaces_newer && action.kind != ActionKind::Update) return r.fail(where + "flags of another kind");
    return r.state(action.source) && r.state(action.target);
}

bool read_root(Reader &r, std::string &root, const char *side) {
    if (!r.in.text(root, kLongestRoot)) return r.fail(std::string("the ") + side + "'s root is longer than the file");
    if (root.empty() || root.find('\0') != std::string::npos) return r.fail(std::string("the ") + side + "'s root is not a path");
    return true;
}

bool read_body(Reader &r, Plan &plan) {
    uint32_t version = 0, direction = 0, mode = 0, flags = 0;
    if (!r.in.get(version, 2) || !r.in.get(direction, 1) || !r.in.get(mode, 1) || !r.in.get(flags, 2) ||
        !r.in.get(plan.options.tolerance.window, 4) || !r.in.get(plan.options.max_delete.value, 8))
        return r.fail("it is too short");
    if (version != kPlanVersion) return r.fail("a version this program does not know (" + std::to_string(version) + ")");
    if (direction != kMasterToSlave) return r.fail("an unknown direction");
    if (mode > static_cast<uint32_t>(Mode::Mirror)) return r.fail("an unknown mode");
    if ((flags & ~kKnownFlags) != 0) return r.fail("unknown option flags");
    PlanOptions &o = plan.options;
    o.mode = static_cast<Mode>(mode);
    o.overwrite_newer = (flags & kOverwriteNewer) != 0;
    o.backup = (flags & kBackup) != 0;
    o.crc = (flags & kCrc) != 0;
    o.verify_crc = (flags & kVerifyCrc) != 0;
    o.ignore_case = (flags & kIgnoreCase) != 0;
    o.force = (flags & kForce) != 0;
    o.tolerance.ignore_dst = (flags & kIgnoreDst) != 0;
    o.max_delete.percent = (flags & kDeletePercent) != 0;
    if (o.max_delete.percent && o.max_delete.value > 100) return r.fail("a deletion limit above 100 %");
    if (!r.facts(plan.master, "master") || !r.facts(plan.slave, "slave")) return false;
    if (!read_root(r, plan.master_root, "master") || !read_root(r, plan.slave_root, "slave")) return false;
    uint64_t count = 0;
    if (!r.in.get(count, 8)) return r.fail("it is too short");
    // No count may promise more than the file holds: a damaged one never
    // makes the reader allocate for it.
    if (count > r.in.left() / kActionFixed) return r.fail("its action count does not fit its length");
    plan.actions.resize(static_cast<size_t>(count));
    for (uint64_t k = 0; k < count; ++k)
        if (!read_action(r, plan.actions[static_cast<size_t>(k)], k + 1)) return false;
    if (r.in.left() != 0) return r.fail("bytes follow its last action");
    return true;
}

PlanReadResult result_of(PlanRead status, std::string reason = std::string()) {
    PlanReadResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// The whole file in memory (a plan is held whole anyway), or why not.
PlanReadResult read_whole(const std::string &path, std::string &bytes) {
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return result_of(PlanRead::Unreadable, "cannot be opened (system error " + std::to_string(-file) + ")");
    const int64_t length = platform::file_seek(file, 0, platform::Seek::End);
    bool read = length >= 0 && platform::file_seek(file, 0, platform::Seek::Begin) == 0 &&
                static_cast<uint64_t>(length) <= SIZE_MAX / 2;
    if (read) {
        bytes.resize(static_cast<size_t>(length));
        size_t have = 0;
        while (read && have < bytes.size()) {
            const size_t piece = std::min<size_t>(bytes.size() - have, 1u << 20);
            const int32_t got = platform::file_read(file, &bytes[have], static_cast<uint32_t>(piece));
            if (got <= 0) read = false;
            else have += static_cast<size_t>(got);
        }
    }
    platform::file_close(file);
    if (!read) return result_of(PlanRead::Unreadable, "could not be read to its end");
    return result_of(PlanRead::Loaded);
}

PlanReadResult decode(const std::string &bytes, Plan &plan) {
    if (bytes.size() < sizeof kPlanSignature || std::memcmp(bytes.data(), kPlanSignature, sizeof kPlanSignature) != 0)
        return result_of(PlanRead::NotAPlan);
    if (bytes.size() < kFixedSize + kTrailerSize) return result_of(PlanRead::Damaged, "it is too short");
    const size_t body = bytes.size() - kTrailerSize;
    Decoder trailer(bytes.data() + body, kTrailerSize);
    uint32_t stored = 0;
    trailer.get(stored, 4);
    if (compare::crc32_update(0, bytes.data(), body) != stored)
        return result_of(PlanRead::Damaged, "its checksum does not match its contents");
    Reader reader{Decoder(bytes.data() + sizeof kPlanSignature, body - sizeof kPlanSignature), {}};
    if (!read_body(reader, plan)) return result_of(PlanRead::Damaged, reader.fault);
    return result_of(PlanRead::Loaded);
}

}  // namespace

int32_t write_plan_file(const Plan &plan, const std::string &path) {
    if (!writable(plan)) return -87;  // invalid parameter: a field the reader would refuse
    try {
        compare::ReportWriter writer(path.c_str());
        if (!writer.is_open()) return writer.cause() != 0 ? writer.cause() : -29;
        compare::Encoder out(writer);
        encode(out, plan);
        out.finish();
        if (!writer.finish()) return writer.cause() != 0 ? writer.cause() : -29;
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
    return 0;
}

PlanReadResult read_plan_file(const std::string &path, Plan *plan) {
    *plan = Plan();
    PlanReadResult result;
    try {
        std::string bytes;
        result = read_whole(path, bytes);
        if (result.status == PlanRead::Loaded) result = decode(bytes, *plan);
    } catch (const std::bad_alloc &) {
        result = result_of(PlanRead::NoMemory);
    }
    if (result.status != PlanRead::Loaded) *plan = Plan();
    return result;
}

uint32_t plan_identity(const Plan &plan) {
    Discard discard;
    compare::BasicEncoder<Discard> out(discard);
    encode(out, plan);
    return out.checksum();
}

}  // namespace syncing
