// FrameContentWindow<Policy>: the content window that wraps one of the frame's own panels (a
// dialog of the frame library), so that layouts and pages place the panel like any other
// window. One template for every panel; the per-class differences (how the dialog is made and
// whether it is owned, what Show, Move, PreDestroy and DoCommand add, the extra base) are the
// policy's. The definitions are in FrameContentWindowImpl.h, which the one source file of each
// wrapper includes to instantiate it.
//
// A policy supplies:
//   Dialog, Base (an extra virtual base, or NoPanelBase), State (extra fields, may be empty),
//   static Dialog* Make(Wrapper&, const TextMap& params)  the dialog, made in the constructor
//   static void Release(Wrapper&)                          the destructor's part
//   static bool HasWindow(const Wrapper&)                  the dialog window exists
//   static void SetParent(Wrapper&, HWND)
//   static void Show(Wrapper&, bool), static void Move(Wrapper&, int, int, int, int)
//   static BOOL PreTranslate(Wrapper&, MSG*), static void PreDestroy(Wrapper&)
//   static std::shared_ptr<std::wstring> Command(Wrapper&, const std::wstring&, const TextMap&)
// PanelPolicyDefaults gives the plain behaviour of each, for a policy to inherit.
//
// User-interface thread, as content windows are. Held through counted handles; the layout or
// page holder that made it calls PreDestroy before the last handle goes.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/component/DoI.h"
#include "sdk/window/ContentWindow.h"

struct NoPanelBase {};
struct NoPanelState {};

template <class Policy>
class FrameContentWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::DoI, public Policy::Base {
public:
    using PolicyType = Policy;
    using Dialog = typename Policy::Dialog;
    using TextMap = std::map<std::wstring, std::wstring>;

    explicit FrameContentWindow(const TextMap& params);
    ~FrameContentWindow() override;
    FrameContentWindow(const FrameContentWindow&) = delete;
    FrameContentWindow& operator=(const FrameContentWindow&) = delete;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // No effect; an empty result.
    void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) override;

    // The dialog becomes the active window, or gets the keyboard focus; nothing without it.
    void ActivateDialog();
    void FocusDialog();

    Dialog* GetDialog() const { return m_dialog; }
    // The dialog in its place (a page desktop replacing another); the wrapper's ownership
    // follows its policy.
    void SetDialog(Dialog* dialog) { m_dialog = dialog; }
    typename Policy::State& State() { return m_state; }
    const typename Policy::State& State() const { return m_state; }
    // The base's shown flag and the window handle for the policies.
    void StoreShown(bool show) { ContentWindow::Show(show); }

private:
    Dialog* m_dialog { nullptr };
    typename Policy::State m_state {};
};
