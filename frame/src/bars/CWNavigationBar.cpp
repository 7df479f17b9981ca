// The navigation bar's and the function tree's content windows.
#include "frame/bars/CWNavigationBar.h"

#include "frame/bars/DlgFunctionTree.h"
#include "frame/bars/DlgNavigationBar.h"
#include "frame/panels/FrameContentWindowImpl.h"
#include "frame/panels/PanelPolicies.h"

using CWNavigationBar = FrameContentWindow<NavigationBarPolicy<CDlgNavigationBar>>;
template class FrameContentWindow<NavigationBarPolicy<CDlgNavigationBar>>;

Veko::Kernel::ContentWindow* MakeNavigationBarWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new CWNavigationBar(params);
}

using CWFunctionType = FrameContentWindow<FunctionTypePolicy<CDlgFunctionTree>>;
template class FrameContentWindow<FunctionTypePolicy<CDlgFunctionTree>>;

Veko::Kernel::ContentWindow* MakeFunctionTypeWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new CWFunctionType(params);
}
