#include "report_save.h"

#include "ask_file_name.h"
#include "core/label_text.h"
#include "core/report.h"
#include "core/user_texts.h"

namespace tarvik {

void save_report(HWND owner, const DisplayedResults &tables) {
    char path[kFileNameSize] = "*.txt";
    if (AskFileName(owner, path, "Save") != 0) return;
    if (write_report(path, tables, label_date_now()) != 0)
        MessageBoxA(owner, "Could not save !/ Disk full or write protected", kWarrningCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace tarvik
