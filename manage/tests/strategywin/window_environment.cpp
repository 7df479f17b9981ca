// This program's installation of the staged platform services.
#include "StrategyWindowKit.h"

namespace strategytest {

namespace {

const testing::Environment* const installation = managetest::ManageInstallation::Register("manage_strategy_windows");

}  // namespace

}  // namespace strategytest
