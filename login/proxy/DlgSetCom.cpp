/*
 * Edits the proxy settings as one JSON object that is read in the constructor, shown by
 * OnInitDialog and written back by OnOK. The same object serves from start to end, so members that
 * have no control survive the round trip. Two check boxes enable or disable the fields that belong
 * to them. The password is unprotected on its way into the edit control and protected again before
 * it is stored.
 */
#include "proxy/DlgSetCom.h"

#include <vector>

#include "sdk/codec/ProtectedText.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"
#include "service/LoginSettings.h"
#include "templates/LoginTemplates.h"

namespace Veko::Login {

namespace {

// Pairs the shown text with the number kept in the file. The number travels as item data of the
// combo box, so the file does not depend on the order of the list.
struct ProxyType {
    const wchar_t* text;
    int value;
};
constexpr ProxyType ProxyTypes[] { { L"HTTP代理", ProxyHttp }, { L"SOCKS4代理", ProxySocks4 }, { L"SOCKS5代理", ProxySocks5 } };

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSetCom, CDialogEx)
    ON_BN_CLICKED(IDC_PROXY_USE, OnUseProxyClicked)
    ON_BN_CLICKED(IDC_PROXY_AUTH, OnUseAuthClicked)
END_MESSAGE_MAP()

CDlgSetCom::CDlgSetCom(CWnd* parent) : CDialogEx(IDD_SET_COM, parent), m_path(ProxyCfgPath())
{
    // The template has to be registered before DoModal creates the window from its id.
    RegisterLoginTemplates();
    const Json::Value file = Utility::ReadJsonFile(m_path, {});
    // A file that is no object leaves the settings null, and OnInitDialog then falls back to its
    // default for each member.
    m_proxyCfg = file.isObject() ? file.get(L"ProxyCfg", Json::Value()) : Json::Value();
}

INT_PTR CDlgSetCom::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CDialogEx::DoModal();
}

BOOL CDlgSetCom::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_type.SubclassDlgItem(IDC_PROXY_TYPE, this);
    m_type.ResetContent();
    // A missing type reads as SOCKS5, value 1. A stored 7 matches no entry, so chosen stays -1 and
    // the index found for HTTP is selected.
    const int wanted = JsonGetInt(m_proxyCfg, L"ProxyType", ProxySocks5);
    for (const ProxyType& type : ProxyTypes) m_type.SetItemData(m_type.AddString(type.text), static_cast<DWORD_PTR>(type.value));
    // An unknown type shows as HTTP; the list is sorted, so indexes are looked up.
    int chosen = -1, http = -1;
    for (int i = 0; i < m_type.GetCount(); ++i) {
        const int value = static_cast<int>(m_type.GetItemData(i));
        if (value == wanted) chosen = i;
        if (value == ProxyHttp) http = i;
    }
    m_type.SetCurSel(chosen >= 0 ? chosen : http);

    const bool useProxy = JsonGetBool(m_proxyCfg, L"UseProxyServer", false);
    ::CheckDlgButton(m_hWnd, IDC_PROXY_USE, useProxy ? BST_CHECKED : BST_UNCHECKED);
    EnableProxyFields(useProxy);
    ::CheckDlgButton(m_hWnd, IDC_PROXY_AUTH, JsonGetBool(m_proxyCfg, L"UseUserPwd", false) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextW(m_hWnd, IDC_PROXY_ADDRESS, JsonGetWString(m_proxyCfg, L"ProxyAddress", L"").c_str());
    // Port 0 stands for no port and shows as an empty field.
    const int port = JsonGetInt(m_proxyCfg, L"ProxyPort", 0);
    SetDlgItemTextW(m_hWnd, IDC_PROXY_PORT, port == 0 ? L"" : std::to_wstring(port).c_str());
    SetDlgItemTextW(m_hWnd, IDC_PROXY_USER, JsonGetWString(m_proxyCfg, L"ProxyUser", L"").c_str());
    SetDlgItemTextW(m_hWnd, IDC_PROXY_PASSWORD, Utility::UnprotectText(JsonGetWString(m_proxyCfg, L"ProxyPwd", L"")).c_str());
    return TRUE;
}

void CDlgSetCom::EnableProxyFields(bool enable)
{
    // The box that switches the proxy on is not in this list; disabled with the rest, it could not
    // be ticked again.
    for (const int id : { IDC_PROXY_TYPE, IDC_PROXY_ADDRESS, IDC_PROXY_PORT, IDC_PROXY_AUTH, IDC_PROXY_USER, IDC_PROXY_PASSWORD })
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CDlgSetCom::EnableAuthFields(bool enable)
{
    for (const int id : { IDC_PROXY_USER, IDC_PROXY_PASSWORD }) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CDlgSetCom::OnUseProxyClicked() { EnableProxyFields(IsChecked(IDC_PROXY_USE)); }

void CDlgSetCom::OnUseAuthClicked() { EnableAuthFields(IsChecked(IDC_PROXY_AUTH)); }

bool CDlgSetCom::IsChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

// Sizes the buffer from the control's own text length plus one for the terminator. A missing
// control gives length 0, hence a buffer of one zero and an empty string.
std::wstring CDlgSetCom::ItemText(int id) const
{
    const HWND item = ::GetDlgItem(m_hWnd, id);
    const int length = item ? GetWindowTextLengthW(item) : 0;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    if (item) GetWindowTextW(item, buffer.data(), length + 1);
    return buffer.data();
}

void CDlgSetCom::OnOK()
{
    // Members can be set on an object alone, so null or any other kind of value is replaced by an
    // empty one first.
    if (!m_proxyCfg.isObject()) m_proxyCfg = Json::Value(Json::objectValue);
    m_proxyCfg[L"UseProxyServer"] = IsChecked(IDC_PROXY_USE);
    const int selected = m_type.GetCurSel();
    // Stores the item data, not the index: choosing SOCKS4 writes 2 wherever it stands in the
    // list. No selection writes SOCKS5.
    m_proxyCfg[L"ProxyType"] = selected < 0 ? ProxySocks5 : static_cast<int>(m_type.GetItemData(selected));
    m_proxyCfg[L"UseUserPwd"] = IsChecked(IDC_PROXY_AUTH);
    m_proxyCfg[L"ProxyAddress"] = ItemText(IDC_PROXY_ADDRESS);
    if (const std::wstring port = ItemText(IDC_PROXY_PORT); !port.empty()) m_proxyCfg[L"ProxyPort"] = LeadingDecimal(port);
    m_proxyCfg[L"ProxyUser"] = ItemText(IDC_PROXY_USER);
    m_proxyCfg[L"ProxyPwd"] = Utility::ProtectText(ItemText(IDC_PROXY_PASSWORD));
    Json::Value root(Json::objectValue);
    root[L"ProxyCfg"] = m_proxyCfg;
    Utility::WriteJsonFile(m_path, root, {});
    EndDialog(IDOK);
}

}  // namespace Veko::Login
