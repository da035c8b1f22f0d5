// The confirmation names the direction with both roots, per kind of action
// its count and bytes, the files a copy would replace although they are
// newer, where replaced and deleted files go, the room needed against the
// room free, and every limit the plan breaks.  A plan that breaks one goes
// on only when the box naming them is checked; Cancel is the default
// button whenever a file would be replaced or deleted.
#include "copy_confirmation.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dialog_look.h"
#include "module_state.h"
#include "platform/platform.h"
#include "tarvik32_resource.h"
#include "ui/controls.h"
#include "ui/dialog_proc.h"

namespace tarvik {

namespace {

// Written by plan_to_run and tested by describe, which tells these skips from the others by it:
// they are summed up in one line instead of being named one by one.
constexpr char kNewerOnSlave[] = "newer on the slave";

std::string count_text(uint64_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string bytes_text(uint64_t bytes) { return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"); }

// Short names for the label of the override box, where several may stand in a row; the full
// wording of a limit comes from its refusal's text. The answer after the switch serves a value
// that has no case.
const char *limit_name(syncing::Limit limit) {
    switch (limit) {
    case syncing::Limit::MasterMissing: return "master missing";
    case syncing::Limit::SlaveMissing: return "slave missing";
    case syncing::Limit::MasterEmpty: return "master empty";
    case syncing::Limit::SlaveEmpty: return "slave empty";
    case syncing::Limit::MasterNotRead: return "master not all read";
    case syncing::Limit::TooManyDeletes: return "many deletions";
    case syncing::Limit::SystemRoot: return "a system root";
    case syncing::Limit::Overlap: return "overlapping directories";
    case syncing::Limit::NoRoom: return "too little room";
    }
    return "a limit";
}

// Meant for the plan as first made. plan_to_run clears the mark on the updates it turns into
// skips, so counting in its result would miss exactly the files the user is to decide about.
uint64_t newer_count(const syncing::Plan &plan) {
    uint64_t count = 0;
    for (const syncing::Action &action : plan.actions) count += action.replaces_newer;
    return count;
}

// The state of one open dialog, held on confirm_copy's stack and reached through the window's user
// data. `planned` is never changed; `run` and `refusals` are made anew from it by each call of
// show, so anything set in `run` before such a call is lost.
struct Confirmation {
    const syncing::Plan *planned;
    bool deletion;
    uint32_t left_out;
    syncing::Plan run;
    std::vector<syncing::Refusal> refusals;
};

void line(std::string &text, const std::string &more) { text += more + "\r\n"; }

// Describes c.run, the plan as the boxes make it at this moment, so the counts and bytes follow
// each click. `newer` comes from the first plan instead and stays the same whichever way the box
// stands.
std::string describe(const Confirmation &c, uint64_t newer) {
    const syncing::Plan &plan = c.run;
    const syncing::PlanTotals totals = syncing::plan_totals(plan);
    const auto total = [&](syncing::ActionKind kind) { return syncing::total_of(totals, kind); };
    std::string text;
    line(text, "From the master to the slave:");
    line(text, "  master  " + plan.master_root);
    line(text, "  slave   " + plan.slave_root);
    line(text, "");
    if (total(syncing::ActionKind::Mkdir).count)
        line(text, "Directories to make: " + std::to_string(total(syncing::ActionKind::Mkdir).count));
    if (total(syncing::ActionKind::Case).count)
        line(text, "Names to change in case only: " + std::to_string(total(syncing::ActionKind::Case).count));
    if (!c.deletion) {
        line(text, "Files to copy (missing on the slave): " +
                       count_text(total(syncing::ActionKind::Copy).count, "file", "files") + ", " +
                       bytes_text(total(syncing::ActionKind::Copy).bytes));
        line(text, "Files to replace (different on the slave): " +
                       count_text(total(syncing::ActionKind::Update).count, "file", "files") + ", " +
                       bytes_text(total(syncing::ActionKind::Update).bytes));
        // With ten updates of which three are over newer files, the unchecked box gives 7 files to
        // replace and "3 are newer on the slave: left alone"; checked, it gives 10 and "replaced
        // too".
        if (newer)
            line(text, "Of the chosen files, " + count_text(newer, "is", "are") +
                           " newer on the slave: " + (c.run.options.overwrite_newer
                                                         ? "replaced too (the box below is checked)"
                                                         : "left alone unless the box below is checked"));
    }
    if (c.deletion)
        line(text, "Files to delete (only the slave has them): " +
                       count_text(total(syncing::ActionKind::Delete).count, "file", "files") + ", " +
                       bytes_text(total(syncing::ActionKind::Delete).bytes));
    if (c.left_out)
        line(text, "Selected lines left alone, " + std::string(c.deletion ? "not files only the slave has: "
                                                                             : "neither missing nor different on the slave: ") +
                       std::to_string(c.left_out));
    for (const syncing::Action &action : plan.actions)
        if (action.kind == syncing::ActionKind::Skip && action.reason != kNewerOnSlave)
            line(text, "Left alone: " + action.path + " (" + action.reason + ")");
    const bool replaces = total(syncing::ActionKind::Update).count || total(syncing::ActionKind::Delete).count;
    if (replaces)
        line(text, "Replaced and deleted files are moved to " + plan.slave_root + platform::path_separator() +
                       syncing::kBackupFolder + platform::path_separator() + "<the time of the copy>");
    uint64_t free = 0;
    // Kept apart from the number, so that a query without an answer is shown as "not known" and
    // not as 0 bytes free.
    const bool known = platform::free_bytes(plan.slave_root.c_str(), &free);
    line(text, "Room needed on the slave: " + bytes_text(totals.bytes_needed) + "; free there: " +
                   (known ? bytes_text(free) : std::string("not known")));
    if (!c.refusals.empty()) {
        line(text, "");
        line(text, "This copy goes beyond the comparer's limits, and goes on only when the box below is checked:");
        for (const syncing::Refusal &refusal : c.refusals) line(text, "  - " + refusal.text);
    }
    return text;
}

bool anything_replaced(const syncing::Plan &plan) {
    for (const syncing::Action &action : plan.actions)
        if (action.kind == syncing::ActionKind::Update || action.kind == syncing::ActionKind::Delete) return true;
    return false;
}

// Works only after start has stored the pointer; before that the user data is null.
Confirmation &state_of(HWND dialog) {
    return *reinterpret_cast<Confirmation *>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

// Brings text, boxes and buttons in line with the two check boxes; start calls it once, and
// command after a click on either box. It begins from the untouched plan each time, which is how
// updates that were turned into skips come back when the box is checked again.
void show(HWND dialog) {
    Confirmation &c = state_of(dialog);
    const bool newer = ui::is_checked(dialog, IDC_CONFIRM_NEWER);
    c.run = plan_to_run(*c.planned, newer);
    c.refusals = syncing::check_limits(c.run);
    SetDlgItemTextA(dialog, IDC_CONFIRM_TEXT, describe(c, newer_count(*c.planned)).c_str());
    std::string names;
    for (const syncing::Refusal &refusal : c.refusals) names += (names.empty() ? "" : ", ") + std::string(limit_name(refusal.limit));
    SetDlgItemTextA(dialog, IDC_CONFIRM_OVERRIDE, ("Go on although: " + names).c_str());
    ShowWindow(GetDlgItem(dialog, IDC_CONFIRM_OVERRIDE), c.refusals.empty() ? SW_HIDE : SW_SHOW);
    // A check does not outlive the limits it was given for. If replacing newer files needs too
    // much room, unchecking that box may lift the limit; checking it again then shows the override
    // unchecked, to be accepted anew.
    if (c.refusals.empty()) ui::set_check(dialog, IDC_CONFIRM_OVERRIDE, false);
    // Also decides the default button below: while the go-on button is disabled, the default must
    // be Cancel, even if nothing would be replaced.
    const bool allowed = c.refusals.empty() || ui::is_checked(dialog, IDC_CONFIRM_OVERRIDE);
    EnableWindow(GetDlgItem(dialog, IDOK), allowed);
    // Cancel is the default while anything would be replaced or deleted.
    const int default_button = anything_replaced(c.run) || !allowed ? IDCANCEL : IDOK;
    SendMessageA(dialog, DM_SETDEFID, default_button, 0);
}

INT_PTR start(HWND dialog, LPARAM parameter) {
    // Has to come first, as state_of and show read the pointer.
    SetWindowLongPtrA(dialog, GWLP_USERDATA, parameter);
    Confirmation &c = state_of(dialog);
    set_class_icon(dialog);
    center_and_show(dialog);
    SetWindowTextA(dialog, c.deletion ? "Delete from slave" : "Copy to slave");
    SetDlgItemTextA(dialog, IDOK, c.deletion ? "&Delete" : "&Copy");
    ShowWindow(GetDlgItem(dialog, IDC_CONFIRM_NEWER), newer_count(*c.planned) && !c.deletion ? SW_SHOW : SW_HIDE);
    show(dialog);
    // The focus follows the default button that show has just chosen; the low word of the answer
    // is its id.
    SetFocus(GetDlgItem(dialog, static_cast<int>(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)))));
    // As the answer to WM_INITDIALOG, FALSE keeps the dialog manager from moving the focus set
    // here.
    return FALSE;
}

void command(HWND dialog, int id, int) {
    switch (id) {
    case IDC_CONFIRM_NEWER:
    case IDC_CONFIRM_OVERRIDE: show(dialog); break;
    case IDOK: {
        Confirmation &c = state_of(dialog);
        // Set only now, because show would replace the plan and its options with it. It stays
        // false when no limit is broken.
        c.run.options.force = !c.refusals.empty() && ui::is_checked(dialog, IDC_CONFIRM_OVERRIDE);
        // The same condition as `allowed` in show, tested again so that an IDOK that did not come
        // from the enabled button cannot pass a plan whose limits were not accepted.
        if (c.refusals.empty() || c.run.options.force) EndDialog(dialog, IDOK);
        break;
    }
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    default: break;
    }
}

void close(HWND dialog) { EndDialog(dialog, IDCANCEL); }

const ui::DialogHandlers kHandlers{start, command, close};

}  // namespace

syncing::Plan plan_to_run(const syncing::Plan &planned, bool replace_newer) {
    // The work is done on a copy, and an action is turned into a skip in place rather than
    // removed, so the indexes match those of the plan passed in.
    syncing::Plan plan = planned;
    plan.options.overwrite_newer = replace_newer;
    if (replace_newer) return plan;
    for (syncing::Action &action : plan.actions)
        if (action.kind == syncing::ActionKind::Update && action.replaces_newer) {
            action.kind = syncing::ActionKind::Skip;
            action.replaces_newer = false;
            action.reason = kNewerOnSlave;
        }
    return plan;
}

bool confirm_copy(HWND owner, const syncing::Plan &planned, bool deletion, uint32_t left_out, syncing::Plan *run) {
    // The plan to run starts empty and is filled by show while the dialog starts. The dialog keeps
    // a pointer to this local, which therefore has to outlive it.
    Confirmation c{&planned, deletion, left_out, syncing::Plan(), {}};
    const INT_PTR answer = ui::run_dialog(module().instance, IDD_COPY_CONFIRM, owner, kHandlers,
                                          reinterpret_cast<LPARAM>(&c));
    // With any other answer `*run` is left as the caller had it.
    if (answer != IDOK) return false;
    *run = std::move(c.run);
    return true;
}

}  // namespace tarvik
