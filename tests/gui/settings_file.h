// The scenarios of the settings dialog "Data Manager Option's Setup" (menu
// "&Qartel options") and of what it stores in tarvik.ini in the Windows
// directory: each test starts and ends without that file.
#ifndef TARVIK_GUI_SETTINGS_FILE_H
#define TARVIK_GUI_SETTINGS_FILE_H

#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "main_dialog_session.h"

namespace gui {

constexpr const char *kOptionsCaption = "Data Manager Option's Setup";

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override { DeleteFileA(ini_.c_str()); }
    void TearDown() override { DeleteFileA(ini_.c_str()); }

    // A key's value in a section of tarvik.ini; "(missing)" when it has none.
    std::string stored_in(const char *section, const char *key) const {
        char value[128] = "";
        GetPrivateProfileStringA(section, key, "(missing)", value, sizeof value, ini_.c_str());
        return value;
    }

    // Opens the dialog from the main dialog's menu; null when it did not open.
    static HWND open_options(HWND main) {
        menu(main, IDM_TABLE_OPTIONS);
        return find_dialog(kOptionsCaption);
    }

    const std::string ini_ = windows_directory() + "\\tarvik.ini";
};

}  // namespace gui

#endif
