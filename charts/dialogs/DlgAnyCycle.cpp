/*
 * Runs two modal dialogs that read and change one shared options tree. CDlgAnyCycle defines a
 * custom period: its constructor picks a hot key, edit changes are normalised while the user
 * types, and the OK button passes through OnConfirm, which checks the number, to OnOK, which
 * stores a menu entry and registers a shortcut. CDlgAnyCycleInput asks for a number of minutes or
 * days and starts from the value last saved under the same settings keys. Both alter a copy of the
 * tree and hand the whole of it back through SetOptions. Without the options service they still
 * close with IDOK and keep their results in members, but nothing is stored.
 */
#include "charts/dialogs/DlgAnyCycle.h"

#include <climits>

#include "platform/afx/afxmsg.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/util/TextFormat.h"

namespace zrgraph {

namespace {

auto AnyCycleOptions() { return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">(); }

const platform::DialogTemplate* AnyCycleTemplate()
{
    // Built on the first call and kept for the life of the process, because each dialog holds just
    // the bare pointer in m_lpDialogTemplate.
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(AnyCycleTemplateId, 178, 100,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t->Caption(L"自定义周期设置").Font(L"宋体", 9);
        // Labels with id -1 are never looked up again. A control that code reads or fills needs an
        // id of its own.
        t->Control(-1, L"STATIC", L"基本分析周期", WS_CHILD | WS_VISIBLE, 14, 14, 60, 10);
        t->Control(AnyCycleCombo, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                   80, 12, 84, 60);
        t->Control(-1, L"STATIC", L"分析周期数值", WS_CHILD | WS_VISIBLE, 14, 34, 60, 10);
        t->Control(AnyCycleNumberEdit, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 80, 32,
                   84, 13);
        t->Control(-1, L"STATIC", L"分析周期热键", WS_CHILD | WS_VISIBLE, 14, 54, 60, 10);
        t->Control(AnyCycleHotKeyEdit, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY, 80, 52, 84, 13);
        t->Control(IDOK, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 76, 50, 14);
        t->Control(IDCANCEL, L"BUTTON", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 110, 76, 50, 14);
        return t;
    }();
    return made;
}

const platform::DialogTemplate* AnyCycleInputTemplate()
{
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(AnyCycleInputTemplateId, 141, 63,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t->Caption(L"技术分析").Font(L"宋体", 9);
        // Unlike the fixed labels, this one starts empty and has its own id, because OnInitDialog
        // words it for minutes or for days.
        t->Control(AnyCycleInputLabel, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 10);
        t->Control(AnyCycleInputEdit, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 10, 24,
                   120, 13);
        t->Control(IDOK, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 44, 45, 14);
        t->Control(IDCANCEL, L"BUTTON", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 76, 44, 45, 14);
        return t;
    }();
    return made;
}

std::wstring AnyCycleItemText(CWnd& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    // A missing control reads as empty text, so callers can't tell it from a blank box.
    if (!item) return {};
    CString text;
    item->GetWindowText(text);
    return text.str();
}

void AnyCycleSetItemText(CWnd& dialog, int id, const std::wstring& text)
{
    if (CWnd* item = dialog.GetDlgItem(id)) item->SetWindowText(text.c_str());
}

int AnyCycleBox(CWnd& owner, const wchar_t* text, UINT type)
{
    return MessageBoxW(owner.GetSafeHwnd(), text, L"提示", type);
}

// Returns a copy, or an empty object when the section is absent or of another type. Changes to the
// result don't reach the tree until the caller assigns the section back.
Json::Value AnyCycleSection(const Json::Value& tree)
{
    const Json::Value& section = tree[L"行情配置"];
    return section.isObject() ? section : Json::Value(Json::objectValue);
}

std::wstring AnyCycleSetting(const Json::Value& section, const wchar_t* key)
{
    // Looking up through a const reference matters: on a non-const Json::Value, operator[] would
    // add the missing key. Absent and non-string values both fall back to "1".
    const Json::Value& value = section[key];
    return value.isString() ? value.asString() : std::wstring(L"1");
}

}  // namespace

// IDOK is routed to OnConfirm instead of straight to OnOK, so a click on the button is validated
// before anything is stored.
BEGIN_MESSAGE_MAP(CDlgAnyCycle, CDialog)
ON_BN_CLICKED(IDOK, OnConfirm)
ON_EN_CHANGE(AnyCycleNumberEdit, OnNumberChange)
END_MESSAGE_MAP()

CDlgAnyCycle::CDlgAnyCycle() : CDialog(AnyCycleTemplateId, nullptr)
{
    m_lpDialogTemplate = AnyCycleTemplate();
    Json::Value tree;
    // If the service is missing, the tree stays null, which NextHotKey accepts and answers with
    // its default.
    if (const auto options = AnyCycleOptions()) tree = options->GetOptions();
    m_hotKey = NextHotKey(tree);
}

std::wstring CDlgAnyCycle::NextHotKey(const Json::Value& options)
{
    const Json::Value& menu = options.isObject() ? options[L"Menu"] : Json::Value::null;
    // The default applies when there is no menu array at all. An array that is empty, or holds no
    // positive string hot key, leaves largest at 0 and yields "1".
    if (!menu.isArray()) return L"920";
    int largest = 0;
    for (const Json::Value& entry : menu) {
        const Json::Value& hotKey = entry.isObject() ? entry[L"HotKey"] : Json::Value::null;
        if (!hotKey.isString()) continue;
        // Takes the maximum, not the first gap: keys 920 and 925 give 926, and 921 stays unused.
        const int value = WStringToInt(hotKey.asString());
        if (value > largest) largest = value;
    }
    // The next key after the largest int would overflow: the largest is kept.
    return std::to_wstring(largest == INT_MAX ? largest : largest + 1);
}

// Brings typed text into the range 1 to 10000. Leading zeros go first, but one character is always
// left: "007" becomes "7", while "0" stays "0" and is then raised to "1". "10001" is cut to
// "10000".
std::wstring CDlgAnyCycle::NormaliseNumberText(const std::wstring& text)
{
    std::wstring trimmed = text;
    while (trimmed.size() >= 2 && trimmed[0] == L'0') trimmed.erase(0, 1);
    const int value = WStringToInt(trimmed);
    if (value >= 10001) return L"10000";
    if (value <= 0) return L"1";
    return trimmed;
}

// Builds the menu entry; existing is the number of entries before this one is added. With existing
// 3, count 5 and minutes set, the cycle is "KLine_5Min", UID is 2003 and id is "10482". UID and
// num are stored as integers, id and cycleType as strings.
Json::Value CDlgAnyCycle::MakeCycleEntry(int existing, int count, bool minutes, const std::wstring& hotKey)
{
    const std::wstring cycle = L"KLine_" + std::to_wstring(count) + (minutes ? L"Min" : L"Day");
    Json::Value entry(Json::objectValue);
    entry[L"Call"] = L"ChangeCycle";
    entry[L"CheckInfo"][L"DefinedCheckState"] = cycle;
    entry[L"CheckInfo"][L"StateKey"] = L"CurrentCycle";
    entry[L"FetchAndUpdateState"] = true;
    entry[L"Name"] = std::to_wstring(count) + (minutes ? L"分钟" : L"天");
    entry[L"Param"][L"Cycle"] = cycle;
    entry[L"UID"] = existing + 2000;
    entry[L"cycleType"] = minutes ? L"143" : L"145";
    entry[L"id"] = std::to_wstring(existing + 10479);
    entry[L"num"] = count;
    entry[L"HotKey"] = hotKey;
    return entry;
}

BOOL CDlgAnyCycle::OnInitDialog()
{
    CDialog::OnInitDialog();
    const HWND dialog = GetSafeHwnd();
    const LRESULT minutes = SendDlgItemMessageW(dialog, AnyCycleCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"分钟"));
    // The item data, 1 for minutes and 2 for days, is what OnOK tests, so the captions and their
    // order can change without affecting the choice.
    SendDlgItemMessageW(dialog, AnyCycleCombo, CB_SETITEMDATA, minutes, 1);
    const LRESULT days = SendDlgItemMessageW(dialog, AnyCycleCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"日线"));
    SendDlgItemMessageW(dialog, AnyCycleCombo, CB_SETITEMDATA, days, 2);
    SendDlgItemMessageW(dialog, AnyCycleCombo, CB_SETCURSEL, minutes, 0);
    AnyCycleSetItemText(*this, AnyCycleHotKeyEdit, m_hotKey);
    return TRUE;
}

void CDlgAnyCycle::OnNumberChange()
{
    // Setting the text below raises EN_CHANGE again before SetWindowText returns. The flag makes
    // that nested call leave at once.
    if (m_normalising) return;
    const std::wstring text = AnyCycleItemText(*this, AnyCycleNumberEdit);
    const std::wstring normal = NormaliseNumberText(text);
    // Text already in normal form is not written back, since replacing it would move the caret
    // while the user types.
    if (normal == text) return;
    m_normalising = true;
    AnyCycleSetItemText(*this, AnyCycleNumberEdit, normal);
    m_normalising = false;
}

void CDlgAnyCycle::OnConfirm()
{
    const std::wstring text = AnyCycleItemText(*this, AnyCycleNumberEdit);
    const wchar_t* problem = nullptr;
    // Emptiness is tested first so that a blank box gets its own message. On a problem the dialog
    // stays open with the focus back in the number box.
    if (text.empty()) problem = L"请重新输入周期数值！";
    else if (WStringToInt(text) > 10000) problem = L"周期数值不能大于10000，请重新输入！";
    else if (WStringToInt(text) < 1) problem = L"周期数值不能小于1，请重新输入！";
    if (problem) {
        AnyCycleBox(*this, problem, MB_OK | MB_ICONINFORMATION);
        if (CWnd* edit = GetDlgItem(AnyCycleNumberEdit)) edit->SetFocus();
        return;
    }
    OnOK();
}

void CDlgAnyCycle::OnOK()
{
    const HWND dialog = GetSafeHwnd();
    const LRESULT selected = SendDlgItemMessageW(dialog, AnyCycleCombo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when nothing is selected; the dialog then simply stays
    // open.
    if (selected < 0) return;
    const bool minutes = SendDlgItemMessageW(dialog, AnyCycleCombo, CB_GETITEMDATA, selected, 0) == 1;
    // The member gets the generic cycle name and the count travels separately in m_number, whereas
    // the menu entry below carries the count inside its name, as in "KLine_5Min".
    m_cycle = minutes ? L"KLine_AnyMin" : L"KLine_AnyDay";
    const std::wstring text = AnyCycleItemText(*this, AnyCycleNumberEdit);
    if (text.empty()) {
        AnyCycleBox(*this, L"周期不能为空!", MB_OK);
        return;
    }
    const int count = WStringToInt(text);
    if (count == 0) {
        AnyCycleBox(*this, L"周期输入错误!", MB_OK);
        return;
    }
    m_number = std::to_wstring(count);
    if (const auto options = AnyCycleOptions()) {
        Json::Value tree = options->GetOptions();
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        Json::Value section = AnyCycleSection(tree);
        // Each kind remembers its own last number, which CDlgAnyCycleInput later offers as its
        // starting value.
        section[minutes ? L"任意分钟技术分析分钟数" : L"任意天技术分析分天数"] = m_number;
        tree[L"行情配置"] = section;
        // append needs an array, so a missing or differently typed menu is replaced by an empty
        // one before the reference is taken.
        if (!tree[L"Menu"].isArray()) tree[L"Menu"] = Json::Value(Json::arrayValue);
        Json::Value& menu = tree[L"Menu"];
        menu.append(MakeCycleEntry(static_cast<int>(menu.size()), count, minutes, m_hotKey));
        const std::wstring name = menu[menu.size() - 1][L"Name"].asString();
        options->SetOptions(tree);
        // Without the shortcut service the cycle stays in the menu without its hot key.
        if (const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">()) {
            Veko::Interface::ShortcutItem item;
            item.Text = m_hotKey;
            item.NameShow = name;
            item.Instruct = L"ChangeCycle";
            // For 5 minutes this passes Cycle "KLine_AnyMin" and Interval "5".
            item.InstructParam = { { L"Cycle", m_cycle }, { L"Assigned", L"1" }, { L"Interval", m_number } };
            item.InstructParamEx = { { L"CustomCycle", L"1" } };
            shortcuts->UpdateSearchShortcut(item);
            // The list is fetched after the update and then saved, so this order must stay.
            const Veko::Interface::ShortcutList list = shortcuts->GetSearchShortcuts();
            shortcuts->SaveSearchShortcuts(list);
        }
    }
    EndDialog(IDOK);
}

CDlgAnyCycleInput::CDlgAnyCycleInput() : CDialog(AnyCycleInputTemplateId, nullptr)
{
    m_lpDialogTemplate = AnyCycleInputTemplate();
    if (const auto options = AnyCycleOptions()) {
        // The constructor doesn't look at m_cycle, so it loads both numbers and leaves the choice
        // to OnInitDialog.
        const Json::Value section = AnyCycleSection(options->GetOptions());
        m_minutes = AnyCycleSetting(section, L"任意分钟技术分析分钟数");
        m_days = AnyCycleSetting(section, L"任意天技术分析分天数");
    }
}

BOOL CDlgAnyCycleInput::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Whatever isn't "KLine_AnyMin" counts as days, here and in OnOK. The two tests must agree, or
    // a number would be saved under the other kind's key.
    const bool minutes = m_cycle == L"KLine_AnyMin";
    SetWindowText(minutes ? L"任意分钟技术分析" : L"任意天技术分析");
    AnyCycleSetItemText(*this, AnyCycleInputLabel, minutes ? L"请输入分钟数：" : L"请输入天数：");
    AnyCycleSetItemText(*this, AnyCycleInputEdit, minutes ? m_minutes : m_days);
    const HWND dialog = GetSafeHwnd();
    // Selects the whole text, so the first digit typed replaces the old number.
    SendDlgItemMessageW(dialog, AnyCycleInputEdit, EM_SETSEL, 0, -1);
    SendDlgItemMessageW(dialog, AnyCycleInputEdit, EM_SCROLLCARET, 0, 0);
    if (CWnd* edit = GetDlgItem(AnyCycleInputEdit)) edit->SetFocus();
    // FALSE tells the dialog manager that the focus was set here; TRUE would let it choose the
    // control itself.
    return FALSE;
}

void CDlgAnyCycleInput::OnOK()
{
    m_value = AnyCycleItemText(*this, AnyCycleInputEdit);
    if (const auto options = AnyCycleOptions()) {
        Json::Value tree = options->GetOptions();
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        Json::Value section = AnyCycleSection(tree);
        section[m_cycle == L"KLine_AnyMin" ? L"任意分钟技术分析分钟数" : L"任意天技术分析分天数"] = m_value;
        tree[L"行情配置"] = section;
        options->SetOptions(tree);
    }
    EndDialog(IDOK);
}

}  // namespace zrgraph
