// The makers of the frame's own content windows that exist so far; the bars add theirs with
// their dialogs.
#include "frame/bars/CWNavigationBar.h"
#include "frame/bars/CWStatusBar.h"
#include "frame/bars/CWTitleBar.h"
#include "frame/bars/CWToolBar.h"
#include "frame/bars/ScreenToolBar.h"
#include "frame/component/ZRFrameCW.h"
#include "frame/panels/CWBlockTree.h"
#include "frame/panels/CWDesktop.h"

namespace {

template <class Window>
Veko::Kernel::ContentWindow* Make(const Veko::Interface::ContentWindowParams& params)
{
    return new Window(params);
}

}  // namespace

void RegisterFrameWindowMakers()
{
    RegisterFrameWindowMaker(L"ZRDesktop", &Make<CWDesktop>);
    RegisterFrameWindowMaker(L"ZRBlockTree", &Make<CWBlockTree>);
    RegisterFrameWindowMaker(L"ZRToolBar", &MakeToolBarContentWindow);
    RegisterFrameWindowMaker(L"ZRToolBarVertical", &MakeToolBarContentWindow);
    InstallScreenToolBarMaker();
    RegisterFrameWindowMaker(L"ZRTitleBar", &Make<CWTitleBar>);
    RegisterFrameWindowMaker(L"ZRNavigationBar", &MakeNavigationBarWindow);
    RegisterFrameWindowMaker(L"NavFunction", &MakeFunctionTypeWindow);
    RegisterFrameWindowMaker(L"ZRStatusBar", &Make<CWStatusBar>);
}
