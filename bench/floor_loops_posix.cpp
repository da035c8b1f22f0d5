// The floor a native scan is measured against: the plain POSIX loops any
// program could write, with nothing of the comparer in them.
//   floor_loops --walk DIR...   readdir and fstatat over the tree (what
//                               find -printf '%s %T@ %p' does)
//   floor_loops --read DIR...   the same walk, and every file opened, read
//                               128 KiB at a time and closed
// Prints how many files it met and how many bytes they hold (or it read).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Totals {
    unsigned long long files = 0, bytes = 0;
};

char buffer[128 * 1024];

void read_file(int directory, const char *name, Totals &totals) {
    int fd = openat(directory, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) totals.bytes += static_cast<unsigned long long>(got);
    close(fd);
}

void walk(const std::string &path, bool read, Totals &totals) {
    DIR *dir = opendir(path.c_str());
    if (!dir) return;
    const int fd = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
        struct stat st;
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            walk(path + "/" + entry->d_name, read, totals);
        } else if (S_ISREG(st.st_mode)) {
            ++totals.files;
            if (read) read_file(fd, entry->d_name, totals);
            else totals.bytes += static_cast<unsigned long long>(st.st_size);
        }
    }
    closedir(dir);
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
