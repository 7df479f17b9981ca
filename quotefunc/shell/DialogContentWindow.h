// The base of the option windows' content windows: a thin shell around one dialog of the
// library, which a page places through SetParent, Move and Show. Each operation goes to the
// dialog's window and does nothing (or answers empty) without one. The dialog holds a counted
// handle back to its window (`owner`), which the window's PreDestroy clears; the window ends its
// dialog when it goes.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "platform/afx/afxwin.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

template <class Dialog>
class DialogContentWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    ~DialogContentWindow() override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (!m_dialog) return;
        if (m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
        // Empty by now: a handle back to this window would have kept it alive.
        m_dialog->owner = {};
        m_dialog.reset();
    }

    void SetParent(HWND parent) override
    {
        if (Shown()) ::SetParent(m_dialog->GetSafeHwnd(), parent);
    }
    HWND GetParent(std::int32_t) override { return Shown() ? ::GetParent(m_dialog->GetSafeHwnd()) : HWND(); }
    void Show(bool show) override
    {
        ContentWindow::Show(show);
        if (Shown()) m_dialog->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (Shown()) m_dialog->MoveWindow(x, y, width, height, TRUE);
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return Shown() ? m_dialog->PreTranslateMessage(msg) : FALSE;
    }
    HWND GetHandle() const override { return m_dialog ? m_dialog->GetSafeHwnd() : HWND(); }

protected:
    bool Shown() const { return m_dialog && m_dialog->GetSafeHwnd(); }

    std::unique_ptr<Dialog> m_dialog;
};

}  // namespace zrfunc
