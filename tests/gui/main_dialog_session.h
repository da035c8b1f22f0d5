// Opening the comparer's main dialog for a scenario (shared by the scenario
// files of the comparer).
#ifndef TARVIK_GUI_MAIN_DIALOG_SESSION_H
#define TARVIK_GUI_MAIN_DIALOG_SESSION_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver.h"
#include "tarvik32.h"
#include "tarvik32_resource.h"

namespace gui {

constexpr const char *kMainCaption = "Folvane";

// Runs the main dialog as TARVIK32_DlgBox does, with steps driving it from
// the driver thread; closes it with "E&xit" afterwards if the steps left it
// open.  Answers the dialog's end code.
inline INT_PTR run_main_dialog(const std::function<void(HWND)> &steps) {
    return drive([] { return static_cast<INT_PTR>(TARVIK32_DlgBox()); },
                 [&] {
                     HWND main = find_dialog(kMainCaption);
                     ASSERT_NE(main, nullptr) << "the main dialog did not open";
                     steps(main);
                     if (IsWindow(main)) press(main, IDC_EXIT);
                 });
}

// A directory as the lists keep it with full paths: no drive, upper case,
// ending in "\" (then whatever lies below it).
inline std::string stored(const std::string &root, const std::string &below = "") {
    std::string form = root.substr(2) + "\\" + below;
    CharUpperBuffA(&form[0], static_cast<DWORD>(form.size()));
    return form;
}

// Puts a line into a list box directly (the chooser is tested on its own).
inline void add_line(HWND dialog, int list, const std::string &line) {
    SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// What a message box showed, in one text to compare: caption | text | icon.
inline std::string seen(const MessageBoxInfo &box) {
    if (!box) return "(no box)";
    return box.caption + " | " + box.text + " | " + icon_name(box.icon);
}

}  // namespace gui

#endif
