/*
 * Carries one command of the result dialog from the selected lines to a refreshed result table.
 * copy_chosen_findings gathers the findings, plans them, has the plan confirmed, runs it, tells
 * the outcome and then drops the results that a new look at the disk shows as settled. The plan
 * that confirm_copy hands back, not the one first made, is what runs, and the report matches its
 * actions to run.results by index, so the two must stay the same length and order. What leaves the
 * table is decided by the files themselves, not by the outcomes reported.
 */
#include "copy_commands.h"

#include <set>
#include <string>
#include <utility>

#include "ask_file_name.h"
#include "compare/file_tables.h"
#include "compare/table_names.h"
#include "compare/time_tolerance.h"
#include "copy_confirmation.h"
#include "copy_run.h"
#include "logic/user_texts.h"
#include "module_state.h"
#include "platform/platform.h"

namespace tarvik {

namespace {

constexpr char kNothingToCopy[] =
    "None of the chosen lines is a file that is missing or differs on the slave: nothing to copy.";
constexpr char kNothingToDelete[] =
    "None of the chosen lines is a file that only the slave has: nothing to delete.";

void inform(HWND owner, const std::string &text) {
    MessageBoxA(owner, text.c_str(), kMessageCaption, MB_OK | MB_ICONINFORMATION);
}

// The actions not done, one a line, with their causes.
std::string not_done_lines(const syncing::Plan &plan, const CopyRun &run, syncing::Outcome outcome) {
    std::string lines;
    for (size_t k = 0; k < plan.actions.size(); ++k) {
        // Skips are passed over because their results keep the NotDone they began with, and would
        // otherwise be listed as work left undone.
        if (plan.actions[k].kind == syncing::ActionKind::Skip || run.results[k].outcome != outcome) continue;
        lines += "  " + syncing::under_root("", plan.actions[k].path);
        if (!run.results[k].cause.empty()) lines += ": " + run.results[k].cause;
        lines += "\r\n";
    }
    return lines;
}

// Uses the same two conditions as not_done_lines, so that the number beside a title agrees with
// the lines under it. Each test adds 0 or 1.
uint64_t count_of(const syncing::Plan &plan, const CopyRun &run, syncing::Outcome outcome) {
    uint64_t count = 0;
    for (size_t k = 0; k < plan.actions.size(); ++k)
        count += plan.actions[k].kind != syncing::ActionKind::Skip && run.results[k].outcome == outcome;
    return count;
}

// Builds the text for the message box and gathers the titled lines of what went undone into
// `not_done` along the way. When apply_plan did not go ahead, its cause is the whole text and
// `not_done` stays empty, so tell_outcome offers no list to save.
std::string outcome_text(const syncing::Plan &plan, const CopyRun &run, std::string *not_done) {
    if (run.start != syncing::kApplied) return "Nothing was changed: " + run.start_cause;
    const syncing::ApplyReport &report = run.report;
    uint64_t files = 0, directories = 0;
    for (size_t k = 0; k < plan.actions.size(); ++k) {
        const syncing::Outcome outcome = run.results[k].outcome;
        // A file found already equal counts as done. With one copy Done, one AlreadyEqual and one
        // Failed, the text says "Done: 2 files" and the third appears under "Failed".
        if (outcome != syncing::Outcome::Done && outcome != syncing::Outcome::AlreadyEqual) continue;
        const syncing::ActionKind kind = plan.actions[k].kind;
        directories += kind == syncing::ActionKind::Mkdir;
        files += kind == syncing::ActionKind::Copy || kind == syncing::ActionKind::Update ||
                 kind == syncing::ActionKind::Delete;
    }
    std::string text = "Done: " + std::to_string(files) + (files == 1 ? " file" : " files");
    if (report.bytes_done) text += ", " + std::to_string(report.bytes_done) + " bytes written";
    text += "\r\n";
    if (directories) text += "Directories made: " + std::to_string(directories) + "\r\n";
    const struct {
        syncing::Outcome outcome;
        const char *title;
    } kinds[] = {{syncing::Outcome::Changed, "Changed since the compare, left alone"},
                 {syncing::Outcome::Failed, "Failed"},
                 {syncing::Outcome::NotDone, "Not done"}};
    for (const auto &kind : kinds) {
        const uint64_t count = count_of(plan, run, kind.outcome);
        if (count == 0) continue;
        const std::string lines = not_done_lines(plan, run, kind.outcome);
        text += std::string(kind.title) + ": " + std::to_string(count) + "\r\n" + lines;
        *not_done += std::string(kind.title) + ":\r\n" + lines;
    }
    if (report.stopped) text += "The copy was stopped after the file it was on.\r\n";
    if (report.disk_full) text += "The slave's disk is full: the copy stopped there.\r\n";
    if (!report.backup_folder.empty()) text += "Replaced and deleted files are in " + report.backup_folder + "\r\n";
    return text;
}

void save_not_done(HWND owner, const std::string &lines) {
    // Serves both ways: the pattern goes in, and the name to open is read from it afterwards.
    char buffer[256] = "*.txt";
    if (AskFileName(owner, buffer, "Save") != 0) return;
    platform::ReplacingFile file;
    // The chain stops at the first step that fails, and a failure in any of the three leads to the
    // one warning below.
    if (file.open(buffer) == 0 && file.write(lines.data(), static_cast<uint32_t>(lines.size())) && file.commit() == 0)
        return;
    MessageBoxA(owner, "Could not save !/ Disk full or write protected", kWarrningCaption, MB_OK | MB_ICONWARNING);
}

void tell_outcome(HWND owner, const syncing::Plan &plan, const CopyRun &run) {
    std::string not_done;
    const std::string text = outcome_text(plan, run, &not_done);
    if (not_done.empty()) return inform(owner, text);
    if (MessageBoxA(owner, (text + "\r\nSave the list of what was not done as a text file?").c_str(), kMessageCaption,
                    MB_YESNO | MB_ICONINFORMATION) == IDYES)
        save_not_done(owner, not_done);
}

// A finding's file under a root, in the list's form: the dialogs run where
// names are found without regard to case.
std::string under(const std::string &root, const ChosenFinding &finding) {
    std::string path = root;
    if (!path.empty() && path.back() != platform::path_separator()) path += platform::path_separator();
    // The first character of the relative directory is dropped because the root has just been
    // given its separator: "D:\B", "\SUB\" and "A.TXT" give "D:\B\SUB\A.TXT". The directory must
    // hold at least that one character, since substr(1) throws on an empty string, and must end
    // with a separator, as none is added before the name.
    return path + finding.relative_directory.substr(1) + finding.name;
}

// A new look at the files a finding concerns: alike now (a copy), or the
// slave's file gone (a deletion).
bool settled(const ChosenFinding &finding, const syncing::Plan &plan, CopyCommand command) {
    const std::string slave = under(plan.slave_root, finding);
    const platform::PathStatus now = platform::path_status(slave.c_str());
    // A deletion is judged by the slave's path alone; the master is looked at only for a copy.
    if (command == CopyCommand::DeleteFromSlave) return now.kind == platform::PathKind::Failure;
    const platform::PathStatus source = platform::path_status(under(plan.master_root, finding).c_str());
    // Contents are not read: two regular files of one size, with times equal under the tolerance
    // the compare is also given, count as alike.
    return source.kind == platform::PathKind::Regular && now.kind == platform::PathKind::Regular &&
           source.size == now.size &&
           compare::times_equal(static_cast<uint32_t>(source.modified), static_cast<uint32_t>(now.modified),
                                dialog_state().time_tolerance);
}

// The results whose files are settled leave the result table; the others
// stay as they were.
bool drop_settled(const ChosenFindings &chosen, const syncing::Plan &plan, CopyCommand command) {
    // A result is known by its pair of master and slave record numbers, which is how the findings
    // are found again in the output table.
    std::set<std::pair<uint16_t, uint16_t>> gone;
    for (const ChosenFinding &finding : chosen.findings)
        if (settled(finding, plan, command)) gone.insert({finding.master, finding.slave});
    TableInfo *output = GetTableInfo(compare::kListCursor, compare::kOutputTable);
    if (gone.empty() || !output) return false;
    // Counting down means that a deletion which renumbers the records behind it affects only those
    // already visited. Counting up with 4 and 5 both to go, the old 5 would become 4 and be
    // stepped over.
    for (int32_t record = TbGetNbRecs(output); record >= 1; --record) {
        compare::ResultRecord result{};
        if (TbGetRecord(output, record, &result, sizeof result) < 0) continue;
        if (gone.count({result.wRecMaster, result.wRecSlave})) TbDeleteRecord(output, record);
    }
    return true;
}

}  // namespace

bool copy_chosen_findings(HWND result_dialog, CopyCommand command) {
    // Messages are still served while a copy runs, so another command could arrive; it is turned
    // away without a box.
    if (workers().copy_running) return false;
    const ChosenFindings chosen = chosen_findings(result_dialog, command);
    // Looked at before the empty list, because a refusal brings its own reason, which "nothing to
    // copy" would hide.
    if (!chosen.refusal.empty()) {
        MessageBoxA(result_dialog, chosen.refusal.c_str(), kWarrningCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (chosen.findings.empty()) {
        inform(result_dialog, command == CopyCommand::CopyToSlave ? kNothingToCopy : kNothingToDelete);
        return false;
    }
    syncing::Plan planned;
    if (syncing::make_chosen_plan(chosen.input, &planned) != 0) {
        MessageBoxA(result_dialog, "Not enough memory to plan the copy. Nothing was changed.", kWarrningCaption,
                    MB_OK | MB_ICONWARNING);
        return false;
    }
    syncing::Plan plan;
    if (!confirm_copy(result_dialog, planned, command == CopyCommand::DeleteFromSlave, chosen.left_out, &plan)) return false;
    const CopyRun run = run_copy(result_dialog, plan);
    // The main dialog was closed meanwhile: its tables are gone with it.
    if (!dialog_state().lists_open || run.interrupted) {
        EndDialog(result_dialog, 1);
        return false;
    }
    if (!run.started) return false;
    tell_outcome(result_dialog, plan, run);
    // Each finding is judged by itself, so after a stopped or partly failed copy the files that
    // were finished leave the list and the others remain.
    return drop_settled(chosen, plan, command);
}

}  // namespace tarvik
