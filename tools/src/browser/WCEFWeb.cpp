#include "tools/browser/WCEFWeb.h"

#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "sdk/util/MapText.h"
#include "tools/browser/DlgCEFWeb.h"

namespace zrtools {

namespace {

constexpr const wchar_t* MenuIdentities[] = { L"刷新", L"向前", L"后退", L"重新载入" };

}  // namespace

CWCEFWeb::CWCEFWeb(const Veko::Interface::ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const std::wstring& id = GetMapText(params, L"PersistentDataID"); !id.empty()) SetPersistentDataID(id);
    if (const std::wstring& id = GetMapText(params, L"TransientDataID"); !id.empty()) SetTransientDataID(id);
    m_dialog = std::make_unique<CDlgCEFWeb>();
    if (!m_dialog->CreateDialogWindow()) return;
    // Taken last: letting it go again here would end this window inside its constructor.
    m_dialog->owner = Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this);
    // Any "IsPopUp", whatever its text, makes a captioned window of it.
    if (params.count(L"IsPopUp")) {
        const HWND hwnd = m_dialog->GetSafeHwnd();
        LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
        style &= ~static_cast<LONG>(WS_POPUP | WS_CHILD | WS_MINIMIZE | WS_CAPTION | WS_SYSMENU);
        style |= static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU);
        ::SetWindowLongW(hwnd, GWL_STYLE, style);
    }
}

CWCEFWeb::~CWCEFWeb()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_dialog) return;
    if (m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
    m_dialog->owner = {};
    m_dialog.reset();
}

void CWCEFWeb::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) ::SetParent(m_dialog->GetSafeHwnd(), parent);
}

void CWCEFWeb::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->Invalidate(TRUE);
}

void CWCEFWeb::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CWCEFWeb::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->MoveWindow(x, y, width, height, TRUE);
}

BOOL CWCEFWeb::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_dialog && m_dialog->GetSafeHwnd() ? m_dialog->PreTranslateMessage(msg) : FALSE;
}

HWND CWCEFWeb::GetHandle() const { return m_dialog ? m_dialog->GetSafeHwnd() : HWND(); }

void CWCEFWeb::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The handle released below may be the last one.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    if (m_dialog) m_dialog->owner = {};
}

std::shared_ptr<std::wstring> CWCEFWeb::DoCommand(const std::wstring& command, const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND dialog = GetHandle();
    if (dialog && command == L"NewParam") ::PostMessageW(dialog, NewParamRequestMsg, 0, 0);
    if (dialog && command == L"SaveParam") ::SendMessageW(dialog, SaveParamRequestMsg, 0, 0);
    return nullptr;
}

std::shared_ptr<CWCEFWeb::MenuRows> CWCEFWeb::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t, std::int32_t,
                                                        const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!menu) return nullptr;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    auto result = std::make_shared<MenuRows>(rows);
    for (const wchar_t* identity : MenuIdentities) {
        const auto index = static_cast<std::int32_t>(result->size());
        result->push_back({ { L"Identity", identity } });
        MENUITEMINFOW info {};
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA;
        info.wID = static_cast<UINT>(firstId + index);
        info.dwItemData = static_cast<ULONG_PTR>(index);
        std::wstring text = identity;
        info.dwTypeData = text.data();
        ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
    }
    return result;
}

int CWCEFWeb::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::wstring& identity = GetMapText(row, L"Identity");
    const UINT message = identity == L"刷新" ? PageRefreshMsg : identity == L"后退" ? PageBackMsg
                                                             : identity == L"向前" ? PageForwardMsg
                                                                                    : 0;
    if (!message) return 0;
    ::PostMessageW(GetHandle(), message, 0, 0);
    return 1;
}

void CWCEFWeb::Activate()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->SetActiveWindow();
}

void CWCEFWeb::Focus()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->SetFocus();
}

// "RefreshData" is taken and needs nothing done.
void CWCEFWeb::Do(Json::Value&, const std::map<std::wstring, std::wstring>&) {}

Json::Value CWCEFWeb::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!input.isObject() || !input[L"Function"].isString() || input[L"Function"].asString() != L"ChangeURL") return {};
    const Json::Value& url = input[L"URL"];
    if (!m_dialog || !m_dialog->GetSafeHwnd()) return {};
    m_dialog->SetWindowText(L"");
    m_dialog->CenterWindow();
    m_dialog->OpenUrl(url.isString() ? url.asString() : std::wstring());
    return {};
}

Veko::Kernel::ContentWindow* MakeCEFWeb(const Veko::Interface::ContentWindowParams& params) { return new CWCEFWeb(params); }

}  // namespace zrtools
