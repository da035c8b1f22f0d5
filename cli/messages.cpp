// Error lines.
#include "cli/messages.h"

#include <cstdio>

#include "compare/name_text.h"
#include "platform/platform.h"
#include "qrt32.h"

namespace cli {

std::string safe_text(const std::string &text) {
    // Our texts are plain; one that came to hold a name's raw bytes is
    // quoted whole rather than reach the terminal.
    const bool raw = compare::holds_raw_bytes(text, platform::names_are_utf8());
    return raw ? compare::shown_name(text, '/', platform::names_are_utf8()) : text;
}

// The subject goes through shown_name every time, the cause only when safe_text finds raw bytes in
// it, so the fixed wording of a cause stays unquoted.
std::string error_text(const std::string &subject, const std::string &cause) {
    return "tarvik: " + compare::shown_name(subject) + ": " + safe_text(cause);
}

void error_line(const Console &console, const std::string &subject, const std::string &cause) {
    std::fprintf(console.err, "%s\n", error_text(subject, cause).c_str());
}

void no_files_line(const Console &console, const std::string &operand, const char *what) {
    error_line(console, operand, std::string("holds no files: ") + what);
}

namespace {

// The causes that read the same whether a file was being read or written;
// null for the others.
const char *cause_of_either(int32_t code) {
    switch (code) {
    case platform::kWriteProtectedError: return "read-only file system";
    case platform::kNameNotResolvedError: return "too many levels of symbolic links";
    default: return nullptr;
    }
}

}  // namespace

std::string error_cause(int32_t negated_code) {
    if (const char *cause = cause_of_either(-negated_code)) return cause;
    switch (-negated_code) {
    case 2:
    case 3: return "no such file or directory";
    case 5: return "permission denied";
    case 32: return "in use by another program";
    case platform::kDiskFullError: return "disk full";
    default: return "cannot be read (system error " + std::to_string(-negated_code) + ")";
    }
}

std::string write_failure(int32_t answer) {
    // The engine's disk-full answer becomes the platform's code, and any other answer is negated:
    // -5 becomes 5, "access denied". A positive engine error turns negative here and falls through
    // to the default.
    const int32_t code = answer == TB_ERR_DISK_FULL ? platform::kDiskFullError : -answer;
    if (const char *cause = cause_of_either(code)) return std::string("could not be written: ") + cause;
    std::string cause;
    switch (code) {
    case 2:
    case 3: cause = "no such directory"; break;
    case 5: cause = "access denied"; break;
    case 32:
    case 33: cause = "in use by another program"; break;
    case 39:
    case platform::kDiskFullError: cause = "disk full"; break;
    // Prints the answer and not code, so a number from the system and one from the engine stay
    // distinguishable by their wording.
    default: cause = (answer < 0 ? "system error " : "error ") + std::to_string(answer < 0 ? -answer : answer); break;
    }
    return "could not be written: " + cause;
}

void kept_temporary_lines(const Console &console) {
    for (const std::string &path : platform::kept_temporaries())
        error_line(console, path, "left in place: a temporary of an earlier save that this user cannot remove");
}

std::string unreadable_cause(const std::string &path) {
    // A failed open returns a negative value, which is already the negated code error_cause takes.
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return error_cause(file);
    // The open succeeded, so there is no code to explain; the handle is given back and a general
    // cause returned.
    platform::file_close(file);
    return "cannot be read";
}

std::string size_text(uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static const char *const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    // 100,000,000 bytes make 97656.25 KiB, then about 95.37 MiB, printed as "95.4 MiB".
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    // The second test keeps unit inside kUnits. The largest uint64_t is about 16 EiB, so the first
    // test already stops there.
    while (value >= 1024 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

}  // namespace cli
