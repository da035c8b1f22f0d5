// "&Save>>" of the result dialog offers the HTML page beside the text
// report; the page holds every displayed finding, and the compare's options.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using namespace compare_trees;

std::string file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A Windows path as a JSON string holds it, without the quotes.
std::string json_path(const std::string &path) {
    std::string text;
    for (char c : path) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return text;
}

TEST(ResultReport, SaveOffersTheHtmlPageOfTheDisplayedFindings) {
    const Trees trees = make_trees("result-report");
    const std::string folder = gui::fresh_directory("result-report-pages");
    gui::FileTypes offered;
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);  // CRCs, relative paths
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        show_only(result, "SRNC");  // all but the time finding
        gui::press(result, IDC_RESULT_SAVE);
        offered = gui::file_types("Save");
        EXPECT_TRUE(gui::choose_file_type("Save", 1));
        // Typed without an extension: the chosen type's is added.
        ASSERT_TRUE(gui::answer_file_dialog("Save", folder + "\\page"));
        gui::press(result, IDC_EXIT);
        EXPECT_TRUE(gui::wait_destroyed(result));
    });
    EXPECT_EQ(offered.names, (std::vector<std::string>{"Text file (*.txt)", "HTML page (*.html)"}));
    EXPECT_EQ(offered.chosen, 0) << "the text report stays the first choice";
    const std::string page = file_bytes(folder + "\\page.html");
    ASSERT_EQ(page.compare(0, 15, "<!DOCTYPE html>"), 0) << page.substr(0, 200);
    for (const char *finding : {"\"CONTENT.TXT\",\"-----C\"", "\"GONE.TXT\",\"---R--\"", "\"SIZE.TXT\",\"--S--C\"",
                                "\"FRESH.TXT\",\"---N--\""})
        EXPECT_NE(page.find(finding), std::string::npos) << finding;
    EXPECT_EQ(page.find("TIME.TXT"), std::string::npos) << "only what the dialog displays";
    EXPECT_NE(page.find("\"crc\":true"), std::string::npos);
    // The sides are named by the directories they were scanned from.
    EXPECT_NE(page.find("\"master\":\"" + json_path(trees.master)), std::string::npos) << page.substr(0, 2000);
    EXPECT_NE(page.find("\"slave\":\"" + json_path(trees.slave)), std::string::npos);
    EXPECT_NE(page.find("\"separator\":\"\\\\\""), std::string::npos);
}

}  // namespace
