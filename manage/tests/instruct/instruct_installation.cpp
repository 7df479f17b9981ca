// The instruction tests' one installation: the staged platform services and the data component.
#include "ManageInstallation.h"

namespace managetest {

namespace {

const testing::Environment* const installation = ManageInstallation::Register("manage_instruct", { "ZRData" });

}  // namespace

}  // namespace managetest
