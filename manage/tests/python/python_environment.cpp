// This program's interpreter, then its kernel container.
#include "PythonStrategyKit.h"

namespace strategytest {

namespace {

const testing::Environment* const interpreter = vekopythontest::PythonTestEnvironment::Register();
const testing::Environment* const kernel = testing::AddGlobalTestEnvironment(new KernelEnvironment());

}  // namespace

}  // namespace strategytest
