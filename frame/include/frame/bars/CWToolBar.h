// CWToolBar ("ZRToolBar", "ZRToolBarVertical"): the content window of the main screen's toolbar.
// It makes a CDlgToolBar from template 6000 without a parent (the layout reparents it), is the
// toolbar's host (the toolbar runs a fixed button with {"CWType": its type}) and owns it. Shown
// or hidden, it tells the normal centre (10000562 {"State": "Show" or "Hide"}).
//
// The class is the toolbar policy's instance of FrameContentWindow; only sources that need the
// class itself include "frame/panels/PanelPolicies.h" and name it as
//   FrameContentWindow<ToolBarPolicy<CDlgToolBar>>.
// User-interface thread, as content windows are.
#pragma once

#include "sdk/component/ContentWindowProviderI.h"

namespace Veko::Kernel {
class ContentWindow;
}

// The frame provider's maker of both toolbar types.
Veko::Kernel::ContentWindow* MakeToolBarContentWindow(const Veko::Interface::ContentWindowParams& params);
