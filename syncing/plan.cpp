// (being written)
#include "syncing/syncing.h"
