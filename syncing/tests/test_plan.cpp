#include "syncing/syncing.h"

#include <gtest/gtest.h>

TEST(OwnNames, AreTheThreeOfTheSlavesRootplan) {
    EXPECT_TRUE(syncing::is_own_name(".tarvik-backup"));
    EXPECT_FALSE(syncing::is_own_name("tarvik-backup"));
}
