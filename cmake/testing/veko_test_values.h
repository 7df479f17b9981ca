// Values for checks: a field of a packed record reaches EXPECT_EQ and its kin by value, since
// the checks bind references to their arguments and a reference to a misaligned field is
// undefined behaviour.
#pragma once

namespace vekotest {

template <class T>
T ByValue(T value)
{
    return value;
}

}  // namespace vekotest
