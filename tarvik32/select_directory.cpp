/*
 * Forwards to the shared chooser's three-argument overload, adding the module's instance and logo
 * bitmap.
 */
#include "select_directory.h"

#include "module_state.h"
#include "tarvik32_resource.h"

namespace tarvik {

int SelectDirectory(HWND owner, char *buffer) {
    return SelectDirectory(owner, buffer, ChooserLogo{module().instance, IDB_LOGO});
}

}  // namespace tarvik
