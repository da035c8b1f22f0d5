// The fixture trees of 200,000 files (see large_trees.h).
#include "large_trees.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>
#include <tuple>

namespace large_trees {

namespace {

// How long making the trees may take (natively a few seconds; much more on
// a machine busy with other builds).
constexpr auto kMakingTime = std::chrono::minutes(8);

// One planned file: where it goes, and how (`change` tells the findings).
enum class Change { None, Removed, Bigger, Retimed, New };

// The directory number is kept beside the file's own directory string because write_plan needs it
// to build a path with forward slashes. A change is marked on the master's entry, except New,
// which only a slave entry can carry.
struct Planned {
    int directory = 0;
    File file;
    Change change = Change::None;
};

std::string directory_name(int d) {
    char name[16];
    std::snprintf(name, sizeof name, "D%04d", d);
    return name;
}

// Zero padding to six digits makes the names sort in the order of their numbers, up to the
// highest, 199999.
std::string numbered(char letter, int k) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%06d.TXT", letter, k);
    return name;
}

// Two names that more than one directory has; they stand where these
// files would (the tenth file of the directory).
std::string name_of(int d, int i) {
    const int k = d * kFilesPerDirectory + i;
    // These land at the two ends of the sorted list because every other name starts with F or G.
    // Index 10 keeps them clear of the changed files at 13 and the late ones at 57.
    if (i == 10 && (d == 3 || d == 1703)) return "ATWIN.TXT";         // sorts first
    if (i == 10 && (d == 5 || d == 999 || d == 1998)) return "TWIN.TXT";  // sorts last
    return numbered('F', k);
}

Planned planned(int d, int i) {
    Planned p;
    p.directory = d;
    p.file.directory = "\\" + directory_name(d) + "\\";
    p.file.name = name_of(d, i);
    // Sizes run from 1 to 50, so no planned file is empty. Directory 42, file 13 is number 4213
    // and gets 13 + 1 = 14 bytes.
    p.file.size = static_cast<uint32_t>((d * kFilesPerDirectory + i) % 50 + 1);
    // One file in every hundredth directory is late, 20 in all.
    p.file.written = (i == 57 && d % 100 == 0) ? kLate : kWritten;
    return p;
}

// The master: every file as planned.  The slave: the thirteenth file of each
// directory changed, in turn removed, bigger, written an hour later, or
// kept with a new file beside it.
void plan_files(std::vector<Planned> *master, std::vector<Planned> *slave) {
    for (int d = 0; d < kDirectories; ++d) {
        for (int i = 0; i < kFilesPerDirectory; ++i) {
            Planned p = planned(d, i);
            // The master takes its copy before p is altered below, so p can then become the
            // slave's version while master->back() only receives the mark.
            master->push_back(p);
            if (i != 13) {
                slave->push_back(p);
                continue;
            }
            // The 2,000 directories fall evenly into the four cases, 500 each. The 500 files
            // removed and the 500 added leave the slave with 200,000 files, as many as the master.
            switch (d % 4) {
            case 0: master->back().change = Change::Removed; break;
            case 1:
                master->back().change = Change::Bigger;
                p.file.size += 1000;
                slave->push_back(p);
                break;
            case 2:
                master->back().change = Change::Retimed;
                p.file.written = kRewritten;
                slave->push_back(p);
                break;
            default: {
                // The file itself stays the same on both sides and yields no finding. The added
                // one differs by its letter: directory 3 keeps F000313.TXT and gains G000313.TXT.
                slave->push_back(p);
                Planned fresh = p;
                fresh.file.name = numbered('G', d * kFilesPerDirectory + i);
                fresh.file.size = 7;
                fresh.change = Change::New;
                slave->push_back(fresh);
            }
            }
        }
    }
    // The lists' order: by name, then by directory.
    auto order = [](const Planned &a, const Planned &b) {
        return std::tie(a.file.name, a.file.directory) < std::tie(b.file.name, b.file.directory);
    };
    // Both lists must be in their final order before derive_findings runs, since it records
    // indexes into them as positions.
    std::sort(master->begin(), master->end(), order);
    std::sort(slave->begin(), slave->end(), order);
}

const char *code_of(Change change) {
    switch (change) {
    case Change::Removed: return "---R--";
    case Change::Bigger: return "--S---";
    case Change::Retimed: return "-T----";
    case Change::New: return "---N--";
    case Change::None: break;
    }
    return "------";
}

// What the compare must find: each changed master file in master order,
// then each new slave file in slave order.
void derive_findings(const std::vector<Planned> &master, const std::vector<Planned> &slave, Trees *trees) {
    // Keyed by directory and name together, because a name alone is not unique. Size and time are
    // left out, so a changed file is still found under its master's key.
    std::map<std::string, int> slave_position;
    for (size_t s = 0; s < slave.size(); ++s)
        slave_position[list_line(slave[s].file)] = static_cast<int>(s);
    for (size_t m = 0; m < master.size(); ++m) {
        const Planned &p = master[m];
        trees->master_files.push_back(p.file);
        if (p.file.written == kLate) trees->late.push_back(static_cast<int>(m));
        // The search also matches ATWIN.TXT, so both planted names count: two files of one and
        // three of the other make five positions.
        if (p.file.name.find("TWIN") != std::string::npos) trees->duplicates.push_back(static_cast<int>(m));
        if (p.change == Change::None) continue;
        const bool kept = p.change != Change::Removed;
        // at() would throw for a file the slave lacks. Only Removed files are missing there, and
        // these take -1 without a lookup.
        trees->findings.push_back({code_of(p.change), static_cast<int>(m),
                                   kept ? slave_position.at(list_line(p.file)) : -1});
    }
    for (size_t s = 0; s < slave.size(); ++s) {
        trees->slave_files.push_back(slave[s].file);
        // This runs after the whole master loop, which puts the 500 new files behind the 1,500
        // findings that have a master file.
        if (slave[s].change == Change::New) trees->findings.push_back({code_of(Change::New), -1, static_cast<int>(s)});
    }
}

// ---- Making them, natively -------------------------------------------------------

std::wstring wide(const std::string &text) {
    std::wstring w(text.size(), L'\0');
    // Each byte becomes one wide character. Without the cast, bytes above 127 could be negative
    // and would be sign-extended to wrong characters.
    for (size_t i = 0; i < text.size(); ++i) w[i] = static_cast<unsigned char>(text[i]);
    return w;
}

// Wine's own conversions of a path between its two forms.
std::string unix_path(const std::string &windows_path) {
    using ToUnix = char *(CDECL *)(LPCWSTR);
    // The function is a Wine extension of kernel32, so it is looked up at run time. Where it does
    // not exist the result is an empty string, which callers take as not running under Wine.
    auto to_unix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!to_unix) return "";
    char *converted = to_unix(wide(windows_path).c_str());
    if (!converted) return "";
    std::string path = converted;
    // Wine allocates the result on the process heap and leaves freeing it to the caller, so it is
    // copied first.
    HeapFree(GetProcessHeap(), 0, converted);
    return path;
}

std::wstring windows_path_of(const char *unix_name) {
    using ToWindows = WCHAR *(CDECL *)(LPCSTR);
    auto to_windows = reinterpret_cast<ToWindows>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (!to_windows) return L"";
    WCHAR *converted = to_windows(unix_name);
    if (!converted) return L"";
    std::wstring path = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return path;
}

std::string program_folder() {
    char path[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length equal to the buffer size means the path was cut off; that counts as a failure too.
    if (length == 0 || length >= sizeof path) return "";
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

// Writes one tab-separated line per root, followed by its files as size, time and relative path.
// The master's file 13 of directory 42 becomes "file", 14, 1600000000, "D0042/F004213.TXT"; the
// slave's line has 1600003600.
bool write_plan(const std::string &path, const std::vector<std::pair<std::string, const std::vector<Planned> *>> &roots) {
    FILE *plan = std::fopen(path.c_str(), "wb");
    if (!plan) return false;
    std::setvbuf(plan, nullptr, _IOFBF, 1 << 20);
    bool ok = true;
    for (const auto &root : roots) {
        ok = std::fprintf(plan, "root\t%s\n", root.first.c_str()) > 0 && ok;
        for (const Planned &p : *root.second)
            ok = std::fprintf(plan, "file\t%u\t%lld\t%s/%s\n", p.file.size, static_cast<long long>(p.file.written),
                              directory_name(p.directory).c_str(), p.file.name.c_str()) > 0 &&
                 ok;
    }
    // fclose comes first so that the file is closed even after an earlier error. It also writes
    // out the last buffered data, so its own failure must count.
    return std::fclose(plan) == 0 && ok;
}

std::string read_text(const std::string &path) {
    std::string text;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    char chunk[256];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    std::fclose(file);
    return text;
}

// Runs make_files.py on the plan through the system's shell and waits for
// its report (a Unix program's end cannot be waited for through Wine).
std::string run_maker(const std::string &plan, const std::string &done) {
    const std::string script = unix_path(program_folder() + "\\make_files.py");
    const std::wstring shell = windows_path_of("/bin/sh");
    if (script.empty() || shell.empty()) return "no Unix path for the fixture maker (not under Wine?)";
    // The three paths follow the script as $0, $1 and $2, so the shell does not parse them as part
    // of its command. If python3 fails, the echo still writes the done file, which ends the wait
    // below early and carries the reason into the report.
    std::wstring command = L"sh -c \"python3 \\\"$0\\\" \\\"$1\\\" \\\"$2\\\" || echo failed: python3 did not run >\\\"$2\\\"\" \"" +
                           wide(script) + L"\" \"" + wide(unix_path(plan)) + L"\" \"" + wide(unix_path(done)) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(shell.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return "the fixture maker could not be started (error " + std::to_string(GetLastError()) + ")";
    // The handles are not needed any longer, since the end is seen by the done file appearing and
    // not by the process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto deadline = std::chrono::steady_clock::now() + kMakingTime;
    while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (std::chrono::steady_clock::now() > deadline) return "the fixture maker did not finish";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return read_text(done);
}

Trees make_trees() {
    Trees trees;
    std::vector<Planned> master, slave;
    plan_files(&master, &slave);
    derive_findings(master, slave, &trees);

    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error) / "tarvik-gui" / "large-trees";
    std::filesystem::create_directories(base, error);
    const std::string folder = base.string();
    trees.master = folder + "\\m";
    trees.slave = folder + "\\s";
    const std::string plan = folder + "\\plan.txt", done = folder + "\\done.txt";
    // A done file left by an earlier run would end the wait in run_maker at once and pass off the
    // old report as this run's.
    DeleteFileA(done.c_str());
    const std::string master_root = unix_path(trees.master), slave_root = unix_path(trees.slave);
    // The file lists and findings are already filled here, so a caller has to look at fault to
    // learn that the trees are not on disk.
    if (error || master_root.empty() || slave_root.empty()) {
        trees.fault = "no scratch folder for the trees";
        return trees;
    }
    if (!write_plan(plan, {{master_root, &master}, {slave_root, &slave}})) {
        trees.fault = "the plan of the trees could not be written";
        return trees;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::string report = run_maker(plan, done);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // Made anew, or kept from an earlier run that made them exactly so.
    const std::string files = " " + std::to_string(master.size() + slave.size()) + " files\n";
    // Both trees together must come to 400,000 files; any other report, an empty one included,
    // becomes the fault.
    if (report != "made" + files && report != "kept" + files) trees.fault = "the fixture maker said: " + report;
    // The substr drops the report's closing newline. For an empty report the length wraps to the
    // largest value and the result is still empty.
    std::fprintf(stderr, "[large trees] %s in %lld ms\n", report.substr(0, report.size() - 1).c_str(),
                 static_cast<long long>(took.count()));
    return trees;
}

}  // namespace

const Trees &trees() {
    // Built once, even when several threads ask at the same time. A result with a fault is kept as
    // well, so later calls do not try again.
    static const Trees made = make_trees();
    return made;
}

}  // namespace large_trees
