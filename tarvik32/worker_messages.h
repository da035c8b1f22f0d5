// What a worker asks of the main dialog.  A worker touches no window: it
// sends the dialog these messages and the dialog thread carries them out, in
// the order they were sent (SendMessage returns once that is done, so the
// texts may live on the worker's stack).
#ifndef TARVIK32_WORKER_MESSAGES_H
#define TARVIK32_WORKER_MESSAGES_H

#include <windows.h>

namespace tarvik {

// wparam: the status pane's message (kStatusPane1 ...), lparam: the text.
constexpr UINT kWorkerStatusText = WM_APP + 2;
// lparam: a WorkerBox; answers what MessageBox answered.
constexpr UINT kWorkerMessageBox = WM_APP + 3;
// wparam: a control id, lparam: 1 to enable it, 0 to disable it.
constexpr UINT kWorkerEnable = WM_APP + 4;

struct WorkerBox {
    const char *text;
    const char *caption;
    UINT style;
};

// The worker's side.
void send_status_text(HWND dialog, UINT pane_message, const char *text);
int send_message_box(HWND dialog, const char *text, const char *caption, UINT style);
void send_enable(HWND dialog, int id, bool on);
// "Message" with the information icon, as tell() shows it.
void send_tell(HWND dialog, const char *text);

// The dialog thread's side: carries out a worker message; false for any
// other message.
bool carry_out_worker_message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, INT_PTR &result);

}  // namespace tarvik

#endif
