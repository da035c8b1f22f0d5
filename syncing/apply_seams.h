// A hook for the tests of apply: sees (and may change) every block a copy
// read from its source before it is written, so that a test can make a
// source grow during its copy, or a copy go bad, without timing.  Only tests
// include this header; production code never sets it.
#ifndef SYNCING_APPLY_SEAMS_H
#define SYNCING_APPLY_SEAMS_H

#include <cstdint>
#include <string>

namespace syncing {

using CopiedBlockObserver = void (*)(const std::string &source, uint8_t *bytes, uint32_t count);
// Null turns it off.
void observe_copied_blocks(CopiedBlockObserver observer);
CopiedBlockObserver copied_block_observer();

}  // namespace syncing

#endif
