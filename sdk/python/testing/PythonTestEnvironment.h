// The interpreter of a test program, started once for all its tests (as the host starts it
// before any component) and with the GIL released afterwards, as the host releases it once
// start-up is over; every test then takes the GIL like any other thread. It is never
// finalised: bound classes and converters live in the process's Boost.Python registry.
//
// A program registers it once: PythonTestEnvironment::Register() at namespace scope.
#pragma once

#include <gtest/gtest.h>

namespace vekopythontest {

class PythonTestEnvironment : public testing::Environment {
public:
    static testing::Environment* Register();
    void SetUp() override;
};

}  // namespace vekopythontest
