/*
 * Registers the headless screen as a global environment during static initialization; Google Test
 * owns it.
 */
#include "tabs_fixture.h"

namespace {

const auto* const g_screen = testing::AddGlobalTestEnvironment(new tabstest::HeadlessScreen);

}  // namespace
