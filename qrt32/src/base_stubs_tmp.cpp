// TEMPORARY until the bases land: answers "not available".
#include "qrt32.h"
extern "C" {
int32_t OpenMBase(int32_t, const char *, int32_t) { return -1; }
int32_t SaveMBase(int32_t, char *) { return 0; }
}
