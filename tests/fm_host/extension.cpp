#include "extension.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "host_protocol.h"
#include "report.h"

namespace fm_host {

namespace {

// An event's record in the highest free pages of the address space: in a
// 64-bit host above the first 4 GB, where a 64-bit File Manager's records
// may well lie, so that an entry that cut its parameter to 32 bits would
// miss the record (Wine keeps a thread's stack below 4 GB, where such a cut
// goes unseen).  Zero-filled; freed when it goes.
template <typename Record>
class HighRecord {
public:
    HighRecord()
        : record_(static_cast<Record *>(
              VirtualAlloc(nullptr, sizeof(Record), MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE))) {
        check(record_ != nullptr, "room for the event's record");
        check(sizeof(void *) == 4 || reinterpret_cast<std::uintptr_t>(record_) > 0xFFFFFFFFu,
              "the event's record lies above 4 GB");
    }
    ~HighRecord() {
        if (record_) VirtualFree(record_, 0, MEM_RELEASE);
    }
    HighRecord(const HighRecord &) = delete;
    HighRecord &operator=(const HighRecord &) = delete;
    bool held() const { return record_ != nullptr; }
    Record &operator*() const { return *record_; }
    LPARAM parameter() const { return reinterpret_cast<LPARAM>(record_); }

private:
    Record *record_;
};

// Gives an empty text when the item cannot be read, and at most 63 characters of a longer one.
std::string menu_item_text(HMENU menu, int position) {
    char text[64] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// The records as a 32-bit File Manager has them (a 64-bit one has its own
// sizes, with 64-bit pointers and handles).
static_assert(sizeof(void *) != 4 || sizeof(FMS_LOADA) == 52, "FMS_LOADA of a 32-bit process");
static_assert(sizeof(void *) != 4 || sizeof(FMS_TOOLBARLOAD) == 20, "FMS_TOOLBARLOAD of a 32-bit process");
static_assert(sizeof(void *) != 4 || sizeof(EXT_BUTTON) == 6, "EXT_BUTTON of a 32-bit process");
static_assert(sizeof(void *) != 4 || sizeof(FMS_HELPSTRINGA) == 136, "FMS_HELPSTRINGA of a 32-bit process");

}  // namespace

void check_load(Extension &extension, HWND frame) {
    // File Manager sets only the menu delta and expects the extension to name
    // the record's size.
    HighRecord<FMS_LOADA> record;
    if (!record.held()) return;
    FMS_LOADA &load = *record;
    load.wMenuDelta = kMenuDelta;
    LONG answer = extension.proc(frame, FMEVENT_LOAD, record.parameter());
    HMENU menu = load.hMenu;
    extension.menu = menu;
    extension.menu_title = load.szMenuName;
    check(answer != 0 && answer == static_cast<LONG>(reinterpret_cast<LPARAM>(menu)), "load answers the menu handle");
    check(load.dwSize == sizeof load, "load record size " + std::to_string(load.dwSize));
    check(std::strcmp(load.szMenuName, "C&heck dirs.") == 0,
          std::string("menu title '") + load.szMenuName + "'");
    check(IsMenu(menu) && GetMenuItemCount(menu) == 2, "menu has two items");
    check(GetMenuItemID(menu, 0) == 1 && menu_item_text(menu, 0) == "C&heck directory",
          "item 1 '" + menu_item_text(menu, 0) + "' id " + std::to_string(GetMenuItemID(menu, 0)));
    check(GetMenuItemID(menu, 1) == 2 && menu_item_text(menu, 1) == "&About",
          "item 2 '" + menu_item_text(menu, 1) + "' id " + std::to_string(GetMenuItemID(menu, 1)));
}

void check_toolbar_record(Extension &extension, HWND frame) {
    // File Manager presets the size to its own record's and accepts no other.
    HighRecord<FMS_TOOLBARLOAD> record;
    if (!record.held()) return;
    FMS_TOOLBARLOAD &toolbar = *record;
    toolbar.dwSize = sizeof toolbar;
    LONG answer = extension.proc(frame, FMEVENT_TOOLBARLOAD, record.parameter());
    extension.toolbar = toolbar;
    check(answer == 1, "toolbar load answers 1");
    check(toolbar.dwSize == sizeof toolbar,
          "toolbar record size kept " + std::to_string(toolbar.dwSize));
    check(toolbar.cButtons == 1 && toolbar.cBitmaps == 1 && toolbar.idBitmap != 0,
          "one button, one bitmap, bitmap " + std::to_string(toolbar.idBitmap));
    check(toolbar.lpButtons && toolbar.lpButtons[0].idCommand == 1 &&
              toolbar.lpButtons[0].idsHelp == 0 && toolbar.lpButtons[0].fsStyle == 0,
          "the button is command 1, help 0, a plain button");
    // File Manager hands the bitmap to its toolbar, which cuts it into
    // pictures of 16 x 15: the bitmap must be exactly that size to be shown
    // whole.
    HBITMAP bitmap = LoadBitmapA(extension.library, MAKEINTRESOURCEA(toolbar.idBitmap));
    BITMAP size{};
    if (bitmap) GetObjectA(bitmap, sizeof size, &size);
    check(bitmap && size.bmWidth == 16 * toolbar.cBitmaps && size.bmHeight == 15,
          "the button's bitmap is in the library, 16 x 15 a button (" + std::to_string(size.bmWidth) +
              " x " + std::to_string(size.bmHeight) + ")");
    if (bitmap) DeleteObject(bitmap);
}

void check_help_strings(const Extension &extension, HWND frame) {
    for (int command : {-1, 0, 1, 2, 99}) {
        HighRecord<FMS_HELPSTRINGA> record;
        if (!record.held()) return;
        FMS_HELPSTRINGA &help = *record;
        help.idCommand = command;
        LONG answer = extension.proc(frame, FMEVENT_HELPSTRING, record.parameter());
        check(answer == 1 && std::strcmp(help.szHelp, "Check Dirs.") == 0,
              "help string of command " + std::to_string(command) + " '" + help.szHelp + "'");
    }
}

}  // namespace fm_host
