// WebContentWindow<Dialog>: what the two web content windows (CWCEFWeb, CWWeb) share, a thin
// shell around their dialog: the data unit names from the parameters, the dialog made at once
// (without it every operation does nothing), "IsPopUp" making a captioned pop-up of it, the
// frame's placing, "NewParam" posted and "SaveParam" sent to it, and the handle back to the
// window that PreDestroy breaks. The dialog gives CreateDialogWindow and `owner`.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/DoI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/util/MapText.h"
#include "sdk/window/ContentWindow.h"
#include "tools/browser/DlgCEFWeb.h"

namespace zrtools {

template <class Dialog>
class WebContentWindow : public Veko::Kernel::ContentWindow,
                         public Veko::Kernel::MsgHandler,
                         public Veko::Interface::DoI,
                         public Veko::Interface::Do2I {
public:
    explicit WebContentWindow(const Veko::Interface::ContentWindowParams& params)
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (const std::wstring& id = GetMapText(params, L"PersistentDataID"); !id.empty()) SetPersistentDataID(id);
        if (const std::wstring& id = GetMapText(params, L"TransientDataID"); !id.empty()) SetTransientDataID(id);
        m_dialog = std::make_unique<Dialog>();
        if (!m_dialog->CreateDialogWindow()) return;
        // Taken last: letting it go again here would end this window inside its constructor.
        m_dialog->owner = Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this);
        // Any "IsPopUp", whatever its text, makes a captioned window of it.
        if (!params.count(L"IsPopUp")) return;
        const HWND hwnd = m_dialog->GetSafeHwnd();
        LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
        style &= ~static_cast<LONG>(WS_POPUP | WS_CHILD | WS_MINIMIZE | WS_CAPTION | WS_SYSMENU);
        style |= static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU);
        ::SetWindowLongW(hwnd, GWL_STYLE, style);
    }
    ~WebContentWindow() override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (!m_dialog) return;
        if (m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
        m_dialog->owner = {};
        m_dialog.reset();
    }

    void SetParent(HWND parent) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (Made()) ::SetParent(m_dialog->GetSafeHwnd(), parent);
    }
    void Redraw() override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (Made()) m_dialog->Invalidate(TRUE);
    }
    void Show(bool show) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        ContentWindow::Show(show);
        if (Made()) m_dialog->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (Made()) m_dialog->MoveWindow(x, y, width, height, TRUE);
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return Made() ? m_dialog->PreTranslateMessage(msg) : FALSE;
    }
    HWND GetHandle() const override { return m_dialog ? m_dialog->GetSafeHwnd() : HWND(); }
    void PreDestroy(const TextMap&) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        // The handle released below may be the last one.
        const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
        if (m_dialog) m_dialog->owner = {};
    }
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap&) override
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        const HWND dialog = GetHandle();
        if (dialog && command == L"NewParam") ::PostMessageW(dialog, NewParamRequestMsg, 0, 0);
        if (dialog && command == L"SaveParam") ::SendMessageW(dialog, SaveParamRequestMsg, 0, 0);
        return nullptr;
    }

    virtual void Activate()
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (Made()) m_dialog->SetActiveWindow();
    }
    virtual void Focus()
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (Made()) m_dialog->SetFocus();
    }

    // "RefreshData" is taken and needs nothing done.
    void Do(Json::Value&, const std::map<std::wstring, std::wstring>&) override {}

    Dialog* DialogWindow() const { return m_dialog.get(); }

protected:
    bool Made() const { return m_dialog && m_dialog->GetSafeHwnd(); }

    std::unique_ptr<Dialog> m_dialog;
};

}  // namespace zrtools
