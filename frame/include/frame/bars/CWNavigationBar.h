// CWNavigationBar ("ZRNavigationBar") and CWFunctionType ("NavFunction"): the content windows
// over the navigation bar and the function tree, which they make from their templates without
// a parent (the layout reparents them) and own. Only their makers are public: the window
// classes need the window layer (PanelPolicies.h).
#pragma once

#include "sdk/component/ContentWindowProviderI.h"

namespace Veko::Kernel {
class ContentWindow;
}

Veko::Kernel::ContentWindow* MakeNavigationBarWindow(const Veko::Interface::ContentWindowParams& params);
Veko::Kernel::ContentWindow* MakeFunctionTypeWindow(const Veko::Interface::ContentWindowParams& params);
