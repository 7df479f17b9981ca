#include "veko_fixture.h"

namespace {

const auto* const g_environment = testing::AddGlobalTestEnvironment(new vekotest::VekoEnvironment);

}  // namespace
