#include "settings/update/DlgSettingUpdate.h"

#include "platform/commctrl.h"
#include "platform/commdlg.h"
#include "platform/crt.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/winuser_controls.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ShortcutText.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "settings/dialog/PageControls.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/KeyText.h"
#include "settings/shell/SettingsTemplates.h"
#include "settings/shell/ZRConfigApp.h"

namespace zrconfig {

namespace {

using UpdateValues = CDlgSettingUpdate::Values;

constexpr const wchar_t* InitialPageKey = L"初始页设置";
constexpr const wchar_t* HotKeyTextKey = L"系统.更新.快捷键内容";
constexpr const wchar_t* HotKeyModifiersKey = L"系统.更新.快捷键C";
constexpr const wchar_t* HotKeyCodeKey = L"系统.更新.快捷键V";
constexpr const wchar_t* ScreensKey = L"系统.屏幕.数量";
constexpr const wchar_t* IntervalKey = L"系统.更新.自动更新间隔";
constexpr const wchar_t* DaysKey = L"最近浏览记录保留天数";
constexpr const wchar_t* OwnPages = L"我的";

constexpr int CheckAtStartBox = 12013, AutoUpdateBox = 12050, HotKeyBox = 12038, HideQuietlyBox = 12048, Screen4KBox = 12020;
constexpr int AutoLoginBox = 12018, NavigationBox = 12017, ConfirmExitBox = 12049, SingleScreenBox = 12014;
constexpr int ClickSingleBox = 12015, ReopenBox = 12016, InitialPageBox = 12019;

using UpdateBoolKey = CheckOption<UpdateValues>;

constexpr UpdateBoolKey UpdateBoolKeys[] = {
    { ReopenBox, L"系统.屏幕.自动打开上次退出时未关闭的子窗口", &UpdateValues::reopenWindows },
    { Screen4KBox, L"系统.屏幕.4K", &UpdateValues::screen4K },
    { NavigationBox, L"系统.左侧功能导航栏常在", &UpdateValues::navigationBar },
    { ConfirmExitBox, L"系统.退出确认", &UpdateValues::confirmExit },
    { AutoLoginBox, L"系统.自动登录", &UpdateValues::autoLogin },
    { SingleScreenBox, L"系统.屏幕.单品种副屏", &UpdateValues::singleSecondScreen },
    { ClickSingleBox, L"系统.屏幕.单击切换单品种", &UpdateValues::clickSingle },
    { CheckAtStartBox, L"系统.更新.启动时检查更新", &UpdateValues::checkAtStart },
    { AutoUpdateBox, L"系统.更新.自动更新", &UpdateValues::autoUpdate },
    { HotKeyBox, L"系统.更新.快捷键", &UpdateValues::hotKeyOn },
    { HideQuietlyBox, L"系统.更新.隐藏提示", &UpdateValues::hideQuietly },
};

constexpr const wchar_t* ScreenChoices[] = { L"自动识别", L"单屏", L"多屏" };

Veko::Utility::Handle<Veko::Interface::UserMgrSvcI> Users()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
}

std::wstring CurrentUserFolder()
{
    const auto users = Users();
    return users ? users->GetUserDataPathFor(users->GetUserInfo()) : std::wstring();
}

std::wstring NumberText(DWORD_PTR data) { return data ? std::to_wstring(static_cast<long long>(static_cast<int>(data))) : std::wstring(); }

// A key text as the frame registers its hot key: modifier bits Alt 1, Ctrl 2, Shift 4 and the
// virtual key; 0 and 0 for a text that names no key.
void HotKeyCodes(const std::wstring& text, unsigned& modifiers, unsigned& key)
{
    modifiers = key = 0;
    Veko::Interface::ShortcutItem item;
    if (text.empty() || !ParseShortcutKeyText(text, item)) return;
    const unsigned code = static_cast<unsigned>(item.KeyCode);
    key = code & 0xFFFFu;
    modifiers = (code & ShortcutAlt ? AltBit : 0) | (code & ShortcutCtrl ? CtrlBit : 0) | (code & ShortcutShift ? ShiftBit : 0);
}

int BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data)
{
    const auto* folder = reinterpret_cast<const std::wstring*>(data);
    if (message == BFFM_INITIALIZED && folder && !folder->empty() && folder->size() < MAX_PATH)
        ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder->c_str()));
    if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH] {};
        if (::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            ::SendMessageW(window, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

}  // namespace

CDlgSettingUpdate::CDlgSettingUpdate() : CSettingsPage(TemplateId)
{
    m_swallowEnter = true;
    if (const auto options = OptionService()) {
        const Json::Value tree = options->GetOptions(Json::Value(false));
        m_values = Read(QuoteSection(tree));
        m_initialPage = tree.isObject() ? tree.get(InitialPageKey, Json::Value()) : Json::Value();
        if (m_initialPage.isNull()) {
            const Json::Value defaults = options->GetOptions(Json::Value(true));
            m_initialPage = defaults.isObject() ? defaults.get(InitialPageKey, Json::Value()) : Json::Value();
        }
        m_values.initialPageOn = JsonGetBool(m_initialPage, L"启用", false);
    }
    m_folder = CurrentUserFolder();
}

platform::DialogTemplate CDlgSettingUpdate::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Box = Visible | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD HiddenBox = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD Field = Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    constexpr DWORD Group = Visible | BS_GROUPBOX;
    constexpr DWORD Push = Visible | WS_TABSTOP;
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(CheckAtStartBox, L"Button", L"客户端启动时检查更新", Box, 8, 6, 150, 10);
    t.Control(-1, L"Button", L"自动升级", Group, 8, 20, 306, 28);
    t.Control(AutoUpdateBox, L"Button", L"", Box, 14, 32, 10, 10);
    t.Control(-1, L"Static", L"每隔", Visible, 26, 33, 18, 8);
    t.Control(IntervalId, L"Edit", L"", Field | ES_NUMBER, 46, 30, 30, 12);
    t.Control(IntervalUpDownId, UPDOWN_CLASSW, L"", Visible | UDS_ARROWKEYS, 76, 30, 10, 12);
    t.Control(-1, L"Static", L"分钟检查更新", Visible, 90, 33, 60, 8);
    t.Control(-1, L"Button", L"快速隐藏设置（请输入功能键或组合键）", Group, 8, 52, 306, 30);
    t.Control(HotKeyBox, L"Button", L"快捷键", Box, 14, 65, 40, 10);
    t.Control(HotKeyId, L"Edit", L"", Field, 58, 63, 100, 12);
    t.Control(HideQuietlyBox, L"Button", L"隐藏时，不提示", Box, 166, 65, 90, 10);
    t.Control(-1, L"Button", L"屏幕设置", Group, 8, 86, 306, 26);
    t.Control(Screen4KBox, L"Button", L"启用4K高清屏品种同列信息栏（*）", Box, 14, 98, 200, 10);
    t.Control(-1, L"Button", L"用户数据保存设置", Group, 8, 116, 306, 30);
    t.Control(-1, L"Static", L"用户数据目录", Visible, 14, 130, 50, 8);
    t.Control(FolderId, L"Edit", L"", Field | ES_READONLY, 66, 127, 160, 12);
    t.Control(BrowseId, L"Button", L"浏览", Push, 230, 126, 36, 14);
    t.Control(OpenId, L"Button", L"打开", Push, 270, 126, 36, 14);
    t.Control(AutoLoginBox, L"Button", L"自动登录", Box, 8, 152, 80, 10);
    t.Control(NavigationBox, L"Button", L"显示左侧导航栏", Box, 100, 152, 100, 10);
    t.Control(ConfirmExitBox, L"Button", L"退出软件时提示用户确认", Box, 8, 166, 150, 10);
    // Never shown; loaded and saved all the same.
    t.Control(12067, L"Static", L"屏幕数量", WS_CHILD, 8, 186, 40, 8);
    t.Control(ScreensId, L"ComboBox", L"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 184, 60, 60);
    t.Control(SingleScreenBox, L"Button", L"多屏时，单品种显示在副屏", HiddenBox, 120, 186, 120, 10);
    t.Control(ClickSingleBox, L"Button", L"多屏时，单击报价切换至单品种", HiddenBox, 8, 200, 140, 10);
    t.Control(ReopenBox, L"Button", L"自动打开上次退出时未关闭的子窗口", HiddenBox, 150, 200, 160, 10);
    t.Control(-1, L"Static", L"最近浏览记录保留天数", WS_CHILD, 8, 216, 80, 8);
    t.Control(DaysId, L"Edit", L"", WS_CHILD | WS_TABSTOP | WS_BORDER | ES_NUMBER, 90, 214, 30, 12);
    t.Control(DaysUpDownId, UPDOWN_CLASSW, L"", WS_CHILD | UDS_ARROWKEYS, 120, 214, 10, 12);
    t.Control(InitialPageBox, L"Button", L"启用初始页面设置", HiddenBox, 8, 232, 80, 10);
    t.Control(InitialPageId, L"ComboBox", L"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 90, 230, 80, 120);
    t.Control(InitialSubPageId, L"ComboBox", L"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 176, 230, 80, 120);
    return t;
}

CDlgSettingUpdate::Values CDlgSettingUpdate::Read(const Json::Value& section)
{
    UpdateValues values;
    for (const UpdateBoolKey& key : UpdateBoolKeys) values.*key.field = JsonGetBool(section, key.key, values.*key.field);
    values.interval = JsonGetInt(section, IntervalKey, values.interval);
    values.hotKeyText = JsonGetWString(section, HotKeyTextKey, values.hotKeyText);
    values.screens = JsonGetWString(section, ScreensKey, values.screens);
    values.days = JsonGetInt(section, DaysKey, values.days);
    return values;
}

void CDlgSettingUpdate::PushChecks()
{
    zrconfig::PushChecks(*this, UpdateBoolKeys, m_values);
    SetChecked(*this, InitialPageBox, m_values.initialPageOn);
}

void CDlgSettingUpdate::TakeChecks()
{
    if (!GetSafeHwnd()) return;
    zrconfig::TakeChecks(*this, UpdateBoolKeys, m_values);
    m_values.initialPageOn = Checked(*this, InitialPageBox);
}

void CDlgSettingUpdate::EnableDependents()
{
    const bool hotKey = Checked(*this, HotKeyBox), update = Checked(*this, AutoUpdateBox);
    EnableControl(*this, HotKeyId, hotKey);
    EnableControl(*this, HideQuietlyBox, hotKey);
    EnableControl(*this, IntervalId, update);
    EnableControl(*this, IntervalUpDownId, update);
}

BOOL CDlgSettingUpdate::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    PushChecks();
    SetUpDownRange(*this, IntervalUpDownId, 0, 100);
    m_typing = true;
    SetFieldText(*this, IntervalId, std::to_wstring(m_values.interval));
    m_typing = false;
    SetFieldText(*this, DaysId, std::to_wstring(m_values.days));
    SetUpDownRange(*this, DaysUpDownId, 1, 30);
    SetFieldText(*this, HotKeyId, m_values.hotKeyText);
    EnableDependents();
    SetFieldText(*this, FolderId, m_folder);
    std::vector<std::pair<std::wstring, DWORD_PTR>> screens;
    int selected = 0;
    for (const wchar_t* choice : ScreenChoices) {
        if (m_values.screens == choice) selected = static_cast<int>(screens.size());
        screens.emplace_back(choice, 0);
    }
    FillList(*this, ScreensId, screens);
    SelectListItem(*this, ScreensId, selected);
    return TRUE;
}

BOOL CDlgSettingUpdate::PreTranslateMessage(MSG* message)
{
    CWnd* hotKey = GetSafeHwnd() ? GetDlgItem(HotKeyId) : nullptr;
    if (message && hotKey && message->hwnd == hotKey->GetSafeHwnd() &&
        (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)) {
        CaptureHotKey(*message);
        return TRUE;
    }
    return CSettingsPage::PreTranslateMessage(message);
}

void CDlgSettingUpdate::CaptureHotKey(const MSG& message)
{
    // A modifier alone only starts a combination: taken as a key without a name it would empty
    // the field before the combination's key arrives.
    if (IsModifierKey(static_cast<UINT>(message.wParam))) return;
    int modifiers = 0;
    UINT code = 0;
    const std::wstring text = KeyToText(message.wParam, modifiers, code);
    if (const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">(); shortcuts && !text.empty()) {
        for (const Veko::Interface::ShortcutItem& item : shortcuts->GetShortcuts()) {
            if (_wcsicmp(item.Text.c_str(), text.c_str()) != 0) continue;
            const std::wstring warning = FormatText(L"快捷键（%s）已经存在，请重新设置！", text.c_str());
            ::MessageBoxW(GetSafeHwnd(), warning.c_str(), L"冲突提示", MB_OK | MB_ICONERROR);
            if (CWnd* field = GetDlgItem(HotKeyId)) field->SetFocus();
            return;
        }
    }
    SetFieldText(*this, HotKeyId, text);
    m_hotKeyModifiers = static_cast<unsigned>(modifiers);
    m_hotKeyCode = code;
    ConfigApp().SystemHotKeyText = text;
}

void CDlgSettingUpdate::OnIntervalTyped()
{
    if (m_typing) return;
    const int typed = FieldNumber(*this, IntervalId);
    std::wstring replacement;
    if (typed > MaxInterval) replacement = std::to_wstring(MaxInterval);
    else if (typed <= 0) replacement = L"1";
    if (replacement.empty()) return;
    m_typing = true;
    SetFieldText(*this, IntervalId, replacement);
    if (CWnd* field = GetDlgItem(IntervalId)) field->SendMessage(EM_SETSEL, replacement.size(), replacement.size());
    m_typing = false;
}

void CDlgSettingUpdate::Step(int field, int delta, int lower, int upper)
{
    TakeChecks();
    int value = FieldNumber(*this, field);
    if (delta < 0 && value > lower) --value;
    else if (delta > 0 && value < upper) ++value;
    else return;
    SetFieldText(*this, field, std::to_wstring(value));
}

void CDlgSettingUpdate::Browse()
{
    BROWSEINFOW info {};
    info.hwndOwner = GetSafeHwnd();
    info.lpszTitle = L"选择路径";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_NEWDIALOGSTYLE;
    const std::wstring current = FieldText(*this, FolderId);
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&current);
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    if (!chosen) return;
    wchar_t path[MAX_PATH] {};
    if (::SHGetPathFromIDListW(chosen, path)) {
        m_folder = path;
        SetFieldText(*this, FolderId, m_folder);
    }
    ::CoTaskMemFree(chosen);
}

BOOL CDlgSettingUpdate::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (!lParam) return CSettingsPage::OnCommand(wParam, lParam);
    if (code == EN_CHANGE && id == IntervalId) {
        OnIntervalTyped();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == InitialPageId) {
        OnInitialPageChosen();
        return TRUE;
    }
    if (code != BN_CLICKED) return CSettingsPage::OnCommand(wParam, lParam);
    switch (id) {
    case AutoUpdateBox:
    case HotKeyBox:
        TakeChecks();
        EnableDependents();
        return TRUE;
    case InitialPageBox:
        TakeChecks();
        EnableControl(*this, InitialPageId, m_values.initialPageOn);
        EnableControl(*this, InitialSubPageId, m_values.initialPageOn);
        return TRUE;
    case BrowseId: Browse(); return TRUE;
    case OpenId:
        if (const std::wstring folder = FieldText(*this, FolderId); !folder.empty())
            ::ShellExecuteW(GetSafeHwnd(), L"open", folder.c_str(), nullptr, nullptr, SW_SHOW);
        return TRUE;
    default: return CSettingsPage::OnCommand(wParam, lParam);
    }
}

BOOL CDlgSettingUpdate::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS && (header->idFrom == IntervalUpDownId || header->idFrom == DaysUpDownId)) {
        const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
        if (header->idFrom == IntervalUpDownId) Step(IntervalId, delta, 1, MaxInterval);
        else Step(DaysId, delta, 1, 100);
        if (result) *result = 1;
        return TRUE;
    }
    return CSettingsPage::OnNotify(wParam, lParam, result);
}

void CDlgSettingUpdate::FillInitialPageLists()
{
    m_values.initialPageOn = JsonGetBool(m_initialPage, L"启用", false);
    SetChecked(*this, InitialPageBox, m_values.initialPageOn);
    EnableControl(*this, InitialPageId, m_values.initialPageOn);
    EnableControl(*this, InitialSubPageId, m_values.initialPageOn);
    if (m_initialPage.isNull()) return;
    const Json::Value initial = JsonGetValue(m_initialPage, L"初始页", Json::Value());
    const std::wstring name = JsonGetWString(initial, L"Name", L"");
    const std::wstring pageId = JsonGetWString(initial, L"PageID", L"");
    const Json::Value subPages = JsonGetValue(initial, L"SubPages", Json::Value());
    const std::wstring subPageId = subPages.isArray() && !subPages.empty() ? JsonGetWString(subPages[0u], L"PageID", L"") : L"";
    m_pageOptions = JsonGetValue(m_initialPage, L"页面列表选项", Json::Value());
    if (!m_pageOptions.isNull()) {
        std::vector<std::pair<std::wstring, DWORD_PTR>> pages;
        ForEachJsonElement(m_pageOptions, [&](const Json::Value& entry) {
            pages.emplace_back(JsonGetWString(entry, L"Name", L""),
                               static_cast<DWORD_PTR>(static_cast<unsigned>(WStringToInt(JsonGetWString(entry, L"PageID", L"")))));
        });
        FillList(*this, InitialPageId, pages);
    }
    if (name.empty()) return;
    const int found = static_cast<int>(SendDlgItemMessage(InitialPageId, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>(name.c_str())));
    SelectListItem(*this, InitialPageId, found < 0 ? 0 : found);
    FillSubPages(name, pageId, subPageId);
}

void CDlgSettingUpdate::FillSubPages(const std::wstring& name, const std::wstring& pageId, const std::wstring& subPageId)
{
    const bool filled = (name == OwnPages && FillSubPagesFromUserFile(subPageId)) || FillSubPagesFromOptions(name, pageId, subPageId);
    ShowControl(*this, InitialSubPageId, filled);
}

bool CDlgSettingUpdate::FillSubPagesFromUserFile(const std::wstring& subPageId)
{
    const std::wstring folder = CurrentUserFolder();
    if (folder.empty()) return false;
    const Json::Value file = Veko::Utility::ReadJsonFile(platform::JoinPath(folder, L"UICfg/MySubPages.json"), {});
    const Json::Value pages = JsonGetValue(file, L"PageCfg", Json::Value());
    if (pages.isNull()) return false;
    std::vector<std::pair<std::wstring, DWORD_PTR>> items;
    int selected = 0;
    ForEachJsonElement(pages, [&](const Json::Value& entry) {
        const int id = JsonGetInt(entry, L"ID", 0);
        if (id == WStringToInt(subPageId)) selected = static_cast<int>(items.size());
        items.emplace_back(JsonGetWString(entry, L"Name", L""), static_cast<DWORD_PTR>(static_cast<unsigned>(id)));
    });
    FillList(*this, InitialSubPageId, items);
    SelectListItem(*this, InitialSubPageId, selected);
    return !items.empty();
}

bool CDlgSettingUpdate::FillSubPagesFromOptions(const std::wstring& name, const std::wstring& pageId, const std::wstring& subPageId)
{
    std::vector<std::pair<std::wstring, DWORD_PTR>> items;
    int selected = 0;
    bool done = false;
    ForEachJsonElement(m_pageOptions, [&](const Json::Value& entry) {
        if (done || JsonGetWString(entry, L"Name", L"") != name || JsonGetWString(entry, L"PageID", L"") != pageId) return;
        done = true;
        ForEachJsonElement(JsonGetValue(entry, L"SubPages", Json::Value()), [&](const Json::Value& sub) {
            const std::wstring id = JsonGetWString(sub, L"PageID", L"");
            if (id == subPageId) selected = static_cast<int>(items.size());
            items.emplace_back(JsonGetWString(sub, L"Name", L""), static_cast<DWORD_PTR>(static_cast<unsigned>(WStringToInt(id))));
        });
    });
    FillList(*this, InitialSubPageId, items);
    SelectListItem(*this, InitialSubPageId, items.empty() ? -1 : selected);
    return !items.empty();
}

void CDlgSettingUpdate::OnInitialPageChosen()
{
    const int selected = ListSelection(*this, InitialPageId);
    if (selected < 0) return;
    FillSubPages(ListItemText(*this, InitialPageId, selected), NumberText(ListItemData(*this, InitialPageId, selected)), L"");
}

void CDlgSettingUpdate::RestoreDefaults()
{
    if (const auto users = Users()) {
        const std::wstring folder = users->GetSysUserPath();
        if (folder != FieldText(*this, FolderId) &&
            ::MessageBoxW(GetSafeHwnd(),
                          L"您正在执行参数重置操作，请确定是否需要将用户数据目录重置为系统的缺省目录？\r\n"
                          L"选\"是\"重置用户数据目录，选\"否\"则不修改用户数据目录",
                          L"提示", MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) == IDYES) {
            ::WritePrivateProfileStringW(L"PATH", L"userdefaultpath", L"",
                                         platform::JoinPath(GetCfgFolder(), L"userpath.ini").c_str());
            SetFieldText(*this, FolderId, folder);
        }
    }
    const Json::Value file = DefaultOptionsFile();
    const Json::Value section = QuoteSection(file);
    if (!section.isObject()) return;
    m_values = Read(section);
    m_initialPage = file.get(InitialPageKey, Json::Value());
    FillInitialPageLists();
    SelectListItem(*this, ScreensId, 0);
    SetFieldText(*this, HotKeyId, m_values.hotKeyText);
    // The restored text brings its own codes, so text and codes never disagree.
    HotKeyCodes(m_values.hotKeyText, m_hotKeyModifiers, m_hotKeyCode);
    m_typing = true;
    SetFieldText(*this, IntervalId, std::to_wstring(m_values.interval));
    m_typing = false;
    SetFieldText(*this, DaysId, std::to_wstring(m_values.days));
    PushChecks();
    EnableDependents();
}

void CDlgSettingUpdate::OnOK()
{
    TakeChecks();
    const int interval = FieldNumber(*this, IntervalId), days = FieldNumber(*this, DaysId);
    const std::wstring hotKey = FieldText(*this, HotKeyId);
    if (hotKey.empty()) m_hotKeyModifiers = m_hotKeyCode = 0;
    if (const int screen = ListSelection(*this, ScreensId); screen >= 0) m_values.screens = ListItemText(*this, ScreensId, screen);

    m_folder = FieldText(*this, FolderId);
    if (const auto users = Users(); users && m_folder != users->GetUserDataPathFor(users->GetUserInfo()))
        users->SetUserDataPath(m_folder);

    const auto options = OptionService();
    if (!options) return;
    Json::Value tree = options->GetOptions(Json::Value(false));
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    Json::Value initial = tree.isObject() ? tree.get(InitialPageKey, Json::Value()) : Json::Value();
    if (initial.isNull()) {
        const Json::Value defaults = options->GetOptions(Json::Value(true));
        initial = defaults.isObject() ? defaults.get(InitialPageKey, Json::Value()) : Json::Value();
    }
    const UpdateValues stored = Read(section);
    for (const UpdateBoolKey& key : UpdateBoolKeys)
        if (m_values.*key.field != stored.*key.field) section[key.key] = m_values.*key.field;
    if (m_values.screens != stored.screens) section[ScreensKey] = m_values.screens;
    // Against the stored values, as every other key: a restored interval differs from the
    // stored one, not from what the page shows.
    if (interval != stored.interval) section[IntervalKey] = interval;
    if (days != stored.days) section[DaysKey] = days;
    if (hotKey != stored.hotKeyText) {
        section[HotKeyTextKey] = hotKey;
        section[HotKeyModifiersKey] = Json::Value(static_cast<Json::UInt>(m_hotKeyModifiers));
        section[HotKeyCodeKey] = Json::Value(static_cast<Json::UInt>(m_hotKeyCode));
    }
    m_values.interval = interval;
    m_values.days = days;
    m_values.hotKeyText = hotKey;

    if (!initial.isObject()) initial = Json::Value(Json::objectValue);
    initial[L"启用"] = m_values.initialPageOn;
    if (const int page = ListSelection(*this, InitialPageId); page >= 0) {
        Json::Value& chosen = initial[L"初始页"];
        if (!chosen.isObject()) chosen = Json::Value(Json::objectValue);
        chosen[L"Name"] = ListItemText(*this, InitialPageId, page);
        if (const DWORD_PTR id = ListItemData(*this, InitialPageId, page)) chosen[L"PageID"] = NumberText(id);
        else chosen.removeMember(L"PageID");
        chosen[L"SubPages"] = Json::Value();
        const int subPage = ListSelection(*this, InitialSubPageId);
        CWnd* subList = GetDlgItem(InitialSubPageId);
        if (subPage >= 0 && subList && (subList->GetStyle() & WS_VISIBLE)) {
            Json::Value sub(Json::objectValue);
            sub[L"Name"] = ListItemText(*this, InitialSubPageId, subPage);
            sub[L"PageID"] = NumberText(ListItemData(*this, InitialSubPageId, subPage));
            chosen[L"SubPages"].append(std::move(sub));
        }
    }
    PutQuoteSection(tree, std::move(section));
    tree[InitialPageKey] = std::move(initial);
    StoreChangedOptions(tree);
}

}  // namespace zrconfig
