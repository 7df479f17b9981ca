/*
 * Hosts the calendar-spread dialog as a content window and passes the page's operations on to it.
 * The constructor keeps the dialog only when its window came up, so the later methods test for it
 * before use. Commands reach the dialog as window messages, menu calls as direct calls. Methods
 * that work with the dialog first switch to this module's MFC state, since the page may call from
 * another module.
 */
#include "options/spread/WCalendarSpreadReport.h"

#include <cwctype>
#include <new>

#include "options/spread/DlgCalendarSpreadReport.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/CMsg.h"

namespace zrfunc {
namespace {

bool SpreadWindowTrue(const std::wstring& text)
{
    std::wstring lower = text;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower == L"true";
}

std::wstring SpreadWindowParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

CWCalendarSpreadReport::CWCalendarSpreadReport(const Veko::Interface::ContentWindowParams& params)
{
    // The dialog's template and classes are the component's own.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The decimal text passes through int, because window handles carry 32 significant bits, and
    // is then widened with its sign to pointer size.
    const HWND page = HWND(static_cast<std::intptr_t>(_wtoi(SpreadWindowParam(params, L"PageHwnd").c_str())));
    try {
        m_dialog = std::make_unique<CDlgCalendarSpreadReport>();
    } catch (const std::bad_alloc&) {
        // Running out of memory leaves this window without a dialog, while the construction itself
        // still succeeds.
        return;
    }
    if (!m_dialog->CreateDialogWindow(page)) {
        m_dialog.reset();
        return;
    }
    // Taken last: letting it go again here would end this window inside its constructor.
    m_dialog->owner = CDlgCalendarSpreadReport::OwnerHandle(this);
}

void CWCalendarSpreadReport::Redraw() {}

void CWCalendarSpreadReport::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    CMsg::GetInstance()->RemoveWindow(keep);
    SetAttachedHandle({});
    if (!m_dialog) return;
    // The dialog is ended while it still has its owner. Its handle is cleared afterwards, and the
    // local handle keeps this object alive until the function returns.
    m_dialog->DestroyStep();
    m_dialog->owner = {};
}

int CWCalendarSpreadReport::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

std::shared_ptr<std::wstring> CWCalendarSpreadReport::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND report = m_dialog ? m_dialog->GetSafeHwnd() : HWND();
    if (!report) return {};
    if (command == L"NewParam") {
        // When sent, the build has finished before the guide tip is asked for; when posted, it
        // runs later from the message queue.
        if (SpreadWindowTrue(SpreadWindowParam(params, L"Async"))) ::PostMessageW(report, SpreadBuildMsg, 0, 0);
        else ::SendMessageW(report, SpreadBuildMsg, 0, 0);
        // Without the service the tip is left out, and the build message has gone out all the
        // same.
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"ShowUserGuid", { { L"Name", L"Arbitrage" }, { L"Type", L"NoAnchor" } }, {});
    } else if (command == L"UpdateState") {
        ::PostMessageW(report, SpreadUpdateStateMsg, SpreadWindowParam(params, L"State") == L"Active" ? 1 : 0, 0);
    }
    return {};
}

std::shared_ptr<CWCalendarSpreadReport::MenuRows> CWCalendarSpreadReport::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t,
                                                                                    std::int32_t, const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Shown() ? m_dialog->BuildSpreadMenu(menu, firstId, rows) : nullptr;
}

int CWCalendarSpreadReport::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Shown() ? m_dialog->RunSpreadMenuCommand(row) : 0;
}

Json::Value CWCalendarSpreadReport::Do(const Json::Value&) { return {}; }

}  // namespace zrfunc
