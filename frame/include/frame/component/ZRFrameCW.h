// ZRFrameCW: the frame's content-window provider. It creates the frame's own content windows
// (title bar, toolbars, navigation bar, function tree, page desktop, status bar, block tree) by
// exact type name and lists the six types page editors may offer. Each window class registers
// its maker here (RegisterFrameWindowMaker); a type whose maker is not registered gives an empty
// handle. The first "ZRDesktop" made becomes the frame application's main desktop.
//
// Threads: CreateContentWindow on the user-interface thread; GetContentWindowTypes and the
// maker table from any thread.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/ContentWindowProviderI.h"

namespace Veko::Kernel {
class ContentWindow;
}

// Makes one window of a frame type from the page's parameters; null when it cannot be made.
using FrameWindowMaker = Veko::Kernel::ContentWindow* (*)(const Veko::Interface::ContentWindowParams& params);

// The creatable types, in the order they are compared.
inline constexpr const wchar_t* FrameWindowTypes[] = { L"ZRTitleBar",   L"ZRToolBar",   L"ZRToolBarVertical",
                                                       L"ZRNavigationBar", L"NavFunction", L"ZRDesktop",
                                                       L"ZRStatusBar", L"ZRBlockTree" };

// Installs the maker of a creatable type (null removes it); false for any other type.
bool RegisterFrameWindowMaker(const std::wstring& type, FrameWindowMaker maker);
// The makers of the window classes the library has: the page desktop, the block tree and the
// toolbars (with the screens' toolbar maker).
void RegisterFrameWindowMakers();

class ZRFrameCW : public Veko::Interface::ContentWindowProviderI {
public:
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> CreateContentWindow(
        const std::wstring& type, Veko::Interface::ContentWindowParams& params) override;
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override;
};
