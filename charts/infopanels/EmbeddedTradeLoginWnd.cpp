/*
 * Shows a child dialog with a themed background and a single login button that opens the trade
 * window through the instruction service. Theme, option and account notices arrive on the centre's
 * threads, where OnVekoNotify does no more than post them; OnNotice takes them up on the window's
 * own thread and repaints. The two sides share m_window, which is 0 while there is no window to
 * post to.
 */
#include "EmbeddedNotices.h"
#include "charts/infopanels/EmbeddedTradeLoginWnd.h"

#include "platform/afx/afxgdi.h"
#include "platform/afx/afxmsg.h"
#include "platform/gdiplus.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr const wchar_t* EmbeddedLoginFont = L"登录界面交易登录字体";
constexpr const wchar_t* EmbeddedLoginSkinGroup = L"登录界面";
constexpr const wchar_t* EmbeddedLoginPicture = L"嵌入登录按钮";
constexpr int EmbeddedLoginPictureStates = 3;
constexpr COLORREF EmbeddedLoginText = RGB(255, 255, 255);

}  // namespace

BEGIN_MESSAGE_MAP(CEmbeddedTradeLoginWnd, CDialogEx)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_CTLCOLOR()
ON_MESSAGE(CEmbeddedTradeLoginWnd::NoticeMsg, OnNotice)
ON_BN_CLICKED(CEmbeddedTradeLoginWnd::LoginButtonId, OnLoginClicked)
END_MESSAGE_MAP()

const platform::DialogTemplate* CEmbeddedTradeLoginWnd::Template()
{
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(TemplateId, 309, 178, WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT);
        t->Font(L"宋体", 11);
        t->Control(LoginButtonId, L"Button", L"交易登录", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 153, 72, 50, 14);
        return t;
    }();
    return made;
}

CEmbeddedTradeLoginWnd::CEmbeddedTradeLoginWnd() : CDialogEx(TemplateId, nullptr)
{
    m_lpDialogTemplate = Template();
    // Registered before the window exists; a notice that comes while m_window is still 0 is
    // dropped by PostEmbeddedNotice, and OnInitDialog applies the current theme anyway.
    if (m_msgHandler) {
        m_msgHandler->AddMsg(ThemeChanged);
        m_msgHandler->AddMsg(CloudAccountNotice);
        m_msgHandler->AddMsg(OptionsChanged);
    }
}

CEmbeddedTradeLoginWnd::~CEmbeddedTradeLoginWnd()
{
    // No notice reaches a dialog on its way out.
    DetachHandler();
    m_window = 0;
    if (GetSafeHwnd()) DestroyWindow();
    // Deleted after the window, which paints with this brush and hands it out in OnCtlColor until
    // it is destroyed.
    if (m_background) ::DeleteObject(m_background);
}

BOOL CEmbeddedTradeLoginWnd::CreateLogin(CWnd* parent) { return CreateIndirect(Template(), parent); }

int CEmbeddedTradeLoginWnd::OnCreate(LPCREATESTRUCT)
{
    // The default handling goes first; on -1 creation is abandoned and no handle is published to
    // the notice threads.
    if (Default() == -1) return -1;
    m_window = m_hWnd.value;
    return 0;
}

void CEmbeddedTradeLoginWnd::PostNcDestroy()
{
    m_window = 0;
    CDialogEx::PostNcDestroy();
}

void CEmbeddedTradeLoginWnd::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, LoginButtonId, m_button);
    m_buttonBound = true;
}

BOOL CEmbeddedTradeLoginWnd::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // A template without WM_CREATE's pass still has its window now.
    m_window = m_hWnd.value;
    // Has to follow the base call, which runs DoDataExchange and so binds the button that
    // ApplyTheme dresses.
    ApplyTheme();
    return TRUE;
}

void CEmbeddedTradeLoginWnd::ApplyTheme()
{
    // The fallback stands when the theme has no such colour.
    COLORREF back = FallbackBackground;
    GetThemeColor(back, L"背景色");
    const HBRUSH brush = ::CreateSolidBrush(back);
    // The old brush goes only after its successor is made, so repeated theme changes do not pile
    // up GDI objects.
    if (m_background) ::DeleteObject(m_background);
    m_background = brush;
    if (!m_buttonBound) return;
    LOGFONTW font {};
    if (GetThemeFont(font, EmbeddedLoginFont)) m_button.SetFont(font, font, font);
    m_button.SetTextColor(EmbeddedLoginText, EmbeddedLoginText, EmbeddedLoginText);
    m_button.SetBgImageInfo(GetSkinImage(EmbeddedLoginSkinGroup, EmbeddedLoginPicture), EmbeddedLoginPictureStates);
}

void CEmbeddedTradeLoginWnd::OnPaint()
{
    // Constructed even when there is no brush: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    if (m_background) ::FillRect(dc.GetSafeHdc(), &client, m_background);
}

// Claims the erase as done, which avoids flicker, because OnPaint fills the whole client area
// itself.
BOOL CEmbeddedTradeLoginWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CEmbeddedTradeLoginWnd::OnSize(UINT, int, int) { Default(); }

HBRUSH CEmbeddedTradeLoginWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The button's surroundings get the dialog's own colour. The brush stays owned by the dialog;
    // the receiver must not delete it.
    if (ctlColor == CTLCOLOR_BTN && m_background) return m_background;
    return CDialogEx::OnCtlColor(dc, wnd, ctlColor);
}

void CEmbeddedTradeLoginWnd::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    if (msgId != OptionsChanged && msgId != ThemeChanged && msgId != CloudAccountNotice) return;
    PostEmbeddedNotice(m_window, NoticeMsg, m_itemPool, msgId, payload, extra);
}

LRESULT CEmbeddedTradeLoginWnd::OnNotice(WPARAM wParam, LPARAM lParam)
{
    // Only the mailbox's own numbers are read.
    msg_item_s item;
    if (!TakeEmbeddedNotice(m_itemPool, wParam, lParam, item)) return 0;
    if (item.msgId == OptionsChanged || item.msgId == ThemeChanged) {
        ApplyTheme();
        // The button is a window of its own, so RDW_ALLCHILDREN is needed for it to show the new
        // font and picture at once.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else if (item.msgId == CloudAccountNotice) {
        Invalidate(FALSE);
    }
    return 0;
}

void CEmbeddedTradeLoginWnd::OnLoginClicked()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions) instructions->Execute(L"ShowTrade", {}, {});
}
