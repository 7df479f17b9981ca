#include "tools/browser/WCEFWeb.h"

#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "sdk/util/MapText.h"
#include "tools/browser/DlgCEFWeb.h"

namespace zrtools {

namespace {

constexpr const wchar_t* MenuIdentities[] = { L"刷新", L"向前", L"后退", L"重新载入" };

}  // namespace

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
