#include "combopanel/panels/ComboPanelDlg.h"

#include <cmath>

#include "combopanel/dock/DockMessages.h"
#include "combopanel/dock/DockTemplates.h"
#include "combopanel/dock/VekoForm.h"
#include "combopanel/panels/PanelLog.h"
#include "platform/gdiplus.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

namespace vktframe {

namespace {

namespace Interface = Veko::Interface;

// Whether the last float command of any panel popped one out.
bool g_floating = false;

constexpr const wchar_t* LayoutFile = L"/UICfg/ComboPanelLayoutCfg.json";
constexpr const wchar_t* PanelType = L"CWComboPanel";

int Scaled(double pixels) { return static_cast<int>(std::lround(pixels * GetDpiScaleX())); }

void RunFrameInstruction(const wchar_t* name)
{
    const auto instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    if (instructions) instructions->Execute(name, { { L"FrameCW", PanelType } }, {});
}

// The element at `index` of an array, or the member at that place of an object; null otherwise.
const Json::Value& ElementAt(const Json::Value& list, int index)
{
    if ((!list.isArray() && !list.isObject()) || index < 0 || static_cast<Json::ArrayIndex>(index) >= list.size())
        return Json::Value::null;
    auto element = list.begin();
    for (int i = 0; i < index; ++i) ++element;
    return *element;
}

COLORREF ThemeColour(const wchar_t* name, COLORREF fallback)
{
    GetThemeColor(fallback, name);
    return fallback;
}

}  // namespace

BEGIN_MESSAGE_MAP(CComboPanelDlg, CDlgDockBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(PanelFloatButtonId, OnFloatButton)
    ON_BN_CLICKED(PanelCloseButtonId, OnCloseButton)
    ON_CBN_SELCHANGE(PanelLayoutListId, OnLayoutChosen)
    ON_MESSAGE(ComboActiveStockMsg, OnActiveStock)
END_MESSAGE_MAP()

CComboPanelDlg::CComboPanelDlg(LayoutListState state) : CDlgDockBar(ComboPanelTemplateId), m_loadState(state) {}

CComboPanelDlg::~CComboPanelDlg()
{
    DetachHandler();
    if (m_titleBrush) ::DeleteObject(m_titleBrush);
}

void CComboPanelDlg::ResetFloatToggleForTesting() { g_floating = false; }

BOOL CComboPanelDlg::OnInitDialog()
{
    // The dialog's own initialisation: the theme comes with the title strip's.
    CDialogEx::OnInitDialog();
    m_floatButton.SubclassDlgItem(PanelFloatButtonId, this);
    m_closeButton.SubclassDlgItem(PanelCloseButtonId, this);
    m_layoutList.SubclassDlgItem(PanelLayoutListId, this);
    m_floatButton.SetWindowText(L"浮动");
    ApplyTheme();
    RefreshClientArea();
    LayoutTitle();
    if (m_loadState == LayoutListState::AtInitialisation) LoadLayoutChoices();
    return TRUE;
}

int CComboPanelDlg::TitleHeight() const { return Scaled(25); }

RECT CComboPanelDlg::PaneArea(const RECT& client) const
{
    RECT area = client;
    area.top = std::min(client.bottom, client.top + TitleHeight());
    return area;
}

void CComboPanelDlg::OnSize(UINT type, int cx, int cy)
{
    CDlgDockBar::OnSize(type, cx, cy);
    LayoutTitle();
}

void CComboPanelDlg::LayoutTitle()
{
    RECT client {};
    GetClientRect(&client);
    m_titleRect = RECT { client.left, client.top, client.right, client.top + TitleHeight() };
    const int buttonHeight = Scaled(24);
    const int closeWidth = Scaled(30), floatWidth = Scaled(40);
    const int closeLeft = m_titleRect.right - closeWidth;
    const int floatLeft = closeLeft - Scaled(5) - floatWidth;
    if (m_closeButton.GetSafeHwnd()) m_closeButton.MoveWindow(closeLeft, m_titleRect.top, closeWidth, buttonHeight, TRUE);
    if (m_floatButton.GetSafeHwnd()) m_floatButton.MoveWindow(floatLeft, m_titleRect.top, floatWidth, buttonHeight, TRUE);
    if (m_layoutList.GetSafeHwnd()) {
        RECT list {};
        m_layoutList.GetWindowRect(&list);
        const int height = list.bottom - list.top;
        const int top = m_titleRect.top + (m_titleRect.bottom - m_titleRect.top - height) / 2;
        ::SetWindowPos(m_layoutList.GetSafeHwnd(), HWND(), m_titleRect.left + Scaled(2), top, Scaled(92) - Scaled(2), height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CComboPanelDlg::LoadThemeColors() { ApplyTheme(); }

void CComboPanelDlg::ApplyTheme()
{
    CDlgDockBar::LoadThemeColors();
    if (!m_closeButton.GetSafeHwnd()) return;
    m_closeButton.SetBgImageInfo(GetSkinImage(L"标题栏", L"关闭窗口"), 3);
    m_layoutList.SetBtnImage(GetSkinImage(L"控件公共", L"更多"), 3);
    const int rowHeight = Scaled(18);
    m_layoutList.SetItemHeight(-1, rowHeight);
    m_layoutList.SetItemHeight(0, rowHeight);
    LOGFONTW font {};
    font.lfHeight = -12;
    wcscpy(font.lfFaceName, L"宋体");
    if (GetThemeFont(font, L"T型报价期权分类选择框字体")) font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * GetDpiScaleX()));
    m_layoutList.SetTextFont(font);
    m_floatButton.SetFont(font);
    m_titleColour = ThemeColour(L"行情侧边栏标题栏背景颜色", m_titleColour);
    if (m_titleBrush) ::DeleteObject(m_titleBrush);
    m_titleBrush = ::CreateSolidBrush(m_titleColour);
    m_layoutList.SetFrameColor(m_titleColour);
    m_floatButton.SetTextColor(ThemeColour(L"主框架弹出式窗口标题栏文字颜色", RGB(208, 212, 218)));
    m_floatButton.SetBGColor(m_titleColour);
    m_closeButton.SetBGColor(m_titleColour);
    constexpr COLORREF white = 0xFFFFFF;
    m_layoutList.SetBackClr(ThemeColour(L"行情侧边栏功能选择框背景正常颜色", RGB(34, 39, 46)),
                            ThemeColour(L"行情侧边栏功能选择框背景鼠标悬停颜色", RGB(44, 51, 60)),
                            ThemeColour(L"行情侧边栏功能选择框背景鼠标按下颜色", RGB(52, 60, 70)), white);
    m_layoutList.SetTextClr(ThemeColour(L"行情侧边栏功能选择框文字正常颜色", RGB(200, 204, 210)),
                            ThemeColour(L"行情侧边栏功能选择框文字鼠标悬停颜色", RGB(255, 255, 255)),
                            ThemeColour(L"行情侧边栏功能选择框文字鼠标按下颜色", RGB(255, 210, 74)), white);
    Invalidate(TRUE);
}

void CComboPanelDlg::LoadLayoutChoices()
{
    if (m_loadState == LayoutListState::Loaded) return;
    m_loadState = LayoutListState::Loaded;
    ApplyTheme();
    const std::wstring path = GetCfgFolder() + LayoutFile;
    const Json::Value file = Veko::Utility::ReadJsonFile(path, {});
    m_layoutChoices = JsonGetValue(file, L"LayoutCfgs", Json::Value());
    if (!m_layoutChoices.isArray() && !m_layoutChoices.isObject()) {
        WritePanelLog(L"组合面板: 布局文件没有布局列表: " + path);
        return;
    }
    if (!m_layoutList.GetSafeHwnd()) return;
    for (const Json::Value& choice : m_layoutChoices)
        m_layoutList.AddString(JsonGetWString(choice, L"LayoutDesc", L"").c_str());
    m_layoutList.SetCurSel(0);
    LoadChoice(m_layoutList.GetCurSel());
}

void CComboPanelDlg::LoadChoice(int index)
{
    if (index < 0 || !(m_layoutChoices.isArray() || m_layoutChoices.isObject()) ||
        static_cast<Json::ArrayIndex>(index) >= m_layoutChoices.size())
        return;
    const Json::Value layout = JsonGetValue(ElementAt(m_layoutChoices, index), L"LayoutCfg", Json::Value());
    if (!layout.isObject()) {
        WritePanelLog(L"组合面板: 第" + std::to_wstring(index + 1) + L"个布局不是布局树");
        return;
    }
    LoadLayout(&layout, true);
}

void CComboPanelDlg::OnLayoutChosen() { LoadChoice(m_layoutList.GetCurSel()); }

void CComboPanelDlg::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    ::FillRect(dc, &m_titleRect, m_titleBrush);
    PaintPanes(dc);
    ::EndPaint(m_hWnd, &paint);
}

void CComboPanelDlg::OnDestroy()
{
    if (m_titleBrush) ::DeleteObject(m_titleBrush);
    m_titleBrush = HBRUSH();
    CDlgDockBar::OnDestroy();
}

void CComboPanelDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // The floating window the panel lives in is dragged by its title; docked in the main frame,
    // the frame stays where it is.
    if (::PtInRect(&m_titleRect, point)) {
        const HWND parent = ::GetParent(m_hWnd);
        const auto frame = Veko::Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
        if (parent && (!frame || parent != frame->GetMainWnd())) ::PostMessageW(parent, WM_SYSCOMMAND, 0xF012, 0);
    }
    CDlgDockBar::OnLButtonDown(flags, point);
}

HBRUSH CComboPanelDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    if (kind != CTLCOLOR_BTN || !window) return HBRUSH();
    RECT client {};
    window->GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, m_titleBrush);
    return m_titleBrush;
}

void CComboPanelDlg::OnFloatButton()
{
    const wchar_t* const instruction = g_floating ? L"PushInFrameCW" : L"PopupFrameCW";
    g_floating = !g_floating;
    RunFrameInstruction(instruction);
    m_floatButton.SetWindowText(g_floating ? L"停靠" : L"浮动");
    m_floatButton.Invalidate();
}

void CComboPanelDlg::OnCloseButton() { RunFrameInstruction(L"HideFrameCW"); }

LRESULT CComboPanelDlg::OnActiveStock(WPARAM, LPARAM)
{
    // After PreDestroy no owner holds a stock: the message is dropped.
    if (!Owner()) return 1;
    Veko::STKPTR stock;
    std::wstring block;
    Json::Value extra;
    Owner()->GetActiveStock(stock, block, extra);
    if (stock.MarketID < 0) return 1;
    for (CVekoForm* frame : Frames()) {
        auto* taker = dynamic_cast<Interface::StockCommunicatorI*>(frame->ContentWindow().get());
        if (taker) taker->OnStockChange(stock, block, extra);
    }
    return 1;
}

void CComboPanelDlg::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId != Interface::MsgThemeChanged) return;
    if (const HWND window = WindowForPosting()) ::PostMessageW(window, DockReloadColorsMsg, 0, 0);
}

BOOL CComboPanelDlg::PreTranslateMessage(MSG* msg)
{
    // Escape and Enter go to the focused window: they close nothing here.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return FALSE;
    return CDlgDockBar::PreTranslateMessage(msg);
}

}  // namespace vktframe
