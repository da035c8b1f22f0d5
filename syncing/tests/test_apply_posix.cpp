#include <gtest/gtest.h>
TEST(ApplyPosix, Placeholder) {}
