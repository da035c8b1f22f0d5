// Sides of more files than a table holds (65,535): two trees of 200,000
// files each (large_trees.h) scanned, compared, shown, reported and zoomed
// through the main dialog, and a compare of more findings than the result
// table holds; the list file that keeps such a side and the table file that
// cannot; the duplicate and file usage searches over every master file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"
#include "large_trees.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using compare_trees::Lines;
using large_trees::File;
using large_trees::Finding;
using large_trees::kFiles;
using large_trees::Trees;

// A scan, a compare or a search over 200,000 files under Wine takes
// seconds; on a machine busy with other builds many more.
constexpr int kLongMs = 5 * 60 * 1000;

constexpr char kListSignature[] = "TARVIKL\x1A";

// ---- Lists ------------------------------------------------------------------------

// Equal line by line; a difference names the first line that differs
// rather than printing two reports of half a megabyte.
void expect_same_lines(const Lines &seen, const Lines &expected) {
    const auto first = std::mismatch(seen.begin(), seen.end(), expected.begin(), expected.end());
    if (first.first == seen.end() && first.second == expected.end()) return;
    const size_t at = static_cast<size_t>(first.first - seen.begin());
    ADD_FAILURE() << seen.size() << " lines, " << expected.size() << " expected; line " << at << " is \""
                  << (first.first == seen.end() ? "(none)" : *first.first) << "\", expected \""
                  << (first.second == expected.end() ? "(none)" : *first.second) << "\"";
}

// Every line a list must hold, in its order.
void expect_list(HWND main, gui::Side side, const std::vector<File> &files) {
    Lines expected;
    for (const File &file : files) expected.push_back(large_trees::list_line(file));
    expect_same_lines(gui::list_lines(main, gui::list_of(side)), expected);
}

void expect_count(HWND main, gui::Side side, size_t files) {
    EXPECT_EQ(gui::text(main, gui::count_of(side)), std::to_string(files));
}

// Answers every message box that opens until `done` holds; each is a fault.
bool wait_without_boxes(const std::function<bool()> &done, const std::string &step) {
    return gui::wait_until(
        [&] {
            if (gui::MessageBoxInfo box = gui::wait_message_box(0)) {
                ADD_FAILURE() << "a box during " << step << ": " << gui::seen(box);
                gui::answer(box, IDOK);
            }
            return done();
        },
        kLongMs);
}

// Waits until the command the dialog's thread is busy with (a long load or
// save) has ended: a posted message is taken only in its message loop, or in
// that of a box the command opened.  (A sent one may be taken inside the
// command's own work.)
bool wait_command_end(HWND main) {
    return gui::on_thread_of(main, [] {}, kLongMs);
}

// Creates the list of a side that holds none yet (count 0) from one
// directory: the counts box (at the end of the walk and the sort) answered,
// then the end a user sees: Abort off and the count set, which comes after
// the list is filled (with as many lines, or "Scanned!").  Answers the
// counts box as seen.
gui::MessageBoxInfo create_list(HWND main, gui::Side side, const std::string &root) {
    const int list = gui::list_of(side);
    gui::add_line(main, list, root);
    gui::press(main, gui::create_of(side));
    const gui::MessageBoxInfo counts = gui::answer_next_box(IDOK, kLongMs);
    EXPECT_TRUE(wait_without_boxes(
        [&] {
            const std::string count = gui::text(main, gui::count_of(side));
            if (gui::enabled(main, IDC_ABORT_SCAN) || count.empty() || count == "0") return false;
            const int lines = gui::list_count(main, list);
            return std::to_string(lines) == count || (lines == 1 && gui::list_line(main, list, 0) == "Scanned!");
        },
        "the scan's end"))
        << "the scan did not show its end; the counts box: " << gui::seen(counts);
    return counts;
}

// Both sides scanned with relative paths (the roots differ).
void create_large_lists(HWND main, const Trees &trees) {
    compare_trees::use_relative_paths(main);
    ASSERT_TRUE(gui::checked(main, IDC_FILL_LIST));
    EXPECT_EQ(create_list(main, gui::Side::Master, trees.master).text, gui::counts_text(1, kFiles));
    expect_count(main, gui::Side::Master, trees.master_files.size());
    expect_list(main, gui::Side::Master, trees.master_files);
    EXPECT_EQ(create_list(main, gui::Side::Slave, trees.slave).text, gui::counts_text(1, kFiles));
    expect_count(main, gui::Side::Slave, trees.slave_files.size());
    expect_list(main, gui::Side::Slave, trees.slave_files);
}

// ---- Timing boxes, results, reports -------------------------------------------

void expect_timing_box(const gui::MessageBoxInfo &box, const std::string &what) {
    EXPECT_EQ(box.caption, "Message");
    const std::string tail = " milliseconds used to compare\n\r " + std::to_string(kFiles) + " - files.";
    EXPECT_TRUE(box.text.size() > tail.size() && box.text.substr(box.text.size() - tail.size()) == tail)
        << what << ": " << gui::seen(box);
}

// Presses a command that ends in the timing box and the result dialog:
// answers the box, then the dialog (null when none opened).  Any other box
// is a fault.
HWND run_to_results(HWND main, int command, const std::string &what) {
    gui::press(main, command);
    expect_timing_box(gui::answer_next_box(IDOK, kLongMs), what);
    HWND result = nullptr;
    wait_without_boxes([&] { return (result = gui::find_dialog("Result", 0)) != nullptr; }, what);
    return result;
}

const File &file_of(const Trees &trees, const Finding &finding) {
    return finding.master >= 0 ? trees.master_files[static_cast<size_t>(finding.master)]
                               : trees.slave_files[static_cast<size_t>(finding.slave)];
}

// The result dialog's line of a finding: the name and the code.
std::string result_line(const Trees &trees, const Finding &finding) {
    return file_of(trees, finding).name + "\t" + finding.code;
}

// One side of a finding in the report (scanned without CRCs: not read).
std::string report_side(const char *which, const File &file) {
    return std::string(which) + " :Size :" + std::to_string(file.size) +
           "\tDate :" + compare_trees::date_text(file.written) + "\tCRC :not read";
}

// The report's lines of the findings after the legend: the code and the
// path, then the master's file and the slave's where there is one.
Lines report_lines(const Trees &trees) {
    Lines lines;
    for (const Finding &finding : trees.findings) {
        lines.push_back(finding.code + "\t" + large_trees::list_line(file_of(trees, finding)));
        if (finding.master >= 0)
            lines.push_back(report_side("Master", trees.master_files[static_cast<size_t>(finding.master)]));
        if (finding.slave >= 0)
            lines.push_back(report_side("Slave", trees.slave_files[static_cast<size_t>(finding.slave)]));
    }
    lines.push_back("");  // after the last line end
    return lines;
}

// The header with the count and a 24-character date, then LF CR LF, the
// legend and the findings.
void expect_report(const std::string &bytes, const Trees &trees) {
    const std::string head = "Number of selected result :" + std::to_string(trees.findings.size()) + "\t ";
    const std::string legend = compare_trees::kReportLegend;
    const size_t header_end = bytes.find("\n\r\n");
    ASSERT_NE(header_end, std::string::npos) << bytes.substr(0, 200);
    EXPECT_EQ(bytes.substr(0, header_end), head + bytes.substr(head.size(), 24));
    EXPECT_EQ(header_end, head.size() + 24) << bytes.substr(0, header_end);
    const size_t body = header_end + 3;
    EXPECT_EQ(bytes.substr(body, legend.size()), legend);
    expect_same_lines(compare_trees::text_lines(bytes.substr(body + legend.size())), report_lines(trees));
}

// The zoom dialog on line `line` of the result dialog.
HWND zoom_line(HWND result, int line) {
    compare_trees::select_result(result, line);
    return compare_trees::zoom(result);
}

// A fixture file's zoom text: its bytes are all a hole, so zeros.
void expect_zoom_of(const std::string &text, const File &file) {
    compare_trees::expect_zoom_text(text, file.directory, file.name, std::string(file.size, '\0'), file.written, false);
}

void close(HWND dialog) {
    gui::press(dialog, IDC_EXIT);
    EXPECT_TRUE(gui::wait_destroyed(dialog));
}

// ---- Scenarios --------------------------------------------------------------------

TEST(LargeLists, TwoHundredThousandAgainstTwoHundredThousandGiveEveryFinding) {
    const Trees &trees = large_trees::trees();
    ASSERT_EQ(trees.fault, "") << "the fixture trees were not made";
    const std::string report = gui::fresh_directory("large-report") + "\\report.txt";
    const std::string one = gui::fresh_directory("large-one");
    gui::run_main_dialog([&](HWND main) {
        create_large_lists(main, trees);
        HWND result = run_to_results(main, IDC_COMPARE, "the compare");
        ASSERT_NE(result, nullptr) << "the compare opened no result dialog";

        // "Time diff" starts unchecked; then every finding.
        const auto shown_at_first = std::count_if(trees.findings.begin(), trees.findings.end(),
                                                  [](const Finding &f) { return f.code != "-T----"; });
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), std::to_string(shown_at_first));
        compare_trees::show_only(result, "TSRNDC");
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), std::to_string(trees.findings.size()));
        Lines expected;
        for (const Finding &finding : trees.findings) expected.push_back(result_line(trees, finding));
        expect_same_lines(gui::list_lines(result, IDC_RESULT_LIST), expected);

        gui::press(result, IDC_RESULT_SAVE);
        ASSERT_TRUE(gui::answer_file_dialog("Save", report));
        EXPECT_TRUE(gui::no_message_box());
        expect_report(gui::read_file(report), trees);

        // The bigger file that stands last: both of its files lie far
        // beyond the 65,535th of their lists.
        int line = -1;
        for (int i = 0; i < static_cast<int>(trees.findings.size()); ++i)
            if (trees.findings[static_cast<size_t>(i)].code == "--S---") line = i;
        ASSERT_GE(line, 0);
        const Finding &bigger = trees.findings[static_cast<size_t>(line)];
        ASSERT_GT(bigger.master, 65535);
        ASSERT_GT(bigger.slave, 65535);
        HWND zoom = zoom_line(result, line);
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(gui::text(zoom, IDC_ZOOM_CODE), "--S---");
        expect_zoom_of(gui::text(zoom, IDC_ZOOM_MASTER), trees.master_files[static_cast<size_t>(bigger.master)]);
        expect_zoom_of(gui::text(zoom, IDC_ZOOM_SLAVE), trees.slave_files[static_cast<size_t>(bigger.slave)]);
        close(zoom);
        close(result);

        // Against a slave of one file, which one master file pairs: more
        // findings than the result table holds.  It takes the first 65,535
        // and the box says how many more there were.
        gui::press(main, IDC_SLAVE_RESET);
        const File &first = trees.master_files[2];
        ASSERT_EQ(first.name, "F000000.TXT");
        CreateDirectoryA((one + first.directory).c_str(), nullptr);
        ASSERT_TRUE(compare_trees::write_file_at(one + first.directory + first.name, std::string(first.size, 'x'),
                                                 first.written));
        EXPECT_EQ(create_list(main, gui::Side::Slave, one).text, gui::counts_text(1, 1));
        gui::press(main, IDC_COMPARE);
        expect_timing_box(gui::answer_next_box(IDOK, kLongMs), "the compare with one file");
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK, kLongMs)),
                  "Warrning | " + std::to_string(kFiles - 1 - 65535) +
                      " results were not listed: the result list is full | information");
        result = gui::find_dialog("Result", kLongMs);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "65535");
        expected.clear();
        for (int m = 0; m <= 65535; ++m)
            if (m != 2) expected.push_back(trees.master_files[static_cast<size_t>(m)].name + "\t---R--");
        expect_same_lines(gui::list_lines(result, IDC_RESULT_LIST), expected);
        close(result);
    });
}

bool file_exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool starts_with_signature(const std::string &path) {
    return gui::read_file(path).compare(0, 8, std::string(kListSignature, 8)) == 0;
}

const Lines kFileTypes = {"Table file (*.db)", "List file (*.lst)"};
constexpr int kTableType = 0, kListType = 1;

// "Save &As" of a side: the types the dialog offers and the one it starts
// with; then the type chosen (unless -1) and the name typed.
gui::FileTypes save_as(HWND main, gui::Side side, int type, const std::string &path) {
    gui::menu(main, side == gui::Side::Master ? IDM_MASTER_SAVE_AS : IDM_SLAVE_SAVE_AS);
    const gui::FileTypes offered = gui::file_types("Save");
    if (type >= 0) {
        EXPECT_TRUE(gui::choose_file_type("Save", type));
    }
    EXPECT_TRUE(gui::answer_file_dialog("Save", path));
    EXPECT_TRUE(wait_command_end(main));
    return offered;
}

// "&Load" of a side; the count it shows then.
std::string load(HWND main, gui::Side side, const std::string &path) {
    gui::menu(main, side == gui::Side::Master ? IDM_MASTER_LOAD : IDM_SLAVE_LOAD);
    EXPECT_TRUE(gui::answer_file_dialog("Open", path));
    EXPECT_TRUE(wait_command_end(main));
    if (gui::MessageBoxInfo box = gui::wait_message_box(0)) {
        ADD_FAILURE() << "loading " << path << ": " << gui::seen(box);
        gui::answer(box, IDOK);
    }
    return gui::text(main, gui::count_of(side));
}

// A side beyond the table limit goes into a list file, which loads on
// either side whatever its name; the table file type refuses it.  A side
// within the limit starts with the table file type.
// The dialog is probed from the answer of the counts box of a scan of
// 200,000 files until its count shows: every probe must be answered within a
// quarter of a second (a list box filled line by line kept the dialog from
// its messages for longer; the benchmark measures the speed).  The list then
// holds every file and scrolls through them.
TEST(LargeLists, TheMainDialogAnswersWhileTheListOfTwoHundredThousandFilesIsFilled) {
    const Trees &trees = large_trees::trees();
    ASSERT_EQ(trees.fault, "") << "the fixture trees were not made";
    constexpr UINT kProbeBoundMs = 250;
    gui::run_main_dialog([&](HWND main) {
        compare_trees::use_relative_paths(main);
        ASSERT_TRUE(gui::checked(main, IDC_FILL_LIST));
        gui::add_line(main, gui::list_of(gui::Side::Master), trees.master);
        gui::press(main, gui::create_of(gui::Side::Master));
        // The counts box is answered without waiting for the dialog (as
        // gui::answer does), and the count is read with a bound too: either
        // would wait out the fill and see only its end.
        const gui::MessageBoxInfo counts = gui::wait_message_box(kLongMs);
        ASSERT_EQ(counts.text, gui::counts_text(1, kFiles));
        PostMessageA(counts.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(counts.window, IDOK)));
        HWND count = GetDlgItem(main, gui::count_of(gui::Side::Master));
        const std::string files = std::to_string(kFiles);
        int unanswered = 0;
        EXPECT_TRUE(gui::wait_until(
            [&] {
                char text[32] = "";
                DWORD_PTR length = 0;
                const BOOL ok = SendMessageTimeoutA(count, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                                         kProbeBoundMs, &length);
                if (!ok) {
                    ++unanswered;
                    return false;
                }
                return text == files;
            },
            kLongMs));
        EXPECT_EQ(unanswered, 0) << "probes the dialog left unanswered for " << kProbeBoundMs << " ms";
        expect_list(main, gui::Side::Master, trees.master_files);
        // And it can be scrolled through them.
        HWND list = GetDlgItem(main, gui::list_of(gui::Side::Master));
        SCROLLINFO scroll{};
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_RANGE | SIF_PAGE;
        EXPECT_TRUE(GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL);
        ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &scroll));
        EXPECT_GT(scroll.nMax - scroll.nMin + 1, static_cast<int>(scroll.nPage));
    });
}

TEST(LargeLists, AListFileKeepsTwoHundredThousandFilesWhereATableFileCannot) {
    const Trees &trees = large_trees::trees();
    ASSERT_EQ(trees.fault, "") << "the fixture trees were not made";
    const std::string dir = gui::fresh_directory("large-saved");
    const std::string small = gui::fresh_directory("large-saved-small");
    gui::write_file(small + "\\a.txt", 10);
    gui::write_file(small + "\\b.txt", 20);
    gui::write_file(small + "\\c.txt", 30);
    gui::run_main_dialog([&](HWND main) {
        compare_trees::use_relative_paths(main);
        EXPECT_EQ(create_list(main, gui::Side::Master, trees.master).text, gui::counts_text(1, kFiles));

        // Typed without an extension: the list file type's.
        gui::FileTypes offered = save_as(main, gui::Side::Master, -1, dir + "\\all");
        EXPECT_EQ(offered.names, kFileTypes);
        EXPECT_EQ(offered.chosen, kListType) << "a side beyond the table limit starts with the list file";
        EXPECT_TRUE(gui::no_message_box());
        ASSERT_TRUE(file_exists(dir + "\\all.lst"));
        EXPECT_FALSE(file_exists(dir + "\\all"));
        EXPECT_TRUE(starts_with_signature(dir + "\\all.lst"));

        // The table file type: refused, nothing written; the box says why
        // (the number of files), not that the disk is full.
        save_as(main, gui::Side::Master, kTableType, dir + "\\table");
        const gui::MessageBoxInfo refusal = gui::answer_next_box(IDOK);
        EXPECT_EQ(refusal.caption, "Warrning") << gui::seen(refusal);
        EXPECT_EQ(refusal.icon, gui::Icon::Warning) << gui::seen(refusal);
        EXPECT_NE(refusal.text.find(std::to_string(kFiles)), std::string::npos) << gui::seen(refusal);
        EXPECT_FALSE(file_exists(dir + "\\table.db"));
        EXPECT_FALSE(file_exists(dir + "\\table"));

        // Loaded on the master side, and under a table file's name on the
        // slave side: the signature tells, not the name.
        ASSERT_TRUE(CopyFileA((dir + "\\all.lst").c_str(), (dir + "\\all-named.db").c_str(), FALSE));
        gui::press(main, IDC_MASTER_RESET);
        EXPECT_EQ(load(main, gui::Side::Master, dir + "\\all.lst"), std::to_string(kFiles));
        expect_list(main, gui::Side::Master, trees.master_files);
        EXPECT_EQ(load(main, gui::Side::Slave, dir + "\\all-named.db"), std::to_string(kFiles));
        expect_list(main, gui::Side::Slave, trees.master_files);
        HWND result = run_to_results(main, IDC_COMPARE, "the compare of the list with itself");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), Lines{" No difference were found !"});
        close(result);

        // A side within the limit: the table file first; either type loads
        // under the other's extension.
        gui::press(main, IDC_SLAVE_RESET);
        EXPECT_EQ(create_list(main, gui::Side::Slave, small).text, gui::counts_text(1, 3));
        offered = save_as(main, gui::Side::Slave, -1, dir + "\\small");
        EXPECT_EQ(offered.names, kFileTypes);
        EXPECT_EQ(offered.chosen, kTableType) << "a side within the table limit starts with the table file";
        ASSERT_TRUE(file_exists(dir + "\\small.db"));
        EXPECT_FALSE(starts_with_signature(dir + "\\small.db"));
        save_as(main, gui::Side::Slave, kListType, dir + "\\small-list");
        ASSERT_TRUE(file_exists(dir + "\\small-list.lst"));
        EXPECT_TRUE(starts_with_signature(dir + "\\small-list.lst"));
        ASSERT_TRUE(CopyFileA((dir + "\\small.db").c_str(), (dir + "\\small-table.lst").c_str(), FALSE));
        const Lines small_lines = gui::list_lines(main, IDC_SLAVE_LIST);
        EXPECT_EQ(load(main, gui::Side::Master, dir + "\\small-list.lst"), "3");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), small_lines);
        EXPECT_EQ(load(main, gui::Side::Slave, dir + "\\small-table.lst"), "3");
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), small_lines);
    });
}

// "S&earch" of the "File Usage " dialog: files modified after the date.
Lines usage_search(HWND usage, const char *day, const char *month, const char *year) {
    SendDlgItemMessageA(usage, IDC_USAGE_MODE, CB_SETCURSEL, 0, 0);  // "After date"
    for (int kind : {IDC_USAGE_SAME_DAY, IDC_USAGE_CREATED, IDC_USAGE_ACCESSED, IDC_USAGE_MODIFIED})
        gui::set_checked(usage, kind, kind == IDC_USAGE_MODIFIED);
    gui::set_text(usage, IDC_USAGE_DAY, day);
    gui::set_text(usage, IDC_USAGE_MONTH, month);
    gui::set_text(usage, IDC_USAGE_YEAR, year);
    gui::set_text(usage, IDC_USAGE_HOUR, "0");
    gui::set_text(usage, IDC_USAGE_MINUTE, "0");
    gui::press(usage, IDC_USAGE_SEARCH);
    expect_timing_box(gui::answer_next_box(IDOK, kLongMs), "the file usage search");
    return gui::list_lines(usage, IDC_USAGE_LIST);
}

TEST(LargeLists, DuplicatesAndFileUsageSearchEveryMasterFile) {
    const Trees &trees = large_trees::trees();
    ASSERT_EQ(trees.fault, "") << "the fixture trees were not made";
    gui::run_main_dialog([&](HWND main) {
        compare_trees::use_relative_paths(main);
        EXPECT_EQ(create_list(main, gui::Side::Master, trees.master).text, gui::counts_text(1, kFiles));

        HWND result = run_to_results(main, IDC_SEARCH_DUPLICATES, "the duplicate search");
        ASSERT_NE(result, nullptr);
        Lines expected;
        for (int m : trees.duplicates) expected.push_back(trees.master_files[static_cast<size_t>(m)].name + "\t----D-");
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), expected);
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), std::to_string(expected.size()));
        // The last of them is the last master file.
        ASSERT_EQ(trees.duplicates.back(), kFiles - 1);
        HWND zoom = zoom_line(result, static_cast<int>(expected.size()) - 1);
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(gui::text(zoom, IDC_ZOOM_CODE), "----D-");
        expect_zoom_of(gui::text(zoom, IDC_ZOOM_MASTER), trees.master_files.back());
        EXPECT_EQ(gui::text(zoom, IDC_ZOOM_SLAVE), "");
        close(zoom);
        close(result);
        gui::sync(main);

        gui::press(main, IDC_FILE_USAGE);
        HWND usage = gui::find_dialog("File Usage ");
        ASSERT_NE(usage, nullptr);
        expected.clear();
        for (int m : trees.late) expected.push_back(large_trees::list_line(trees.master_files[static_cast<size_t>(m)]));
        EXPECT_EQ(usage_search(usage, "01", "01", "2023"), expected);
        EXPECT_EQ(gui::status_text(usage, 2), std::to_string(expected.size()));
        ASSERT_GT(trees.late.back(), 65535);
        SendDlgItemMessageA(usage, IDC_USAGE_LIST, LB_SETCARETINDEX, static_cast<WPARAM>(expected.size() - 1), FALSE);
        gui::press(usage, IDC_USAGE_ZOOM);
        zoom = gui::find_dialog("ZOOM");
        ASSERT_NE(zoom, nullptr);
        expect_zoom_of(gui::text(zoom, IDC_ZOOM_MASTER), trees.master_files[static_cast<size_t>(trees.late.back())]);
        close(zoom);
        close(usage);
    });
}

// Not a test: the dialogs on two trees of any size, for a look at how long
// each step takes (printed) while the process's memory is watched from
// outside.  TARVIK_LARGE_MASTER and TARVIK_LARGE_SLAVE name the two roots
// (Windows paths); TARVIK_LARGE_FILL=0 scans without filling the lists.
// Run it with --gtest_also_run_disabled_tests --gtest_filter=*DISABLED_Dialogs*.
std::string environment(const char *name) {
    char value[1024] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

TEST(LargeLists, DISABLED_DialogsOnTreesOfAnySize) {
    const std::string master = environment("TARVIK_LARGE_MASTER"), slave = environment("TARVIK_LARGE_SLAVE");
    if (master.empty() || slave.empty()) GTEST_SKIP() << "TARVIK_LARGE_MASTER and TARVIK_LARGE_SLAVE name no trees";
    const bool fill = environment("TARVIK_LARGE_FILL") != "0";
    gui::run_main_dialog([&](HWND main) {
        DWORD last = GetTickCount();
        auto step = [&](const char *what, const std::string &seen) {
            const DWORD now = GetTickCount();
            std::printf("%-34s %8.1f s   %s\n", what, (now - last) / 1000.0, seen.c_str());
            std::fflush(stdout);
            last = now;
        };
        compare_trees::use_relative_paths(main);
        gui::set_checked(main, IDC_FILL_LIST, fill);
        step("start", fill ? "lists filled" : "lists not filled");
        for (gui::Side side : {gui::Side::Master, gui::Side::Slave}) {
            const std::string counts = gui::seen(create_list(main, side, side == gui::Side::Master ? master : slave));
            step(side == gui::Side::Master ? "scan of the master" : "scan of the slave",
                 counts + " | count " + gui::text(main, gui::count_of(side)));
        }
        gui::press(main, IDC_COMPARE);
        const gui::MessageBoxInfo timing = gui::answer_next_box(IDOK, kLongMs);
        step("compare, to its timing box", gui::seen(timing));
        HWND result = nullptr;
        wait_without_boxes([&] { return (result = gui::find_dialog("Result", 0)) != nullptr; }, "the compare");
        ASSERT_NE(result, nullptr);
        step("result dialog shown", "results " + gui::text(result, IDC_RESULT_COUNT));
        compare_trees::show_only(result, "TSRNDC");
        step("every finding shown", "results " + gui::text(result, IDC_RESULT_COUNT));
        close(result);
        gui::press(main, IDC_DISPLAY_RESULT);
        result = gui::find_dialog("Result", kLongMs);
        ASSERT_NE(result, nullptr);
        step("\"Dis&play Result\" again", "results " + gui::text(result, IDC_RESULT_COUNT));
        close(result);
    });
}

}  // namespace
