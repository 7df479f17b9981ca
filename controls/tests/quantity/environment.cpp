#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless.h"

namespace {

// The DPI is set before anything measures the screen: the library keeps its first measurement.
class QuantityScreen : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(QUANTITY_TEST_DPI);
    }
};

const auto* const g_quantityScreen = testing::AddGlobalTestEnvironment(new QuantityScreen);

}  // namespace
