// The journal of a run: which actions of which plan are done, so that a run
// killed part way resumes without doing them again.  Little-endian:
// signature "TARVIKJ" 0x1A, version (16 bits), the plan's identity, the
// number of actions, then runs of done indices (first, count), each 32
// bits, and a CRC-32 of all bytes before it.  Done actions come in runs, so
// the journal stays a few bytes however long the plan.
#include "compare/list_file.h"
#include "syncing/apply_parts.h"

#include <cstring>

namespace syncing {
namespace {

constexpr char kSignature[8] = {'T', 'A', 'R', 'V', 'I', 'K', 'J', 0x1A};
constexpr uint16_t kVersion = 1;
constexpr size_t kHead = 8 + 2 + 4 + 4 + 4;  // signature, version, identity, actions, runs
constexpr size_t kLargest = 64u << 20;       // no journal of a real plan comes near

void put32(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t get32(const uint8_t *at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

std::vector<uint8_t> encode_journal(uint32_t identity, const std::vector<bool> &done) {
    std::vector<uint8_t> runs;
    uint32_t count = 0;
    for (size_t i = 0; i < done.size();) {
        if (!done[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < done.size() && done[end]) ++end;
        put32(runs, static_cast<uint32_t>(i));
        put32(runs, static_cast<uint32_t>(end - i));
        ++count;
        i = end;
    }
    std::vector<uint8_t> out(kSignature, kSignature + sizeof kSignature);
    out.push_back(static_cast<uint8_t>(kVersion));
    out.push_back(static_cast<uint8_t>(kVersion >> 8));
    put32(out, identity);
    put32(out, static_cast<uint32_t>(done.size()));
    put32(out, count);
    out.insert(out.end(), runs.begin(), runs.end());
    put32(out, compare::crc32_update(0, out.data(), out.size()));
    return out;
}

bool decode_journal(const std::vector<uint8_t> &bytes, uint32_t identity, size_t count, std::vector<bool> *done) {
    done->assign(count, false);
    if (bytes.size() < kHead + 4 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return false;
    const uint8_t *at = bytes.data();
    const size_t body = bytes.size() - 4;
    if (compare::crc32_update(0, at, body) != get32(at + body)) return false;
    if ((at[8] | at[9] << 8) != kVersion || get32(at + 10) != identity || get32(at + 14) != count) return false;
    const uint32_t runs = get32(at + 18);
    if ((body - kHead) / 8 != runs || (body - kHead) % 8 != 0) return false;
    std::vector<bool> read(count, false);
    for (uint32_t r = 0; r < runs; ++r) {
        const uint64_t first = get32(at + kHead + 8 * r), length = get32(at + kHead + 8 * r + 4);
        if (first + length > count) return false;
        for (uint64_t i = first; i < first + length; ++i) read[static_cast<size_t>(i)] = true;
    }
    done->swap(read);
    return true;
}

bool read_journal(const std::string &path, uint32_t identity, size_t count, std::vector<bool> *done) {
    done->assign(count, false);
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return false;
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    int32_t got;
    while ((got = platform::file_read(file, buffer, sizeof buffer)) > 0 && bytes.size() <= kLargest)
        bytes.insert(bytes.end(), buffer, buffer + got);
    platform::file_close(file);
    return got == 0 && decode_journal(bytes, identity, count, done);
}

int32_t write_journal(const std::string &path, uint32_t identity, const std::vector<bool> &done) {
    const std::vector<uint8_t> bytes = encode_journal(identity, done);
    platform::ReplacingFile file;
    const int32_t opened = file.open(path.c_str());
    if (opened != 0) return opened;
    file.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return file.commit();
}

}  // namespace syncing
