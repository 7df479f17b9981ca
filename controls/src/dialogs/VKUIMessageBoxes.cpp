// VKUI_MsgBox: the first-generation message box with the parent and place the trade side asks
// for.
#include "common/SdkNames.h"
#include "controls/DlgVkMsgBox.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkTradeButton2.h"
#include "platform/afx/afxres.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"

namespace {

constexpr int AnchorGap = 5;

// The main trade window, else the frame's main window, else none.
CWnd* DefaultParent()
{
    if (const auto engine = GetVKTEngine()) {
        int handle = 0;
        engine->GetProperty(L"HwndMainTrade", &handle);
        const HWND window(static_cast<std::uint32_t>(handle));
        if (handle != 0 && handle != -1 && ::IsWindow(window)) return CWnd::FromHandle(window);
    }
    if (const auto frame = GetUIFrame()) {
        const HWND main = frame->GetMainWnd();
        if (main && ::IsWindow(main)) return CWnd::FromHandle(main);
    }
    return nullptr;
}

// Just above the focused trade button when the trade configuration wants the box there.
POINT Anchor(HWND focus)
{
    const auto config = GetVKTConfig();
    if (!config || !config->IsMsgBoxAtTradeButton() || !focus) return { -1, -1 };
    CWnd* focused = CWnd::FromHandlePermanent(focus);
    if (!focused || !focused->IsKindOf(RUNTIME_CLASS(CVkTradeButton2))) return { -1, -1 };
    RECT r {};
    ::GetWindowRect(focus, &r);
    return { r.left, r.top - AnchorGap };
}

}  // namespace

extern "C" int VKUI_MsgBox(CWnd* parent, CString text, CString caption, COLORREF color, UINT style)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!parent) parent = DefaultParent();
    const HWND focus = ::GetFocus();
    CDlgVkMsgBox box(parent, text, caption, color, style);
    box.SetPos(Anchor(focus));
    box.DoModal();
    if (focus && ::IsWindow(focus)) ::SetFocus(focus);
    return box.GetReturnValue();
}
