// Writing the lines of a copy.
#include "cli/plan_output.h"

#include "cli/messages.h"
#include "cli/output_format.h"
#include "compare/json_text.h"
#include "compare/name_text.h"
#include "platform/platform.h"

namespace cli {

namespace {

using compare::json_string;

// The longest word of each kind ("UPDATE", "NOT DONE") and two blanks.
constexpr size_t kActionWidth = 8;
constexpr size_t kOutcomeWidth = 10;

// A text of the core's (a reason, a cause): exact under -0.
std::string core_text(const std::string &text, bool exact) { return exact ? text : safe_text(text); }

// What the reader must know beside the path, "" when nothing; `exact`: the
// names in it as they are (under -0), else as shown.
std::string detail_of(const syncing::Action &action, bool exact) {
    switch (action.kind) {
    case syncing::ActionKind::Case: {
        const std::string from = system_path(action.from);
        return "from " + (exact ? from : compare::shown_name(from));
    }
    case syncing::ActionKind::Skip: return core_text(action.reason, exact);
    case syncing::ActionKind::Update: return action.replaces_newer ? "replaces a newer file" : "";
    default: return "";
    }
}

std::string state_json(const char *key, const syncing::FileState &state) {
    std::string text = std::string(",\"") + key + "\":{\"size\":" + std::to_string(state.size) +
                       ",\"time\":" + std::to_string(state.mtime);
    if (state.crc_known) text += ",\"crc\":" + std::to_string(state.crc);
    return text + "}";
}

// `outcome`: for an action not done, its outcome's word ("" in a plan).
std::string action_json(const syncing::Action &action, const std::string &outcome, const std::string &cause) {
    std::string text = "{";
    if (!outcome.empty()) text += "\"outcome\":" + json_string(outcome) + ",";
    text += "\"action\":" + json_string(syncing::action_word(action.kind)) + "," +
            json_name_members("path", system_path(action.path));
    if (action.kind == syncing::ActionKind::Case) text += "," + json_name_members("from", system_path(action.from));
    if (!action.reason.empty()) text += ",\"reason\":" + json_string(action.reason);
    if (action.replaces_newer) text += ",\"replaces_newer\":true";
    if (!cause.empty()) text += ",\"cause\":" + json_string(cause);
    if (action.source.exists) text += state_json("source", action.source);
    if (action.target.exists) text += state_json("target", action.target);
    return text + "}";
}

// The record in the options' format, the word padded to `width`; `detail`
// as detail_of gives it for the format; `outcome` and `cause` for the JSON
// of an action not done.
std::string record(const std::string &word, size_t width, const syncing::Action &action, const std::string &detail,
                   const std::string &outcome, const std::string &cause, const Options &options) {
    const std::string path = system_path(action.path);
    std::string text;
    switch (options.format) {
    case Format::Html:  // the options refuse a page for a plan
    case Format::Line:
        if (options.null_ends) {
            text = word + "  " + path;
            break;
        }
        text = word + std::string(word.size() + 2 < width ? width - word.size() : 2, ' ') + compare::shown_name(path);
        if (!detail.empty()) text += "  (" + detail + ")";
        break;
    case Format::Table:
        if (options.null_ends) return word + '\0' + path + '\0' + detail + '\0';
        text = word + "\t" + compare::shown_name(path) + "\t" + detail;
        break;
    case Format::Json: text = action_json(action, outcome, cause); break;
    }
    return text + (options.null_ends ? '\0' : '\n');
}

}  // namespace

std::string system_path(const std::string &plan_path) { return syncing::under_root("", plan_path); }

std::string action_text(const syncing::Action &action, const Options &options) {
    const bool exact = options.null_ends;
    return record(syncing::action_word(action.kind), kActionWidth, action, detail_of(action, exact), "", "", options);
}

std::string not_done_text(const syncing::Action &action, const syncing::ActionResult &result,
                          const Options &options) {
    const std::string detail = std::string(syncing::action_word(action.kind)) +
                               (result.cause.empty() ? "" : ": " + core_text(result.cause, options.null_ends));
    const std::string word = syncing::outcome_word(result.outcome);
    return record(word, kOutcomeWidth, action, detail, word, result.cause, options);
}

}  // namespace cli
