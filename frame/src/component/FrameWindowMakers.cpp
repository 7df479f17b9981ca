// The makers of the frame's own content windows that exist so far; the bars add theirs with
// their dialogs.
#include "frame/bars/CWStatusBar.h"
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
    RegisterFrameWindowMaker(L"ZRStatusBar", &Make<CWStatusBar>);
}
