// The control library's application object and what the library offers before any component
// calls into it: the window classes of its owner-drawn controls, registered when it loads, and
// the container it looks services up in.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ContainerI;
}

class ZRCTRLS_API CZRCtrlsApp : public CWinApp {
public:
    CZRCtrlsApp();
    ~CZRCtrlsApp() override;

    // Registers "MFCCustomScrollBar", "MFCCustomGridCtrl", "MFCCustomTabCtrl",
    // "MFCCustomListBox", "MFCImageButtonCtrl", "MFCSkinedButtonCtrl" and
    // "MFCCustomComboBoxCtrl" in that order; the first failure raises CResourceException and
    // fails the library's load. Then the library's dialog templates join its resources.
    BOOL InitInstance() override;

};

// The container in which the library finds the theme and the other services; the library's
// initialisation for components sets it, and so may a program or test that uses the controls
// alone. An empty handle detaches the library.
ZRCTRLS_API void SetControlsContainer(Veko::Utility::Handle<Veko::Interface::ContainerI> container);

extern "C" {
// Does nothing; any number of calls, at any time.
ZRCTRLS_API void VKUI_FreeStaticVariable();
}
