#include "ticks/WDetailFrame.h"

#include <cstdint>

#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/core/Exception.h"
#include "sdk/util/JsonGetters.h"
#include "shell/CMsg.h"

namespace zrfunc {

namespace {

std::wstring WDetailFrameParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

CWDetailFrame::CWDetailFrame(const Veko::Interface::ContentWindowParams& params)
{
    const std::wstring page = WDetailFrameParam(params, L"PageHwnd");
    if (page.empty()) return;
    const HWND given = HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
    if (given && ::IsWindow(given)) parentWnd = given;
}

CWDetailFrame::~CWDetailFrame()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    display.reset();
}

void CWDetailFrame::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    parentWnd = parent;
    if (display) display->SetParentWindow(parent);
}

HWND CWDetailFrame::GetParent(std::int32_t) { return parentWnd; }

void CWDetailFrame::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (display) display->Repaint();
}

void CWDetailFrame::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display) return;
    ContentWindow::Show(show);
    display->ShowChildren(show);
    // A hidden display must not paint its title over the page that replaced it.
    if (show) display->Repaint();
}

void CWDetailFrame::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (display && width > 0) display->SetRect(x, y, width, height);
}

BOOL CWDetailFrame::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display && display->HandleInput(msg) ? TRUE : FALSE;
}

HWND CWDetailFrame::GetHandle() const { return HWND(); }

void CWDetailFrame::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    RemoveAllMsgs();
    CMsg::GetInstance()->RemoveWindow(keep);
    if (display) {
        display->Detach();
        display->SetOwnerHandle({});
    }
    SetAttachedHandle({});
}

int CWDetailFrame::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display || !lParam) return 1;
    const auto* block = reinterpret_cast<const std::int32_t*>(lParam);
    if (message == DetailNoticeMsg) display->OnWindowMsg(block[0], block[1]);
    else if (message == DetailQuoteMsg && block[0] == DetailSeriesCode) display->Reload();
    return 1;
}

std::shared_ptr<std::wstring> CWDetailFrame::DoCommand(const std::wstring& command, const TextMap& params)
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

std::shared_ptr<CWDetailFrame::MenuRows> CWDetailFrame::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t,
                                                                  std::int32_t, const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display ? display->BuildMenu(menu, firstId, rows) : std::shared_ptr<MenuRows>();
}

int CWDetailFrame::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return display && display->OnMenuCommand(row) ? 1 : 0;
}

RECT CWDetailFrame::GetRect() { return display ? display->rect : RECT {}; }

Json::Value CWDetailFrame::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!display || !input.isObject()) return {};
    const std::wstring function = JsonGetWString(input, L"Function", L"");
    if (function == L"ChangeStock") {
        const bool subscribeNow = !input.isMember(L"SubscribeNow") || JsonGetBool(input, L"SubscribeNow", true);
        display->RefreshSubscription(subscribeNow);
    } else if (function == L"RefreshData") {
        display->DropSeriesCache();
    }
    return {};
}

}  // namespace zrfunc
