// Writing one result.
#include "cli/output_format.h"

#include "compare/compare.h"
#include "compare/json_text.h"
#include "compare/name_text.h"
#include "compare/record_text.h"
#include "platform/platform.h"

namespace cli {

namespace {

using compare::base64;
using compare::json_string;

std::string side_json(const char *name, const compare::FileRecord &file, const Options &options) {
    const uint32_t time = file.mtime;
    const uint32_t crc = static_cast<uint32_t>(file.crc);
    std::string text = std::string(",\"") + name + "\":{\"size\":" + std::to_string(compare::file_size(file)) +
                       ",\"time\":" + std::to_string(time);
    // A list scanned without CRCs holds 0 for every file: no CRC is known,
    // and where CRCs were asked for, one not read is null, never 0.
    if (options.crc || crc != 0)
        text += ",\"crc\":" + (compare::crc_known(file.crc, compare::file_size(file)) ? std::to_string(crc) : "null");
    return text + "}";
}

// The table format's three fields, shown as names are, or under -0 exact,
// each ending with NUL, as a name may hold a tab or a line break.
std::string table_text(const compare::ResultRecord &result, const std::string &code, const Options &options) {
    const std::string name = compare::field_text(result.szFileName, sizeof result.szFileName);
    const std::string directory = compare::field_text(result.szPath, sizeof result.szPath);
    if (options.null_ends) return name + '\0' + code + '\0' + directory;
    return compare::shown_name(name) + "\t" + code + "\t" +
           compare::shown_name(directory, '\\', platform::names_are_utf8());
}

}  // namespace

std::string result_path(const compare::ResultRecord &result, const Options &options) {
    return result_directory(result, options) + compare::field_text(result.szFileName, sizeof result.szFileName);
}

std::string json_name_members(const std::string &key, const std::string &name) {
    std::string members = json_string(key) + ":" + json_string(name);
    if (!compare::is_utf8(name)) members += "," + json_string(key + "_bytes") + ":\"" + base64(name) + "\"";
    return members;
}

std::string result_directory(const compare::ResultRecord &result, const Options &options) {
    std::string directory = compare::field_text(result.szPath, sizeof result.szPath);
    if (options.relative && !directory.empty() && directory[0] == '\\') directory.erase(0, 1);
    // The list keeps backslashes between the directory's parts; a name's
    // own bytes stay as they are.
    const char separator = platform::path_separator();
    if (separator != '\\')
        for (char &c : directory)
            if (c == '\\') c = separator;
    return directory;
}

std::string result_text(const compare::ResultRecord &result, const compare::FileRecord *master,
                        const compare::FileRecord *slave, const Options &options) {
    const std::string code = compare::field_text(result.szDiff, sizeof result.szDiff);
    std::string text;
    switch (options.format) {
    case Format::Html:  // a page, never lines: the options refuse it without a file
    case Format::Line: {
        const std::string path = result_path(result, options);
        text = code + "  " + (options.null_ends ? path : compare::shown_name(path));
        break;
    }
    case Format::Table: text = table_text(result, code, options); break;
    case Format::Json:
        text = "{" + json_name_members("path", result_path(result, options)) + ",\"code\":" + json_string(code);
        if (master) text += side_json("master", *master, options);
        if (slave) text += side_json("slave", *slave, options);
        text += "}";
        break;
    }
    text += options.null_ends ? '\0' : '\n';
    return text;
}

}  // namespace cli
