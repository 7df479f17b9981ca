// The modal message boxes: VKUI_MsgBox and VKUI_MsgBoxEx, the first generation with the parent
// and place the trade side asks for, and VKUI_MsgBox2, the second generation.
#include "common/SdkNames.h"
#include "controls/DlgVkMsgBox.h"
#include "controls/DlgVkMsgBox2.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkTradeButton2.h"
#include "platform/afx/afxres.h"
#include "platform/dialog_script.h"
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

// Runs the box modally with the focus given back afterwards, where it was; its result.
template <class Box>
int RunBox(Box& box, HWND focus)
{
    box.DoModal();
    if (focus && ::IsWindow(focus)) ::SetFocus(focus);
    return box.GetReturnValue();
}

}  // namespace

extern "C" int VKUI_MsgBox(CWnd* parent, CString text, CString caption, COLORREF color, UINT style)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!parent) parent = DefaultParent();
    const HWND focus = ::GetFocus();
    CDlgVkMsgBox box(parent, text, caption, color, style);
    box.SetPos(Anchor(focus));
    platform::DialogAnswer scripted;
    if (platform::TakeScriptedDialogAnswer(scripted)) box.AnswerWith(scripted.result);
    const int result = RunBox(box, focus);
    platform::RecordShownMessageBox({ caption.GetString(), text.GetString(), style, result, color });
    return result;
}

extern "C" int VKUI_MsgBoxEx(CWnd* parent, Json::Value content, CString caption, UINT style)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND focus = ::GetFocus();
    CDlgVkMsgBox box(parent, content, caption, style);
    box.SetPos(Anchor(focus));
    return RunBox(box, focus);
}

extern "C" int VKUI_MsgBox2(CWnd* parent, const CString& text, const CString& caption, COLORREF color, UINT style)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!parent) parent = CWnd::FromHandle(::GetActiveWindow());
    const HWND focus = ::GetFocus();
    CDlgVkMsgBox2 box(parent, text, caption, color, style);
    return RunBox(box, focus);
}
