// The test fixture: one stage per test.
#pragma once

#include <gtest/gtest.h>

#include "AdvanceFixture.h"

namespace advtest {

class AdvanceTest : public ::testing::Test {
protected:
    AdvanceStage stage;
};

}  // namespace advtest
