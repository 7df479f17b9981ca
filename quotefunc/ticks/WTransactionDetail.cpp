#include "ticks/WTransactionDetail.h"

#include <cstdint>

#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/core/Exception.h"
#include "sdk/util/JsonGetters.h"
#include "shell/CMsg.h"
#include "ticks/DCTransactionDetail.h"

namespace zrfunc {

namespace {

std::wstring WTransactionDetailParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

CWTransactionDetail::CWTransactionDetail(const Veko::Interface::ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::wstring page = WTransactionDetailParam(params, L"PageHwnd");
    if (!page.empty()) {
        const HWND given = HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
        if (given && ::IsWindow(given)) parentWnd = given;
    }
    const CDCDetailFrame::OwnerHandle self(static_cast<Veko::Interface::ContentWindowI*>(this));
    display = std::make_unique<CDCTransactionDetail>(self, parentWnd);
    display->SetOwnerHandle(self);
}

CWTransactionDetail::~CWTransactionDetail()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    display.reset();
}

void CWTransactionDetail::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    parentWnd = parent;
    if (display) display->SetParentWindow(parent);
}

HWND CWTransactionDetail::GetParent(std::int32_t) { return parentWnd; }

void CWTransactionDetail::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (display) display->Repaint();
}

void CWTransactionDetail::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display) return;
    ContentWindow::Show(show);
    display->ShowList(show);
    if (show) display->Repaint();
}

void CWTransactionDetail::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (display) display->SetRect(x, y, width, height);
}

BOOL CWTransactionDetail::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display && display->HandleInput(msg) ? TRUE : FALSE;
}

HWND CWTransactionDetail::GetHandle() const { return HWND(); }

void CWTransactionDetail::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    RemoveAllMsgs();
    CMsg::GetInstance()->RemoveWindow(keep);
    if (display) {
        display->Unsubscribe();
        display->SetOwnerHandle({});
    }
    SetAttachedHandle({});
}

int CWTransactionDetail::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display || !lParam) return 1;
    const std::int32_t code = reinterpret_cast<const std::int32_t*>(lParam)[0];
    if (message == DetailNoticeMsg) display->OnWindowMsg(code);
    else if (message == DetailQuoteMsg && code == DetailSeriesCode) display->LoadTicks();
    return 1;
}

std::shared_ptr<std::wstring> CWTransactionDetail::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display) return std::make_shared<std::wstring>();
    if (command == L"NewParam") {
        try {
            display->OnNewParam();
        } catch (const Veko::Utility::NullHandleException&) {
            // A window past its pre-destroy has no owner to read the instrument from.
        }
    } else if (command == L"UpdateState") {
        const auto state = params.find(L"State");
        display->SetActive(state != params.end() && state->second == L"Active");
    }
    return std::make_shared<std::wstring>();
}

std::shared_ptr<CWTransactionDetail::MenuRows> CWTransactionDetail::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t,
                                                                              std::int32_t, const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display ? display->BuildMenu(menu, firstId, rows) : std::shared_ptr<MenuRows>();
}

int CWTransactionDetail::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display && display->OnMenuCommand(row) ? 1 : 0;
}

RECT CWTransactionDetail::GetRect() { return display ? display->rect : RECT {}; }

Json::Value CWTransactionDetail::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display || !input.isObject()) return {};
    const std::wstring function = JsonGetWString(input, L"Function", L"");
    if (function == L"ChangeStock") {
        const bool subscribeNow = !input.isMember(L"SubscribeNow") || JsonGetBool(input, L"SubscribeNow", true);
        display->RefreshSubscription(subscribeNow);
    } else if (function == L"RefreshData") {
        display->DropTickCache();
    }
    return {};
}

}  // namespace zrfunc
