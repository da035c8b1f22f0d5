// The fixed parts of the HTML report: its style, the body its script fills
// and the script.  The policy names the style and the script by their
// hashes, so each is sent exactly as these give it.
#ifndef COMPARE_HTML_PAGE_TEXT_H
#define COMPARE_HTML_PAGE_TEXT_H

#include <string>

namespace compare {

const std::string &html_page_style();
const std::string &html_page_body();
const std::string &html_page_script();

}  // namespace compare

#endif
