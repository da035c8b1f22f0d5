// The library's module instance, used for every dialog and resource it loads.
#ifndef PELUN32_MODULE_H
#define PELUN32_MODULE_H

#include <windows.h>

HINSTANCE module_instance();

#endif
