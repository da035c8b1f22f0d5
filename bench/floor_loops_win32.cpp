// The floor a Windows scan is measured against: the plain Win32 loops any
// program could write, with nothing of the comparer in them.
//   floor_loops --walk DIR...   FindFirstFileA/FindNextFileA over the tree
//   floor_loops --read DIR...   the same walk, and every file opened with
//                               CreateFileA, read with ReadFile 128 KiB at a
//                               time and closed
// Prints how many files it met and how many bytes they hold (or it read).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Totals {
    unsigned long long files = 0, bytes = 0;
};

char buffer[128 * 1024];

void read_file(const std::string &path, Totals &totals) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) totals.bytes += got;
    CloseHandle(h);
}

void walk(const std::string &directory, bool read, Totals &totals) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((directory + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!std::strcmp(data.cFileName, ".") || !std::strcmp(data.cFileName, "..")) continue;
        const std::string path = directory + "\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            walk(path, read, totals);
            continue;
        }
        ++totals.files;
        if (read) read_file(path, totals);
        else totals.bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

}  // namespace

int main(int argc, char **argv) {
    const bool read = argc > 1 && !std::strcmp(argv[1], "--read");
    if (argc < 3 || (!read && std::strcmp(argv[1], "--walk"))) {
        std::fprintf(stderr, "usage: floor_loops --walk | --read DIR...\n");
        return 2;
    }
    Totals totals;
    for (int i = 2; i < argc; ++i) walk(argv[i], read, totals);
    std::printf("%llu files, %llu bytes\n", totals.files, totals.bytes);
    return 0;
}
