// "&Install to File manager", "&Remove from File manager" and "&Index" of
// the main dialog, in the harness's private Wine prefix: the copies in its
// system directory, the two "winfile.ini" files and the help viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "driver.h"
#include "file_manager_host.h"
#include "main_dialog_session.h"

namespace {

using gui::run_main_dialog;
using gui::seen;

// What installing puts into the system directory.
const char *const kInstalledFiles[] = {"tarvik32.dll", "qrt32.dll", "pelun32.dll", "qrtpas.dll",
                                       "TARVIK.HLP"};
// The two settings files File Manager may read.
std::string windows_settings_file() { return gui::windows_directory() + "\\winfile.ini"; }

std::string installed(const std::string &name) { return gui::system_directory() + "\\" + name; }

void remove_installed_files() {
    for (const char *name : kInstalledFiles) {
        SetFileAttributesA(installed(name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(installed(name).c_str());
    }
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The help viewer (another process, Wine's winhlp32) once it shows our help
// file: its topic window (a rich edit) starts with the file's title.  The
// viewer's window comes first; the file follows when the help engine has
// handed it over.
constexpr const char *kHelpTitle = "Folvane help";

HWND help_viewer() { return FindWindowA("MS_WINHELP", nullptr); }

std::string topic_text(HWND viewer) {
    HWND topic = FindWindowExA(viewer, nullptr, "RichEdit20A", nullptr);
    char text[256] = "";
    DWORD_PTR answer = 0;
    if (topic)
        SendMessageTimeoutA(topic, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 2000, &answer);
    return text;
}

bool shows_our_help(HWND viewer) {
    return viewer && topic_text(viewer).rfind(kHelpTitle, 0) == 0;
}

HWND wait_help_viewer() {
    gui::wait_until([] { return shows_our_help(help_viewer()); });
    return help_viewer();
}

void close_help_viewer(HWND viewer) {
    DWORD pid = 0;
    GetWindowThreadProcessId(viewer, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageA(viewer, WM_CLOSE, 0, 0);
    if (process) {
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

// Answers the setup box that is up and returns what it showed.
std::string answer_setup_box(HWND main) {
    gui::MessageBoxInfo box = gui::wait_message_box();
    if (box) {
        EXPECT_EQ(GetWindow(box.window, GW_OWNER), main);
    }
    gui::answer(box, IDOK);
    return seen(box);
}

// Installs from the main dialog; expects the success box and the help
// viewer, which it closes.
void install_successfully(HWND main) {
    gui::menu(main, IDM_INSTALL_FILE_MANAGER);
    EXPECT_EQ(answer_setup_box(main), "Pelun setup | Installation succesfull | none");
    HWND viewer = wait_help_viewer();
    EXPECT_TRUE(shows_our_help(viewer)) << "no help viewer with the help after installing: "
                                        << (viewer ? topic_text(viewer) : "none");
    if (viewer) close_help_viewer(viewer);
}

void expect_installed_copies_are_the_loaded_files() {
    for (const char *name : kInstalledFiles) {
        std::string loaded = std::string(name) == "TARVIK.HLP"
                                 ? gui::build_directory() + "\\TARVIK.HLP"
                                 : gui::loaded_file_of(name);
        ASSERT_FALSE(loaded.empty()) << name;
        std::string copy = gui::file_bytes(installed(name));
        EXPECT_TRUE(copy != gui::kMissing && copy == gui::file_bytes(loaded))
            << installed(name) << " is not " << loaded;
    }
}

void expect_keys(const std::string &value) {
    EXPECT_EQ(gui::extension_key(windows_settings_file()), value);
    EXPECT_EQ(gui::extension_key(gui::user_settings_file()), value);
}

class FileManagerSetup : public ::testing::Test {
protected:
    void SetUp() override {
        gui::delete_extension_keys();
        remove_installed_files();
    }
    void TearDown() override {
        gui::delete_extension_keys();
        remove_installed_files();
    }
};

// Runs in a directory of its own while alive, and goes back.
struct InDirectory {
    char previous[MAX_PATH] = "";
    explicit InDirectory(const std::string &directory) {
        GetCurrentDirectoryA(sizeof previous, previous);
        SetCurrentDirectoryA(directory.c_str());
    }
    ~InDirectory() { SetCurrentDirectoryA(previous); }
};

TEST_F(FileManagerSetup, InstallCopiesTheLibrariesAndNamesTheExtensionForFileManager) {
    {
        // Libraries lying in the current directory are not the ones installed.
        std::string planted = gui::fresh_directory("planted-libraries");
        for (const char *name : kInstalledFiles) gui::write_file(planted + "\\" + name, 64);
        InDirectory in(planted);
        run_main_dialog([](HWND main) { install_successfully(main); });
    }
    expect_installed_copies_are_the_loaded_files();
    expect_keys("tarvik32.dll");

    // File Manager loads the extension by the bare name it reads; the host
    // lies where no copy is, so only the system directory's can be found.
    gui::Host host = gui::start_host("tarvik32.dll", {IDM_FM_CHECK_DIRECTORY});
    ASSERT_TRUE(host.started);
    HWND main = gui::find_dialog("Folvane", gui::kTimeoutMs, host.process.dwProcessId);
    EXPECT_NE(main, nullptr) << "the installed comparer opened no main dialog";
    if (main) PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_EXIT, BN_CLICKED), 0);
    EXPECT_EQ(gui::finish_host(host), 0) << gui::report_of(host);
    EXPECT_NE(lower(gui::report_of(host)).find("loaded: " + lower(installed("tarvik32.dll"))),
              std::string::npos)
        << gui::report_of(host);
}

TEST_F(FileManagerSetup, InstallingTwiceReplacesTheCopiesAndRewritesTheKey) {
    run_main_dialog([](HWND main) {
        install_successfully(main);
        // An older copy and another value: both are replaced.
        gui::write_file(installed("qrtpas.dll"), 100);
        WritePrivateProfileStringA("AddOns", "Directory scanner", "old.dll", "winfile.ini");
        install_successfully(main);
    });
    expect_installed_copies_are_the_loaded_files();
    expect_keys("tarvik32.dll");
}

// What the system directory holds of the installed set: each file's bytes
// (kMissing when absent), and whether a temporary file lies beside it.
struct InstalledSet {
    std::vector<std::string> bytes;
    std::vector<std::string> leftovers;
};

InstalledSet installed_set() {
    InstalledSet set;
    for (const char *name : kInstalledFiles) {
        set.bytes.push_back(gui::file_bytes(installed(name)));
        for (const char *ending : {".new", ".old"}) {
            std::string temporary = installed(name) + ending;
            if (GetFileAttributesA(temporary.c_str()) != INVALID_FILE_ATTRIBUTES) set.leftovers.push_back(temporary);
        }
    }
    return set;
}

void expect_set_unchanged(const InstalledSet &before, const InstalledSet &after) {
    for (size_t i = 0; i < before.bytes.size(); ++i)
        EXPECT_TRUE(before.bytes[i] == after.bytes[i]) << kInstalledFiles[i] << " was changed";
    EXPECT_EQ(after.leftovers, before.leftovers);
}

std::string in_use_box(const std::string &file) {
    return "Pelun setup | Error copying file to system directory\n\n" + file +
           " is in use: close File Manager (or any other program using it) first, then install again. "
           "Nothing was changed. | none";
}

// Installing fails and shows a box; no help is shown after it.  Answers
// what the box showed.
std::string install_failing() {
    std::string box;
    run_main_dialog([&](HWND main) {
        gui::menu(main, IDM_INSTALL_FILE_MANAGER);
        box = answer_setup_box(main);
        gui::sync(main);
        EXPECT_EQ(help_viewer(), nullptr) << "help shown after a failure";
    });
    return box;
}

// A target that cannot be written: as root under Wine a read-only attribute
// does not stop a write, so the file is held open without write sharing, as
// a library in use is held on Windows.  Or a directory stands in the way of
// the temporary copy, or of the name the comparer's previous copy is moved
// to: that stops the moves at the comparer, the last of the set, after the
// others were replaced.
// Every time each file of the set is as it was before (older copies of them
// all lie there), none is added, and no key is written.
TEST_F(FileManagerSetup, InstallThatCannotCopyShowsTheErrorAndChangesNothing) {
    const std::string copy_failed = "Pelun setup | Error copying file to system directory | none";
    const struct {
        const char *what;
        std::string in_the_way;  // a directory there; none: the target is held
        std::string box;
    } cases[] = {
        {"target in use", "", in_use_box("qrtpas.dll")},
        {"directory in the way of a copy", installed("tarvik32.dll.new"), copy_failed},
        {"directory in the way of the last move", installed("tarvik32.dll.old"), copy_failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *name : kInstalledFiles)
            ASSERT_TRUE(gui::write_file(installed(name), 10 + std::strlen(name))) << name;
        HANDLE held = INVALID_HANDLE_VALUE;
        if (!c.in_the_way.empty()) {
            ASSERT_TRUE(CreateDirectoryA(c.in_the_way.c_str(), nullptr));
        } else {
            // Put in place after the help file and two libraries.
            held = CreateFileA(installed("qrtpas.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        const InstalledSet before = installed_set();

        EXPECT_EQ(install_failing(), c.box);
        expect_keys(gui::kMissing);
        expect_set_unchanged(before, installed_set());
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        if (!c.in_the_way.empty()) RemoveDirectoryA(c.in_the_way.c_str());
        remove_installed_files();
    }
}

// File Manager has the installed set loaded (the stand-in host loads it by
// its bare name): installing again changes none of it, says what to close
// and writes no key.
TEST_F(FileManagerSetup, InstallOverTheCopyFileManagerHasLoadedChangesNothingAndSaysWhatToClose) {
    run_main_dialog([](HWND main) { install_successfully(main); });
    // An older help file and another key value: both must stay.
    ASSERT_TRUE(gui::write_file(installed("TARVIK.HLP"), 100));
    WritePrivateProfileStringA("AddOns", "Directory scanner", "old.dll", "winfile.ini");
    gui::Host host = gui::start_host("tarvik32.dll", {IDM_FM_CHECK_DIRECTORY});
    ASSERT_TRUE(host.started);
    EXPECT_NE(gui::find_dialog("Folvane", gui::kTimeoutMs, host.process.dwProcessId), nullptr)
        << "the host did not load the installed comparer";
    const InstalledSet before = installed_set();

    // The box names the first library of the set that the loader holds
    // (Wine lets the comparer itself be opened for writing, not the
    // libraries it imports).
    const std::string box = install_failing();
    EXPECT_TRUE(box == in_use_box("tarvik32.dll") || box == in_use_box("qrt32.dll") ||
                box == in_use_box("pelun32.dll") || box == in_use_box("qrtpas.dll"))
        << box;
    expect_set_unchanged(before, installed_set());
    EXPECT_EQ(gui::extension_key(windows_settings_file()), "old.dll");

    gui::exit_host(host);
    EXPECT_EQ(gui::finish_host(host), 0) << gui::report_of(host);
}

TEST_F(FileManagerSetup, RemoveLeavesBothKeysEmptyAndTheCopiesInPlace) {
    run_main_dialog([](HWND main) {
        install_successfully(main);
        gui::menu(main, IDM_REMOVE_FILE_MANAGER);
        EXPECT_EQ(answer_setup_box(main), "Pelun setup | Remove succesfull | none");
    });
    expect_keys("");
    expect_installed_copies_are_the_loaded_files();
}

// "&Index" asks for the help file beside the comparer by its full path: it is
// shown even when the current directory holds none.
TEST_F(FileManagerSetup, IndexOpensTheHelpFileBesideTheComparer) {
    InDirectory in(gui::fresh_directory("no-help-here"));
    run_main_dialog([](HWND main) {
        gui::menu(main, IDM_HELP_INDEX);
        HWND viewer = wait_help_viewer();
        EXPECT_TRUE(shows_our_help(viewer)) << (viewer ? topic_text(viewer) : "no viewer");
        if (viewer) close_help_viewer(viewer);
    });
}

}  // namespace
