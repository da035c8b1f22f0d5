/*
 * Turns a worker's requests into messages to the dialog and carries them out where they arrive.
 * The send functions pack their arguments into wparam and lparam, and carry_out_worker_message
 * casts them back, so both sides must change together. Texts and boxes travel as bare pointers,
 * which is why the messages are sent and not posted.
 */
#include "worker_messages.h"

#include "module_state.h"
#include "status_bar.h"
#include "logic/user_texts.h"

namespace tarvik {

void send_status_text(HWND dialog, UINT pane_message, const char *text) {
    SendMessageA(dialog, kWorkerStatusText, pane_message, reinterpret_cast<LPARAM>(text));
}

int send_message_box(HWND dialog, const char *text, const char *caption, UINT style) {
    WorkerBox box{text, caption, style};
    return static_cast<int>(SendMessageA(dialog, kWorkerMessageBox, 0, reinterpret_cast<LPARAM>(&box)));
}

void send_enable(HWND dialog, int id, bool on) { SendMessageA(dialog, kWorkerEnable, static_cast<WPARAM>(id), on ? 1 : 0); }

void send_tell(HWND dialog, const char *text) { send_message_box(dialog, text, kMessageCaption, MB_OK | MB_ICONINFORMATION); }

// result is written just for a message handled here; on false it keeps the caller's value.
bool carry_out_worker_message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, INT_PTR &result) {
    switch (message) {
    case kWorkerStatusText:
        set_status_text(dialog_state().status_bar, static_cast<UINT>(wparam), reinterpret_cast<const char *>(lparam));
        result = TRUE;
        return true;
    case kWorkerMessageBox: {
        const WorkerBox &box = *reinterpret_cast<const WorkerBox *>(lparam);
        // The worker stays blocked in its send until the user has answered the box.
        result = MessageBoxA(dialog, box.text, box.caption, box.style);
        return true;
    }
    case kWorkerEnable:
        EnableWindow(GetDlgItem(dialog, static_cast<int>(wparam)), lparam ? TRUE : FALSE);
        result = TRUE;
        return true;
    default:
        return false;
    }
}

}  // namespace tarvik
