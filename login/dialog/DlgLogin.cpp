/*
 * Shows the login window, collects the account and password, and hands the chosen server to the
 * login service. OnLogin checks and stores the input, DoLogin finds the server and starts the
 * login, and the outcome comes back as window messages that WindowProc turns into status text,
 * enabled controls or the end of the dialog. OnInitDialog must build fonts, then controls, then
 * their contents, since each stage uses the one before. Notifications pass through m_jsonPool and
 * a posted number, with m_windowLock guarding the window handle they are posted to.
 */
#include "dialog/DlgLogin.h"

#include <utility>

#include "component/ThisComponent.h"
#include "controls/VKUIFunctions.h"
#include "dialog/AccountMemory.h"
#include "dialog/LoginProgressTexts.h"
#include "dialog/SecondComponentList.h"
#include "platform/gdiplus.h"
#include "platform/paths.h"
#include "proxy/DlgSetCom.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServerManageSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "service/LoginInterface.h"
#include "service/LoginDialogRunner.h"
#include "service/LoginMessages.h"
#include "service/LoginSettings.h"
#include "speedtest/DlgTestSpeed.h"
#include "templates/LoginTemplates.h"

namespace Veko::Login {

namespace {

constexpr const wchar_t* OptionsKey = L"行情配置";
constexpr const wchar_t* AutoLoginOption = L"系统.自动登录";
constexpr const wchar_t* UpdateCheckOption = L"系统.更新.启动时检查更新";
constexpr const wchar_t* ShortAccountPlaceholder = L"请输入账号";
constexpr const wchar_t* DefaultServerName = L"行情服务器";
// Frame states of the button pictures: normal, hover, pressed side by side.
constexpr int ButtonFrames = 3;
// DrawButton compares the button's state with these two: hover takes frame 1, pressed takes frame
// 2, and other states take frame 0.
constexpr int SkinHoverState = 1;
constexpr int SkinPressedState = 4;

// The service is looked up by its interface and cast to the concrete class, whose further methods
// the dialog needs. The result is null when the lookup or the cast fails, so callers test it.
Utility::Handle<LoginInterface> LoginService()
{
    return Utility::Handle<LoginInterface>::DynamicCast(Kernel::GetNamedService<Interface::LoginI, L"LoginUI">());
}

// A theme font with its height scaled to the display; false without the entry.
bool MakeThemeFont(CFont& font, const wchar_t* name)
{
    LOGFONTW logFont {};
    if (!GetThemeFont(logFont, name)) return false;
    // Scaled through an int copy because ScaleHeightInPlace changes its argument, while lfHeight
    // has a type of its own.
    int height = static_cast<int>(logFont.lfHeight);
    ScaleHeightInPlace(height);
    logFont.lfHeight = height;
    return font.CreateFontIndirect(&logFont) != FALSE;
}

// Tested before a picture's size is read or it is drawn: it covers both a missing picture and one
// that GDI+ could not load.
bool IsDrawable(Gdiplus::Image* picture) { return picture && picture->GetLastStatus() == Gdiplus::Ok; }

void DrawPicture(HDC dc, Gdiplus::Image* picture, int x, int y, int width, int height)
{
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(picture, Gdiplus::Rect(x, y, width, height), 0, 0, static_cast<int>(picture->GetWidth()),
                       static_cast<int>(picture->GetHeight()), Gdiplus::UnitPixel);
}

void FillWhite(HDC dc, const RECT& rect)
{
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &rect, white);
    DeleteObject(white);
}

// One axis of the button backdrop: the picture at its own size, centred, when the client is
// larger; else across the whole client.
void BackdropAxis(int client, int picture, int& at, int& size)
{
    // A client of 300 with a picture of 200 gives at 50 and size 200; a client of 100 with the
    // same picture gives at 0 and size 100, so the picture is squeezed.
    if (client > picture) {
        at = (client - picture) / 2;
        size = picture;
    } else {
        at = 0;
        size = client;
    }
}

std::wstring ServerNameOf(const Json::Value& record, const std::wstring& fallback)
{
    return JsonGetWString(record, L"Name", fallback);
}

}  // namespace

// WM_LOGIN_PROGRESS, WM_LOGIN_DONE, WM_LOGIN_ERROR and WM_LOGIN_ENABLE have no entry here;
// WindowProc handles them before the map is searched.
BEGIN_MESSAGE_MAP(CDlgLogin, CDialogEx)
    ON_BN_CLICKED(IDC_LOGIN_BUTTON, OnLoginClicked)
    ON_BN_CLICKED(IDC_LOGIN_OFFLINE, OnOfflineClicked)
    ON_BN_CLICKED(IDC_LOGIN_CLOSE, OnCloseClicked)
    ON_BN_CLICKED(IDC_LOGIN_SETTINGS, OnSettingsClicked)
    ON_BN_CLICKED(IDC_LOGIN_SPEED, OnSpeedTestClicked)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_LOGIN_NOTIFY, OnLoginNotify)
END_MESSAGE_MAP()

CDlgLogin::CDlgLogin() : CDialogEx(IDD_LOGIN) { RegisterLoginTemplates(); }

// Called in the destructor's body, while the pool and the lock that OnVekoNotify uses still exist.
CDlgLogin::~CDlgLogin() { DetachHandler(); }

INT_PTR CDlgLogin::DoModal()
{
    // Switches MFC to this library's module state, so that the dialog template is looked up in the
    // library's resources and not in the host's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CDialogEx::DoModal();
}

INT_PTR RunDlgLogin(const Json::Value& parameter)
{
    CDlgLogin dialog;
    // The parameter has to be set first, because DoModal returns only after the dialog has closed.
    dialog.SetParameter(parameter);
    return dialog.DoModal();
}

BOOL CDlgLogin::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    {
        // OnVekoNotify reads m_window under the same lock. The handle is set here before
        // MsgSessionError is subscribed at the end of this method, so a notification finds a
        // window to post to.
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    if (const auto service = LoginService()) service->SetLoginDialogWindow(m_hWnd);
    VKUI_Init(GetContainer().get());
    m_orgList.SubclassDlgItem(IDC_LOGIN_ORGS, this);
    LoadOrgList();
    m_productVersion = GetJPathString(L"jpath://KRLP/Veko/Product/Info/Version", L"");
    m_productName = GetJPathString(L"jpath://KRLP/Veko/Product/Info/Name", L"");
    // The order matters: CreateInputs and SetUpButtons use the fonts and icons loaded by
    // CreateFonts, and ReadOptions and PlaceControls further down need the created panels.
    CreateFonts();
    CreateInputs();
    SetUpButtons();
    m_account.SetPlaceholder(AccountPlaceholder);
    m_password.SetPlaceholder(PasswordPlaceholder);
    const RememberedAccount remembered = ReadRememberedAccount();

    const std::wstring title = m_productName + L"行情登录";
    SetWindowText(title.c_str());
    m_title.SubclassDlgItem(IDC_LOGIN_TITLE, this);
    m_title.SetWindowTextW(title.c_str());
    m_title.SetBackColor(RGB(255, 255, 255));
    m_title.SetTextColor(RGB(100, 100, 100));
    CFont titleFont;
    if (MakeThemeFont(titleFont, L"登录界面标题文字字体")) m_title.SetStaticFont(&titleFont);

    m_versionLine.text = L"版本 " + m_productVersion;
    m_versionLine.textColor = RGB(255, 255, 255);
    m_statusLine.textColor = RGB(0, 0, 0);
    m_account.SetText(remembered.account);
    m_password.SetText(remembered.password);
    // The box is ticked only when both parts were stored; an account without a password leaves it
    // clear.
    m_remember.SetCheck(!remembered.account.empty() && !remembered.password.empty() ? BST_CHECKED : BST_UNCHECKED);
    ReadOptions();
    PlaceControls();

    m_background = GetSkinImage(LoginSkinGroup, L"行情登录界面");
    m_closePicture = GetSkinImage(LoginSkinGroup, L"行情登录界面关闭按钮");
    m_closeButton.SetBgImageInfo(m_closePicture, ButtonFrames);
    if (m_background) {
        CRect window;
        GetWindowRect(&window);
        // The window takes the picture's height scaled to the display and keeps its width and
        // position. A picture 400 high at a scale of 1.5 gives a window 600 high.
        const int height = static_cast<int>(static_cast<double>(m_background->GetHeight()) * GetDpiScaleY());
        SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_hasBorderColor = GetThemeColor(m_borderColor, L"弹窗边框颜色");
    if (m_msgHandler) m_msgHandler->AddMsg(MsgSessionError);
    m_account.Edit().SetFocus();
    // FALSE tells the dialog manager to leave the focus on the account edit, where the line above
    // has put it.
    return FALSE;
}

void CDlgLogin::CreateFonts()
{
    m_accountIcon = GetSkinImage(LoginSkinGroup, L"登录界面账号图标");
    m_passwordIcon = GetSkinImage(LoginSkinGroup, L"登录界面密码图标");
    MakeThemeFont(m_optionsFont, L"登录界面选项文字字体");
    MakeThemeFont(m_loginFont, L"登录界面登录按钮文字字体");
    // A font missing from the theme leaves a null handle here, which is passed on as it is; the
    // same test is made again in CreateInputs.
    const HFONT options = m_optionsFont.GetSafeHandle() ? HFONT(m_optionsFont) : HFONT();
    m_statusLine.font = options;
    m_versionLine.font = options;
}

void CDlgLogin::CreateInputs()
{
    const HFONT options = m_optionsFont.GetSafeHandle() ? HFONT(m_optionsFont) : HFONT();
    m_account.SetEditFont(options);
    m_account.CreatePanel(this);
    m_account.SetIcon(m_accountIcon);
    m_account.SetMargins(ScaleX(3), 0);

    m_password.SetEditFont(options);
    m_password.CreatePanel(this);
    m_password.SetMargins(3, 0);
    m_password.SetIcon(m_passwordIcon);

    const std::pair<COwnCheck*, const wchar_t*> checks[] { { &m_remember, L"记住账号密码" }, { &m_autoLogin, L"自动登录" } };
    for (const auto& [check, label] : checks) {
        check->SetLabelFont(options);
        check->CreatePanel(this);
        check->SetLabel(label);
        check->SetBackColor(RGB(255, 255, 255));
    }
}

void CDlgLogin::SetUpButtons()
{
    m_loginButton.SubclassDlgItem(IDC_LOGIN_BUTTON, this);
    m_loginButton.SetTextColor(RGB(255, 255, 255));
    m_loginButton.SetSelectTextColor(RGB(255, 255, 255));
    const std::wstring picture = GetSkinFileOnDisk(LoginSkinGroup, L"行情登录界面登录按钮");
    if (!picture.empty()) m_loginButton.LoadImageFile(picture, 3);
    m_loginButton.SetImageText(L"登  录");
    // The picture shows no focus of its own: Return after the password moves to the button.
    m_loginButton.EnableFocusBorder(true);
    if (m_loginFont.GetSafeHandle()) m_loginButton.SetTextFont(m_loginFont);

    const std::pair<CSkinButton*, int> buttons[] { { &m_closeButton, IDC_LOGIN_CLOSE },
                                                   { &m_offlineButton, IDC_LOGIN_OFFLINE },
                                                   { &m_settingsButton, IDC_LOGIN_SETTINGS },
                                                   { &m_speedButton, IDC_LOGIN_SPEED } };
    for (const auto& [button, id] : buttons) {
        button->SubclassDlgItem(static_cast<UINT>(id), this);
        // DrawButton is static and receives no dialog pointer; it finds the dialog as the parent
        // of the button being drawn.
        button->SetDrawItem(&CDlgLogin::DrawButton, FALSE);
    }
    for (CSkinButton* button : { &m_speedButton, &m_settingsButton, &m_offlineButton })
        button->SetTextColor(LoginButtonTextColor);
}

void CDlgLogin::ReadOptions()
{
    bool autoLogin = false;
    if (const auto options = Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const Json::Value tree = options->GetOptions();
        const Json::Value quote = tree.isObject() ? tree.get(OptionsKey, Json::Value()) : Json::Value();
        autoLogin = JsonGetBool(quote, AutoLoginOption, false);
        // The default is true, so the updater is started when the option is absent; without the
        // option service neither option is read and no updater starts.
        if (JsonGetBool(quote, UpdateCheckOption, true))
            if (ThisComponent* component = ThisComponent::Instance()) component->StartUpdater(L"-AutoStartup");
    }
    m_autoLogin.SetCheck(autoLogin ? BST_CHECKED : BST_UNCHECKED);
    // The login is left to the timer because this runs inside OnInitDialog; the first tick arrives
    // once the dialog handles messages.
    if (autoLogin) SetTimer(AutoLoginTimer, AutoLoginPeriod);
}

// Gives the control's place in the dialog's client coordinates, as MoveWindow and the drawing code
// need it.
CRect CDlgLogin::ItemRect(int id) const
{
    CRect rect;
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CDlgLogin::PlaceControls()
{
    const std::pair<CWnd*, int> places[] { { &m_account, IDC_LOGIN_ACCOUNT },
                                           { &m_password, IDC_LOGIN_PASSWORD },
                                           { &m_remember, IDC_LOGIN_REMEMBER },
                                           { &m_autoLogin, IDC_LOGIN_AUTO } };
    for (const auto& [control, id] : places) {
        // The control takes over the id of the hidden marker whose place it takes.
        const CRect place = ItemRect(id);
        // The marker gives up its id before the panel receives it, so two children do not share
        // one id. Its rectangle has to be read before this, because afterwards GetDlgItem(id) no
        // longer finds the marker.
        if (CWnd* marker = GetDlgItem(id)) marker->SetDlgCtrlID(0);
        control->SetDlgCtrlID(id);
        control->MoveWindow(place.left, place.top, place.Width(), place.Height());
    }
    // The version and status lines are drawn by OnEraseBkgnd and are no windows of their own;
    // their markers supply only the rectangles.
    const CRect version = ItemRect(IDC_LOGIN_VERSION);
    m_versionLine.SetRect(version.left, version.top, version.Width(), version.Height());
    const CRect status = ItemRect(IDC_LOGIN_STATUS);
    m_statusLine.SetRect(status.left, status.top, status.Width(), status.Height());
}

void CDlgLogin::LoadOrgList()
{
    const std::vector<Organisation> list = ReadOrgList();
    if (list.empty()) {
        m_orgList.ShowWindow(SW_HIDE);
        return;
    }
    const std::wstring saved = SavedOrgCode();
    m_orgList.ResetContent();
    m_orgList.SetItemHeight(-1, 14);
    m_orgList.SetTextIndent(20);
    for (const Organisation& organisation : list) {
        const int index = m_orgList.AddString(organisation.name.c_str());
        // The code travels as item data and the name as the item's text; SaveAccount reads both
        // back from the selected item.
        m_orgList.SetItemData(index, static_cast<DWORD_PTR>(organisation.code));
    }
    // The chosen index counts positions in the list, so the box has to keep the entries in the
    // order in which they were added.
    m_orgList.SetCurSel(ChooseOrganisation(list, saved));
    // A single organisation offers no choice and is hidden, but it stays selected, and SaveAccount
    // still stores it.
    if (list.size() == 1) m_orgList.ShowWindow(SW_HIDE);
}

// Panels and the edits or boxes inside them are switched together. The close button is left out,
// so the dialog can be closed while a login is under way.
void CDlgLogin::EnableControls(bool enable)
{
    const BOOL on = enable ? TRUE : FALSE;
    m_account.Edit().EnableWindow(on);
    m_account.EnableWindow(on);
    m_password.Edit().EnableWindow(on);
    m_password.EnableWindow(on);
    m_remember.Box().EnableWindow(on);
    m_remember.EnableWindow(on);
    m_autoLogin.Box().EnableWindow(on);
    m_autoLogin.EnableWindow(on);
    m_loginButton.EnableWindow(on);
    m_orgList.EnableWindow(on);
    m_offlineButton.EnableWindow(on);
    m_settingsButton.EnableWindow(on);
    m_speedButton.EnableWindow(on);
}

// A shown placeholder counts as empty input, so the hint text is not taken for an account or a
// password.
std::wstring CDlgLogin::InputText(const CPanelEdit& input) { return input.ShowsPlaceholder() ? std::wstring() : input.GetText(); }

void CDlgLogin::OnLogin()
{
    m_accountText = InputText(m_account);
    m_passwordText = InputText(m_password);
    if (m_accountText.empty() || m_accountText == AccountPlaceholder || m_accountText == ShortAccountPlaceholder) {
        MessageBoxW(m_hWnd, L"请输入账号", L"提示", MB_ICONINFORMATION);
        return;
    }
    SetJPathString(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", m_accountText);
    SetJPathString(L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd", m_passwordText);
    SetJPathInt(L"jpath://KRLT/Veko/System/Quote/QuoteBrokerID", ReadServerIniInt(L"Identity", L"BrokerID", 0));
    if (m_passwordText.empty() || m_passwordText == PasswordPlaceholder) {
        MessageBoxW(m_hWnd, L"请输入密码", L"提示", MB_ICONINFORMATION);
        return;
    }
    if (const auto options = Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        Json::Value tree = options->GetOptions();
        // A null tree becomes an empty object so that the option can be stored; a tree of another
        // kind is left untouched. The whole tree goes back to SetOptions, which keeps the other
        // options in it.
        if (tree.isNull()) tree = Json::Value(Json::objectValue);
        if (tree.isObject()) {
            Json::Value& quote = tree[OptionsKey];
            if (!quote.isObject()) quote = Json::Value(Json::objectValue);
            quote[AutoLoginOption] = m_autoLogin.GetCheck() == BST_CHECKED;
            options->SetOptions(tree);
        }
    }
    DoLogin();
}

void CDlgLogin::DoLogin()
{
    // The controls stay disabled while the login runs; WM_LOGIN_ERROR or WM_LOGIN_ENABLE can
    // switch them on again. The two early returns below enable them directly, since no login was
    // started.
    EnableControls(false);
    std::wstring identity = ReadServerIniText(L"Server", L"LockedOnServer");
    // LockedOnServer takes precedence; CurSvr is read only when no server is locked.
    if (identity.empty()) identity = ReadServerIniText(L"Quote", L"CurSvr");
    const auto servers = Kernel::GetNamedService<Interface::ServerManageSvcI, L"ServerManageSvc">();
    if (!servers) {
        EnableControls(true);
        return;
    }
    Json::Value server;
    if (servers->GetRTDataServer(identity, server) != 0) {
        EnableControls(true);
        return;
    }
    // Kept in the dialog because OnProgress falls back on its address when the server record has
    // no name.
    m_server = server;
    servers->SetBackupServerCount(0);
    if (const auto service = LoginService()) {
        // Set before the login starts, because progress step 1 and the error line ask the service
        // for the current server.
        service->SetCurrentServer(m_server);
        service->StartQuoteLogin(m_server);
    }
    if (SecondComponentListState().load() != SecondListLoaded) LoadSecondComponentList();
}

void CDlgLogin::OnOffline()
{
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    // Offline browsing goes on only when there is a frame that has no main window yet; otherwise
    // the button just closes the dialog.
    if (!frame || frame->GetMainWnd()) {
        PostMessage(WM_CLOSE);
        return;
    }
    EnableControls(false);
    LoadSecondComponentList();
    if (const auto service = LoginService()) {
        // The server is the one the last DoLogin found, or still the initial value when no login
        // was tried.
        service->SetCurrentServer(m_server);
        service->RestartLoginThread(m_server);
    }
}

void CDlgLogin::OnCloseClicked() { PostMessage(WM_CLOSE); }

void CDlgLogin::OnSettingsClicked()
{
    CDlgSetCom dialog(this);
    dialog.DoModal();
}

void CDlgLogin::OnSpeedTestClicked()
{
    CDlgTestSpeed dialog(this);
    dialog.DoModal();
}

void CDlgLogin::OnDestroy()
{
    {
        // Taken under the lock that OnVekoNotify holds from its window test to its post, so a
        // notification on another thread either posts before this point or finds no window.
        std::lock_guard lock(m_windowLock);
        m_window = HWND();
    }
    // File names posted with step 9 that the dialog will no longer read are its to free.
    MSG pending;
    while (::PeekMessageW(&pending, m_hWnd, WM_LOGIN_PROGRESS, WM_LOGIN_PROGRESS, PM_REMOVE))
        if (pending.wParam == 9) TakeProgressFileName(pending.lParam);
    Default();
    m_optionsFont.DeleteObject();
    m_loginFont.DeleteObject();
    // WM_LOGIN_DONE clears the flag before the dialog ends, so the logout is left out after a
    // successful login.
    if (m_notLoggedIn)
        if (const auto service = LoginService()) service->QuoteLogout(Json::Value());
}

void CDlgLogin::OnTimer(UINT_PTR id)
{
    if (id != AutoLoginTimer) {
        Default();
        return;
    }
    // The timer keeps running while the box is clear, so ticking it later starts the login at the
    // next tick.
    if (m_autoLogin.GetCheck() != BST_CHECKED) return;
    // Stopped before OnLogin, which may open a message box; its message loop would otherwise
    // deliver further ticks and start the login again.
    KillTimer(AutoLoginTimer);
    OnLogin();
}

LRESULT CDlgLogin::OnNcHitTest(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    CPoint local = point;
    ScreenToClient(&local);
    // Reporting the client area as a caption lets the user drag the window by its surface; child
    // controls receive their own hit tests.
    if (client.PtInRect(local)) return HTCAPTION;
    return Default();
}

void CDlgLogin::OnSize(UINT, int, int) { Default(); }

// Moves the focus by keyboard. Tab, Return and Down go from account to password, to the login
// button and back to the account, except that Return on the login button starts the login. From
// another control they lead to the account.
BOOL CDlgLogin::PreTranslateMessage(MSG* message)
{
    if (message->message != WM_KEYDOWN) return CDialogEx::PreTranslateMessage(message);
    const WPARAM key = message->wParam;
    const HWND focus = ::GetFocus();
    // The focus normally sits on the edit inside the panel, so children of the panel count as well
    // as the panel itself.
    const auto inside = [focus](const CWnd& panel) {
        return focus && (focus == panel.GetSafeHwnd() || ::IsChild(panel.GetSafeHwnd(), focus));
    };
    const bool onAccount = inside(m_account);
    const bool onPassword = inside(m_password);
    const bool onLogin = focus && focus == m_loginButton.GetSafeHwnd();
    if (key == VK_UP) {
        if (onAccount || onLogin) m_password.Edit().SetFocus();
        else if (onPassword) m_account.Edit().SetFocus();
        // Up moves the focus and is still passed on to the base class, unlike the keys below,
        // which are consumed.
        return CDialogEx::PreTranslateMessage(message);
    }
    if (key != VK_TAB && key != VK_RETURN && key != VK_DOWN) return CDialogEx::PreTranslateMessage(message);
    if (onAccount) m_password.Edit().SetFocus();
    else if (onPassword) m_loginButton.SetFocus();
    else if (onLogin && key == VK_RETURN) OnLogin();
    else m_account.Edit().SetFocus();
    // TRUE consumes the key, so Return does not reach the dialog manager's default button
    // handling.
    return TRUE;
}

LRESULT CDlgLogin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LOGIN_PROGRESS: OnProgress(wParam, lParam); break;
    case WM_LOGIN_DONE:
        // The flag is cleared and the account saved before EndDialog: OnDestroy reads the flag,
        // and SaveAccount needs the controls to exist.
        m_notLoggedIn = false;
        SaveAccount();
        EndDialog(IDOK);
        break;
    case WM_LOGIN_ERROR: OnError(wParam, lParam); break;
    case WM_LOGIN_ENABLE: EnableControls(lParam != 0); break;
    default: break;
    }
    // The login messages are passed on to the base class as well, after their own handling.
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CDlgLogin::OnProgress(WPARAM step, LPARAM argument)
{
    // The step-9 argument is the poster's, whatever happens to the step.
    std::wstring fileName;
    if (step == 9) fileName = TakeProgressFileName(argument);
    if (step < FirstProgressStep || step > LastProgressStep) return;
    ProgressArguments arguments;
    arguments.fileName = std::move(fileName);
    if (step == 1) {
        const auto service = LoginService();
        if (!service) {
            SetStatus(L"", false);
            return;
        }
        // The name comes from the service's current server; when the record has none, the address
        // of the server chosen in DoLogin stands in.
        arguments.serverName = ServerNameOf(service->CurrentServer(), JsonGetWString(m_server, L"Address", L""));
    }
    // In these two steps the argument is a market id. When the data service or the market is
    // absent, the id is still passed on without a name.
    if (step == 5 || step == 18) {
        arguments.marketId = static_cast<int>(argument);
        if (const auto data = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
            if (const auto market = data->GetMarketData(arguments.marketId)) arguments.marketName = market->Name;
    }
    // A step without a text leaves the status line as it was.
    if (const auto text = ProgressStepText(static_cast<int>(step), arguments)) SetStatus(*text, false);
}

void CDlgLogin::OnError(WPARAM textId, LPARAM enable)
{
    std::wstring error;
    // The number refers to a string held in the container, as OnLoginNotify puts it there; 0 means
    // that no text came with the error.
    if (textId != 0)
        if (const auto container = GetContainer()) error = container->TakeString(static_cast<std::int32_t>(textId));
    const auto service = LoginService();
    const std::wstring server = service ? ServerNameOf(service->CurrentServer(), DefaultServerName) : std::wstring();
    SetStatus(LoginErrorLine(static_cast<bool>(service), server, error), true);
    EnableControls(enable != 0);
}

void CDlgLogin::SetStatus(const std::wstring& text, bool alwaysRepaint)
{
    m_statusLine.text = text;
    // An empty text is stored but not painted at once unless alwaysRepaint is set, so the previous
    // line stays on screen until the next repaint.
    if (!alwaysRepaint && text.empty()) return;
    const RECT area { m_statusLine.left, m_statusLine.top, m_statusLine.right, m_statusLine.bottom };
    // Invalidating with erasure leads to OnEraseBkgnd, which draws the status line anew.
    InvalidateRect(&area);
}

void CDlgLogin::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != MsgSessionError) return;
    std::lock_guard lock(m_windowLock);
    if (!IsWindow(m_window)) return;
    // A window message carries only numbers, so the payload goes into the pool and its number is
    // posted; OnLoginNotify fetches it by that number.
    CPostPool<Json::Value>::Posting posting(m_jsonPool, payload);
    PostMessageW(m_window, WM_LOGIN_NOTIFY, msgId, static_cast<LPARAM>(posting.Number()));
}

LRESULT CDlgLogin::OnLoginNotify(WPARAM wParam, LPARAM lParam)
{
    Json::Value body;
    // Taken before the message id is tested, so a notification that is then ignored does not leave
    // its entry in the pool.
    const bool taken = m_jsonPool.Take(static_cast<std::int32_t>(lParam), body);
    if (!taken || wParam != MsgSessionError) return 0;
    const int code = JsonGetInt(body, L"ErrorCode", -1);
    const std::wstring description = JsonGetWString(body, L"ErrorDescription", L"");
    // Code 0 is no error, and without a description there is nothing to show. A missing code is
    // read as -1 and goes on.
    if (code == 0 || description.empty()) return 0;
    const auto container = GetContainer();
    if (!container) return 0;
    const std::int32_t id = container->AddString(description);
    // WM_LOGIN_ERROR hands the string on to OnError, and its last argument 1 enables the controls
    // again. If the post fails nobody will fetch the string, so it is removed here.
    if (!PostMessage(WM_LOGIN_ERROR, static_cast<WPARAM>(id), 1)) container->RemoveString(id);
    return 0;
}

void CDlgLogin::SaveAccount()
{
    const std::wstring account = InputText(m_account);
    const std::wstring password = InputText(m_password);
    WriteRememberedAccount(m_remember.GetCheck() == BST_CHECKED, account, password,
                           m_autoLogin.GetCheck() == BST_CHECKED);
    // The style bit tells whether the list itself was hidden, whatever the state of the dialog
    // around it. Several entries are visible and pass; one hidden entry passes by its count; an
    // empty list returns without saving an organisation.
    const bool visible = (m_orgList.GetStyle() & WS_VISIBLE) != 0;
    if (!visible && m_orgList.GetCount() != 1) return;
    const int selected = m_orgList.GetCurSel();
    if (selected < 0) return;
    CString name;
    m_orgList.GetLBText(selected, name);
    m_orgCode = std::to_wstring(static_cast<int>(m_orgList.GetItemData(selected)));
    m_orgName = name.GetString();
    SaveOrganisation(static_cast<int>(m_orgList.GetItemData(selected)), m_orgName);
}

BOOL CDlgLogin::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const HDC target = dc->GetSafeHdc();
    // The surface is composed in memory and copied in one step, so the white fill does not flicker
    // before the picture and the texts appear.
    const HDC memory = CreateCompatibleDC(target);
    const HBITMAP surface = CreateCompatibleBitmap(target, client.Width(), client.Height());
    const HGDIOBJ old = SelectObject(memory, surface);
    FillWhite(memory, client);
    if (IsDrawable(m_background)) {
        const CRect place = ItemRect(IDC_LOGIN_PICTURE);
        DrawPicture(memory, m_background, place.left, place.top, ScaleX(static_cast<int>(m_background->GetWidth())),
                    ScaleY(static_cast<int>(m_background->GetHeight())));
    }
    m_statusLine.Draw(memory);
    m_versionLine.Draw(memory);
    BitBlt(target, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    // The old bitmap has to be selected back first, since a bitmap still selected in a device
    // context cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(surface);
    DeleteDC(memory);
    if (m_hasBorderColor) {
        const HPEN pen = CreatePen(PS_SOLID, 1, m_borderColor);
        const HGDIOBJ oldPen = SelectObject(target, pen);
        // LineTo leaves out its end point. For a client of 400 by 300, r is 399 and b is 299: the
        // left line stops at y 298, and the bottom line runs to r + 1 so that it covers x 0 to
        // 399, both lower corners included.
        const int r = client.right - 1, b = client.bottom - 1;
        MoveToEx(target, 0, 0, nullptr);
        LineTo(target, 0, b);
        MoveToEx(target, 0, 0, nullptr);
        LineTo(target, r, 0);
        MoveToEx(target, 0, b, nullptr);
        LineTo(target, r + 1, b);
        MoveToEx(target, r, 0, nullptr);
        LineTo(target, r, b);
        SelectObject(target, oldPen);
        DeleteObject(pen);
    }
    // TRUE reports the background as erased, so the default handling does not paint over it.
    return TRUE;
}

HBRUSH CDlgLogin::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    const int id = window ? window->GetDlgCtrlID() : 0;
    switch (id) {
    case IDC_LOGIN_STATUS:
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        if (m_optionsFont.GetSafeHandle()) dc->SelectObject(&m_optionsFont);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case IDC_LOGIN_OFFLINE:
    case IDC_LOGIN_SETTINGS: {
        dc->SetBkMode(TRANSPARENT);
        CRect place;
        window->GetWindowRect(&place);
        ScreenToClient(&place);
        const HDC own = ::GetDC(m_hWnd);
        // Copies the dialog's own pixels from under the control into the control, which together
        // with the null brush makes it look transparent. The rectangle must be in client
        // coordinates because the source is the dialog's client context.
        BitBlt(dc->GetSafeHdc(), 0, 0, place.Width(), place.Height(), own, place.left, place.top, SRCCOPY);
        ::ReleaseDC(m_hWnd, own);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    case IDC_LOGIN_CLOSE:
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    default: return CDialogEx::OnCtlColor(dc, window, type);
    }
}

void CDlgLogin::PaintButtonBackdrop(HDC dc, const CRect& client) const
{
    // White comes first because a centred picture smaller than the client leaves margins. The two
    // axes are computed separately, so the picture can be centred on one and squeezed on the
    // other.
    FillWhite(dc, client);
    if (!IsDrawable(m_background)) return;
    int x = 0, y = 0, width = 0, height = 0;
    BackdropAxis(client.Width(), static_cast<int>(m_background->GetWidth()), x, width);
    BackdropAxis(client.Height(), static_cast<int>(m_background->GetHeight()), y, height);
    DrawPicture(dc, m_background, x, y, width, height);
}

void CDlgLogin::DrawButton(DRAWITEMSTRUCT* item, Gdiplus::Image* picture)
{
    if (!item) return;
    const HWND parent = ::GetParent(item->hwndItem);
    // The permanent map holds only windows attached to a C++ object, so a foreign parent or button
    // gives null and nothing is drawn.
    auto* dialog = dynamic_cast<CDlgLogin*>(CWnd::FromHandlePermanent(parent));
    auto* button = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(item->hwndItem));
    if (!dialog || !button) return;
    CRect client;
    dialog->GetClientRect(&client);
    CRect place;
    ::GetWindowRect(item->hwndItem, &place);
    dialog->ScreenToClient(&place);
    const RECT face { 0, 0, place.Width(), place.Height() };

    const HDC memory = CreateCompatibleDC(item->hDC);
    const HBITMAP surface = CreateCompatibleBitmap(item->hDC, client.Width(), client.Height());
    const HGDIOBJ old = SelectObject(memory, surface);
    dialog->PaintButtonBackdrop(memory, client);
    BitBlt(item->hDC, 0, 0, place.Width(), place.Height(), memory, place.left, place.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(surface);
    DeleteDC(memory);

    FillWhite(item->hDC, face);
    if (IsDrawable(picture)) {
        const int state = button->GetState();
        const int frame = state == SkinHoverState ? 1 : state == SkinPressedState ? 2 : 0;
        // The frames lie side by side in equal widths: a picture 90 wide has frames of 30, and a
        // pressed button takes the part starting at 60.
        const int frameWidth = static_cast<int>(picture->GetWidth()) / ButtonFrames;
        Gdiplus::Graphics graphics(item->hDC);
        graphics.DrawImage(picture, Gdiplus::Rect(0, 0, face.right, face.bottom), frameWidth * frame, 0, frameWidth,
                           static_cast<int>(picture->GetHeight()), Gdiplus::UnitPixel);
        return;
    }
    // The buffer holds 63 characters and the terminator; a longer caption is cut. This part is
    // reached only without a usable picture, so a button shows either its picture or its caption.
    wchar_t text[64] {};
    const int length = ::GetWindowTextW(item->hwndItem, text, 64);
    if (length <= 0) return;
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, LoginButtonTextColor);
    HGDIOBJ oldFont {};
    if (dialog->m_optionsFont.GetSafeHandle()) oldFont = SelectObject(item->hDC, HFONT(dialog->m_optionsFont));
    RECT box = face;
    DrawTextW(item->hDC, text, length, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The device context belongs to the caller, so the font selected above is exchanged for the
    // earlier one; without an options font nothing was changed.
    if (oldFont) SelectObject(item->hDC, oldFont);
}

}  // namespace Veko::Login
