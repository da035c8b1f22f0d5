// Systems without windows have no base export and import dialog.
#include "qrt32.h"

extern "C" {

int32_t CallExportASCII(int32_t, void *) { return 0; }

int32_t CallImportASCII(int32_t, void *) { return 0; }

}  // extern "C"
