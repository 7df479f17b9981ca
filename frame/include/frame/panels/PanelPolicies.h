// The policies of the frame bars' content windows, over the bar dialog each is given: the title
// bar ("ZRTitleBar", template 17001), the toolbar ("ZRToolBar", "ZRToolBarVertical", 6000), the
// navigation bar ("ZRNavigationBar", 2002), the function tree ("NavFunction", 2000) and the status
// bar ("ZRStatusBar", 7000). A bar's source file instantiates FrameContentWindow over its policy:
//   using CWStatusBar = FrameContentWindow<StatusBarPolicy<CDlgStatusBar>>;
// Include only there: it brings the window layer with it.
//
// A wrapper that is its own message handler cannot be registered anywhere once its last handle
// went (a centre holds one per registration), so its destructor has none to drop; PreDestroy
// drops them.
//
// What the dialogs offer the policies: a constructor (the title bar's takes the creation map),
// CDialog's Create(template, parent); the title bar, toolbar and status bar a counted back
// reference `wrapperWindow`; the toolbar, navigation bar and function tree DropMessages() for
// their own message registrations; the title bar DoCommand(name, map), its answer returned.
#pragma once

#include "frame/bars/BarTemplateIds.h"
#include "frame/bars/StatusBarIds.h"
#include "frame/panels/FrameContentWindowImpl.h"
#include "frame/panels/ScreenCaptureKey.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/MsgReceiver.h"

inline constexpr std::uint32_t MsgStatusBarState = 10000515;
inline constexpr std::uint32_t MsgNavigationBarRect = 10000557;
inline constexpr std::uint32_t MsgToolBarState = 10000562;

// A message receiver whose handler the policies may name as a message's sender.
class PanelReceiver : public Veko::Kernel::MsgReceiver {
public:
    Veko::Interface::MsgHandlerI* Handler() const { return m_msgHandler.get(); }
};

template <class W>
void SetPanelBackReference(W& w)
{
    w.GetDialog()->wrapperWindow = Veko::Utility::Handle<Veko::Kernel::ContentWindow>(&w);
}

// A bar dialog made from its template without a parent (the layout reparents it).
template <class D>
D* MakeBarDialog(UINT templateId)
{
    auto* dialog = new D;
    dialog->Create(templateId, nullptr);
    return dialog;
}

template <class W>
void PostPanelState(std::uint32_t msgId, bool shown, Veko::Interface::MsgHandlerI* sender)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = shown ? L"Show" : L"Hide";
    PostJsonMsgMove(msgId, std::move(body), sender);
}

template <class D>
struct TitleBarPolicy : PanelPolicyDefaults {
    using Dialog = D;
    using Base = Veko::Kernel::MsgHandler;
    template <class W>
    static D* Make(W& w, const std::map<std::wstring, std::wstring>& params)
    {
        auto* dialog = new D(params);
        w.SetDialog(dialog);
        SetPanelBackReference(w);
        dialog->Create(TitleBarTemplateId, nullptr);
        if (::IsWindow(dialog->GetSafeHwnd())) dialog->ShowWindow(SW_SHOW);
        SetUpScreenCaptureKey();
        return dialog;
    }
    template <class W>
    static void PreDestroy(W& w)
    {
        w.RemoveAllMsgs();
        if (w.GetDialog()) w.GetDialog()->wrapperWindow = {};
    }
    template <class W>
    static std::shared_ptr<std::wstring> Command(W& w, const std::wstring& command, const std::map<std::wstring, std::wstring>& params)
    {
        return w.GetDialog() ? w.GetDialog()->DoCommand(command, params) : std::shared_ptr<std::wstring>();
    }
};

template <class D>
struct ToolBarPolicy : PanelPolicyDefaults {
    using Dialog = D;
    using Base = PanelReceiver;
    template <class W>
    static D* Make(W& w, const std::map<std::wstring, std::wstring>& params)
    {
        ApplyPanelDataIds(w, params);
        auto* dialog = new D;
        w.SetDialog(dialog);
        SetPanelBackReference(w);
        dialog->Create(ToolBarTemplateId, nullptr);
        return dialog;
    }
    template <class W>
    static void Release(W& w)
    {
        w.DetachHandler();
        PanelPolicyDefaults::Release(w);
    }
    template <class W>
    static void Show(W& w, bool show)
    {
        PanelPolicyDefaults::ShowAndInvalidate(w, show);
        if (Veko::Interface::MsgHandlerI* sender = w.Handler()) PostPanelState<W>(MsgToolBarState, show, sender);
    }
    template <class W>
    static void PreDestroy(W& w)
    {
        if (w.GetDialog()) {
            w.GetDialog()->DropMessages();
            w.GetDialog()->wrapperWindow = {};
        }
    }
    template <class W>
    static std::shared_ptr<std::wstring> Command(W& w, const std::wstring& command, const std::map<std::wstring, std::wstring>&)
    {
        return PanelPolicyDefaults::ParamCommand(w, command);
    }
};

template <class D>
struct NavigationBarPolicy : PanelPolicyDefaults {
    using Dialog = D;
    using Base = Veko::Kernel::MsgHandler;
    template <class W>
    static D* Make(W&, const std::map<std::wstring, std::wstring>&)
    {
        return MakeBarDialog<D>(NavigationBarTemplateId);
    }
    template <class W>
    static void Show(W& w, bool show)
    {
        if (!show) {
            Json::Value right(Json::objectValue);
            right[L"right"] = 0;
            PostJsonMsg(MsgNavigationBarRect, right);
        }
        PanelPolicyDefaults::ShowAndInvalidate(w, show);
    }
    template <class W>
    static void Move(W& w, int x, int y, int width, int height)
    {
        Json::Value rect(Json::objectValue);
        rect[L"left"] = x;
        rect[L"right"] = x + width;
        rect[L"top"] = y;
        rect[L"bottom"] = y + height;
        PostJsonMsg(MsgNavigationBarRect, rect);
        PanelPolicyDefaults::Move(w, x, y, width, height);
    }
    // The bar sees no keys through its content window.
    template <class W>
    static BOOL PreTranslate(W&, MSG*)
    {
        return FALSE;
    }
    template <class W>
    static void PreDestroy(W& w)
    {
        if (w.GetDialog()) w.GetDialog()->DropMessages();
    }
    template <class W>
    static std::shared_ptr<std::wstring> Command(W&, const std::wstring&, const std::map<std::wstring, std::wstring>&)
    {
        return std::make_shared<std::wstring>();
    }
};

// The provider sets the function tree's data identifiers itself, under the same rule.
template <class D>
struct FunctionTypePolicy : NavigationBarPolicy<D> {
    template <class W>
    static D* Make(W&, const std::map<std::wstring, std::wstring>&)
    {
        return MakeBarDialog<D>(FunctionTreeTemplateId);
    }
    template <class W>
    static void Show(W& w, bool show)
    {
        PanelPolicyDefaults::ShowAndInvalidate(w, show);
    }
    template <class W>
    static void Move(W& w, int x, int y, int width, int height)
    {
        PanelPolicyDefaults::Move(w, x, y, width, height);
    }
    // Only while shown.
    template <class W>
    static BOOL PreTranslate(W& w, MSG* msg)
    {
        return w.IsShown() ? PanelPolicyDefaults::PreTranslate(w, msg) : FALSE;
    }
};

template <class D>
struct StatusBarPolicy : PanelPolicyDefaults {
    using Dialog = D;
    using Base = Veko::Kernel::MsgHandler;
    template <class W>
    static D* Make(W& w, const std::map<std::wstring, std::wstring>& params)
    {
        ApplyPanelDataIds(w, params);
        auto* dialog = new D;
        w.SetDialog(dialog);
        SetPanelBackReference(w);
        dialog->Create(StatusBarTemplateId, nullptr);
        if (::IsWindow(dialog->GetSafeHwnd())) dialog->ShowWindow(SW_HIDE);
        return dialog;
    }
    template <class W>
    static void Show(W& w, bool show)
    {
        PanelPolicyDefaults::ShowAndInvalidate(w, show);
        PostPanelState<W>(MsgStatusBarState, show, &w);
    }
    template <class W>
    static void PreDestroy(W& w)
    {
        w.RemoveAllMsgs();
        if (w.GetDialog()) w.GetDialog()->wrapperWindow = {};
    }
};
