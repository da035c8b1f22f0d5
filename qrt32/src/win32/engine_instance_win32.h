// The engine DLL's module instance (its resources: the export dialog).
#ifndef QRT_ENGINE_INSTANCE_WIN32_H
#define QRT_ENGINE_INSTANCE_WIN32_H

#include <windows.h>

namespace qrt {
HINSTANCE engine_instance();
}

#endif
