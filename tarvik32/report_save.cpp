#include "report_save.h"

#include "ask_file_name.h"
#include "compare/date_text.h"
#include "compare/report.h"
#include "logic/user_texts.h"

namespace tarvik {

void save_report(HWND owner, const compare::DisplayedResults &tables) {
    char path[kFileNameSize] = "*.txt";
    if (AskFileName(owner, path, "Save") != 0) return;
    if (compare::write_report(path, tables, compare::date_text_now()) != 0)
        MessageBoxA(owner, "Could not save !/ Disk full or write protected", kWarrningCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace tarvik
