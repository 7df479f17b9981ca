// A visible host window for the controls, screen-point input in client coordinates of a
// control, pixel reads and golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../common/host_fixture.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace tabstest {

namespace hl = platform::headless;

using hosttest::Host;

// Compares the control's picture with golden/<name>.png; VEKO_UPDATE_GOLDEN=1 writes it anew.
inline void ExpectGolden(HWND hwnd, const std::string& name) { ctltest::ExpectGoldenIn(TABS_GOLDEN_DIR, hwnd, name); }

}  // namespace tabstest
