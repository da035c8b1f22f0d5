// The compare worker.  Its job is made on the dialog thread when the compare
// starts; it reaches the dialog only through messages: its box and status
// texts (worker_messages.h), and at its end the command "Dis&play Result",
// so that the result dialog is opened by the dialog thread.
#include "compare_worker.h"

#include <memory>
#include <string>

#include "compare/compare.h"
#include "compare/timing.h"
#include "compare_summary.h"
#include "list_sides.h"
#include "logic/user_texts.h"
#include "module_state.h"
#include "status_bar.h"
#include "tarvik32_resource.h"
#include "worker_messages.h"
#include "workers.h"

namespace tarvik {

namespace {

struct CompareJob {
    HWND dialog = nullptr;
    compare::CompareRequest compare;
    bool crc_wanted = false;  // "Enable CRC checking ": pairs without a CRC are then counted in the box
};

// After a compare with the defaults of two trees under different roots:
// nothing pairs, and the findings alone do not say why.
constexpr char kNothingPaired[] =
    "Not one master file found a partner in the slave list. Lists made with \"Use full path\" keep each "
    "file's whole directory, so files under different roots never pair: every master file is reported "
    "removed and every slave file new.\r\n"
    "To compare the two trees with each other: press \"Reset\" on both sides, choose \"Use relative path\" "
    "on both sides, \"Add ..\" each side's directory again, press \"Master list Create\" and "
    "\"Slave list create\", then \"Compare\".";

// Posted: the worker ends at once, rather than wait inside the result
// dialog for as long as it stays open, where closing the main dialog
// meanwhile would wait for the worker in turn.
void open_results(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_RESULT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_DISPLAY_RESULT)));
}

DWORD WINAPI compare_worker(LPVOID parameter) {
    std::unique_ptr<CompareJob> job(static_cast<CompareJob *>(parameter));
    WorkerState &w = workers();
    send_status_text(job->dialog, kStatusPane1, "Comparing");
    uint32_t not_listed = 0, paired = 0, compared = 0;
    compare::CrcGaps gaps;
    const std::string told = compare::run_timed(
        [&]() -> std::optional<uint32_t> {
            compared = compare::run_compare(job->compare, &not_listed, &paired, &gaps);
            if (compared == 0) return std::nullopt;
            return compared;
        },
        "Master or Slave Empty \r\nNO  - files were compared ");
    const std::string gap_text = job->crc_wanted && compared != 0 ? compare::crc_gap_text(gaps) : "";
    send_tell(job->dialog, gap_text.empty() ? told.c_str() : (told + "\r\n" + gap_text).c_str());
    if (not_listed != 0)
        send_message_box(job->dialog, compare::not_listed_text(not_listed).c_str(), kWarrningCaption, MB_OK | MB_ICONINFORMATION);
    if (compared != 0 && paired == 0 && job->compare.key_fields >= 2)
        send_message_box(job->dialog, kNothingPaired, kWarrningCaption, MB_OK | MB_ICONINFORMATION);
    send_status_text(job->dialog, kStatusPane1, "Comparing Done!");
    w.compare_running = false;
    // Nothing compared, nothing to show: the box has said so, and a result
    // list would read as "no difference".
    if (compared != 0 && !w.closing) open_results(job->dialog);
    return 1;
}

}  // namespace

void start_compare(HWND dialog, int32_t key_fields) {
    WorkerState &w = workers();
    wait_for_compare_worker();  // one that has reported but not yet returned
    auto job = std::make_unique<CompareJob>();
    job->dialog = dialog;
    job->compare.key_fields = key_fields;
    job->compare.growth = dialog_state().table_sizes.growth;
    job->compare.tolerance = dialog_state().time_tolerance;
    job->crc_wanted = dialog_state().crc_wanted;
    dialog_state().compared = compare_summary(dialog, key_fields);
    // Sides beyond the table limit: the guards keep them as they are while
    // the compare runs.
    job->compare.master_list = side_list(kMasterSide);
    job->compare.slave_list = side_list(kSlaveSide);
    job->compare.not_read = {&dialog_state().master_not_read, &dialog_state().slave_not_read};
    w.compare_thread = CreateThread(nullptr, 0, compare_worker, job.get(), 0, nullptr);
    if (w.compare_thread) {
        job.release();  // the worker's now
        return;
    }
    // No thread: nothing runs, and the user is told so rather than left
    // waiting for a result that never comes.
    w.compare_running = false;
    MessageBoxA(dialog, "The compare could not be started: no thread could be made for it.", kWarrningCaption,
                MB_OK | MB_ICONWARNING);
}

}  // namespace tarvik
