#include "tools/dialogs/DlgNewFunction.h"

#include <algorithm>
#include <string>

#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "platform/wincaret.h"
#include "platform/winuser.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/ui/ThemeValues.h"
#include "tools/shell/SkinFile.h"
#include "sdk/util/Folders.h"

namespace zrtools {

namespace {

constexpr const wchar_t* Pictures = L"框架图片资源";
constexpr const wchar_t* DefaultTitle = L"汀澜大师";
constexpr DWORD TitleBuffer = 512;

std::wstring PagePicture(int page) { return L"新功能介绍图片" + std::to_wstring(page); }

std::wstring PageLink(const Json::Value& links, int page)
{
    if (!links.isObject()) return {};
    const Json::Value& link = links[L"图" + std::to_wstring(page)];
    return link.isString() ? link.asString() : std::wstring();
}

// The work area of the monitor nearest the main window, or the primary one's at 0, 0.
RECT ShowArea()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    if (frame && ::GetMonitorInfoW(::MonitorFromWindow(frame->GetMainWnd(), MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return RECT { 0, 0, work.right - work.left, work.bottom - work.top };
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNewFunction, CDialogEx)
    ON_BN_CLICKED(LeftId, OnLeft)
    ON_BN_CLICKED(RightId, OnRight)
    // Owner-drawn buttons report a quick second press as a double click: it pages too.
    ON_BN_DOUBLECLICKED(LeftId, OnLeft)
    ON_BN_DOUBLECLICKED(RightId, OnRight)
    ON_BN_CLICKED(CloseId, OnCloseClicked)
    ON_BN_CLICKED(EnterId, OnCloseClicked)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgNewFunction::CDlgNewFunction() { InitModalIndirect(&Template(), nullptr); }

const platform::DialogTemplate& CDlgNewFunction::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 400, 250, WS_POPUP | DS_SETFONT);
        t.Font(L"宋体", 9);
        const DWORD button = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
        t.Control(CloseId, L"Button", L"Close", button, 380, 4, 18, 14);
        t.Control(LeftId, L"Button", L"Left", button, 30, 110, 58, 40);
        t.Control(RightId, L"Button", L"Right", button, 310, 110, 58, 40);
        t.Control(EnterId, L"Button", L"Enter", button, 114, 190, 172, 35);
        return t;
    }();
    return dialog;
}

bool CDlgNewFunction::CreateShow()
{
    m_modeless = true;
    return CreateIndirect(&Template(), nullptr) != FALSE && GetSafeHwnd();
}

CVekoButton& CDlgNewFunction::Button(int id)
{
    switch (id) {
    case CloseId: return m_close;
    case LeftId: return m_previous;
    case RightId: return m_next;
    default: return m_enter;
    }
}

BOOL CDlgNewFunction::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_close.SubclassDlgItem(CloseId, this);
    m_previous.SubclassDlgItem(LeftId, this);
    m_next.SubclassDlgItem(RightId, this);
    m_enter.SubclassDlgItem(EnterId, this);
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (options) {
        const Json::Value count = options->GetQuoteOption(L"新功能介绍图片数量");
        if (!count.isNull()) m_pageCount = count.isInt() ? count.asInt() : 0;
        m_links = options->GetQuoteOption(L"新功能介绍图片链接");
    }
    m_picture = GetSkinImage(Pictures, PagePicture(1));
    m_link = PageLink(m_links, m_page);
    const RECT area = ShowArea();
    SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_NOZORDER);
    PlaceButtons();
    ModifyStyleEx(0, WS_EX_APPWINDOW);
    wchar_t title[TitleBuffer] {};
    const std::wstring settings = GetCfgFolder() + L"/UserSetting.ini";
    ::GetPrivateProfileStringW(L"UserInfo", L"Name", DefaultTitle, title, TitleBuffer, settings.c_str());
    SetWindowText(title);
    return TRUE;
}

void CDlgNewFunction::PlaceButtons()
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    const struct {
        CVekoButton& button;
        const wchar_t* picture;
        int x, y, width, height;
    } places[] = {
        { m_close, L"新功能关闭", w - 28, 8, 27, 21 },
        { m_previous, L"新功能后退", 50, (h - 61) / 2, 87, 61 },
        { m_next, L"新功能前进", w - 137, (h - 61) / 2, 87, 61 },
        { m_enter, L"新功能进入", (w - 259) / 2, (h / 4) * 3, 259, 53 },
    };
    for (const auto& p : places) {
        p.button.m_imagePath = SkinFileOnDisk(Pictures, p.picture).c_str();
        p.button.SetPosition(p.x, p.y, p.width, p.height);
    }
}

void CDlgNewFunction::ShowPage()
{
    m_picture = GetSkinImage(Pictures, PagePicture(m_page));
    m_link = PageLink(m_links, m_page);
    PlaceButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
}

void CDlgNewFunction::OnLeft()
{
    m_page = std::max(m_page - 1, 1);
    ShowPage();
}

void CDlgNewFunction::OnRight()
{
    // With no pages this gives page 0, which has no picture.
    m_page = std::min(m_page + 1, m_pageCount);
    ShowPage();
}

void CDlgNewFunction::OnCloseClicked()
{
    if (m_modeless) {
        ShowWindow(SW_HIDE);
        return;
    }
    CDialog::OnOK();
}

void CDlgNewFunction::OnPaint()
{
    CPaintDC dc(this);
    if (!m_picture) return;
    CRect client;
    GetClientRect(&client);
    const HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc.GetSafeHdc(), client.Width(), client.Height());
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    {
        Gdiplus::Graphics graphics(memory);
        graphics.DrawImage(m_picture, Gdiplus::Rect(0, 0, client.Width(), client.Height()), 0, 0,
                           static_cast<INT>(m_picture->GetWidth()), static_cast<INT>(m_picture->GetHeight()),
                           Gdiplus::UnitPixel);
    }
    for (CVekoButton* button : { &m_close, &m_previous, &m_next, &m_enter }) button->Draw(memory);
    ::BitBlt(dc.GetSafeHdc(), 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

BOOL CDlgNewFunction::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursorW(HINSTANCE(), m_link.empty() ? IDC_ARROW : IDC_HAND));
    return TRUE;
}

void CDlgNewFunction::OnLButtonDown(UINT, CPoint)
{
    if (!m_link.empty()) ::ShellExecuteW(GetSafeHwnd(), L"open", m_link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    Default();
}

void RunNewFunction()
{
    CDlgNewFunction show;
    show.DoModal();
}

}  // namespace zrtools
