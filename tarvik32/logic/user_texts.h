// The captions of the comparer's message boxes.
//
// Every text the user sees -- these captions, the box texts at the places
// that show them, the labels of tarvik32.rc -- stands letter for letter as
// the comparer has always shown it, misspellings included: "Warrning",
// "Plase wait compare running", "Plase wait process running",
// "Developped by:", "data managment", "grows automaticaly", "succesfull".
// Users know these texts and scripts look for them; they are kept on
// purpose and are not to be corrected.
#ifndef TARVIK_USER_TEXTS_H
#define TARVIK_USER_TEXTS_H

namespace tarvik {

constexpr const char kMessageCaption[] = "Message";
constexpr const char kWarrningCaption[] = "Warrning";  // sic
constexpr const char kWarningCaption[] = "Warning";
// The table engine's caption, for the one box the comparer shows in its words.
constexpr const char kEngineErrorCaption[] = "ERROR !!";

}  // namespace tarvik

#endif
