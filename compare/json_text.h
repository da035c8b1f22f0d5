// Text as JSON, for the command line's json lines and the HTML report's
// data: strict JSON in UTF-8 whatever bytes a name holds.
#ifndef COMPARE_JSON_TEXT_H
#define COMPARE_JSON_TEXT_H

#include <string>

namespace compare {

// Text as a JSON string, quotes included.  A byte that is no UTF-8
// character becomes U+FFFD (the exact bytes go beside it, base64).
std::string json_string(const std::string &text);

// Bytes in base64 (RFC 4648, with padding).
std::string base64(const std::string &bytes);

}  // namespace compare

#endif
