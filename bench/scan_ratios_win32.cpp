// How close the comparer's scans come to the plain Win32 loops on the same
// tree, in one run side by side:
//   scan_ratios [--runs N] MASTER_DIR [SLAVE_DIR]
// runs floor_loops.exe, scan_tree.exe, compare_trees.exe and size_scan.exe
// (the size scanner's dialog, which needs a display; found beside this
// program) in turns, N rounds after one to warm the cache, and prints
// each one's median time and the ratios.  Every command is its own process,
// so process start-up (costly under Wine) weighs the same on both sides.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    const char *label;
    std::string line;
    std::vector<double> seconds;
};

std::string program_directory() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string text(path, n < sizeof path ? n : 0);
    size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? "" : text.substr(0, slash + 1);
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }

// Runs a command line with its output thrown away; the wall time in
// seconds, or -1 when it would not start or failed.
double timed_run(const std::string &line) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                             nullptr);
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nul;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    BOOL started = CreateProcessA(nullptr, writable.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                  &process);
    DWORD code = 1;
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    QueryPerformanceCounter(&end);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started || code != 0) {
        std::fprintf(stderr, "scan_ratios: %s %s\n", started ? "failed:" : "would not start:", line.c_str());
        return -1;
    }
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print_ratio(const char *work, const Command &floor, const Command &ours, double target) {
    const double f = median(floor.seconds), o = median(ours.seconds);
    std::printf("%-34s %8.2f s %8.2f s %7.2fx", work, f, o, f > 0 ? o / f : 0);
    if (target > 0) std::printf("   (target %.1fx)", target);
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
    int runs = 5;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else dirs.push_back(argv[i]);
    }
    if (dirs.empty() || dirs.size() > 2) {
        std::fprintf(stderr, "usage: scan_ratios [--runs N] MASTER_DIR [SLAVE_DIR]\n");
        return 2;
    }
    const std::string here = program_directory();
    const std::string floor = quoted(here + "floor_loops.exe"), scan = quoted(here + "scan_tree.exe");
    const std::string master = quoted(dirs[0]);
    std::vector<Command> commands = {
        {"plain walk", floor + " --walk " + master, {}},
        {"metadata scan", scan + " " + master, {}},
        {"plain read", floor + " --read " + master, {}},
        {"CRC scan", scan + " --crc " + master, {}},
        {"read-only scan", scan + " --read-only " + master, {}},
        {"size scanner", quoted(here + "size_scan.exe") + " " + master, {}},
    };
    if (dirs.size() == 2) {
        const std::string slave = quoted(dirs[1]);
        commands.push_back({"plain read, both", floor + " --read " + master + " " + slave, {}});
        commands.push_back({"compare with CRC", quoted(here + "compare_trees.exe") + " --crc " + master + " " + slave, {}});
    }
    for (int round = 0; round <= runs; ++round) {
        for (Command &command : commands) {
            double seconds = timed_run(command.line);
            if (seconds < 0) return 1;
            if (round > 0) command.seconds.push_back(seconds);  // round 0 warms the cache
        }
    }
    std::printf("median of %d runs            plain loop      ours     ratio\n", runs);
    print_ratio("metadata scan / plain walk", commands[0], commands[1], 1.3);
    print_ratio("CRC scan / plain read", commands[2], commands[3], 1.2);
    print_ratio("read-only scan / plain read", commands[2], commands[4], 0);
    print_ratio("size scanner / metadata scan", commands[1], commands[5], 2.0);
    if (commands.size() > 6) {
        print_ratio("both compared with CRC / both read", commands[6], commands[7], 0);
        Command twice{"", "", {2 * median(commands[2].seconds)}};
        print_ratio("both compared with CRC / 2 x read", twice, commands[7], 0);
    }
    return 0;
}
