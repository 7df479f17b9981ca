// The interpreter of the drawing types' tests, started once as the host starts it.
#include "PythonTestEnvironment.h"

namespace {

const testing::Environment* const interpreter = vekopythontest::PythonTestEnvironment::Register();

}  // namespace
