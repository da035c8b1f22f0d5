/*
 * Resizes numbered files in one fresh directory to a terabyte or to nothing, both through
 * size_all.
 */
#include "held_tree.h"

#include "driver.h"

namespace gui {

namespace {

constexpr uint64_t kHeldSize = 1ull << 40;

}  // namespace

HeldTree::HeldTree(const std::string &name, int files) : root_(fresh_directory(name)), files_(files) {
    hold();
}

bool HeldTree::size_all(uint64_t size) const {
    bool ok = !root_.empty();
    // With ok tested last, the remaining files are still resized after one fails.
    for (int i = 0; i < files_; ++i) ok = write_sized_file(root_ + "\\held" + std::to_string(i) + ".bin", size) && ok;
    return ok;
}

bool HeldTree::hold() const { return size_all(kHeldSize); }

bool HeldTree::release() const { return size_all(0); }

}  // namespace gui
