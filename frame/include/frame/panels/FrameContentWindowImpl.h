// The definitions of FrameContentWindow and the plain policy steps; included only by the
// source file that instantiates a wrapper.
#pragma once

#include "frame/panels/FrameContentWindow.h"
#include "platform/afx/afxwin.h"
#include "platform/winuser.h"

// Window messages a panel gets for "NewParam" (posted) and "SaveParam" (sent).
inline constexpr UINT PanelNewParamMsg = 1027;
inline constexpr UINT PanelSaveParamMsg = 1028;

// Reads "PersistentDataID" and "TransientDataID"; an empty value leaves the identifier unset.
inline void ApplyPanelDataIds(Veko::Interface::ContentWindowI& window, const std::map<std::wstring, std::wstring>& params)
{
    if (const auto found = params.find(L"PersistentDataID"); found != params.end() && !found->second.empty())
        window.SetPersistentDataID(found->second);
    if (const auto found = params.find(L"TransientDataID"); found != params.end() && !found->second.empty())
        window.SetTransientDataID(found->second);
}

struct PanelPolicyDefaults {
    using Base = NoPanelBase;
    using State = NoPanelState;

    template <class W>
    static bool HasWindow(const W& w)
    {
        return w.GetDialog() && ::IsWindow(w.GetDialog()->GetSafeHwnd());
    }
    template <class W>
    static void Release(W& w)
    {
        if (auto* dialog = w.GetDialog()) {
            if (::IsWindow(dialog->GetSafeHwnd())) dialog->DestroyWindow();
            delete dialog;
            w.SetDialog(nullptr);
        }
    }
    template <class W>
    static void SetParent(W& w, HWND parent)
    {
        if (W::PolicyType::HasWindow(w)) ::SetParent(w.GetDialog()->GetSafeHwnd(), parent);
    }
    template <class W>
    static void Show(W& w, bool show)
    {
        if (!W::PolicyType::HasWindow(w)) return;
        w.GetDialog()->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    template <class W>
    static void ShowAndInvalidate(W& w, bool show)
    {
        if (!W::PolicyType::HasWindow(w)) return;
        w.GetDialog()->ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (show) w.GetDialog()->Invalidate();
    }
    template <class W>
    static void Move(W& w, int x, int y, int width, int height)
    {
        if (W::PolicyType::HasWindow(w)) w.GetDialog()->MoveWindow(x, y, width, height, TRUE);
    }
    template <class W>
    static BOOL PreTranslate(W& w, MSG* msg)
    {
        return W::PolicyType::HasWindow(w) ? w.GetDialog()->PreTranslateMessage(msg) : FALSE;
    }
    template <class W>
    static void PreDestroy(W&)
    {
    }
    template <class W>
    static std::shared_ptr<std::wstring> Command(W&, const std::wstring&, const std::map<std::wstring, std::wstring>&)
    {
        return {};
    }
    // "NewParam" posts 1027 to the dialog and "SaveParam" sends it 1028.
    template <class W>
    static std::shared_ptr<std::wstring> ParamCommand(W& w, const std::wstring& command)
    {
        if (!W::PolicyType::HasWindow(w)) return {};
        if (command == L"NewParam") w.GetDialog()->PostMessage(PanelNewParamMsg, 0, 0);
        if (command == L"SaveParam") w.GetDialog()->SendMessage(PanelSaveParamMsg, 0, 0);
        return {};
    }
};

template <class Policy>
FrameContentWindow<Policy>::FrameContentWindow(const TextMap& params)
{
    m_dialog = Policy::Make(*this, params);
}

template <class Policy>
FrameContentWindow<Policy>::~FrameContentWindow()
{
    Policy::Release(*this);
}

template <class Policy>
void FrameContentWindow<Policy>::SetParent(HWND parent)
{
    Policy::SetParent(*this, parent);
}

template <class Policy>
HWND FrameContentWindow<Policy>::GetParent(std::int32_t)
{
    return Policy::HasWindow(*this) ? ::GetParent(m_dialog->GetSafeHwnd()) : HWND();
}

template <class Policy>
void FrameContentWindow<Policy>::Redraw()
{
    if (Policy::HasWindow(*this)) ::InvalidateRect(m_dialog->GetSafeHwnd(), nullptr, TRUE);
}

template <class Policy>
void FrameContentWindow<Policy>::Show(bool show)
{
    ContentWindow::Show(show);
    Policy::Show(*this, show);
}

template <class Policy>
void FrameContentWindow<Policy>::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    Policy::Move(*this, x, y, width, height);
}

template <class Policy>
BOOL FrameContentWindow<Policy>::PreTranslateMessage(MSG* msg)
{
    return Policy::PreTranslate(*this, msg);
}

template <class Policy>
HWND FrameContentWindow<Policy>::GetHandle() const
{
    return m_dialog ? m_dialog->GetSafeHwnd() : HWND();
}

template <class Policy>
void FrameContentWindow<Policy>::PreDestroy(const TextMap&)
{
    Policy::PreDestroy(*this);
}

template <class Policy>
int FrameContentWindow<Policy>::OnMsg(UINT, WPARAM, LPARAM)
{
    return 1;
}

template <class Policy>
std::shared_ptr<std::wstring> FrameContentWindow<Policy>::DoCommand(const std::wstring& command, const TextMap& params)
{
    return Policy::Command(*this, command, params);
}

template <class Policy>
auto FrameContentWindow<Policy>::BuildMenu(HMENU, std::int32_t, std::int32_t, std::int32_t, const MenuRows&)
    -> std::shared_ptr<MenuRows>
{
    return {};
}

template <class Policy>
int FrameContentWindow<Policy>::OnMenuCommand(TextMap, std::int32_t)
{
    return 0;
}

template <class Policy>
void FrameContentWindow<Policy>::Do(Json::Value& result, const std::map<std::wstring, std::wstring>&)
{
    result = Json::Value();
}

template <class Policy>
void FrameContentWindow<Policy>::ActivateDialog()
{
    if (Policy::HasWindow(*this)) m_dialog->SetActiveWindow();
}

template <class Policy>
void FrameContentWindow<Policy>::FocusDialog()
{
    if (Policy::HasWindow(*this)) m_dialog->SetFocus();
}
