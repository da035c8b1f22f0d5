// The command-line comparer against the result dialog: for the same trees
// and options, tarvik.exe's report is the file "Save>>" writes, byte for
// byte (the date in the header aside, which is the time of writing).
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using namespace compare_trees;

std::string file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program of bin/ (the scenarios' working directory) and answers its
// exit code, -1 when it could not be started.
int run_program(const std::string &command_line) {
    std::string line = command_line;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// The header's date: 24 characters after the count and a tab and a blank.
std::string without_date(const std::string &report) {
    const size_t tab = report.find("\t ");
    if (tab == std::string::npos || report.size() < tab + 2 + 24) return report;
    return report.substr(0, tab + 2) + report.substr(tab + 2 + 24);
}

TEST(CommandLine, ReportIsTheResultDialogsFileByteForByte) {
    const Trees trees = make_trees("command-line");
    const std::string reports = gui::fresh_directory("command-line-reports");
    const std::string dialog_report = reports + "\\dialog.txt", program_report = reports + "\\program.txt";
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);  // CRCs, relative paths
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        show_only(result, "TSRNDC");  // what the command line shows unless told otherwise
        gui::press(result, IDC_RESULT_SAVE);
        ASSERT_TRUE(gui::answer_file_dialog("Save", dialog_report));
        gui::press(result, IDC_EXIT);
        EXPECT_TRUE(gui::wait_destroyed(result));
    });
    EXPECT_EQ(run_program("tarvik.exe compare --crc --relative \"" + trees.master + "\" \"" + trees.slave +
                          "\" --report \"" + program_report + "\""),
              1);
    const std::string dialog = file_bytes(dialog_report), program = file_bytes(program_report);
    ASSERT_NE(dialog.find("TIME.TXT"), std::string::npos) << dialog;
    EXPECT_EQ(without_date(program), without_date(dialog));
    EXPECT_EQ(program.size(), dialog.size());
}

}  // namespace
