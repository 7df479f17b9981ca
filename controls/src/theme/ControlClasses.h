// The window classes the library registers when it loads, in registration order.
#pragma once

#include <array>

#include "platform/wintypes.h"

namespace zrctrls {

using ClassRegistration = BOOL (*)();

const std::array<ClassRegistration, 7>& LoadTimeRegistrations();

// Runs each in order; the first that raises stops the rest, the exception passing on.
void RegisterAll(const ClassRegistration* first, const ClassRegistration* last);

}  // namespace zrctrls
