/*
 * Registers the shared headless environment with GoogleTest during static initialisation, before
 * any test runs.
 */
#include "grid2_fixture.h"

namespace {

const auto* const g_screen = testing::AddGlobalTestEnvironment(new grid2test::HeadlessScreen);

}  // namespace
