// Windows of the frame's tests run on the headless screen; include in one file per program.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

namespace frametest {

class HeadlessScreen : public testing::Environment {
public:
    void SetUp() override { setenv("VEKO_HEADLESS", "1", 1); }
};

inline const auto* const g_headlessScreen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

}  // namespace frametest
