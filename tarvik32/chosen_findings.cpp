// The lists keep each file's directory either relative to the directory
// line it was scanned from or whole without its drive ("Use full path"),
// upper case.  A copy needs one master root and one slave root: each side
// scanned from exactly one directory line, and every chosen file's
// directory found under it.
#include "chosen_findings.h"

#include <cstring>

#include "compare/displayed_results.h"
#include "compare/list_path.h"
#include "compare/result_filter.h"
#include "compare/side_files.h"
#include "list_sides.h"
#include "module_state.h"
#include "platform/platform.h"
#include "tarvik32_resource.h"

namespace tarvik {

namespace {

// Given when either side has no directory line or more than one, or when its single root cannot be
// turned into a usable prefix.
constexpr char kOneDirectoryEach[] =
    "A copy needs one directory on each side, scanned into its list: the master's files go to the same place "
    "under the slave's directory. Press \"Reset\", \"Add ..\" one directory on each side, create both lists and "
    "compare again.";
constexpr char kDoesNotMap[] =
    "The chosen files cannot be placed under the slave's directory: their paths do not lie under the directory "
    "their list was scanned from, or a master file and its partner lie in different directories (\"Check full "
    "path\" off). Compare again with \"Check full path\" on, the same path setting on both sides.";

// A record's text field may be filled to its last byte with no terminator, so the length is
// bounded by the field's size.
std::string text_of(const char *field, size_t size) { return std::string(field, strnlen(field, size)); }

// What stands before the relative part of a side's directories: "\" for
// relative paths, else the root's directory without its drive, upper case,
// with its closing backslash.
bool root_of(const ScannedForm &form, std::string &root, std::string &prefix) {
    if (form.lines.size() != 1) return false;
    root = platform::full_path(form.lines[0]);
    // When the path cannot be made full, the line is used as it was entered.
    if (root.empty()) root = form.lines[0];
    prefix = "\\";
    if (form.relative) return true;
    const size_t colon = root.find(':');
    // Only whole paths need the drive letter. A root without one, such as a network path, is
    // refused here, though it passes above when the list holds relative paths.
    if (colon != 1) return false;  // a drive letter's path alone
    // "C:\Data" gives the prefix "\DATA\", while the root itself keeps its drive and letter case.
    // "C:\" gives "\".
    prefix = compare::upper_case(root.substr(2));
    if (prefix.empty() || prefix.back() != '\\') prefix += '\\';
    // A drive path with no backslash after the colon, such as "C:data", would give "DATA\" and is
    // refused.
    return prefix[0] == '\\';
}

// The directory of a side's record relative to its root; false when it
// does not lie under it.
bool relative_directory(const std::string &directory, const std::string &prefix, std::string &relative) {
    // Relative lists and whole paths scanned from a drive's root share this case: the directory
    // already starts at the root, and an empty one stands for the root itself.
    if (prefix == "\\") {
        relative = directory.empty() ? "\\" : directory;
        return relative[0] == '\\';
    }
    // The prefix's closing backslash keeps "\DATA2\" from passing as a directory under "\DATA\".
    if (directory.compare(0, prefix.size(), prefix) != 0) return false;
    // With the prefix "\DATA\", "\DATA\SUB\" becomes "\SUB\" and "\DATA\" becomes "\".
    relative = "\\" + directory.substr(prefix.size());
    return true;
}

// A directory that is there but cannot be opened for listing counts as absent in the side's facts.
bool listable(const std::string &root) {
    return platform::path_status(root.c_str()).kind == platform::PathKind::Directory &&
           platform::DirListing(root).is_open();
}

syncing::SideFacts facts_of(const ListSide &side, const std::string &root) {
    syncing::SideFacts facts;
    facts.exists = listable(root);
    facts.files = side_file_count(side);
    // This is a flag rather than a count: 1 stands for however many entries were noted as not
    // read.
    facts.not_read = (dialog_state().*side.not_read).empty() ? 0 : 1;
    return facts;
}

bool has(const char *code, char letter) { return std::strchr(code, letter) != nullptr; }

// Turns selected lines into findings and file records, written straight into the caller's
// ChosenFindings, which must outlive it. open() must succeed before take() is called, since it
// sets the prefixes and tables that take() reads. Once a refusal is set, the records gathered so
// far are incomplete and not to be used.
class Chooser {
public:
    Chooser(CopyCommand command, ChosenFindings &out) : command_(command), out_(out) {}

    bool open() {
        if (!root_of(scanned_form(kMasterSide), out_.input.master_root, master_prefix_) ||
            !root_of(scanned_form(kSlaveSide), out_.input.slave_root, slave_prefix_)) {
            out_.refusal = kOneDirectoryEach;
            return false;
        }
        tables_ = displayed_results();
        master_ = tables_.master_files();
        slave_ = tables_.slave_files();
        displayed_ = GetTableInfo(tables_.cursor, tables_.displayed.c_str());
        return true;
    }

    void take(int line) {
        const uint16_t number = compare::displayed_record_of_line(displayed_, line);
        compare::ResultRecord result{};
        // A line with no record behind it, or one that cannot be read, is passed over without
        // counting as left out.
        if (number == 0 || TbGetRecord(displayed_, number, &result, sizeof result) < 0) return;
        const char *code = result.szDiff;
        // The letter alone is not enough; the record numbers must agree with it. R with master 7
        // and slave 0 is a file to copy, while R with both numbers set is not.
        const bool removed = has(code, 'R') && result.wRecMaster != 0 && result.wRecSlave == 0;
        const bool differs = (has(code, 'T') || has(code, 'S') || has(code, 'C')) && result.wRecMaster != 0 &&
                             result.wRecSlave != 0 && !has(code, 'D');
        const bool added = has(code, 'N') && result.wRecSlave != 0 && result.wRecMaster == 0;
        const bool wanted = command_ == CopyCommand::CopyToSlave ? removed || differs : added;
        if (!wanted) {
            ++out_.left_out;
            return;
        }
        ChosenFinding finding;
        // The master goes first and fills in the finding's name and directory; the slave's record
        // is then checked against them. A number of 0 passes without adding a record, so the
        // input's record lists do not run parallel to the findings.
        if (!side_record(master_, result.wRecMaster, master_prefix_, out_.input.master, finding) ||
            !side_record(slave_, result.wRecSlave, slave_prefix_, out_.input.slave, finding)) {
            out_.refusal = kDoesNotMap;
            return;
        }
        finding.master = result.wRecMaster;
        finding.slave = result.wRecSlave;
        out_.findings.push_back(std::move(finding));
    }

private:
    // The record of one side (none: 0), its directory made relative; both
    // sides of a pair must meet in one relative place.
    bool side_record(const compare::SideFiles &files, uint16_t number, const std::string &prefix,
                     std::vector<compare::FileRecord> &records, ChosenFinding &finding) {
        if (number == 0) return true;
        compare::FileRecord record{};
        if (!files.file_at(number, record)) return false;
        std::string relative;
        // A path as long as the field is refused too, which leaves room for the terminator.
        if (!relative_directory(text_of(record.szPath, sizeof record.szPath), prefix, relative) ||
            relative.size() >= sizeof record.szPath)
            return false;
        const std::string name = text_of(record.szFileName, sizeof record.szFileName);
        // An empty name means no side has been taken yet. A master in "\A\" and a slave of the
        // same name in "\B\" fail here.
        if (!finding.name.empty() && (finding.name != name || finding.relative_directory != relative)) return false;
        finding.name = name;
        finding.relative_directory = relative;
        // Clearing the whole field first removes the tail of the longer old path and leaves the
        // new one terminated.
        std::memset(record.szPath, 0, sizeof record.szPath);
        std::memcpy(record.szPath, relative.data(), relative.size());
        records.push_back(record);
        return true;
    }

    CopyCommand command_;
    ChosenFindings &out_;
    std::string master_prefix_, slave_prefix_;
    compare::DisplayedResults tables_;
    compare::SideFiles master_, slave_;
    TableInfo *displayed_ = nullptr;
};

}  // namespace

int selected_lines(HWND result_dialog) {
    // LB_ERR is negative and would become a huge size for the caller's line array, so it is turned
    // into 0.
    const LRESULT count = SendDlgItemMessageA(result_dialog, IDC_RESULT_LIST, LB_GETSELCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

ChosenFindings chosen_findings(HWND result_dialog, CopyCommand command) {
    ChosenFindings out;
    Chooser chooser(command, out);
    if (!chooser.open()) return out;
    const int count = selected_lines(result_dialog);
    // The list box writes up to count line numbers into this array, so both must have the same
    // size.
    std::vector<int> lines(static_cast<size_t>(count));
    if (count > 0)
        SendDlgItemMessageA(result_dialog, IDC_RESULT_LIST, LB_GETSELITEMS, static_cast<WPARAM>(count),
                            reinterpret_cast<LPARAM>(lines.data()));
    for (int line : lines) {
        chooser.take(line);
        // The first line that does not map ends the whole command, so a selection is never planned
        // in part.
        if (!out.refusal.empty()) return out;
    }
    // The roots are probed on disk only after every line has mapped. An empty selection also gets
    // here, with no findings and no refusal.
    out.input.master_facts = facts_of(kMasterSide, out.input.master_root);
    out.input.slave_facts = facts_of(kSlaveSide, out.input.slave_root);
    syncing::PlanOptions &options = out.input.options;
    // Only a deletion plans as a mirror; a copy plans as an update.
    options.mode = command == CopyCommand::DeleteFromSlave ? syncing::Mode::Mirror : syncing::Mode::Update;
    options.overwrite_newer = true;  // planned, then left out unless the confirmation's box asks for them
    options.ignore_case = true;
    options.tolerance = dialog_state().time_tolerance;
    options.crc = dialog_state().crc_wanted;
    return out;
}

}  // namespace tarvik
