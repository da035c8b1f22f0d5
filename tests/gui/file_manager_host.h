// Starting tests/fm_host (the stand-in for Windows File Manager) from a
// scenario, and the files and settings File Manager reads.
#ifndef TARVIK_GUI_FILE_MANAGER_HOST_H
#define TARVIK_GUI_FILE_MANAGER_HOST_H

#include <windows.h>

#include <string>
#include <vector>

namespace gui {

struct Host {
    PROCESS_INFORMATION process{};
    std::string report_file;
    bool started = false;
};

// Starts fm_host.exe loading library (a bare name or a path) and sending
// the commands, in directory (the host's own directory when empty).
// creation_flags go to CreateProcess (DEBUG_PROCESS for the web scenario).
Host start_host(const std::string &library, const std::vector<int> &commands,
                const std::string &directory = "", DWORD creation_flags = 0);
// Waits for the host to end (killing it after 30 s) and answers its exit
// code; -1000 when it did not end by itself.
int finish_host(Host &host);
// What the host wrote to its report.
std::string report_of(const Host &host);

// The host program and the directory it lies in.
std::string host_program();
std::string host_directory();
// The directory of the libraries (where gui_tests.exe lies).
std::string build_directory();

std::string system_directory();
// Today's File Manager's settings file, below the application-data folder.
std::string user_settings_file();
// The value of [AddOns] "Directory scanner" in a settings file; kMissing
// when there is no such key.
constexpr const char *kMissing = "(missing)";
std::string extension_key(const std::string &settings_file);
// Deletes the key from both settings files.
void delete_extension_keys();

// A whole file's bytes; kMissing when it cannot be read.
std::string file_bytes(const std::string &path);
// The file this process loaded a library from.
std::string loaded_file_of(const char *library);

}  // namespace gui

#endif
