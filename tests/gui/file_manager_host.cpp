/*
 * Starts a host process, steers it by posting WM_COMMAND messages to its frame window, and reads
 * back the report file it was told to write. start_host fills the Host that the other calls take;
 * finish_host then waits for the exit code. The remaining functions work out directories and read
 * or delete one key in File Manager's settings files.
 */
#include "file_manager_host.h"

#include <shlobj.h>

#include <fstream>
#include <sstream>

#include "driver.h"
#include "host_protocol.h"

namespace gui {

namespace {

// Cuts at the last backslash: "C:\b\gui\t.exe" gives "C:\b\gui". A path without a backslash gives
// an empty string.
std::string directory_of(const std::string &path) {
    std::string::size_type slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string build_directory() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    return directory_of(path);
}

// The host lies in a sibling of the build directory: from "C:\b\gui" one level is taken off,
// giving "C:\b\fm_host".
std::string host_directory() { return directory_of(build_directory()) + "\\fm_host"; }

std::string host_program() { return host_directory() + "\\fm_host.exe"; }

Host start_host(const std::string &library, const std::vector<int> &commands,
                const std::string &directory, DWORD creation_flags) {
    Host host;
    host.report_file = fresh_directory("fm-host-report") + "\\report.txt";
    // The quotes keep a path with spaces one argument; the command ids follow as plain numbers.
    std::string command = "\"" + host_program() + "\" \"" + library + "\" \"" + host.report_file + "\"";
    for (int id : commands) command += " " + std::to_string(id);
    std::string in = directory.empty() ? host_directory() : directory;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    host.started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, creation_flags,
                                  nullptr, in.c_str(), &startup, &host.process) != 0;
    return host;
}

int finish_host(Host &host) {
    if (!host.started) return -1000;
    // Clearing the flag makes a second call answer -1000 instead of waiting for the same process
    // again.
    host.started = false;
    return static_cast<int>(wait_for_exit(host.process));
}

std::string report_of(const Host &host) { return file_bytes(host.report_file); }

int report_count(const Host &host, const std::string &line) {
    std::istringstream report(report_of(host));
    int count = 0;
    for (std::string seen; std::getline(report, seen);) {
        // getline strips only the line feed, so a carriage return left at the end would make the
        // comparison fail.
        if (!seen.empty() && seen.back() == '\r') seen.pop_back();  // written in text mode
        count += seen == line;
    }
    return count;
}

namespace {

struct FrameSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK match_frame(HWND window, LPARAM param) {
    auto *search = reinterpret_cast<FrameSearch *>(param);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Both the process and the window class must match, so the frame of another running host is
    // passed over. TRUE goes on to the next window, FALSE ends the enumeration.
    if (pid != search->pid || std::string(name) != fm_host::kFrameClass) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND host_frame(const Host &host, int timeout_ms) {
    FrameSearch search{host.process.dwProcessId, nullptr};
    wait_until([&] {
        // Each poll enumerates anew, because the frame may not exist yet shortly after the start.
        EnumWindows(match_frame, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    }, timeout_ms);
    return search.found;
}

void exit_host(const Host &host) {
    PostMessageA(host_frame(host), WM_COMMAND, MAKEWPARAM(fm_host::kExitCommand, 0), 0);
}

void send_host_command(const Host &host, int command) {
    PostMessageA(host_frame(host), WM_COMMAND, MAKEWPARAM(fm_host::kMenuDelta + command, 0), 0);
}

std::string system_directory() {
    char path[MAX_PATH] = "";
    UINT n = GetSystemDirectoryA(path, sizeof path);
    // The call returns 0 on failure and the needed size when the buffer is too small; both give an
    // empty string.
    return n && n < sizeof path ? path : "";
}

std::string user_settings_file() {
    char folder[MAX_PATH] = "";
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return "";
    return std::string(folder) + "\\Microsoft\\Winfile\\winfile.ini";
}

std::string extension_key(const std::string &settings_file) {
    char value[MAX_PATH] = "";
    // With kMissing as the default, an absent key can be told from one that is present but empty.
    GetPrivateProfileStringA("AddOns", "Directory scanner", kMissing, value, sizeof value,
                             settings_file.c_str());
    return value;
}

void delete_extension_keys() {
    // A null value deletes the key. The bare file name is looked up in the Windows directory.
    for (const std::string &file : {std::string("winfile.ini"), user_settings_file()})
        WritePrivateProfileStringA("AddOns", "Directory scanner", nullptr, file.c_str());
}

std::string file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return kMissing;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string loaded_file_of(const char *library) {
    char path[MAX_PATH] = "";
    HMODULE module = GetModuleHandleA(library);
    if (module) GetModuleFileNameA(module, path, sizeof path);
    return path;
}

}  // namespace gui
