// What a scenario needs to know of fm_host's frame window to play the user
// of File Manager: how to find it and which commands it takes.
#ifndef TARVIK_FM_HOST_HOST_PROTOCOL_H
#define TARVIK_FM_HOST_HOST_PROTOCOL_H

namespace fm_host {

// The frame window's class; one frame per host process.
constexpr const char *kFrameClass = "FmHostFrame";
// The host's "File > Exit": File Manager then sends the unload event, frees
// the extension and ends, whatever the extension has open.
constexpr int kExitCommand = 100;
// The menu delta the host gives the extension: its command n arrives at the
// frame as kMenuDelta + n (menu item or toolbar button).
constexpr int kMenuDelta = 200;

}  // namespace fm_host

#endif
