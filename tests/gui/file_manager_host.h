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
// How often a line occurs in the host's report.
int report_count(const Host &host, const std::string &line);

// The host's frame window (null after the timeout), and the user's moves on
// it: File Manager's "E&xit" and an extension command from its menu or
// toolbar (posted, as a click comes; they run when the frame's thread next
// takes its messages, also inside a dialog's message loop).
HWND host_frame(const Host &host, int timeout_ms = 10000);
void exit_host(const Host &host);
void send_host_command(const Host &host, int command);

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
