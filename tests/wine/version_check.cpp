// version_check: reads the version resource of every binary of the release
// the way Windows shows it (GetFileVersionInfoA, VerQueryValueA) and checks
// its fields, and that every binary carries the release's version.
//
//   version_check RELEASE_LIST      (release.txt of the build directory)
//
// The list names the version ("version 1.0.0") and the binaries ("binary
// qrt32.dll"), which are looked for in the current directory.  Prints one
// line per fault; exit code 0 when there is none, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What read_release gathers from the list: one version that all binaries are held to, and their
// names in the order of the list.
struct Release {
    std::string version;
    std::vector<std::string> binaries;
};

// Raised by fault and turned into the exit code by main, so a run reports all the faults it meets
// instead of ending at the first.
int faults = 0;

void fault(const std::string &binary, const std::string &what) {
    std::printf("version_check: %s: %s\n", binary.c_str(), what.c_str());
    ++faults;
}

// Splits each line at white space and uses its first two words; blank lines and other keys are
// passed over, and a later version line replaces an earlier one. A file that cannot be opened
// gives no lines, so it fails the same way as a list without a version.
bool read_release(const char *path, Release &release) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value;
        words >> key >> value;
        if (key == "version") release.version = value;
        if (key == "binary") release.binaries.push_back(value);
    }
    return !release.version.empty();
}

bool ends_with(const std::string &text, const std::string &tail) {
    // The length is compared first, because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lower(std::string text) {
    // The length is passed explicitly, so an empty text is a call for zero characters.
    CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// One string of the block for U.S. English, Windows Latin 1; empty when absent.
std::string version_string(const std::vector<char> &info, const char *name) {
    void *value = nullptr;
    UINT length = 0;
    // 0409 is the language and 04E4 the code page, 1252 in hexadecimal: the same pair that
    // check_translation asks for.
    std::string key = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueA(info.data(), key.c_str(), &value, &length) || !value || length == 0) return "";
    // VerQueryValueA answers a pointer into info; the returned string is a copy and may outlive
    // the block.
    return static_cast<const char *>(value);
}

// Checks the binary, numeric part of the resource. If it is absent or too short, that is the one
// fault reported here, since the other fields cannot be read.
void check_fixed_part(const std::string &binary, const std::vector<char> &info,
                      const std::string &version) {
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
        fault(binary, "no fixed version part");
        return;
    }
    const VS_FIXEDFILEINFO &fixed = *static_cast<const VS_FIXEDFILEINFO *>(value);
    if (fixed.dwSignature != 0xFEEF04BD) fault(binary, "bad signature of the fixed part");
    char numbers[64];
    // Each DWORD packs two 16-bit numbers, the higher one first. For 1.0.0 the MS half is
    // 0x00010000 and the LS half 0, which prints as 1.0.0.0.
    std::snprintf(numbers, sizeof numbers, "%lu.%lu.%lu.%lu",
                  static_cast<unsigned long>(HIWORD(fixed.dwFileVersionMS)),
                  static_cast<unsigned long>(LOWORD(fixed.dwFileVersionMS)),
                  static_cast<unsigned long>(HIWORD(fixed.dwFileVersionLS)),
                  static_cast<unsigned long>(LOWORD(fixed.dwFileVersionLS)));
    if (version + ".0" != numbers) fault(binary, std::string("file version ") + numbers);
    if (fixed.dwProductVersionMS != fixed.dwFileVersionMS || fixed.dwProductVersionLS != fixed.dwFileVersionLS)
        fault(binary, "product version differs from the file version");
    // A name that does not end in .exe, in either case, is expected to be a DLL.
    DWORD expected_type = ends_with(lower(binary), ".exe") ? VFT_APP : VFT_DLL;
    if (fixed.dwFileType != expected_type) fault(binary, "file type " + std::to_string(fixed.dwFileType));
    if (fixed.dwFileOS != VOS_NT_WINDOWS32) fault(binary, "file OS " + std::to_string(fixed.dwFileOS));
}

void check_translation(const std::string &binary, const std::vector<char> &info) {
    void *value = nullptr;
    UINT length = 0;
    // A translation is two WORDs, language and code page, hence at least 4 bytes. Only the first
    // pair is looked at.
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4) {
        fault(binary, "no translation");
        return;
    }
    const WORD *pair = static_cast<const WORD *>(value);
    if (pair[0] != 0x0409 || pair[1] != 1252) fault(binary, "translation is not 0409/1252");
}

// The version strings must equal the list's text as it stands, with three numbers, unlike the
// fixed part with its added ".0".
void check_strings(const std::string &binary, const std::vector<char> &info, const std::string &version) {
    struct Expected {
        const char *name;
        std::string value;  // empty: any non-empty text
    } fields[] = {
        {"FileVersion", version},
        {"ProductVersion", version},
        {"ProductName", "Tarvik"},
        {"CompanyName", "The Tarvik developers"},
        {"LegalCopyright", "Copyright (C) 2026 the Tarvik developers"},
        {"FileDescription", ""},
        {"InternalName", ""},
    };
    for (const Expected &field : fields) {
        std::string text = version_string(info, field.name);
        // version_string answers "" for an absent string as well as for an empty one, so both
        // count as missing.
        if (text.empty())
            fault(binary, std::string("no ") + field.name);
        else if (!field.value.empty() && text != field.value)
            fault(binary, std::string(field.name) + " is \"" + text + "\"");
    }
    std::string original = version_string(info, "OriginalFilename");
    // Compared without regard to case, since Windows file names ignore it. An absent string comes
    // back empty and is reported as a mismatch.
    if (lower(original) != lower(binary)) fault(binary, "OriginalFilename is \"" + original + "\"");
}

void check_binary(const std::string &binary, const std::string &version) {
    DWORD ignored = 0;
    // 0 means that the file could not be found or has no version resource; the error number in the
    // message helps to tell which.
    DWORD size = GetFileVersionInfoSizeA(binary.c_str(), &ignored);
    if (size == 0) {
        fault(binary, "no version resource (error " + std::to_string(GetLastError()) + ")");
        return;
    }
    // Holds the whole resource. The checks below read through pointers into this buffer, so it has
    // to live until the last of them returns.
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(binary.c_str(), 0, size, info.data())) {
        fault(binary, "GetFileVersionInfoA failed");
        return;
    }
    check_fixed_part(binary, info, version);
    check_translation(binary, info);
    check_strings(binary, info, version);
}

}  // namespace

int main(int argc, char **argv) {
    Release release;
    if (argc != 2 || !read_release(argv[1], release)) {
        std::printf("usage: version_check RELEASE_LIST (a readable release.txt)\n");
        return 1;
    }
    // The list is written by the build; the binaries every release has must be on it.
    for (const char *needed : {"launcher.exe", "tarvik32.dll", "qrt32.dll", "pelun32.dll", "qrtpas.dll"}) {
        bool listed = false;
        // Only the listed name is lowered, so the names in the array above must be written in
        // lower case.
        for (const std::string &binary : release.binaries) listed = listed || lower(binary) == needed;
        if (!listed) fault(needed, "not on the release list");
    }
    // Goes through the listed binaries only: a needed one that is not listed has the single fault
    // from the loop above and is not opened.
    for (const std::string &binary : release.binaries) check_binary(binary, release.version);
    std::printf("version_check: %zu binaries, version %s, %d fault(s)\n", release.binaries.size(),
                release.version.c_str(), faults);
    return faults == 0 ? 0 : 1;
}
