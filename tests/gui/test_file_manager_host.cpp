// The comparer as a File Manager extension: tests/fm_host loads it the way
// File Manager does, checks its answers to the load, toolbar and help-string
// events, and runs its two commands, whose dialogs are driven from here.
#include <gtest/gtest.h>

#include <winternl.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "driver.h"
#include "file_manager_host.h"
#include "tarvik32_resource.h"

namespace {

std::string library_in_build() { return gui::build_directory() + "\\tarvik32.dll"; }

TEST(FileManagerExtension, AnswersTheEventsAndRunsBothCommandsWithNoOwner) {
    gui::Host host = gui::start_host(library_in_build(), {IDM_FM_CHECK_DIRECTORY, IDM_FM_ABOUT});
    ASSERT_TRUE(host.started) << gui::host_program();
    DWORD pid = host.process.dwProcessId;

    HWND main = gui::find_dialog("Folvane", gui::kTimeoutMs, pid);
    EXPECT_NE(main, nullptr) << "command 1 opened no main dialog";
    if (main) {
        EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
        PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_EXIT, BN_CLICKED), 0);
        EXPECT_TRUE(gui::wait_destroyed(main));
    }
    HWND about = gui::find_dialog("About Folvane", gui::kTimeoutMs, pid);
    EXPECT_NE(about, nullptr) << "command 2 opened no About box";
    if (about) {
        EXPECT_EQ(GetWindow(about, GW_OWNER), nullptr);
        PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    EXPECT_EQ(gui::finish_host(host), 0) << gui::report_of(host);
}

// ---- One main dialog a process --------------------------------------------------
// File Manager stays usable while the main dialog is open, so "C&heck
// directory" can come again (menu or toolbar button: the same command).  It
// brings the open dialog, or the box it has open, to the front, and opens
// nothing new.

int main_dialogs_of(DWORD pid) {
    int count = 0;
    for (HWND window : gui::open_dialogs(pid)) count += gui::caption_of(window) == "Folvane";
    return count;
}

TEST(FileManagerExtension, CheckDirectoryAgainBringsTheOpenMainDialogToTheFront) {
    gui::Host host = gui::start_host(library_in_build(), {IDM_FM_CHECK_DIRECTORY});
    ASSERT_TRUE(host.started) << gui::host_program();
    DWORD pid = host.process.dwProcessId;
    HWND frame = gui::host_frame(host);
    HWND main = gui::find_dialog("Folvane", gui::kTimeoutMs, pid);
    ASSERT_TRUE(frame && main);

    // Once with the dialog alone, once with its About box open over it.
    HWND about = nullptr;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "main dialog alone" : "its About box open");
        if (round == 2) {
            PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), 0);
            about = gui::find_dialog("About Folvane", gui::kTimeoutMs, pid);
            ASSERT_NE(about, nullptr);
        }
        SetForegroundWindow(frame);
        ASSERT_TRUE(gui::wait_until([&] { return GetForegroundWindow() == frame; }));
        gui::send_host_command(host, IDM_FM_CHECK_DIRECTORY);
        EXPECT_TRUE(gui::wait_until([&] { return gui::report_count(host, "ok: command 1 answered 0") == round; }))
            << "the second command did not return at once:\n" << gui::report_of(host);
        EXPECT_EQ(main_dialogs_of(pid), 1);
        HWND in_front = round == 1 ? main : about;
        EXPECT_TRUE(gui::wait_until([&] { return GetForegroundWindow() == in_front; }))
            << "in front: " << gui::caption_of(GetForegroundWindow());
    }

    for (HWND window : gui::open_dialogs(pid))
        if (window != main) PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    gui::wait_until([&] { return gui::open_dialogs(pid).size() == 1; });
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_EXIT, BN_CLICKED), 0);
    EXPECT_EQ(gui::finish_host(host), 0) << gui::report_of(host);
    EXPECT_EQ(gui::report_count(host, "ok: command 1 answered 0"), 3) << gui::report_of(host);
}

// ---- The web page -------------------------------------------------------------
// The host runs under this process as its debugger, so that every program it
// starts is reported here before it runs a single instruction of its own: the
// started program's image and command line are read, and it is ended at once
// (no browser is ever opened).

struct StartedProgram {
    std::string image;
    std::string command_line;
    DWORD window_flags = 0;
    DWORD show_window = 0;
};

std::string narrow(const std::wstring &wide) {
    std::string text;
    for (wchar_t c : wide) text += c < 128 ? static_cast<char>(c) : '?';
    return text;
}

std::wstring read_unicode_string(HANDLE process, const UNICODE_STRING &string) {
    std::wstring text(string.Length / sizeof(wchar_t), L'\0');
    if (!text.empty())
        ReadProcessMemory(process, string.Buffer, &text[0], string.Length, nullptr);
    return text;
}

// Where the window flags lie in a process parameters block, the show flags
// after them: past the command line, the environment's address and seven
// numbers (the window's position and size, the console's size, its fill).
// Fixed offsets, 0x68 in a 32-bit process and 0xA4 in a 64-bit one.
constexpr size_t kWindowFlagsAt =
    offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine) + sizeof(UNICODE_STRING) + sizeof(void *) + 7 * sizeof(DWORD);
static_assert(kWindowFlagsAt == (sizeof(void *) == 4 ? 0x68 : 0xA4), "the window flags' offset");

// The start parameters of a process of our own kind (32- or 64-bit), from its
// process parameters block: image and command line, and the window flags.
StartedProgram describe_started(HANDLE process) {
    StartedProgram started;
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return started;
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
        return started;
    started.image = narrow(read_unicode_string(process, parameters.ImagePathName));
    started.command_line = narrow(read_unicode_string(process, parameters.CommandLine));
    const char *block = reinterpret_cast<const char *>(peb.ProcessParameters);
    ReadProcessMemory(process, block + kWindowFlagsAt, &started.window_flags, sizeof(DWORD), nullptr);
    ReadProcessMemory(process, block + kWindowFlagsAt + sizeof(DWORD), &started.show_window, sizeof(DWORD),
                      nullptr);
    return started;
}

// Debugs the host until it ends (or a minute without events); every process
// it starts is described into started, counted and ended.
void debug_host(const gui::Host &host, std::vector<StartedProgram> &started, std::atomic<int> &count) {
    DWORD host_pid = host.process.dwProcessId;
    for (int idle = 0; idle < 600;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 100)) {
            ++idle;
            continue;
        }
        DWORD status = DBG_CONTINUE;
        bool host_ended = false;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
            if (event.dwProcessId != host_pid) {
                started.push_back(describe_started(event.u.CreateProcessInfo.hProcess));
                TerminateProcess(event.u.CreateProcessInfo.hProcess, 0);
                ++count;
            }
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            host_ended = event.dwProcessId == host_pid;
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (host_ended) break;
    }
}

TEST(FileManagerExtension, WebPageStartsTheWindowsExplorerHiddenWithTheAddress) {
    // An "explorer.exe" planted in the current directory must not be the one
    // started.
    std::string planted = gui::fresh_directory("planted-explorer");
    ASSERT_TRUE(CopyFileA(gui::host_program().c_str(), (planted + "\\explorer.exe").c_str(), FALSE));
    gui::Host host =
        gui::start_host(library_in_build(), {IDM_FM_CHECK_DIRECTORY}, planted, DEBUG_PROCESS);
    ASSERT_TRUE(host.started);

    std::vector<StartedProgram> started;
    std::atomic<int> count{0};
    std::thread driver([&] {
        DWORD pid = host.process.dwProcessId;
        HWND main = gui::find_dialog("Folvane", gui::kTimeoutMs, pid);
        if (!main) return;
        PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDM_WEB_PAGE, 0), 0);
        gui::wait_until([&] { return count > 0; }, 5000);
        // The command has returned: no box, nothing else started.
        Sleep(200);
        PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_EXIT, BN_CLICKED), 0);
    });
    debug_host(host, started, count);
    driver.join();
    EXPECT_EQ(gui::finish_host(host), 0) << gui::report_of(host);

    ASSERT_EQ(started.size(), 1u);
    std::string explorer = gui::windows_directory() + "\\explorer.exe";
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, started[0].image.c_str(), -1,
                             explorer.c_str(), -1),
              CSTR_EQUAL)
        << started[0].image;
    EXPECT_EQ(started[0].command_line, "explorer https://folvane.example.org/");
    EXPECT_TRUE(started[0].window_flags & STARTF_USESHOWWINDOW);
    EXPECT_EQ(started[0].show_window, static_cast<DWORD>(SW_HIDE));
}

}  // namespace
