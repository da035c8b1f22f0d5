// The "File Usage " dialog, opened from the main dialog on a master list of
// files whose time stamps the test sets: its controls, searches before, at
// and after a date on each kind of time stamp, the date check, Zoom and
// "&Save list".
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"

namespace {

using gui::add_line;
using gui::stored;

using Lines = std::vector<std::string>;

constexpr const char *kCaption = "File Usage ";

// Seconds since 1970 of a local date and time.
int64_t local(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

FILETIME file_time(int64_t seconds) {
    ULONGLONG ticks = static_cast<ULONGLONG>(seconds + 11644473600LL) * 10000000ULL;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// Creation and modification at `modified` (Wine keeps no creation time of
// its own on Linux and reports the modification time), last access at
// `accessed`.
bool stamp_file(const std::string &path, size_t size, int64_t accessed, int64_t modified) {
    if (!gui::write_file(path, size)) return false;
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME a = file_time(accessed), m = file_time(modified);
    BOOL ok = SetFileTime(file, &m, &a, &m);
    CloseHandle(file);
    return ok != FALSE;
}

// Four files; in the master list's order (by name):
//   MID.TXT    accessed and modified 15.06.2021 10:30
//   NEW.TXT    accessed and modified 20.01.2023 08:00
//   OLD.TXT    accessed and modified 10.01.2020 12:00
//   SPLIT.TXT  modified 15.06.2021 09:00, accessed the next day at 12:00
std::string stamped_tree() {
    std::string root = gui::fresh_directory("usage-tree");
    const int64_t mid = local(2021, 6, 15, 10, 30), fresh = local(2023, 1, 20, 8, 0),
                  old = local(2020, 1, 10, 12, 0), split = local(2021, 6, 15, 9, 0),
                  split_read = local(2021, 6, 16, 12, 0);
    EXPECT_TRUE(stamp_file(root + "\\mid.txt", 11, mid, mid));
    EXPECT_TRUE(stamp_file(root + "\\new.txt", 22, fresh, fresh));
    EXPECT_TRUE(stamp_file(root + "\\old.txt", 33, old, old));
    EXPECT_TRUE(stamp_file(root + "\\split.txt", 44, split_read, split));
    return root;
}

void scan_master(HWND main, const std::string &root, int files) {
    add_line(main, IDC_MASTER_LIST, root);
    gui::scan_list(main, gui::Side::Master, files);
}

HWND open_usage(HWND main) {
    gui::press(main, IDC_FILE_USAGE);
    return gui::find_dialog(kCaption);
}

Lines combo_lines(HWND dialog, int id) {
    Lines lines;
    LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[64] = "";
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

const int kKinds[] = {IDC_USAGE_SAME_DAY, IDC_USAGE_CREATED, IDC_USAGE_ACCESSED, IDC_USAGE_MODIFIED};

struct Query {
    int mode;  // 0 "After date", 1 "At Date", 2 "Before date"
    int kind;  // the radio button
    const char *day, *month, *year, *hour, *minute;
};

void enter(HWND dialog, const Query &q) {
    SendDlgItemMessageA(dialog, IDC_USAGE_MODE, CB_SETCURSEL, q.mode, 0);
    for (int kind : kKinds) gui::set_checked(dialog, kind, kind == q.kind);
    gui::set_text(dialog, IDC_USAGE_DAY, q.day);
    gui::set_text(dialog, IDC_USAGE_MONTH, q.month);
    gui::set_text(dialog, IDC_USAGE_YEAR, q.year);
    gui::set_text(dialog, IDC_USAGE_HOUR, q.hour);
    gui::set_text(dialog, IDC_USAGE_MINUTE, q.minute);
}

// "S&earch" with the timing box answered: the list's lines.
Lines search(HWND dialog, const Query &q) {
    enter(dialog, q);
    gui::press(dialog, IDC_USAGE_SEARCH);
    gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
    EXPECT_EQ(box.caption, "Message");
    const std::string tail = "used to compare\n\r 4 - files.";
    EXPECT_TRUE(box.text.size() > tail.size() && box.text.substr(box.text.size() - tail.size()) == tail)
        << box.text;
    return gui::list_lines(dialog, IDC_USAGE_LIST);
}

std::string date_text(int64_t seconds) {
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t when = static_cast<std::time_t>(seconds);
    const std::tm t = *std::localtime(&when);
    char text[64];
    std::snprintf(text, sizeof text, "%s %s%3d %02d:%02d:%02d %04d", days[t.tm_wday], months[t.tm_mon], t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return text;
}

TEST(FileUsage, OpensWithEveryControlAndToday) {
    std::string root = stamped_tree();
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 4);
        const std::time_t now = std::time(nullptr);
        const std::tm today = *std::localtime(&now);
        HWND usage = open_usage(main);
        ASSERT_NE(usage, nullptr);
        EXPECT_EQ(GetWindow(usage, GW_OWNER), main);
        struct {
            int id;
            const char *text;
        } buttons[] = {
            {IDC_USAGE_SAME_DAY, "Modif.=Last Access"}, {IDC_USAGE_CREATED, "Created"},
            {IDC_USAGE_ACCESSED, "Accessed"},           {IDC_USAGE_MODIFIED, "Modified"},
            {IDC_USAGE_SEARCH, "S&earch"},              {IDC_USAGE_ZOOM, "&Zoom"},
            {IDC_USAGE_SAVE_LIST, "&Save list"},        {IDC_EXIT, "&Exit"},
        };
        for (const auto &b : buttons) {
            EXPECT_TRUE(gui::visible(usage, b.id)) << b.text;
            EXPECT_EQ(gui::text(usage, b.id), b.text);
        }
        for (int id : {IDC_USAGE_DAY, IDC_USAGE_MONTH, IDC_USAGE_YEAR, IDC_USAGE_HOUR, IDC_USAGE_MINUTE,
                       IDC_USAGE_LIST, IDC_USAGE_MODE})
            EXPECT_TRUE(gui::visible(usage, id)) << id;
        Lines labels = gui::child_texts(usage, "Static");
        for (const char *label : {"DD / MM / YYYY", "Time:", "hh:mm"})
            EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;

        // The sorted list gives the mode numbers; "Before date" is chosen.
        EXPECT_EQ(combo_lines(usage, IDC_USAGE_MODE), (Lines{"After date", "At Date", "Before date"}));
        EXPECT_EQ(SendDlgItemMessageA(usage, IDC_USAGE_MODE, CB_GETCURSEL, 0, 0), 2);
        EXPECT_TRUE(gui::checked(usage, IDC_USAGE_SAME_DAY));
        EXPECT_FALSE(gui::checked(usage, IDC_USAGE_MODIFIED));

        char day[8], month[8], year[8], hour[8], minute[8];
        std::snprintf(day, sizeof day, "%02d", today.tm_mday);
        std::snprintf(month, sizeof month, "%02d", today.tm_mon + 1);
        std::snprintf(year, sizeof year, "%04d", today.tm_year + 1900);
        std::snprintf(hour, sizeof hour, "%d", today.tm_hour);
        std::snprintf(minute, sizeof minute, "%d", today.tm_min);
        EXPECT_EQ(gui::text(usage, IDC_USAGE_DAY), day);
        EXPECT_EQ(gui::text(usage, IDC_USAGE_MONTH), month);
        EXPECT_EQ(gui::text(usage, IDC_USAGE_YEAR), year);
        EXPECT_EQ(gui::text(usage, IDC_USAGE_HOUR), hour);
        EXPECT_EQ(gui::text(usage, IDC_USAGE_MINUTE), minute);

        EXPECT_TRUE(gui::list_lines(usage, IDC_USAGE_LIST).empty());
        EXPECT_EQ(gui::status_text(usage, 2), "");

        // The hits stay in the tables, but a new opening starts with an empty list.
        search(usage, {1, IDC_USAGE_MODIFIED, "15", "6", "2021", "0", "0"});
        EXPECT_EQ(gui::status_text(usage, 2), "2");
        gui::press(usage, IDC_EXIT);
        ASSERT_TRUE(gui::wait_destroyed(usage));
        usage = open_usage(main);
        ASSERT_NE(usage, nullptr);
        EXPECT_TRUE(gui::list_lines(usage, IDC_USAGE_LIST).empty());
        PostMessageA(usage, WM_CLOSE, 0, 0);
        EXPECT_TRUE(gui::wait_destroyed(usage));
    });
}

// Before, at and after a date on each kind of time stamp; every search
// replaces the hits of the one before, in master list order.
TEST(FileUsage, SearchesBeforeAtAndAfterOnEachKind) {
    std::string root = stamped_tree();
    const std::string dir = stored(root);
    const std::string MID = dir + "MID.TXT", NEW = dir + "NEW.TXT", OLD = dir + "OLD.TXT", SPLIT = dir + "SPLIT.TXT";
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 4);
        HWND usage = open_usage(main);
        ASSERT_NE(usage, nullptr);
        struct {
            const char *what;
            Query query;
            Lines hits;
        } cases[] = {
            // A file stamped exactly at the reference is neither before nor after it.
            {"modified before", {2, IDC_USAGE_MODIFIED, "15", "06", "2021", "10", "30"}, {OLD, SPLIT}},
            {"modified at", {1, IDC_USAGE_MODIFIED, "15", "06", "2021", "10", "30"}, {MID, SPLIT}},
            {"modified after", {0, IDC_USAGE_MODIFIED, "15", "06", "2021", "10", "30"}, {NEW}},
            {"created before", {2, IDC_USAGE_CREATED, "15", "06", "2021", "9", "0"}, {OLD}},
            {"created at", {1, IDC_USAGE_CREATED, "20", "01", "2023", "0", "0"}, {NEW}},
            {"created after", {0, IDC_USAGE_CREATED, "15", "06", "2021", "9", "0"}, {MID, NEW}},
            // The time fields play no part for the access time: 00:00 counts.
            {"accessed before", {2, IDC_USAGE_ACCESSED, "16", "06", "2021", "23", "59"}, {MID, OLD}},
            {"accessed at", {1, IDC_USAGE_ACCESSED, "16", "06", "2021", "23", "59"}, {SPLIT}},
            {"accessed after", {0, IDC_USAGE_ACCESSED, "16", "06", "2021", "23", "59"}, {NEW, SPLIT}},
            // Only files accessed on the day they were modified take part.
            {"same day before", {2, IDC_USAGE_SAME_DAY, "01", "01", "2022", "0", "0"}, {MID, OLD}},
            {"same day at", {1, IDC_USAGE_SAME_DAY, "15", "06", "2021", "0", "0"}, {MID}},
            {"same day after", {0, IDC_USAGE_SAME_DAY, "01", "01", "2021", "0", "0"}, {MID, NEW}},
            {"nothing found", {2, IDC_USAGE_MODIFIED, "01", "01", "2000", "0", "0"}, {" No record found !"}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(search(usage, c.query), c.hits);
            const bool none = c.hits.front() == " No record found !";
            EXPECT_EQ(gui::status_text(usage, 2), std::to_string(none ? 0 : c.hits.size()));
            EXPECT_EQ(gui::status_text(main, 1), "Searching Done!");
        }
    });
}

// The date check: an impossible date is normalised and written back before
// the search runs; a date not after the epoch is refused.
TEST(FileUsage, TheDateIsCheckedAndWrittenBack) {
    std::string root = stamped_tree();
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 4);
        HWND usage = open_usage(main);
        ASSERT_NE(usage, nullptr);
        // Day 0 (an empty day reads as 0) is no date: refused as typed.
        enter(usage, {1, IDC_USAGE_MODIFIED, "", "3", "2021", "0", "0"});
        gui::press(usage, IDC_USAGE_SEARCH);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Warning | Invalid date | none");
        EXPECT_EQ(gui::text(usage, IDC_USAGE_DAY), "");
        EXPECT_EQ(search(usage, {1, IDC_USAGE_MODIFIED, "02", "03", "2021", "0", "0"}), Lines{" No record found !"});
        EXPECT_EQ(gui::text(usage, IDC_USAGE_DAY), "2");
        EXPECT_EQ(gui::text(usage, IDC_USAGE_MONTH), "3");
        EXPECT_EQ(gui::text(usage, IDC_USAGE_YEAR), "2021");
        // Hour 24 is midnight after the day.
        search(usage, {0, IDC_USAGE_MODIFIED, "30", "6", "2021", "24", "0"});
        EXPECT_EQ(gui::text(usage, IDC_USAGE_DAY), "30");
        EXPECT_EQ(gui::text(usage, IDC_USAGE_MONTH), "6");
        EXPECT_EQ(gui::list_lines(usage, IDC_USAGE_LIST), Lines{stored(root) + "NEW.TXT"});

        enter(usage, {2, IDC_USAGE_MODIFIED, "1", "1", "1970", "12", "0"});
        gui::press(usage, IDC_USAGE_SEARCH);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Warning | Invalid date | none");
        EXPECT_TRUE(gui::no_message_box());  // no search ran
        EXPECT_EQ(gui::list_lines(usage, IDC_USAGE_LIST), Lines{stored(root) + "NEW.TXT"});
        EXPECT_EQ(gui::status_text(usage, 2), "1");

        enter(usage, {2, IDC_USAGE_MODIFIED, "x", "y", "z", "0", "0"});
        gui::press(usage, IDC_USAGE_SEARCH);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Warning | Invalid date | none");
    });
}

// "&Zoom" and a double click open the zoom dialog on the line with the
// focus; "&Save list" writes the report of the hits.
TEST(FileUsage, ZoomAndSaveList) {
    std::string root = stamped_tree();
    const std::string dir = stored(root);
    const std::string report = gui::fresh_directory("usage-report") + "\\hits.txt";
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 4);
        HWND usage = open_usage(main);
        ASSERT_NE(usage, nullptr);
        ASSERT_EQ(search(usage, {1, IDC_USAGE_MODIFIED, "15", "06", "2021", "0", "0"}),
                  (Lines{dir + "MID.TXT", dir + "SPLIT.TXT"}));

        SendDlgItemMessageA(usage, IDC_USAGE_LIST, LB_SETCARETINDEX, 1, FALSE);
        gui::press(usage, IDC_USAGE_ZOOM);
        HWND zoom = gui::find_dialog("ZOOM");
        ASSERT_NE(zoom, nullptr);
        EXPECT_NE(gui::text(zoom, IDC_ZOOM_MASTER).find("File :SPLIT.TXT"), std::string::npos);
        EXPECT_EQ(gui::text(zoom, IDC_ZOOM_SLAVE), "");
        EXPECT_EQ(gui::text(zoom, IDC_ZOOM_CODE), "At----");
        gui::press(zoom, IDC_EXIT);
        ASSERT_TRUE(gui::wait_destroyed(zoom));

        SendDlgItemMessageA(usage, IDC_USAGE_LIST, LB_SETCARETINDEX, 0, FALSE);
        PostMessageA(usage, WM_COMMAND, MAKEWPARAM(IDC_USAGE_LIST, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(GetDlgItem(usage, IDC_USAGE_LIST)));
        gui::sync(usage);
        zoom = gui::find_dialog("ZOOM");
        ASSERT_NE(zoom, nullptr);
        EXPECT_NE(gui::text(zoom, IDC_ZOOM_MASTER).find("File :MID.TXT"), std::string::npos);
        gui::press(zoom, IDC_EXIT);
        ASSERT_TRUE(gui::wait_destroyed(zoom));

        // The report: the header with the count and the date, one line per hit
        // with its master file (size, modification date, CRC 0: no CRCs taken).
        gui::press(usage, IDC_USAGE_SAVE_LIST);
        ASSERT_TRUE(gui::answer_file_dialog("Save", report));
        EXPECT_TRUE(gui::no_message_box());
        const std::string written = gui::read_file(report);
        const std::string start = "Number of selected result :2\t ";
        ASSERT_GT(written.size(), start.size() + 24);
        const std::string date = written.substr(start.size(), 24);
        const std::string expected =
            start + date + "\n\r\n-T---- Time diff.\r\n--S--- Size diff.\r\n---R-- Removed\r\n---N-- New\r\n"
            "----D- Duplicate file\r\n-----C CRC diff.\r\n\r\n" +
            "At----\t" + dir + "MID.TXT\r\nMaster :Size :11\tDate :" + date_text(local(2021, 6, 15, 10, 30)) +
            "\tCRC :not read\r\n" +
            "At----\t" + dir + "SPLIT.TXT\r\nMaster :Size :44\tDate :" + date_text(local(2021, 6, 15, 9, 0)) +
            "\tCRC :not read\r\n";
        EXPECT_EQ(written, expected);

        // Nothing to zoom into on a list without hits.
        search(usage, {2, IDC_USAGE_MODIFIED, "01", "01", "2000", "0", "0"});
        SendDlgItemMessageA(usage, IDC_USAGE_LIST, LB_SETCARETINDEX, 0, FALSE);
        gui::press(usage, IDC_USAGE_ZOOM);
        EXPECT_EQ(gui::find_dialog("ZOOM", 300), nullptr);
    });
}

// A master list without a file: the empty-master box; nothing was searched,
// so the list does not say that no record was found.
TEST(FileUsage, AnEmptyMasterListSaysSo) {
    std::string empty = gui::fresh_directory("usage-empty");
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, empty, 0);
        HWND usage = open_usage(main);
        ASSERT_NE(usage, nullptr);
        gui::press(usage, IDC_USAGE_SEARCH);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Message | Master Empty \r\nNO  - Search for dates | information");
        EXPECT_EQ(gui::list_lines(usage, IDC_USAGE_LIST), Lines{" Was not processed yet !"});
        EXPECT_EQ(gui::status_text(usage, 2), "0");
    });
}

}  // namespace
