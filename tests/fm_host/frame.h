// The host's frame window: File Manager's main window as far as an extension
// meets it.  Its menu bar holds "&File" with "E&xit" and the extension's
// menu, its toolbar the extension's buttons; both send the extension its
// commands.  On exit it does what File Manager does: it sends the unload
// event, frees the library and ends, whatever the extension still shows.
#ifndef TARVIK_FM_HOST_FRAME_H
#define TARVIK_FM_HOST_FRAME_H

#include <windows.h>

#include <vector>

#include "extension.h"

namespace fm_host {

// The frame, shown, for this extension (which must outlive it); null when
// it cannot be made.
HWND create_frame(Extension &extension);
// The extension's menu (its command ids moved by the menu delta) on the menu
// bar, and its buttons on the toolbar, each checked as the toolbar shows it.
void add_extension_menu(HWND frame);
void add_extension_buttons(HWND frame);
// Sends the commands one after the other, each once the one before has
// returned, then exits as "E&xit" does; serves the frame until it has gone.
// Answers the exit code: 0 when every check held, 1 otherwise.
int run_frame(HWND frame, const std::vector<int> &commands);

}  // namespace fm_host

#endif
