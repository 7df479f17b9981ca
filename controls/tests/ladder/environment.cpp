/*
 * Sets VEKO_HEADLESS to 1 before the first test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class HeadlessScreen : public testing::Environment {
public:
    void SetUp() override { setenv("VEKO_HEADLESS", "1", 1); }
};

// GoogleTest owns and deletes the environment.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

}  // namespace
