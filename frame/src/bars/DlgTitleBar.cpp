/*
 * Runs the title bar dialog: it creates the owner-drawn buttons, dresses them from the skin and
 * updates them as login, theme and menu messages arrive. The menu file read by LoadToolMenu
 * decides which special buttons exist, so it comes before their creation. Notifications enter
 * through OnVekoNotify and are posted to the window with their data in m_itemPool; OnFrameMessage
 * takes them out on the window's thread and DispatchMessage acts on them. m_waitLock guards
 * m_window, m_closing and m_pendingShows, through which a page request waits for its completion or
 * for the window's end.
 */
#include "frame/bars/DlgTitleBar.h"

#include <chrono>

#include "frame/app/CZRFrameApp.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "frame/bars/ToolBarButton.h"
#include "frame/common/CMsg.h"
#include "frame/panels/CentreMailbox.h"
#include "frame/theme/FrameTheme.h"
#include "platform/gdiplus.h"
#include "platform/windlg.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr wchar_t DlgTitleBarSkinGroup[] = L"框架图片资源";

// Numbers registered when the bar is made, and those registered when its window is.
constexpr std::uint32_t ConstructorMsgs[] = { 10000804, MsgTitleQueryStates, MsgTitleOpenToolMenu, MsgToolButtonHover,
                                              10000855, MsgTitleShowPage, MsgMainShownMaximised, 10000885 };
constexpr std::uint32_t CloudMsgs[] = { Veko::Interface::CloudLoggedInMsg, Veko::Interface::CloudLoggedOutMsg };
// Contains takes an array of exactly four numbers, so adding or removing one here also means
// changing its parameter type.
constexpr std::uint32_t TradeMsgs[] = { 58007055, 58007056, 58007057, 10000402 };

// The template is built on first use and kept for the rest of the run, because every bar's
// constructor and Create use the same pointer.
const platform::DialogTemplate* Template()
{
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(TitleBarTemplateId, 400, 20, WS_CHILD | DS_SETFONT);
        t->Font(L"宋体", 9);
        return t;
    }();
    return made;
}

// The fraction is cut off, not rounded: 33 pixels at a scale of 1.25 give 41.25 and so 41.
int ScaledWidth(int width) { return static_cast<int>(width * GetDpiScaleX()); }
int ScaledHeight(int height) { return static_cast<int>(height * GetDpiScaleY()); }

// Three states side by side.
void SetThreeStateImage(CVKBmpButtonEx& button, Gdiplus::Bitmap* image)
{
    static const int states[] = { 0, 1, 2 };
    button.SetBack(image, 3, states, TRUE);
}

bool Contains(const std::uint32_t (&list)[4], std::uint32_t number)
{
    for (std::uint32_t n : list)
        if (n == number) return true;
    return false;
}

}  // namespace

// Logged in means the engine returns a non-empty array or object of accounts; a missing engine,
// null or an empty list reads as logged out. The returned text is also the name under which
// DressStateButton looks up the skin image, so changing the wording changes the picture.
std::wstring TradeStateText()
{
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (engine) {
        const Json::Value accounts = engine->GetLoggedInAccounts();
        if ((accounts.isArray() || accounts.isObject()) && !accounts.empty()) return L"交易已登录";
    }
    return L"交易未登录";
}

std::wstring CloudStateText()
{
    const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">();
    return cloud && cloud->IsLoggedIn() ? L"云服务已登录" : L"云服务未登录";
}

BEGIN_MESSAGE_MAP(CDlgTitleBar, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_MESSAGE(10001, OnAnswerOne)
    ON_MESSAGE(TitleBarMenuChosenMsg, OnMenuItemMessage)
    ON_MESSAGE(ThemeRefreshMsg, OnThemeChanged)
    ON_MESSAGE(TitleBarShowToolMenuMsg, OnShowToolMenu)
    ON_MESSAGE(TitleBarToolHoverMsg, OnToolButtonHover)
    ON_MESSAGE(TitleBarHandOffMsg, OnFrameMessage)
END_MESSAGE_MAP()

CDlgTitleBar::CDlgTitleBar(const TextMap& params) : CDialog(TitleBarTemplateId, nullptr), m_mapParams(params)
{
    m_lpDialogTemplate = Template();
    // Numbers the menus ask for are remembered even without a handler or message centre, but are
    // subscribed to only when both exist.
    m_menus.registerMsg = [this](std::uint32_t number) {
        m_setStateMsgs.insert(static_cast<int>(number));
        if (m_msgHandler && GetNormalMsgCenter()) m_msgHandler->AddMsg(number);
    };
    // The body goes out only together with the sender; in every other case the query is posted
    // with an empty value.
    m_menus.postQuery = [this](std::uint32_t number, const Json::Value& body, bool withSender) {
        if (withSender && m_msgHandler) PostJsonMsgMove(number, Json::Value(body), m_msgHandler.get());
        else PostJsonMsgMove(number, Json::Value());
    };
    if (m_msgHandler && GetNormalMsgCenter())
        for (std::uint32_t number : ConstructorMsgs) m_msgHandler->AddMsg(number);
}

CDlgTitleBar::~CDlgTitleBar()
{
    // Waiting deliveries are released before anything else, since the destruction waits for them
    // while they wait for this thread.
    EndWaits();
    DetachHandler();
    SavePageCfg();
    // The shared map owns its buttons through raw pointers, so each window goes before its object
    // and the map is emptied afterwards to leave no dangling entries.
    for (auto& [id, button] : g_mapToolButtons) {
        if (button->GetSafeHwnd()) button->DestroyWindow();
        delete button;
    }
    g_mapToolButtons.clear();
    // Done while the object is still a CDlgTitleBar, so WM_DESTROY still reaches OnDestroy through
    // this class's message map. EndWaits then runs a second time and merely sets the same state
    // again.
    if (GetSafeHwnd()) DestroyWindow();
}

// Ends every wait in OnVekoNotify: m_closing makes the wait condition true, and the notice comes
// after the change, under the same lock, so no waiter can miss it. Later notifications return at
// once because they test m_closing first.
void CDlgTitleBar::EndWaits()
{
    std::lock_guard lock(m_waitLock);
    m_closing = true;
    m_window = HWND();
    m_pendingShows.clear();
    m_waitDone.notify_all();
}

BOOL CDlgTitleBar::Create(CWnd* parent) { return CDialog::CreateIndirect(Template(), parent); }

BOOL CDlgTitleBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    {
        // From here on notifications can be posted to the window. Resetting m_closing lets a bar
        // whose earlier window was destroyed be created again.
        std::lock_guard lock(m_waitLock);
        m_window = m_hWnd;
        m_closing = false;
    }
    if (m_msgHandler && GetNormalMsgCenter()) {
        for (std::uint32_t number : CloudMsgs) m_msgHandler->AddMsg(number);
        for (std::uint32_t number : TradeMsgs) m_msgHandler->AddMsg(number);
    }
    CMsg::GetInstance()->AddWindow(m_hWnd);
    LoadFrameTheme();
    // This fills m_jsonSpecialFunc, which CreateSpecialButtons and DressSpecialButton walk through
    // below. LoadSkin then finds no caption or special button windows yet, so those are dressed at
    // the end of this method.
    LoadToolMenu();
    LoadSkin();
    CreateToolButtons();
    CreateSpecialButtons();
    const RECT empty {};
    m_btnMin.Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_OWNERDRAW, empty, this, 41);
    m_btnMax.Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_OWNERDRAW, empty, this, 42);
    m_btnClose.Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_OWNERDRAW, empty, this, 43);
    LoadPageCfg();
    // With ShowName on, the main menu button is created but hidden; without a frame app the
    // setting counts as off.
    const bool textLogo = GetFrameApp() && GetFrameApp()->m_userSettings.ShowName;
    m_btnMainMenu.Create(L"", WS_CHILD | (textLogo ? 0 : WS_VISIBLE) | WS_CLIPCHILDREN | BS_OWNERDRAW, empty, this, 10010);
    m_imgTabBg = GetSkinImage(DlgTitleBarSkinGroup, L"页签背景图片");
    m_imgToolBtnBg = GetSkinImage(DlgTitleBarSkinGroup, L"标题栏按钮背景");
    m_imgToolBtnBg2 = GetSkinImage(DlgTitleBarSkinGroup, L"标题栏按钮背景2");
    ForEachMenuElement(m_jsonSpecialFunc, [this](const Json::Value& element) { DressSpecialButton(element, false); });
    DressCaptionButtons(true);
    m_btnMainMenu.SetBackColor(GetFrameColor(FrameColor::TitleBackground));
    if (m_imgMainMenu) SetThreeStateImage(m_btnMainMenu, m_imgMainMenu);
    m_btnMainMenu.Invalidate();
    return TRUE;
}

void CDlgTitleBar::OnDestroy()
{
    EndWaits();
    Default();
}

// Unknown ids fall through to m_btnUrl53, so an id taken from the menu file has to pass StoredSize
// before it is used here.
CWnd& CDlgTitleBar::Button(int id)
{
    switch (id) {
    case 10010: return m_btnMainMenu;
    case 45: return m_btnCall45;
    case 44: return m_btnSkin;
    case 41: return m_btnMin;
    case 42: return m_btnMax;
    case 43: return m_btnClose;
    case 47: return m_btnCall47;
    case 50: return m_btnCloud;
    case 51: return m_btnTrade;
    case 52: return m_btnUrl52;
    default: return m_btnUrl53;
    }
}

// Also serves as the test for ids that the menu file may create and dress: null for the caption
// buttons, 44 and 10010 keeps such entries out.
CDlgTitleBar::ButtonSize* CDlgTitleBar::StoredSize(int id)
{
    switch (id) {
    case 45: return &m_sizeCall45;
    case 47: return &m_sizeCall47;
    case 50: return &m_sizeCloud;
    case 51: return &m_sizeTrade;
    case 52: return &m_sizeUrl52;
    case 53: return &m_sizeUrl53;
    default: return nullptr;
    }
}

void CDlgTitleBar::CreateSpecialButtons()
{
    ForEachMenuElement(m_jsonSpecialFunc, [this](const Json::Value& element) {
        const int id = MenuNumber(element, L"CtrlID");
        if (!StoredSize(id)) return;
        CWnd& button = Button(id);
        // A second entry with the same CtrlID, or a repeated call, keeps the existing window.
        if (button.GetSafeHwnd()) return;
        // The cast relies on every id that StoredSize accepts naming a CVKBmpButtonEx.
        static_cast<CVKBmpButtonEx&>(button).Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_OWNERDRAW, RECT {},
                                                    this, static_cast<UINT>(id));
        button.ShowWindow(SW_SHOW);
    });
}

void CDlgTitleBar::DressStateButton(CVKBmpButtonEx& button, ButtonSize& size, const std::wstring& text,
                                    const std::wstring& tip)
{
    // The state text is the image name. Without such an image the button keeps its former picture,
    // size and tip.
    Gdiplus::Bitmap* image = GetSkinImage(DlgTitleBarSkinGroup, text);
    if (!image) return;
    // The image holds three states side by side, so a 96 x 32 image at a scale of 1.25 gives a
    // button of 40 x 40.
    size.cx = ScaledWidth(static_cast<int>(image->GetWidth()) / 3);
    size.cy = ScaledHeight(static_cast<int>(image->GetHeight()));
    button.SetBackColor(GetFrameColor(FrameColor::TitleBackground));
    SetThreeStateImage(button, image);
    button.SetTipMsg(tip + L"\r\n");
    button.Invalidate();
}

void CDlgTitleBar::DressSpecialButton(const Json::Value& element, bool stateTips)
{
    const int id = MenuNumber(element, L"CtrlID");
    ButtonSize* size = StoredSize(id);
    if (!size || !Button(id).GetSafeHwnd()) return;
    auto& button = static_cast<CVKBmpButtonEx&>(Button(id));
    if (id == 50 || id == 51) {
        const std::wstring text = id == 50 ? CloudStateText() : TradeStateText();
        // With stateTips false, as at creation, the tip is the state text; with true, as after a
        // theme load, it is the plain service name.
        DressStateButton(button, *size, text, stateTips ? (id == 50 ? L"云服务" : L"交易") : text);
        return;
    }
    const std::wstring name = MenuText(element, L"Name");
    Gdiplus::Bitmap* image = GetSkinImage(DlgTitleBarSkinGroup, name);
    if (!image) return;
    size->cx = static_cast<int>(image->GetWidth()) / 3;
    size->cy = static_cast<int>(image->GetHeight());
    // Only 52 and 53 are scaled here; 45 and 47 keep picture pixels. At a scale of 1.5 a 96 pixel
    // wide image gives 48 for id 52 but 32 for id 45.
    if (id == 52 || id == 53) {
        size->cx = ScaledWidth(size->cx);
        size->cy = ScaledHeight(size->cy);
    }
    if (id == 53 && !stateTips) button.SetTooltipHideTimer(0);
    button.SetBackColor(GetFrameColor(FrameColor::TitleBackground));
    SetThreeStateImage(button, image);
    button.SetTipMsg(name + L"\r\n");
    button.Invalidate();
}

void CDlgTitleBar::DressCaptionButtons(bool creation)
{
    const struct {
        CVKBmpButtonEx* button;
        const wchar_t* name;
    } buttons[] = { { &m_btnMin, L"最小化窗口" }, { &m_btnMax, L"最大化窗口" }, { &m_btnClose, L"关闭窗口" } };
    for (const auto& [button, name] : buttons) {
        if (!button->GetSafeHwnd()) continue;
        // After creation the maximise button is left to SetMaxButtonLook, because its look depends
        // on the state of the main window.
        if (!creation && button == &m_btnMax) continue;
        Gdiplus::Bitmap* image = GetSkinImage(DlgTitleBarSkinGroup, name);
        if (!image) continue;
        if (button == &m_btnClose) {
            m_sizeClose.cx = ScaledWidth(static_cast<int>(image->GetWidth()) / 3);
            m_sizeClose.cy = ScaledWidth(static_cast<int>(image->GetHeight()));
        }
        button->SetBackColor(GetFrameColor(FrameColor::TitleBackground));
        if (creation) button->SetTooltipHideTimer(0);
        SetThreeStateImage(*button, image);
        button->SetTipMsg(std::wstring(name) + L"\r\n");
    }
}

void CDlgTitleBar::LoadSkin()
{
    m_imgMainMenu = GetSkinImage(DlgTitleBarSkinGroup, L"主菜单");
    m_imgTabLogo = GetSkinImage(L"页签", L"页签Logo");
    if (m_menuTool.GetSafeHwnd()) {
        LoadMenuTheme(true);
        m_menuTool.Invalidate();
    }
    for (auto& [id, button] : g_mapToolButtons) {
        button->SetBGColor(GetFrameColor(FrameColor::TitleBackground), GetFrameColor(FrameColor::TitleHoverBackground),
                           GetFrameColor(FrameColor::TitleHoverBackground));
        button->SetTextColor(GetFrameColor(FrameColor::TitleText));
        button->SetBorderColor(GetFrameColor(FrameColor::TitleBackground));
        if (button->GetSafeHwnd()) button->Invalidate();
    }
    for (CVKBmpButtonEx* button : { &m_btnMainMenu, &m_btnCall45, &m_btnSkin, &m_btnCall47 }) {
        button->SetBackColor(GetFrameColor(FrameColor::TitleBackground));
        if (button->GetSafeHwnd()) button->Invalidate();
    }
    // The colours above can be set without a window, while the steps below need one.
    if (!m_hWnd) return;
    DressCaptionButtons(false);
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    // True asks for the maximise look, so a main window that is already zoomed passes false, as
    // MsgMainShownMaximised does.
    if (main) SetMaxButtonLook(!::IsZoomed(main));
    for (CVKBmpButtonEx* button : { &m_btnMin, &m_btnMax, &m_btnClose })
        if (button->GetSafeHwnd()) button->Invalidate();
    ForEachMenuElement(m_jsonSpecialFunc, [this](const Json::Value& element) { DressSpecialButton(element, true); });
}

LRESULT CDlgTitleBar::OnThemeChanged(WPARAM, LPARAM)
{
    LoadSkin();
    Invalidate();
    return 1;
}

void CDlgTitleBar::LoadToolMenu(const Json::Value&)
{
    LoadToolMenuFile(ToolMenuPath(), m_jsonSpecialFunc, m_jsonCall47Menu);
    RebuildMenus();
}

// Works on the shared menu tree in place and returns a copy of it. Message 10000885 runs only
// this, whereas 10000804 reads the tool menu file again first.
Json::Value CDlgTitleBar::RebuildMenus()
{
    ExpandAllMenus(g_jsonTitleMenus);
    m_menus.NumberAllMenus(g_jsonTitleMenus, m_jsonCall47Menu);
    ForEachMenuElement(g_jsonTitleMenus, [this](const Json::Value& element) { m_menus.RegisterItemStates(element, Json::Value()); });
    return g_jsonTitleMenus;
}

void CDlgTitleBar::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    HWND window;
    {
        // The lock covers only the copying of the handle; ordinary messages are posted without it
        // and nobody waits for them.
        std::lock_guard lock(m_waitLock);
        if (m_closing) return;
        window = m_window;
    }
    if (msgId != MsgTitleShowPage) {
        PostToWindow(window, TitleBarHandOffMsg, m_itemPool, msg_item_s { msgId, payload });
        return;
    }
    // Showing a page waits for the window's thread, but the window's end ends the wait: the
    // destruction waits for this delivery, so a blocking send would hang both threads.
    std::unique_lock lock(m_waitLock);
    // The lock is held from this check until the wait releases it. OnFrameMessage needs the same
    // lock to report completion, so it can't do so before the wait has begun. The window's thread
    // must be free to take the message, so this path is for callers on other threads.
    if (m_closing || !IsWindow(window)) return;
    std::int32_t number;
    {
        CPostPool<msg_item_s>::Posting posting(m_itemPool, msg_item_s { msgId, payload });
        number = posting.Number();
        m_pendingShows.insert(number);
        if (!PostMessageW(window, TitleBarHandOffMsg, reinterpret_cast<WPARAM>(&m_itemPool), number)) {
            // A message that was not posted will never be answered, so its number is withdrawn and
            // the caller returns without waiting.
            m_pendingShows.erase(number);
            return;
        }
    }
    // The number is tested again after each wake-up, since the notice may concern another page
    // request.
    m_waitDone.wait(lock, [&] { return m_closing || m_pendingShows.count(number) == 0; });
}

LRESULT CDlgTitleBar::OnFrameMessage(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    const bool taken = TakeCentreMessage(m_itemPool, wParam, lParam, item);
    // Runs without the lock, so other threads can go on delivering while a page is being shown.
    if (taken) DispatchMessage(item.msgId, item.value);
    std::lock_guard lock(m_waitLock);
    // The number is removed even when no item was taken, so the sender is released either way.
    // Ordinary messages have no entry here and wake nobody.
    if (m_pendingShows.erase(static_cast<std::int32_t>(lParam))) m_waitDone.notify_all();
    return 0;
}

void CDlgTitleBar::DispatchMessage(std::uint32_t msgId, const Json::Value& body)
{
    if (Contains(TradeMsgs, msgId)) {
        if (m_btnTrade.GetSafeHwnd()) {
            // The state is asked for afresh and the message body ignored, so several quick
            // messages all end in the current state.
            const std::wstring text = TradeStateText();
            DressStateButton(m_btnTrade, m_sizeTrade, text, text);
        }
        return;
    }
    if (msgId == CloudMsgs[0] || msgId == CloudMsgs[1]) {
        if (m_btnCloud.GetSafeHwnd()) {
            const std::wstring text = CloudStateText();
            DressStateButton(m_btnCloud, m_sizeCloud, text, text);
        }
        return;
    }
    switch (msgId) {
    case MsgTitleShowPage: {
        const Json::Value& id = MenuMember(body, L"ID");
        // A missing ID becomes -1, and only positive numbers show a page: 12 opens page 12, while
        // 0 does nothing.
        const int page = id.isNull() ? -1 : MenuNumber(body, L"ID");
        if (page > 0)
            if (CZRFrameApp* app = GetFrameApp()) app->ShowSystemNaviPage(page);
        return;
    }
    case MsgTitleOpenToolMenu:
        m_bTemplateCfgAsText = false;
        ShowToolMenu(body);
        return;
    case MsgToolButtonHover: ToolButtonHover(body); return;
    case MsgTitleQueryStates:
        ForEachMenuElement(g_jsonTitleMenus, [this](const Json::Value& element) { m_menus.RegisterItemStates(element, Json::Value()); });
        return;
    case MsgMainShownMaximised:
        SetMaxButtonLook(false);
        Invalidate();
        return;
    case 10000804: LoadToolMenu(); return;
    case 10000885: RebuildMenus(); return;
    // Numbers added through the registerMsg callback have no case of their own and are settled by
    // the menus here.
    default: m_menus.OnStateMessage(msgId, body, g_jsonTitleMenus);
    }
}
