#include "tools/browser/DlgCEFWeb.h"

#include "platform/atlimage.h"
#include "platform/web.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"

namespace zrtools {

namespace {

constexpr long CloseButtonFrames = 3;
constexpr int CloseButtonTop = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCEFWeb, CDialogEx)
    ON_WM_SIZE()
    ON_MESSAGE(NewParamRequestMsg, OnNewParam)
    ON_MESSAGE(SaveParamRequestMsg, OnSaveParam)
    ON_MESSAGE(TextEditQueryMsg, OnTextEditQuery)
    ON_MESSAGE(PageRefreshMsg, OnPageRefresh)
    ON_MESSAGE(PageBackMsg, OnPageBack)
    ON_MESSAGE(PageForwardMsg, OnPageForward)
    ON_BN_CLICKED(CDlgCEFWeb::CloseButtonId, OnCloseButton)
END_MESSAGE_MAP()

const platform::DialogTemplate& CDlgCEFWeb::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 320, 208, WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT);
        t.Font(L"宋体", 9);
        t.Control(CloseButtonId, L"Button", L"X", WS_CHILD | BS_PUSHBUTTON, 293, 5, 19, 14);
        return t;
    }();
    return dialog;
}

bool CDlgCEFWeb::CreateDialogWindow()
{
    // A child needs a parent before the page gives it its own.
    return CreateIndirect(&Template(), DialogParentWindow()) != FALSE && GetSafeHwnd();
}

BOOL CDlgCEFWeb::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_closeButton.SubclassDlgItem(CloseButtonId, this);
    return TRUE;
}

// No dialog keys: Return, Esc and Tab belong to the page.
BOOL CDlgCEFWeb::PreTranslateMessage(MSG*) { return FALSE; }

void CDlgCEFWeb::OnSize(UINT, int, int)
{
    Default();
    FitBrowser();
    PlaceCloseButton();
}

LRESULT CDlgCEFWeb::OnNewParam(WPARAM, LPARAM)
{
    if (!owner) return 0;
    if (!m_dataUnit) m_dataUnit = owner->GetPersistentDataUnit(0);
    if (!m_dataUnit) return 0;
    const std::wstring type = owner->GetType();
    const Json::Value data = m_dataUnit->GetData();
    const wchar_t* member = type == L"VekoWebNews" || type == L"CEFWebNews" ? L"URLNews"
                            : type == L"VekoWeb" || type == L"CEFWeb"       ? L"URL"
                                                                            : nullptr;
    if (member && data.isObject() && data[member].isString()) OpenUrl(data[member].asString());
    if (data.isObject() && data[L"ShowCloseBtn"].isBool() && data[L"ShowCloseBtn"].asBool()) ShowCloseButton();
    return 0;
}

LRESULT CDlgCEFWeb::OnSaveParam(WPARAM, LPARAM) { return 0; }

// The page's text fields are the page's: the flag stays as the sender set it.
LRESULT CDlgCEFWeb::OnTextEditQuery(WPARAM, LPARAM) { return 0; }

LRESULT CDlgCEFWeb::OnPageRefresh(WPARAM, LPARAM)
{
    if (const HWND view = m_browser.View()) platform::web::Reload(view);
    return 0;
}

LRESULT CDlgCEFWeb::OnPageBack(WPARAM, LPARAM)
{
    if (const HWND view = m_browser.View()) platform::web::GoBack(view);
    return 0;
}

LRESULT CDlgCEFWeb::OnPageForward(WPARAM, LPARAM)
{
    if (const HWND view = m_browser.View()) platform::web::GoForward(view);
    return 0;
}

void CDlgCEFWeb::OnCloseButton()
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"UndoCW", {}, {});
}

void CDlgCEFWeb::ShowCloseButton()
{
    if (!m_closeButton.GetSafeHwnd()) return;
    m_closeButton.LoadImageFile(GetSkinFileOnDisk(L"框架图片资源", L"返回"), CloseButtonFrames);
    m_closeImage = m_closeButton.GetImage();
    m_closeButton.ResetBackColor(RGB(255, 255, 255));
    m_closeButton.Invalidate();
    m_closeButton.BringWindowToTop();
    m_closeButton.ShowWindow(SW_SHOW);
    PlaceCloseButton();
}

void CDlgCEFWeb::PlaceCloseButton()
{
    if (!m_closeImage || !m_closeButton.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int width = m_closeImage->GetWidth() / 3;
    m_closeButton.MoveWindow(client.right - width - CloseButtonRightGap, client.top + CloseButtonTop, width,
                             m_closeImage->GetHeight(), TRUE);
}

}  // namespace zrtools
