// The engine's base export and import dialog (qrt32.dll, "EXPORTBASE"),
// driven as a user would: title, separators, the open-file box, and what OK
// does with a base container file.
#include "driver.h"
#include "one_member_base.h"
#include "qrt32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the export and import dialogs against a small base file in a scratch directory and checks
// both what they show and what they leave on disk. Each scenario hands gui::drive two lambdas: the
// first makes the call that shows the dialog, the second finds that dialog by its title and works
// it to its end. The files are read only after drive returns. Scenarios that press OK create an
// InDirectory first, because the text files are looked for in the current directory.
constexpr int kClient = 41;

const int kBrowse = 1000;
const int kPath = 1001;
const int kSeparator = 1002;

using Lines = std::vector<std::string>;

// The entries of the dialog's combo box, first to last.
Lines combo_entries(HWND dialog) {
    HWND combo = GetDlgItem(dialog, kSeparator);
    Lines out;
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so this must hold the longest entry with its
        // terminator; "SPACE" needs 6 bytes.
        char entry[32] = "";
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        out.emplace_back(entry);
    }
    return out;
}

// The index counts from 0 in the list's order, so 3 picks TAB from ; , SPACE TAB. CB_SETCURSEL
// sends the dialog no CBN_SELCHANGE.
void choose_separator(HWND dialog, int index) {
    SendMessageA(GetDlgItem(dialog, kSeparator), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The current directory for the scenario's length (the dialog writes and
// reads its text files there).
class InDirectory {
public:
    explicit InDirectory(const std::string &directory) {
        // The old directory has to be saved before the switch, or the destructor would have
        // nothing to go back to.
        GetCurrentDirectoryA(sizeof previous_, previous_);
        SetCurrentDirectoryA(directory.c_str());
    }
    ~InDirectory() { SetCurrentDirectoryA(previous_); }

private:
    char previous_[MAX_PATH] = "";
};

// The container dir\SHOP.MBF of the base SHOP, whose one member ITEMS
// (Number WORD, Label CSTRING20) holds 1 one and 2 two.
std::string write_shop(const std::string &dir) {
    std::string path = dir + "\\SHOP.MBF";
    gui::OneMemberBase shop{"SHOP", "ITEMS", {{"Number", "WORD"}, {"Label", "CSTRING20"}},
                            TB_SORT_ASC, 1, {}};
    for (const char *label : {"one", "two"}) {
        // 22 bytes are the 2 of the WORD and the 20 of the CSTRING20. The zero fill supplies the
        // number's high byte and pads the label.
        std::vector<uint8_t> record(22, 0);
        // Low byte of the little-endian Number: "one" starts with 'o' and gets 1, "two" gets 2.
        record[0] = static_cast<uint8_t>(label[0] == 'o' ? 1 : 2);
        std::strcpy(reinterpret_cast<char *>(record.data() + 2), label);
        shop.records.push_back(record);
    }
    gui::write_one_member_base(kClient, dir, path, shop);
    return path;
}

// Binary mode keeps each \r\n as it was written, so line ends can be compared. A file that cannot
// be opened gives an empty string.
std::string contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(ExportBase, ExportsTheMembersWithTabsAndImportsThemBack) {
    std::string dir = gui::fresh_directory("export-base-roundtrip");
    InDirectory here(dir);
    std::string base = write_shop(dir);
    gui::drive([] { return static_cast<INT_PTR>(CallExportASCII(0, nullptr)); },
               [&] {
                   HWND dialog = gui::find_dialog("Exporting Base");
                   ASSERT_TRUE(dialog);
                   gui::press(dialog, kBrowse);
                   ASSERT_TRUE(gui::answer_file_dialog("Select a file", base));
                   gui::sync(dialog);
                   choose_separator(dialog, 3);
                   EXPECT_EQ(gui::text(dialog, kSeparator), "TAB");
                   gui::press(dialog, IDOK);
                   EXPECT_TRUE(gui::wait_destroyed(dialog));
                   EXPECT_TRUE(gui::no_message_box());
               });
    // The text file takes the member's name, not the base's, with one line for each record.
    EXPECT_EQ(contents(dir + "\\ITEMS.TXT"), "1\tone\r\n2\ttwo\r\n");

    // Appending keeps the two exported lines, so the import meets two keys the base already has
    // and a new one. The temporary stream closes at the end of this statement, which puts the line
    // on disk before the import reads it.
    std::ofstream(dir + "\\ITEMS.TXT", std::ios::binary | std::ios::app) << "3\tthree\r\n";
    gui::drive([] { return static_cast<INT_PTR>(CallImportASCII(0, nullptr)); },
               [&] {
                   HWND dialog = gui::find_dialog("Importing Base");
                   ASSERT_TRUE(dialog);
                   gui::set_text(dialog, kPath, base);
                   choose_separator(dialog, 3);
                   gui::press(dialog, IDOK);
                   EXPECT_TRUE(gui::wait_destroyed(dialog));
                   EXPECT_TRUE(gui::no_message_box());
               });
    ASSERT_EQ(OpenMBase(kClient, base.c_str(), TB_OPEN_UPDATE), 0);
    EXPECT_EQ(GetNbRecs(kClient, "ITEMS"), 3);
    char label[21] = "";
    // Label is the second field and the imported record the third; the buffer has one byte more
    // than the 20 asked for.
    GetValue(kClient, "ITEMS", nullptr, 2, 3, label, 20);
    EXPECT_STREQ(label, "three");
    CloseCursor(kClient);
    // The two lines that replaced records of the same key.
    EXPECT_EQ(contents(dir + "\\ITEMS.ERR"), "1\tone\r\n2\ttwo\r\n");
}

TEST(ExportBase, WorkingWindowSaysPleaseWait) {
    // The template is shown without a dialog procedure or an owner, so only its own texts are
    // checked. It is modeless and has to be destroyed by hand.
    HWND working = CreateDialogA(GetModuleHandleA("qrt32.dll"), "EXPORTING", nullptr, nullptr);
    ASSERT_TRUE(working);
    EXPECT_EQ(gui::caption_of(working), "");
    EXPECT_EQ(gui::child_texts(working, "Static"), (Lines{"Please Wait", "Working.."}));
    DestroyWindow(working);
}

TEST(ExportBase, DialogOffersTheSeparatorsAndTheOpenFileBox) {
    std::string dir = gui::fresh_directory("export-base-browse");
    std::string base = dir + "\\SHOP.MBF";
    // Ten bytes are enough here: the file only has to be picked in the open-file box, and the
    // dialog is cancelled before OK could open it as a base.
    gui::write_file(base, 10);
    gui::drive([] { return static_cast<INT_PTR>(CallExportASCII(0, nullptr)); },
               [&] {
                   HWND dialog = gui::find_dialog("Exporting Base");
                   ASSERT_TRUE(dialog);
                   EXPECT_EQ(gui::child_texts(dialog, "Static"),
                             (Lines{"Base to export :", "Field separator :"}));
                   EXPECT_EQ(gui::text(dialog, kBrowse), "Brows >>");
                   EXPECT_EQ(combo_entries(dialog), (Lines{";", ",", "SPACE", "TAB"}));
                   EXPECT_EQ(gui::text(dialog, kSeparator), ";");
                   EXPECT_TRUE(GetPropA(dialog, "FUNCTION") != nullptr);

                   gui::press(dialog, kBrowse);
                   ASSERT_TRUE(gui::answer_file_dialog("Select a file", base));
                   gui::sync(dialog);
                   EXPECT_EQ(gui::text(dialog, kPath), base);
                   gui::press(dialog, IDCANCEL);
                   EXPECT_TRUE(gui::wait_destroyed(dialog));
               });
}

TEST(ExportBase, MissingBaseIsToldInABox) {
    std::string dir = gui::fresh_directory("export-base-missing");
    InDirectory here(dir);
    std::string missing = dir + "\\NONE.MBF";
    for (bool import : {false, true}) {
        // The message box carries the same caption as the dialog, so one title serves both checks.
        const char *title = import ? "Importing Base" : "Exporting Base";
        gui::drive(
            [import] {
                return static_cast<INT_PTR>(import ? CallImportASCII(0, nullptr)
                                                   : CallExportASCII(0, nullptr));
            },
            [&] {
                HWND dialog = gui::find_dialog(title);
                ASSERT_TRUE(dialog);
                gui::set_text(dialog, kPath, missing);
                choose_separator(dialog, 3);
                gui::press(dialog, IDOK);
                gui::MessageBoxInfo box = gui::wait_message_box();
                ASSERT_TRUE(box);
                EXPECT_EQ(box.caption, title);
                EXPECT_EQ(box.text, "Unable to open the base " + missing);
                // The box is answered first; the dialog is then expected to close by itself
                // instead of waiting for another path.
                gui::answer(box, IDOK);
                EXPECT_TRUE(gui::wait_destroyed(dialog));
            });
    }
    EXPECT_EQ(GetFileAttributesA((dir + "\\NONE.TXT").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
