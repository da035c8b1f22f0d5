// Saving and loading the master and slave lists (menus "&Master" and
// "&Slave").  Their guards are in place; the saving and loading come with the
// saved lists.
#include "commands.h"

namespace tarvik {

void on_master_save_as(HWND) {}
void on_master_save(HWND) {}
void on_master_load(HWND) {}
void on_slave_save_as(HWND) {}
void on_slave_save(HWND) {}
void on_slave_load(HWND) {}

}  // namespace tarvik
