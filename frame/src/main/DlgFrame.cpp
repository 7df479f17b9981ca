// The main frame window: construction, creation, initialisation, start-up work, painting,
// sizing limits, hit testing, the deferred calls and named windows, and what it saves when the
// program ends.
#include "frame/main/DlgFrame.h"

#include <vector>

#include "frame/common/CMsg.h"
#include "frame/component/ZRFrameInterface.h"
#include "frame/dialogs/DlgUserInfo.h"
#include "frame/main/DlgPopup.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/main/MonitorList.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/MvSplitter.h"
#include "frame/pages/PageFiles.h"
#include "frame/theme/FrameTheme.h"
#include "frame/theme/TransparentImage.h"
#include "platform/afx/afxgdi.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/NoticeSessionI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/JPath.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

// The tools' collector waits for this number to show an alarm that fired while the frame was hidden.
static_assert(MsgFrameInitialised == Veko::Interface::MsgMainFrameReady);

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The frame's own messages at the normal centre.
constexpr std::uint32_t FrameMessages[] = { 10000704, 10000854, 10000557, 10000558,
                                            10000604, 58007103, 10000606, 10000518 };
constexpr int MinRestoreHeight = 50;
constexpr UINT TimerPeriod = 10000;
constexpr int BandWidth = 2;
constexpr int CornerSize = 3;
// WM_HELP, which the platform does not send.
constexpr UINT HelpRequestMsg = 0x0053;

const platform::DialogTemplate& FrameTemplate()
{
    static const platform::DialogTemplate t = [] {
        platform::DialogTemplate made(CDlgFrame::TemplateId, 309, 177, WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT);
        made.Font(L"宋体", 11);
        return made;
    }();
    return t;
}

Veko::Utility::Handle<Interface::InstructSvcI> DlgFrameInstructions()
{
    return GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

Veko::Utility::Handle<Interface::VKTEngineI> DlgFrameTradeEngine()
{
    return GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
}

std::wstring RectText(const RECT& r) { return platform::FormatW(L"%d,%d,%d,%d", r.left, r.top, r.right, r.bottom); }

// The product's full name, else our own.
std::wstring ProductTitle()
{
    if (const auto system = GetNamedService<Interface::SysMgrServiceI, L"SysMgrSvc">()) {
        const std::wstring name = JsonGetWString(system->GetProductInfo(Json::Value()), L"FullName", L"");
        if (!name.empty()) return name;
    }
    return L"Veko";
}

}  // namespace

std::unique_ptr<CDialog> MakeMainFrame() { return std::make_unique<CDlgFrame>(); }

BEGIN_MESSAGE_MAP(CDlgFrame, CDialogEx)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_SIZING, OnSizingMsg)
    ON_MESSAGE(FrameMoveToMsg, OnMoveToMsg)
    ON_MESSAGE(Veko::Service::DeferredCallMsg, OnDeferredCallMsg)
    ON_MESSAGE(FrameNamedWindowMsg, OnNamedWindowMsg)
    ON_MESSAGE(FrameResizeCellMsg, OnResizeCellMsg)
    ON_MESSAGE(FrameFixHeightMsg, OnFixHeightMsg)
    ON_MESSAGE(FrameStartupWorkMsg, OnStartupWorkMsg)
    ON_MESSAGE(ThemeRefreshMsg, OnThemeChangedMsg)
    // frame-cell operations
    ON_MESSAGE(FrameShowCellMsg, OnShowCellMsg)
    ON_MESSAGE(FrameHideCellMsg, OnHideCellMsg)
    ON_MESSAGE(FrameMinimiseCellMsg, OnMinimiseCellMsg)
    ON_MESSAGE(FrameMaximiseCellMsg, OnMaximiseCellMsg)
    ON_MESSAGE(FramePopOutCellMsg, OnPopOutCellMsg)
    ON_MESSAGE(FramePushInCellMsg, OnPushInCellMsg)
    ON_MESSAGE(FrameCloseCellMsg, OnCloseCellMsg)
    ON_MESSAGE(FrameRestoreCellMsg, OnRestoreCellMsg)
    ON_MESSAGE(FrameShowHideCellsMsg, OnShowHideCellsMsg)
    // messages and keys
    ON_MESSAGE(FrameOptionsChangedMsg, OnOptionsChangedMsg)
    ON_MESSAGE(FrameTopmostMsg, OnTopmostMsg)
    ON_MESSAGE(FrameCollapsePlaceMsg, OnCollapsePlaceMsg)
    ON_MESSAGE(FrameCollapseShowMsg, OnCollapseShowMsg)
    ON_MESSAGE(FrameCollapseHeightMsg, OnCollapseHeightMsg)
    ON_MESSAGE(FrameNoticeMsg, OnNoticeMsg)
    ON_MESSAGE(FrameForwardedMsg, OnForwardedMsg)
    ON_MESSAGE(WM_HOTKEY, OnHotKeyMsg)
    ON_MESSAGE(WM_MOVING, OnMovingMsg)
    ON_MESSAGE(HelpRequestMsg, OnHelpMsg)
    ON_WM_SYSCOMMAND()
    ON_WM_ACTIVATE()
    ON_WM_SHOWWINDOW()
    ON_WM_MOVE()
    ON_WM_TIMER()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CDlgFrame::CDlgFrame()
{
    InitModalIndirect(&FrameTemplate());
    m_hooks.leafRead = [this](LayoutNode& leaf) { OnLeafRead(leaf); };
    m_hooks.placeHolder = [](ContentWindowHolder& holder, const RECT& cell) { holder.SetRect(cell); };
    m_hooks.releaseHolder = [](ContentWindowHolder* holder) {
        holder->Destroy();
        delete holder;
    };
    RegisterFrameMessages();
    const Json::Value resizable = GetJPathValue(FrameResizableAddress);
    if (resizable.isBool()) m_resizable = resizable.asBool();
}

CDlgFrame::~CDlgFrame()
{
    GetFrameRegistry().ClearNamedContentWindows();
    UnregisterFrameMessages();
    DetachHandler();
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
    // Nothing is left once the window has been destroyed; a frame never made has a tree still.
    FreeFrameLayout();
    m_splitter.reset();
    if (m_collapseButton && ::IsWindow(m_collapseButton->GetSafeHwnd())) m_collapseButton->DestroyWindow();
    m_collapseButton.reset();
    std::lock_guard lock(m_forwardedLock);
    for (Json::Value* body : m_forwarded) delete body;
    m_forwarded.clear();
}

void CDlgFrame::RegisterFrameMessages()
{
    if (!m_msgHandler) return;
    for (const std::uint32_t id : FrameMessages) m_msgHandler->AddMsg(id);
}

void CDlgFrame::UnregisterFrameMessages()
{
    if (!m_msgHandler) return;
    for (const std::uint32_t id : FrameMessages) m_msgHandler->RemoveMsg(id);
}

BOOL CDlgFrame::CreateFrameWindow() { return CreateIndirect(&FrameTemplate(), nullptr); }

void CDlgFrame::OnOK() {}

// Esc and Enter never end the main loop: the frame closes through its system command only.
void CDlgFrame::OnCancel() {}

void CDlgFrame::OnClose() { EndDialog(IDCANCEL); }

int CDlgFrame::OnCreate(LPCREATESTRUCT)
{
    Default();
    SYSTEMTIME now {};
    ::GetLocalTime(&now);
    SetFrameCreationTime(now);
    if (!m_splitter) {
        m_splitter = std::make_unique<CMvSplitter>();
        m_splitter->CreateOverlay(this, L"框架分割线", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  SplitterOverlayId);
    }
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    SetScreenName(GetFirstMonitor().identifier);
    return 0;
}

BOOL CDlgFrame::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const HWND frame = GetSafeHwnd();
    CMsg::GetInstance()->AddWindow(frame);
    LoadFrameTheme();
    FrameOptions::Load();
    FrameOptionValues& options = FrameOptions::Values();
    ResolveBorderColours();
    m_restoreRect = ParseRestoreRect(options.restorePosition);
    ApplyTradeWindowPlacements();

    bool placed = false;
    const Json::Value layoutCfg = GetLayoutCfgStore().GetLayoutCfg();
    if (!layoutCfg.isNull()) ApplyLayoutCfg(layoutCfg, placed);
    if (!placed) MoveWindowToMonitor(frame, 0);

    if (options.updateHotkeyEnabled && options.updateHotkeyModifiers != 0 && options.updateHotkeyKey != 0)
        ::RegisterHotKey(frame, BossKeyId, static_cast<UINT>(options.updateHotkeyModifiers),
                         static_cast<UINT>(options.updateHotkeyKey));
    PostJsonMsg(MsgFrameInitialised, Json::Value());
    StartNoticeSession();
    CreateCollapseButton();
    ::SetWindowPos(frame, options.frameTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowText(ProductTitle().c_str());
    SetActiveWindow();
    SetFocus();
    SetTimer(FrameTimerId, TimerPeriod, nullptr);
    return TRUE;
}

RECT CDlgFrame::ParseRestoreRect(std::wstring& optionText)
{
    RECT r = ParseRectText(optionText);
    if (r.bottom - r.top < MinRestoreHeight) {
        optionText.clear();
        r = RECT {};
    }
    return r;
}

void CDlgFrame::ApplyTradeWindowPlacements()
{
    const FrameOptionValues& options = FrameOptions::Values();
    const auto engine = DlgFrameTradeEngine();
    if (engine && options.tradePanelFloating) engine->SetProperty(L"TradeMainState", 2);
    if (!options.tradePanelPosition.empty()) {
        if (engine) engine->SetWindowPos(L"TradeMainPos", options.tradePanelPosition);
        m_tradeRect = ParseRectText(options.tradePanelPosition);
    }
    if (!engine) return;
    if (!options.quickMousePosition.empty()) engine->SetWindowPos(L"QuickMousePos", options.quickMousePosition);
    if (!options.keyboardOrderPosition.empty()) engine->SetWindowPos(L"KeyOrderPos", options.keyboardOrderPosition);
}

void CDlgFrame::ApplyLayoutCfg(const Json::Value& layoutCfg, bool& placed)
{
    if (!layoutCfg.isObject()) return;
    if (layoutCfg.isMember(L"Layout")) {
        BuildFrameLayout(layoutCfg[L"Layout"]);
        ResolveBorderColours();
    }
    if (m_resizable && layoutCfg.isMember(L"InitWinSize")) PlaceFromInitWinSize(layoutCfg[L"InitWinSize"], placed);
}

void CDlgFrame::PlaceFromInitWinSize(const Json::Value& size, bool& placed)
{
    const int left = JsonGetInt(size, L"Left", 0);
    const int top = JsonGetInt(size, L"Top", 0);
    const int width = JsonGetInt(size, L"Width", 0);
    const int height = JsonGetInt(size, L"Height", 0);
    const HWND frame = GetSafeHwnd();
    const auto uiFrame = GetNamedService<Interface::UIFrameI, L"UIFrame">();
    const int screens = uiFrame ? uiFrame->GetScreenCount(false) : GetMonitorCount();
    if (screens > 1) {
        RECT r { left, top, left + width, top + height };
        FitRectToMonitors(frame, r);
        ::MoveWindow(frame, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        placed = true;
        return;
    }
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    const int w = width < cx ? width : cx;
    const int h = height < cy ? height : cy;
    const int t = top < cy ? top : cy;
    const int l = left < cx ? left : cx;
    CRect r(l, t, l + w, t + h);
    r.NormalizeRect();
    if (r.Width() <= 0 || r.Height() <= 0) return;
    const RECT plain = r;
    if (!::MonitorFromRect(&plain, MONITOR_DEFAULTTONULL)) return;
    ::MoveWindow(frame, r.left, r.top, r.Width(), r.Height(), TRUE);
    placed = true;
}

void CDlgFrame::StartNoticeSession()
{
    // Without the notice service there is no one to tell: its steps are skipped.
    const auto notices = GetNamedService<Interface::NoticeSessionI, L"NoticeSession">();
    if (!notices) return;
    notices->SetNotifyTarget(GetSafeHwnd());
    const std::wstring address = GetJPathString(L"jpath://KRLT/Veko/System/Quote/NoticeServerIP", L"");
    if (address.empty()) return;
    Json::Value server(Json::objectValue);
    server[L"IP"] = address;
    server[L"PORT"] = GetJPathInt(L"jpath://KRLT/Veko/System/Quote/NoticePort", 0);
    server[L"VALID"] = true;
    server[L"ConnectTimeOut"] = 300;
    Json::Value servers(Json::arrayValue);
    servers.append(server);
    notices->Configure(servers);
    Json::Value command(Json::objectValue);
    command[L"CurrentNo"] = 0;
    command[L"ConnectCmd"] = 2;
    notices->SetCommand(command);
    const std::wstring account = GetJPathString(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", L"");
    const int broker = GetJPathInt(L"jpath://KRLT/Veko/System/Quote/QuoteBrokerID", 0);
    Json::Value login(Json::objectValue);
    login[L"UserID"] = account + L"@" + std::to_wstring(broker);
    login[L"BrokerID"] = broker;
    login[L"Token"] = L"";
    login[L"Platform"] = L"WINDOWS";
    notices->Start(login);
}

void CDlgFrame::CreateCollapseButton()
{
    CTransparentImage::RegisterWindowClass();
    if (!m_collapseButton) m_collapseButton = std::make_unique<CTransparentImage>();
    if (!::IsWindow(m_collapseButton->GetSafeHwnd())) m_collapseButton->Create(this);
    m_collapseButton->ShowWindow(SW_SHOW);
}

LRESULT CDlgFrame::OnStartupWorkMsg(WPARAM, LPARAM)
{
    if (const auto instructions = DlgFrameInstructions()) instructions->Execute(L"TipDlg", {}, {});
    ReopenChildWindows();
    StartCloudAutoLogin();
    PostJsonMsg(MsgFrameStartupDone, Json::Value());
    return 1;
}

void CDlgFrame::ReopenChildWindows()
{
    const auto options = GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value tree = options->GetOptions();
    const Json::Value quote = JsonGetValue(tree, L"行情配置", Json::Value());
    if (!JsonGetBool(quote, L"系统.屏幕.自动打开上次退出时未关闭的子窗口", true)) return;
    const Json::Value list = JsonGetValue(JsonGetValue(tree, L"子窗口", Json::Value()), L"子窗口列表", Json::Value());
    if (!list.isArray()) return;
    const auto instructions = DlgFrameInstructions();
    for (const Json::Value& entry : list) {
        if (!JsonGetBool(entry, L"Show", false)) continue;
        const std::wstring page = JsonGetWString(entry, L"PageID", L"");
        if (page.empty() || !instructions) continue;
        std::wstring ext = Json::FastWriter().write(JsonGetValue(entry, L"Ext", Json::Value()));
        if (!ext.empty() && ext.back() == L'\n') ext.pop_back();
        instructions->Execute(L"ShowChildFrame",
                              { { L"NaviPageID", page },
                                { L"Name", JsonGetWString(entry, L"Name", L"") },
                                { L"Rect", JsonGetWString(entry, L"Rect", L"") },
                                { L"Ext", ext } },
                              {});
    }
}

void CDlgFrame::StartCloudAutoLogin()
{
    const auto users = GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return;
    const std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo());
    if (folder.empty()) return;
    const Json::Value accounts =
        Veko::Utility::ReadJsonFile(platform::JoinPath(platform::JoinPath(folder, L"CloudCfg"), L"CloudAccount.json"), {});
    if (accounts.isNull()) return;
    const std::wstring broker = JsonGetWString(accounts, L"LastLoginBrokerID", L"");
    if (broker.empty()) return;
    const Json::Value account = JsonGetValue(accounts, broker, Json::Value());
    if (!JsonGetBool(account, L"AutoLogin", false) || !JsonGetBool(account, L"RememberAccountPwd", false)) return;
    if (GetJPathBool(L"jpath://KRLT/Veko/Global/ZRCloud", false)) return;
    if (const auto instructions = DlgFrameInstructions()) instructions->Execute(L"Cloud", { { L"Silent", L"1" } }, {});
}

BOOL CDlgFrame::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (const HBRUSH border = GetFrameBrush(FrameBrush::FrameBorder)) ::FrameRect(dc->GetSafeHdc(), &client, border);
    return TRUE;
}

void CDlgFrame::OnPaint()
{
    Default();
    ForEachLeaf(m_root.get(), [](LayoutNode& leaf) {
        if (leaf.holder) leaf.holder->Repaint();
    });
}

void CDlgFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    const RECT work = GetNearestMonitorWorkArea(GetSafeHwnd());
    if (work.right > work.left && work.bottom > work.top) {
        info->ptMaxSize.x = work.right - work.left;
        info->ptMaxSize.y = work.bottom - work.top;
    }
    info->ptMinTrackSize.x = FrameMinTrackWidth;
    info->ptMinTrackSize.y = FrameMinTrackHeight;
    Default();
}

void CDlgFrame::OnNcLButtonDblClk(UINT, CPoint) {}

LRESULT CDlgFrame::OnNcHitTest(CPoint point)
{
    if (!m_resizable) return HTCLIENT;
    CRect w;
    GetWindowRect(&w);
    const auto in = [&](int l, int t, int r, int b) { return point.x >= l && point.x < r && point.y >= t && point.y < b; };
    if (in(w.left + BandWidth, w.top, w.right - BandWidth, w.top + BandWidth)) return HTTOP;
    if (in(w.left, w.top + BandWidth, w.left + BandWidth, w.bottom - BandWidth)) return HTLEFT;
    if (in(w.right - BandWidth, w.top + BandWidth, w.right, w.bottom - BandWidth)) return HTRIGHT;
    if (in(w.left + BandWidth, w.bottom - BandWidth, w.right - BandWidth, w.bottom)) return HTBOTTOM;
    if (in(w.left, w.top, w.left + CornerSize, w.top + CornerSize)) return HTTOPLEFT;
    if (in(w.right - CornerSize, w.top, w.right, w.top + CornerSize)) return HTTOPRIGHT;
    if (in(w.left, w.bottom - CornerSize, w.left + CornerSize, w.bottom)) return HTBOTTOMLEFT;
    if (in(w.right - CornerSize, w.bottom - CornerSize, w.right, w.bottom)) return HTBOTTOMRIGHT;
    return Default();
}

LRESULT CDlgFrame::OnDeferredCallMsg(WPARAM id, LPARAM)
{
    if (const auto instructions = DlgFrameInstructions()) instructions->RunDeferredCall(static_cast<std::uint32_t>(id));
    return 0;
}

LRESULT CDlgFrame::OnNamedWindowMsg(WPARAM out, LPARAM name)
{
    const auto* text = reinterpret_cast<const wchar_t*>(name);
    auto** target = reinterpret_cast<CWnd**>(out);
    if (!text || !*text || !target) return 1;
    ContentWindowHolder* holder = GetFrameRegistry().FindNamedContentWindow(text);
    if (!holder) return 1;
    *target = CWnd::FromHandle(holder->GetWindowHwnd());
    return 1;
}

LRESULT CDlgFrame::OnThemeChangedMsg(WPARAM, LPARAM)
{
    ResolveBorderColours();
    if (m_collapseButton && ::IsWindow(m_collapseButton->GetSafeHwnd())) {
        // The pictures come from the theme: a fresh button loads the new ones at its place.
        CRect at;
        m_collapseButton->GetWindowRect(&at);
        const int mode = m_collapseButton->GetMode();
        const bool shown = m_collapseButton->IsWindowVisible();
        m_collapseButton->DestroyWindow();
        m_collapseButton = std::make_unique<CTransparentImage>();
        m_collapseButton->Create(this);
        m_collapseButton->SetMode(mode);
        m_collapseButton->MoveTo(at.left, at.top);
        if (shown) m_collapseButton->ShowWindow(SW_SHOWNOACTIVATE);
    }
    Invalidate(TRUE);
    return 1;
}

void CDlgFrame::SaveFramePlacement()
{
    FrameOptionValues& options = FrameOptions::Values();
    options.restorePosition = RectText(m_restoreRect);
    if (const auto engine = DlgFrameTradeEngine()) {
        if (engine->GetProperty(L"TradeMainState") == 2) {
            options.tradePanelPosition = engine->GetWindowPos(L"TradeMainPos", L"0, 600, 400, 1200");
            options.tradePanelFloating = true;
        } else {
            options.tradePanelFloating = false;
        }
        options.keyboardOrderPosition = engine->GetWindowPos(L"KeyOrderPos", L"");
        options.quickMousePosition = engine->GetWindowPos(L"QuickMousePos", L"");
    } else {
        options.tradePanelFloating = false;
    }
    FrameOptions::Save();
}

void CDlgFrame::OnDestroy()
{
    if (m_root && m_clientRect.right > m_clientRect.left && m_clientRect.bottom > m_clientRect.top) SaveFrameLayout();
    // The cells' popups hold their windows.
    ReleaseCellPopups();
    FreeFrameLayout();
    // The page desktops are the registry's, and the one a cell made before any page opened is
    // nobody's: both go with the frame.
    GetWindowRegistry().DestroyAllPageDesktops();
    std::vector<HWND> strays;
    ::EnumChildWindows(GetSafeHwnd(), [](HWND child, LPARAM found) -> BOOL {
        if (dynamic_cast<CDlgDesktop*>(CWnd::FromHandlePermanent(child)))
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&strays));
    for (const HWND desktop : strays) {
        CWnd* object = CWnd::FromHandlePermanent(desktop);
        if (::IsWindow(desktop)) ::DestroyWindow(desktop);
        delete object;
    }
    if (m_splitter) {
        if (::IsWindow(m_splitter->GetSafeHwnd())) m_splitter->DestroyWindow();
        m_splitter.reset();
    }
    ::UnregisterHotKey(GetSafeHwnd(), BossKeyId);
    KillTimer(FrameTimerId);
    Default();
}
