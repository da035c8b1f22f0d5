// The refusals of the main dialog's commands, case by case.
#include <gtest/gtest.h>

#include <string>

#include "logic/command_guards.h"
#include "tarvik32_resource.h"

namespace tarvik {
namespace {

BusyState idle() { return BusyState{}; }
BusyState master_scan() { BusyState s; s.master_scan_running = true; return s; }
BusyState slave_scan() { BusyState s; s.slave_scan_running = true; return s; }
BusyState comparing() { BusyState s; s.compare_running = true; return s; }
BusyState empty_lists() { BusyState s; s.master_list_empty = s.slave_list_empty = true; return s; }
BusyState everything() {
    BusyState s;
    s.master_scan_running = s.slave_scan_running = s.compare_running = true;
    s.master_list_empty = s.slave_list_empty = true;
    return s;
}

struct Case {
    const char *name;
    int command;
    BusyState state;
    const char *text;  // "" : let through; "(silent)": refused without a box
    const char *caption;
};

std::string verdict(const Refusal &r) {
    if (!r.refused) return "";
    return r.text ? std::string(r.text) + " / " + r.caption : "(silent)";
}

std::string expected(const Case &c) {
    std::string text = c.text;
    if (text.empty() || text == "(silent)") return text;
    return text + " / " + c.caption;
}

const Case kCases[] = {
    // Commands with no guards pass whatever runs.
    {"exit while everything runs", IDC_EXIT, everything(), "", ""},
    {"add while a scan runs", IDC_MASTER_ADD, master_scan(), "", ""},
    {"unknown id", 12345, everything(), "", ""},

    // Create: one scan at a time; and no table replaced under a compare.
    {"create master idle", IDC_MASTER_CREATE, idle(), "", ""},
    {"create master during slave scan", IDC_MASTER_CREATE, slave_scan(), "Please wait Working!", "Message"},
    {"create slave during master scan", IDC_SLAVE_CREATE, master_scan(), "Please wait Working!", "Message"},
    {"create master during compare", IDC_MASTER_CREATE, comparing(), "Plase wait compare running", "Warrning"},
    {"create slave during compare", IDC_SLAVE_CREATE, comparing(), "Plase wait compare running", "Warrning"},

    // Abort does nothing, silently, without a scan.
    {"abort idle", IDC_ABORT_SCAN, idle(), "(silent)", ""},
    {"abort during compare only", IDC_ABORT_SCAN, comparing(), "(silent)", ""},
    {"abort during slave scan", IDC_ABORT_SCAN, slave_scan(), "", ""},

    // Compare: the compare guard comes before the scan guard.
    {"compare idle", IDC_COMPARE, idle(), "", ""},
    {"compare during compare", IDC_COMPARE, comparing(), "Plase wait compare running", "Warrning"},
    {"compare during scan", IDC_COMPARE, master_scan(), "Please wait Working!", "Message"},
    {"compare during both", IDC_COMPARE, everything(), "Plase wait compare running", "Warrning"},
    {"display result during compare", IDC_DISPLAY_RESULT, comparing(), "Plase wait compare running", "Warrning"},
    // The result dialog reads the file tables a scan writes.
    {"display result during master scan", IDC_DISPLAY_RESULT, master_scan(), "Please wait Working!", "Message"},
    {"display result during slave scan", IDC_DISPLAY_RESULT, slave_scan(), "Please wait Working!", "Message"},
    {"display result idle", IDC_DISPLAY_RESULT, idle(), "", ""},
    {"duplicates during compare", IDC_SEARCH_DUPLICATES, comparing(), "Plase wait process running", "Warrning"},
    {"duplicates during scan", IDC_SEARCH_DUPLICATES, slave_scan(), "Please wait Working!", "Message"},
    {"file usage during scan", IDC_FILE_USAGE, master_scan(), "(silent)", ""},
    {"file usage during compare", IDC_FILE_USAGE, comparing(), "(silent)", ""},
    {"file usage idle", IDC_FILE_USAGE, idle(), "", ""},

    // Reset: never under the worker that uses the side's table.
    {"reset master idle", IDC_MASTER_RESET, idle(), "", ""},
    {"reset master during master scan", IDC_MASTER_RESET, master_scan(), "Please wait Working!", "Message"},
    {"reset master during slave scan", IDC_MASTER_RESET, slave_scan(), "", ""},
    {"reset slave during slave scan", IDC_SLAVE_RESET, slave_scan(), "Please wait Working!", "Message"},
    {"reset slave during compare", IDC_SLAVE_RESET, comparing(), "Plase wait compare running", "Warrning"},

    // Save: the scan of that side, then a compare, then the empty list.
    {"save master empty", IDM_MASTER_SAVE, empty_lists(), "Empty list", "Message"},
    {"save as master empty", IDM_MASTER_SAVE_AS, empty_lists(), "Empty list", "Message"},
    {"save slave empty", IDM_SLAVE_SAVE, empty_lists(), "Empty list", "Message"},
    {"save as slave empty", IDM_SLAVE_SAVE_AS, empty_lists(), "Empty list", "Message"},
    {"save master during its scan", IDM_MASTER_SAVE, everything(), "Please wait scanning!", "Message"},
    {"save slave during its scan", IDM_SLAVE_SAVE_AS, everything(), "Please wait Scanning!", "Message"},
    {"save master during the other scan", IDM_MASTER_SAVE, slave_scan(), "", ""},
    {"save master during compare", IDM_MASTER_SAVE_AS, comparing(), "Plase wait compare running", "Warrning"},

    // Load: the scan of that side, then a compare.
    {"load master during its scan", IDM_MASTER_LOAD, master_scan(), "Please wait Scanning!", "Message"},
    {"load slave during its scan", IDM_SLAVE_LOAD, slave_scan(), "Please wait Scanning!", "Message"},
    {"load master during the other scan", IDM_MASTER_LOAD, slave_scan(), "", ""},
    {"load slave during compare", IDM_SLAVE_LOAD, comparing(), "Plase wait compare running", "Warrning"},
    {"load master with empty list", IDM_MASTER_LOAD, empty_lists(), "", ""},

    // The filters are read by a running scan.
    {"scan options during master scan", IDM_SCAN_OPTIONS, master_scan(), "Please wait Working!", "Message"},
    {"scan options during slave scan", IDM_SCAN_OPTIONS, slave_scan(), "Please wait Working!", "Message"},
    {"scan options during compare", IDM_SCAN_OPTIONS, comparing(), "", ""},
    // The settings are taken into a scan's job when it starts.
    {"table options during scan", IDM_TABLE_OPTIONS, slave_scan(), "", ""},
};

TEST(CommandGuards, EachCommandInEachState) {
    for (const Case &c : kCases) {
        EXPECT_EQ(verdict(refusal_for(c.command, c.state)), expected(c)) << c.name;
    }
}

// Zoom and Save of the result dialog read master and slave records by number.
TEST(CommandGuards, ResultDialogCommandsWaitForAScanOfEitherSide) {
    const struct {
        const char *name;
        int command;
        BusyState state;
        const char *text;
        const char *caption;
    } cases[] = {
        {"zoom during master scan", IDC_RESULT_ZOOM, master_scan(), "Please wait Working!", "Message"},
        {"zoom during slave scan", IDC_RESULT_ZOOM, slave_scan(), "Please wait Working!", "Message"},
        {"save during slave scan", IDC_RESULT_SAVE, slave_scan(), "Please wait Working!", "Message"},
        {"zoom idle", IDC_RESULT_ZOOM, idle(), "", ""},
        {"save during compare", IDC_RESULT_SAVE, comparing(), "", ""},
        // Its other commands read only the results.
        {"refresh during scan", IDC_RESULT_REFRESH, everything(), "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(verdict(result_refusal_for(c.command, c.state)), expected(Case{c.name, c.command, c.state, c.text, c.caption}))
            << c.name;
    }
}

}  // namespace
}  // namespace tarvik
