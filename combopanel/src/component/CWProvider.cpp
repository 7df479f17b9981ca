/*
 * Serves content windows by type name from one static table, WindowTypes. Creation searches the
 * table for the type and calls that row's make function, while the list of types is built from the
 * same rows, so one new row makes a type both creatable and listed. Each entry point switches to
 * this library's module state first.
 */
#include "combopanel/component/CWProvider.h"

#include <iterator>

#include "combopanel/panels/ComboPanel.h"
#include "combopanel/panels/ComplexPanelLoader.h"
#include "combopanel/trade/MiniMoneyBarWindow.h"
#include "combopanel/tradepanel/VKTFrameWindow.h"
#include "platform/afx/afxwin.h"
#include "sdk/window/ContentWindow.h"

namespace vktframe {

namespace {

using Veko::Utility::Handle;
using WindowHandle = Handle<Veko::Interface::ContentWindowI>;
using Veko::Interface::ContentWindowParams;

struct WindowType {
    const wchar_t* type;
    const wchar_t* name;
    const wchar_t* isPublic;
    // Null while the library does not make the type.
    WindowHandle (*make)(ContentWindowParams& params);
};

// One instantiation per window class gives the table plain function pointers of a single
// signature.
template <class Window>
WindowHandle Make(ContentWindowParams& params)
{
    return WindowHandle(new Window(params));
}

const WindowType WindowTypes[] = {
    { L"CWComplexPanelLoader", L"复杂组合窗口加载器", L"false", &Make<CWComplexPanelLoader> },
    { L"CWVKTFrame", L"组合下单面板", L"true", &Make<tradepanel::CWVKTFrame> },
    { L"CWComboPanel", L"组合面板", L"true", &Make<CWComboPanel> },
    { L"CWMiniMoneyBar", L"迷你资金栏", L"true", &Make<trade::CWMiniMoneyBar> },
};

}  // namespace

WindowHandle CWProvider::CreateContentWindow(const std::wstring& type, ContentWindowParams& params)
{
    // Must stay ahead of the window's construction, so that resources the constructor loads are
    // sought in this library; the former state returns at scope end.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    for (const WindowType& row : WindowTypes) {
        if (type != row.type) continue;
        if (!row.make) return {};
        WindowHandle window = row.make(params);
        // The type is set here, after construction, so a window's constructor cannot rely on it.
        if (window) window->SetType(row.type);
        return window;
    }
    return {};
}

std::shared_ptr<Veko::Interface::ContentWindowTypes> CWProvider::GetContentWindowTypes()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto types = std::make_shared<Veko::Interface::ContentWindowTypes>();
    for (const WindowType& row : WindowTypes)
        types->push_back({ { L"Type", row.type }, { L"Name", row.name }, { L"Public", row.isPublic }, { L"MenuName", row.name } });
    return types;
}

}  // namespace vktframe
