// The main screen's toolbar as a content window.
#include "frame/bars/CWToolBar.h"

#include "frame/bars/DlgToolBar.h"
#include "frame/panels/PanelPolicies.h"

template class FrameContentWindow<ToolBarPolicy<CDlgToolBar>>;

Veko::Kernel::ContentWindow* MakeToolBarContentWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new FrameContentWindow<ToolBarPolicy<CDlgToolBar>>(params);
}
