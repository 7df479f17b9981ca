#include "tools/browser/DlgWeb.h"

#include "platform/web.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "tools/browser/DlgCEFWeb.h"

namespace zrtools {

namespace {

// The address of the window's data by its type, or nothing.
const wchar_t* AddressMember(const std::wstring& type)
{
    if (type == L"VekoWebNews" || type == L"WebNews") return L"URLNews";
    if (type == L"VekoWeb" || type == L"Web") return L"URL";
    return nullptr;
}

void FillClient(CWnd& dialog, BrowserHost& browser)
{
    const HWND view = browser.View();
    if (!view) return;
    CRect client;
    dialog.GetClientRect(&client);
    ::MoveWindow(view, 0, 0, client.Width(), client.Height(), TRUE);
    ::ShowWindow(view, SW_SHOW);
}

}  // namespace

bool IsEscapeKey(const MSG* msg) { return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE; }

BEGIN_MESSAGE_MAP(CDlgWeb, CDialogEx)
    ON_WM_SIZE()
    ON_MESSAGE(NewParamRequestMsg, OnNewParam)
    ON_MESSAGE(SaveParamRequestMsg, OnSaveParam)
    ON_MESSAGE(TextEditQueryMsg, OnTextEditQuery)
END_MESSAGE_MAP()

const platform::DialogTemplate& CDlgWeb::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 320, 208, WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT);
        t.Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

bool CDlgWeb::CreateDialogWindow()
{
    // A child needs a parent before the page gives it its own.
    return CreateIndirect(&Template(), DialogParentWindow()) != FALSE && GetSafeHwnd();
}

BOOL CDlgWeb::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    return TRUE;
}

BOOL CDlgWeb::PreTranslateMessage(MSG* msg)
{
    if (IsEscapeKey(msg)) return FALSE;
    // The page's keys, which its browser posts here, go on to the frame's key handling (the
    // keyboard search among it), as the page's own control passes them through the loop.
    if (msg && msg->hwnd == GetSafeHwnd() &&
        (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR))
        return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgWeb::OnSize(UINT, int, int)
{
    Default();
    if (!m_browser.View()) return;
    FillClient(*this, m_browser);
    m_browser.Navigate(m_address);
}

LRESULT CDlgWeb::OnNewParam(WPARAM, LPARAM)
{
    if (!owner) return 0;
    if (!m_dataUnit) m_dataUnit = owner->GetPersistentDataUnit(0);
    if (!m_dataUnit) return 0;
    const wchar_t* member = AddressMember(owner->GetType());
    const Json::Value data = m_dataUnit->GetData();
    if (!member || !data.isObject() || !data[member].isString()) return 0;
    m_address = data[member].asString();
    // The browser comes with the first address, once the page has placed the window.
    m_browser.Navigate(m_address);
    FillClient(*this, m_browser);
    return 0;
}

LRESULT CDlgWeb::OnSaveParam(WPARAM, LPARAM) { return 0; }

LRESULT CDlgWeb::OnTextEditQuery(WPARAM wParam, LPARAM)
{
    auto* flag = reinterpret_cast<std::uint32_t*>(wParam);
    const HWND view = m_browser.View();
    if (!flag || !view) return 0;
    // The low 16 bits, as a VARIANT_BOOL would fill them.
    *flag = (*flag & 0xFFFF0000u) | (platform::web::EditableFocus(view) ? 0xFFFFu : 0u);
    return 0;
}

void CDlgWeb::ShowUrl(const std::wstring& address)
{
    SetWindowText(L"");
    if (m_browser.View()) m_browser.Navigate(address);
}

void CDlgWeb::ChangeBlock(const std::wstring& blockId)
{
    if (blockId.empty()) return;
    if (owner) {
        if (const auto unit = owner->GetPersistentDataUnit(0)) {
            Json::Value* data = unit->Lock();
            if (data->isObject() || data->isNull()) {
                (*data)[L"ActiveBlock"] = blockId;
                (*data)[L"ActiveStock"] = L"";
            }
            unit->Unlock();
        }
    }
    // Without the instruction service the page stays as it is.
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoReport" } }, {});
}

BEGIN_MESSAGE_MAP(CDlgWebPop, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

const platform::DialogTemplate& CDlgWebPop::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 461, 441, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"建议反馈");
        t.Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

CDlgWebPop::CDlgWebPop(CWnd* parent) { InitModalIndirect(&Template(), parent); }

bool CDlgWebPop::CreatePopup(CWnd* parent) { return CreateIndirect(&Template(), parent) != FALSE && GetSafeHwnd(); }

BOOL CDlgWebPop::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_browser.OpenUrl(m_url);
    return TRUE;
}

BOOL CDlgWebPop::PreTranslateMessage(MSG* msg)
{
    if (IsEscapeKey(msg)) return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgWebPop::OnSize(UINT, int, int)
{
    Default();
    FillClient(*this, m_browser);
}

void RunWebPopup(const std::wstring& url)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgWebPop popup(DialogParentWindow());
    popup.SetUrl(url);
    popup.DoModal();
}

}  // namespace zrtools
