// Fixture trees and steps shared by the compare, result and duplicate
// scenarios: a master and a slave tree with a known list of differences,
// making both lists, and reading the result dialog.
#ifndef TARVIK_GUI_TEST_COMPARE_TREES_H
#define TARVIK_GUI_TEST_COMPARE_TREES_H

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"

namespace compare_trees {

using Lines = std::vector<std::string>;
using gui::stored;

// Every file of the fixtures was last written at one of these times.
constexpr int64_t kWritten = 1600000000;        // 2020-09-13
constexpr int64_t kRewritten = kWritten + 3600;  // an hour later

// Writes a file with the given bytes and sets its last write and access time.
inline bool write_file_at(const std::string &path, const std::string &bytes, int64_t seconds) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    const uint64_t ticks = (static_cast<uint64_t>(seconds) + 11644473600ull) * 10000000ull;
    FILETIME when{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    ok = SetFileTime(file, nullptr, &when, &when) && ok;
    CloseHandle(file);
    return ok;
}

struct Trees {
    std::string master, slave;
};

// Master and slave differ in every way the compare knows:
//   same.txt     equal
//   time.txt     written an hour later on the slave          -T----
//   size.txt     longer on the slave, same time               --S--C (with CRCs)
//   content.txt  other bytes, same size and time              -----C (with CRCs)
//   gone.txt     master only                                  ---R--
//   fresh.txt    slave only                                   ---N--
//   moved.txt    Sub\ on the master, Other\ on the slave      ---R-- and ---N--
inline Trees make_trees(const std::string &name) {
    Trees trees{gui::fresh_directory(name + "-m"), gui::fresh_directory(name + "-s")};
    const std::string &m = trees.master, &s = trees.slave;
    CreateDirectoryA((m + "\\Sub").c_str(), nullptr);
    CreateDirectoryA((s + "\\Other").c_str(), nullptr);
    bool ok = write_file_at(m + "\\same.txt", "same file", kWritten) &&
              write_file_at(s + "\\same.txt", "same file", kWritten) &&
              write_file_at(m + "\\time.txt", "time", kWritten) &&
              write_file_at(s + "\\time.txt", "time", kRewritten) &&
              write_file_at(m + "\\size.txt", "size", kWritten) &&
              write_file_at(s + "\\size.txt", "size grown", kWritten) &&
              write_file_at(m + "\\content.txt", "123456789", kWritten) &&
              write_file_at(s + "\\content.txt", "987654321", kWritten) &&
              write_file_at(m + "\\gone.txt", "abc", kWritten) &&
              write_file_at(s + "\\fresh.txt", "fresh", kWritten) &&
              write_file_at(m + "\\Sub\\moved.txt", "moved", kWritten) &&
              write_file_at(s + "\\Other\\moved.txt", "moved", kWritten);
    EXPECT_TRUE(ok) << "the fixture trees could not be written";
    return trees;
}

// The CRC the scan computes, from its definition: the polynomial 0x1021 fed
// most significant bit first into a 32-bit register.
inline int32_t crc_of(const std::string &bytes) {
    uint32_t r = 0;
    for (unsigned char b : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const uint32_t top = (r >> 15) & 1;
            r = (r << 1) | ((b >> bit) & 1u);
            if (top) r ^= 0x1021;
        }
    }
    return static_cast<int32_t>(r);
}

// A time as local date and time in the 24-character form (asctime's form
// without its line feed).
inline std::string date_text(int64_t seconds) {
    std::time_t when = static_cast<std::time_t>(seconds);
    std::string text = std::asctime(std::localtime(&when));
    return text.substr(0, 24);
}

// "Use relative path" on both sides, so that the two roots compare.
inline void use_relative_paths(HWND main) {
    gui::set_checked(main, IDC_MASTER_FULL_PATH, false);
    gui::set_checked(main, IDC_MASTER_RELATIVE_PATH, true);
    gui::set_checked(main, IDC_SLAVE_FULL_PATH, false);
    gui::set_checked(main, IDC_SLAVE_RELATIVE_PATH, true);
}

// Lists a directory on one side and creates that side's list: the counts
// box answered, the scan's end waited for (gui::scan_list).
inline void create_list(HWND main, gui::Side side, const std::string &root, int files) {
    gui::add_line(main, gui::list_of(side), root);
    EXPECT_EQ(gui::scan_list(main, side, files).text, gui::counts_text(1, files));
}

// Both lists of the fixture trees, with CRCs, relative paths.
inline void create_both_lists(HWND main, const Trees &trees) {
    use_relative_paths(main);
    gui::set_checked(main, IDC_ENABLE_CRC, true);
    create_list(main, gui::Side::Master, trees.master, 6);
    create_list(main, gui::Side::Slave, trees.slave, 6);
}

// "&Compare": answers the box the compare shows and answers the result
// dialog it opens (null when none opened).
inline HWND compare(HWND main, gui::MessageBoxInfo *box) {
    gui::press(main, IDC_COMPARE);
    *box = gui::answer_next_box(IDOK);
    return gui::find_dialog("Result");
}

// Sets the six check boxes of the result dialog and refreshes the list.
inline void show_only(HWND result, const std::string &letters) {
    const struct {
        int id;
        char letter;
    } boxes[] = {{IDC_SHOW_TIME, 'T'},      {IDC_SHOW_SIZE, 'S'},      {IDC_SHOW_REMOVED, 'R'},
                 {IDC_SHOW_NEW, 'N'},       {IDC_SHOW_DUPLICATE, 'D'}, {IDC_SHOW_CRC, 'C'}};
    for (const auto &box : boxes) gui::set_checked(result, box.id, letters.find(box.letter) != std::string::npos);
    gui::press(result, IDC_RESULT_REFRESH);
}

// Selects a line of the result list (single selection).
// Selects that line alone (-1: none), as a click does, the list telling
// the dialog of the change.
inline void select_results(HWND result, const std::vector<int> &lines) {
    HWND list = GetDlgItem(result, IDC_RESULT_LIST);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int line : lines) {
        SendMessageA(list, LB_SETSEL, TRUE, line);
        SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(line), FALSE);
    }
    PostMessageA(result, WM_COMMAND, MAKEWPARAM(IDC_RESULT_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    gui::sync(result);
}
inline void select_result(HWND result, int line) {
    select_results(result, line < 0 ? std::vector<int>() : std::vector<int>{line});
}

// The zoom dialog, opened on the selected line by "Zoom>>" or a double click.
inline HWND zoom(HWND result, bool double_click = false) {
    if (double_click) {
        HWND list = GetDlgItem(result, IDC_RESULT_LIST);
        PostMessageA(result, WM_COMMAND, MAKEWPARAM(IDC_RESULT_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        gui::sync(result);
    } else {
        gui::press(result, IDC_RESULT_ZOOM);
    }
    return gui::find_dialog("ZOOM");
}

// The lines of an edit's text, split at CR LF.
inline Lines text_lines(const std::string &text) {
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// The zoom text of a fixture file.  The creation and access dates are those
// of the system (not set by the fixture): they are checked for their form.
// A list scanned without CRCs holds 0 for every CRC.
inline void expect_zoom_text(const std::string &text, const std::string &path, const std::string &name,
                             const std::string &bytes, int64_t written, bool scanned_with_crc = true) {
    const Lines lines = text_lines(text);
    ASSERT_EQ(lines.size(), 7u) << text;
    EXPECT_EQ(lines[0], "Path :" + path);
    EXPECT_EQ(lines[1], "File :" + name);
    EXPECT_EQ(lines[2], "Size :" + std::to_string(bytes.size()));
    EXPECT_EQ(lines[3].substr(0, 20), "Creation      date :");
    EXPECT_EQ(lines[3].size(), 20u + 24u);
    EXPECT_EQ(lines[4], "Modification date :" + date_text(written));
    EXPECT_EQ(lines[5].substr(0, 18), "Last access date :");
    EXPECT_EQ(lines[5].size(), 18u + 24u);
    EXPECT_EQ(lines[6], "CRC :" + std::to_string(scanned_with_crc ? crc_of(bytes) : 0));
}

// What a text report of the result dialog says after its header line: the
// legend of the codes and an empty line; the findings follow.
constexpr char kReportLegend[] =
    "-T---- Time diff.\r\n"
    "--S--- Size diff.\r\n"
    "---R-- Removed\r\n"
    "---N-- New\r\n"
    "----D- Duplicate file\r\n"
    "-----C CRC diff.\r\n"
    "\r\n";

// Answers the next box, which must say this.
inline void expect_box(const std::string &what) { EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), what); }

}  // namespace compare_trees

#endif
