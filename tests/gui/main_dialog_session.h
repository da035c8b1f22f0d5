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

// What a message box showed, in one text to compare: caption | text | icon.
inline std::string seen(const MessageBoxInfo &box) {
    if (!box) return "(no box)";
    return box.caption + " | " + box.text + " | " + icon_name(box.icon);
}

}  // namespace gui

#endif
