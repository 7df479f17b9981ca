// The trade log's content windows. "LogUI" (CWLogUI) hosts a tabbed trade log (CDlgLogUI), the
// dialog to which the trade log service copies every trade tip while this is the newest "LogUI"
// window; Escape and F12 stay with the page. "LogUI6" (CWLogUI6) hosts the light list view
// (CDlgLogUI6) under the frame's main window; no key reaches it. Both forward the page's window
// operations to their dialog after their trade-window base, which shows and hides the dialog by
// the trade engine's lock.
//
// Threads: the user-interface thread (the bases' notices come on the centre's workers).
#pragma once

#include <cstdint>
#include <memory>

#include "controls/VKTContentWindow.h"
#include "controls/VKTContentWindow2.h"
#include "sdk/component/ContentWindowProviderI.h"

namespace zrtools {

class CDlgLogUI;
class CDlgLogUI6;

class CWLogUI : public VKTContentWindow {
public:
    explicit CWLogUI(const Veko::Interface::ContentWindowParams& params);
    ~CWLogUI() override;

    virtual void ActivateDialog();
    virtual void FocusDialog();
    virtual Veko::Utility::Handle<Veko::Utility::Shared> GetEmptyHandle();

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;

    // Null when it could not be made.
    CDlgLogUI* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<CDlgLogUI> m_dialog;
};

class CWLogUI6 : public VKTContentWindow2 {
public:
    explicit CWLogUI6(const Veko::Interface::ContentWindowParams& params);
    ~CWLogUI6() override;

    virtual void FocusDialog();
    virtual void ActivateDialog();

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;

    // Null when it could not be made.
    CDlgLogUI6* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<CDlgLogUI6> m_dialog;
};

// The slots of ToolsMakers: a new window, null when it cannot be made.
Veko::Kernel::ContentWindow* MakeLogUIWindow(const Veko::Interface::ContentWindowParams& params);
Veko::Kernel::ContentWindow* MakeLogUI6Window(const Veko::Interface::ContentWindowParams& params);

}  // namespace zrtools
