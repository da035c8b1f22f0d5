// fm_host: a stand-in for Windows File Manager that loads the comparer as an
// extension, checks its answers and runs its commands from a frame window
// of its own.
//
//   fm_host.exe LIBRARY REPORT [COMMAND...]
//
// LIBRARY is a bare name (loaded as File Manager does, by the system's
// search) or a path (loaded with its own directory searched for its
// imports).  The host looks up the undecorated ANSI entry, shows its frame
// (frame.h), sends the load, toolbar-load and help-string events with
// records as File Manager fills them and checks what comes back, then sends
// each COMMAND (1 or 2) from its frame, each once the one before has
// returned; the dialogs they open are closed by whoever drives the host.
// Last it exits as File Manager does: the unload event, the library freed,
// the frame gone.  A scenario may also send the frame its exit, or another
// command, at any time (host_protocol.h).
//
// REPORT receives one line per finding; "FAIL: ..." lines are checks that
// failed.  Exit code: 0 when every check held, 1 otherwise, 2 when the
// library or its entry could not be found.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "extension.h"
#include "frame.h"
#include "report.h"

namespace {

using namespace fm_host;

HMODULE load_like_file_manager(const char *library) {
    bool is_path = std::strchr(library, '\\') || std::strchr(library, '/');
    return is_path ? LoadLibraryExA(library, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                   : LoadLibraryA(library);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fm_host LIBRARY REPORT [COMMAND...]\n");
        return 2;
    }
    if (!open_report(argv[2])) return 2;
    Extension extension;
    extension.library = load_like_file_manager(argv[1]);
    if (!extension.library) {
        note("FAIL: cannot load " + std::string(argv[1]));
        return 2;
    }
    char loaded[MAX_PATH] = "";
    GetModuleFileNameA(extension.library, loaded, sizeof loaded);
    note(std::string("loaded: ") + loaded);
    // Through the generic function type, as a looked-up entry is cast.
    extension.proc = reinterpret_cast<ExtensionProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(extension.library, "FMExtensionProc")));
    if (!extension.proc) {
        note("FAIL: no FMExtensionProc");
        return 2;
    }
    // File Manager calls a wide entry instead when there is one.
    check(GetProcAddress(extension.library, "FMExtensionProcW") == nullptr, "no wide entry");

    HWND frame = create_frame(extension);
    if (!frame) {
        note("FAIL: no frame window");
        return 2;
    }
    check_load(extension, frame);
    add_extension_menu(frame);
    check_toolbar_record(extension, frame);
    add_extension_buttons(frame);
    check_help_strings(extension, frame);
    check(extension.proc(frame, 150, 0) == 0, "another event answers 0");

    std::vector<int> commands;
    for (int i = 3; i < argc; ++i) commands.push_back(std::atoi(argv[i]));
    int code = run_frame(frame, commands);
    note("host ends with " + std::to_string(code));
    close_report();
    return code;
}
