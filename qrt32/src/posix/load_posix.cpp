// Loading the engine as a shared library on POSIX systems: the same state as
// on Windows, without the window broadcast (there are no windows to tell).
#include "src/engine/engine.h"

namespace {

__attribute__((constructor)) void on_load() { qrt::engine_attach(); }
__attribute__((destructor)) void on_unload() { qrt::engine_detach(); }

}  // namespace
