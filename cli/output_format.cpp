// Writing one result.
#include "cli/output_format.h"

#include "compare/record_text.h"
#include "platform/platform.h"

#include <cstdio>

namespace cli {

namespace {

// Starts with a comma because it is appended to an object that already has members; result_text
// closes that object. The name is written unescaped, so it must be plain text.
std::string side_json(const char *name, const compare::FileRecord &file, const Options &options) {
    const uint32_t time = file.mtime;
    // Made unsigned so that a stored -1 prints as 4294967295.
    const uint32_t crc = static_cast<uint32_t>(file.crc);
    std::string text = std::string(",\"") + name + "\":{\"size\":" + std::to_string(compare::file_size(file)) +
                       ",\"time\":" + std::to_string(time);
    // A list scanned without CRCs holds 0 for every file: no CRC is known.
    if (options.crc || crc != 0) text += ",\"crc\":" + std::to_string(crc);
    return text + "}";
}

}  // namespace

std::string json_string(const std::string &text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the
        // control-character test. As unsigned values they pass through unchanged.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string result_path(const compare::ResultRecord &result, const Options &options) {
    std::string path = compare::field_text(result.szPath, sizeof result.szPath) +
                       compare::field_text(result.szFileName, sizeof result.szFileName);
    // Must come before the separators are replaced, as it looks for a backslash: "\sub\File.h"
    // becomes "sub/File.h". Full paths keep theirs.
    if (options.relative && !path.empty() && path[0] == '\\') path.erase(0, 1);
    const char separator = platform::path_separator();
    if (separator != '\\')
        for (char &c : path)
            if (c == '\\') c = separator;
    return path;
}

std::string result_text(const compare::ResultRecord &result, const compare::FileRecord *master,
                        const compare::FileRecord *slave, const Options &options) {
    const std::string code = compare::field_text(result.szDiff, sizeof result.szDiff);
    std::string text;
    switch (options.format) {
    case Format::Line: text = code + "  " + result_path(result, options); break;
    case Format::Table:
        text = compare::field_text(result.szFileName, sizeof result.szFileName) + "\t" + code + "\t" +
               compare::field_text(result.szPath, sizeof result.szPath);
        break;
    case Format::Json:
        text = "{\"path\":" + json_string(result_path(result, options)) + ",\"code\":" + json_string(code);
        // A null record leaves its key out altogether.
        if (master) text += side_json("master", *master, options);
        if (slave) text += side_json("slave", *slave, options);
        text += "}";
        break;
    }
    // The NUL becomes part of the string, so callers must write it by size; c_str() would lose it.
    text += options.null_ends ? '\0' : '\n';
    return text;
}

}  // namespace cli
