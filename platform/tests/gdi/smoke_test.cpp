/*
 * Checks that a DC can be created without a reference DC.
 */
#include <gtest/gtest.h>
#include "platform/wingdi.h"
TEST(Smoke, Builds) { EXPECT_TRUE(CreateCompatibleDC(nullptr)); }
