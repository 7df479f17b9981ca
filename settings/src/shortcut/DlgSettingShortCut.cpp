#include "settings/shortcut/DlgSettingShortCut.h"

#include "platform/commctrl.h"
#include "platform/crt.h"
#include "platform/winuser_controls.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ShortcutText.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/KeyText.h"
#include "settings/shell/SettingsTemplates.h"
#include "settings/shell/ZRConfigApp.h"

namespace zrconfig {

namespace {

using Veko::Interface::ShortcutItem;
using Veko::Interface::ShortcutList;

Veko::Utility::Handle<Veko::Interface::ShortcutSvcI> ShortcutService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
}

bool SameText(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

platform::DialogTemplate CDlgSettingShortCut::Template()
{
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(-1, L"Static", L"快捷键方案", WS_CHILD | WS_VISIBLE, 8, 9, 44, 8);
    t.Control(SchemeListId, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 54, 6,
              100, 60);
    t.Control(ListId, WC_LISTVIEWW, L"", WS_CHILD | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
              8, 24, 306, 240);
    return t;
}

void CDlgSettingShortCut::DoDataExchange(CDataExchange* dx)
{
    CSettingsPage::DoDataExchange(dx);
    DDX_Control(dx, ListId, m_list);
}

bool CDlgSettingShortCut::HasService() const { return static_cast<bool>(ShortcutService()); }

bool CDlgSettingShortCut::ReadOnly() const
{
    return !HasService() || m_schemeName == SystemScheme || m_schemeName == SpareScheme;
}

BOOL CDlgSettingShortCut::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    if (const auto options = OptionService()) {
        const Json::Value section = QuoteSection(options->GetOptions(Json::Value(false)));
        if (m_schemeName.empty()) m_schemeName = JsonGetWString(section, L"快捷键方案", SystemScheme);
        m_quickHideKey = JsonGetWString(section, L"系统.更新.快捷键内容", L"");
    }
    m_list.SetPage(this);
    m_list.SetSchemeName(m_schemeName);
    if (CComboBox* schemes = static_cast<CComboBox*>(GetDlgItem(SchemeListId))) {
        schemes->AddString(SystemScheme);
        schemes->AddString(CustomScheme);
        schemes->SetCurSel(schemes->FindStringExact(-1, m_schemeName == CustomScheme ? CustomScheme : SystemScheme));
    }
    const double factor = GetDpiScaleX();
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, static_cast<int>(220 * factor));
    m_list.InsertColumn(1, L"", LVCFMT_LEFT, static_cast<int>(170 * factor));
    m_list.InsertColumn(2, L"", LVCFMT_LEFT, static_cast<int>(130 * factor));
    if (const auto service = ShortcutService()) service->LoadScheme(m_schemeName);
    Fill();
    m_list.ShowWindow(SW_SHOW);
    CenterWindow(GetParent());
    return TRUE;
}

void CDlgSettingShortCut::Fill()
{
    m_list.DeleteAllItems();
    m_shortcuts.clear();
    m_searchKeys.clear();
    const auto service = ShortcutService();
    if (!service) return;
    m_shortcuts = service->GetShortcuts();
    m_searchKeys = service->GetSearchShortcuts();
    for (const auto* list : { &m_shortcuts, &m_searchKeys }) {
        const wchar_t* kind = list == &m_shortcuts ? ShortcutKind : SearchKeyKind;
        for (const ShortcutItem& item : *list) {
            const int row = m_list.InsertItem(m_list.GetItemCount(), item.NameShow.c_str());
            m_list.SetItemText(row, 1, item.Text.c_str());
            m_list.SetItemText(row, 2, kind);
        }
    }
}

void CDlgSettingShortCut::ChangeScheme()
{
    CComboBox* schemes = static_cast<CComboBox*>(GetDlgItem(SchemeListId));
    const int selected = schemes ? schemes->GetCurSel() : -1;
    if (selected < 0) return;
    CString text;
    schemes->GetLBText(selected, text);
    if (const auto service = ShortcutService()) service->LoadScheme(text.GetString());
    m_schemeName = text.GetString();
    m_list.SetSchemeName(m_schemeName);
    Fill();
}

bool CDlgSettingShortCut::IsSearchRow(int row) const { return row >= static_cast<int>(m_shortcuts.size()); }

ShortcutItem* CDlgSettingShortCut::ItemOfRow(int row)
{
    if (row < 0) return nullptr;
    if (row < static_cast<int>(m_shortcuts.size())) return &m_shortcuts[static_cast<std::size_t>(row)];
    const std::size_t search = static_cast<std::size_t>(row) - m_shortcuts.size();
    return search < m_searchKeys.size() ? &m_searchKeys[search] : nullptr;
}

std::wstring CDlgSettingShortCut::RowText(int row) const
{
    return row >= 0 && row < m_list.GetItemCount() ? std::wstring(m_list.GetItemText(row, 1).GetString()) : std::wstring();
}

bool CDlgSettingShortCut::Conflicts(const std::wstring& text, int row) const
{
    if (SameText(text, m_oldText)) return false;
    if (SameText(text, m_quickHideKey) || SameText(text, GetSystemHotKeyText())) return true;
    for (const auto* list : { &m_shortcuts, &m_searchKeys })
        for (const ShortcutItem& item : *list)
            if (SameText(text, item.Text)) return true;
    for (int other = 0; other < m_list.GetItemCount(); ++other)
        if (other != row && SameText(text, RowText(other))) return true;
    return false;
}

void CDlgSettingShortCut::ShowConflict(const std::wstring& text) const
{
    const std::wstring message = FormatText(L"快捷键（%s）已经存在，请重新设置！", text.c_str());
    ::MessageBoxW(GetSafeHwnd(), message.c_str(), L"冲突提示", MB_OK | MB_ICONERROR);
}

BOOL CDlgSettingShortCut::PreTranslateMessage(MSG* message)
{
    if (message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) &&
        message->hwnd == m_list.Editor().GetSafeHwnd() && CaptureKey(*message))
        return TRUE;
    return CSettingsPage::PreTranslateMessage(message);
}

// True when the key was taken here and goes no further.
bool CDlgSettingShortCut::CaptureKey(const MSG& message)
{
    if (message.wParam == VK_RETURN) {
        m_list.CloseEditor();
        return true;
    }
    const int row = m_list.EditedRow();
    if (!ItemOfRow(row)) return false;
    return IsSearchRow(row) ? CaptureSearchKey(row, message) : CaptureShortcut(row, message);
}

bool CDlgSettingShortCut::CaptureShortcut(int row, const MSG& message)
{
    ShortcutItem* item = ItemOfRow(row);
    m_oldText = item->Text;
    m_capturedRow = row;
    int modifiers = 0;
    UINT code = 0;
    const std::wstring text = KeyToText(message.wParam, modifiers, code);
    if (text.empty()) return false;
    if (text == L"Esc") {
        const std::wstring warning = FormatText(L"快捷键（%s）作为系统快捷键已在使用，请重新设置！", text.c_str());
        ::MessageBoxW(GetSafeHwnd(), warning.c_str(), L"冲突提示", MB_OK | MB_ICONERROR);
        m_list.Editor().ShowWindow(SW_SHOW);
        m_list.SetEditorText(m_oldText);
        m_list.Editor().SetFocus();
        return true;
    }
    m_list.SetEditorText(text);
    ParseShortcutKeyText(text, *item);
    return true;
}

bool CDlgSettingShortCut::CaptureSearchKey(int row, const MSG& message)
{
    if (message.wParam == VK_ESCAPE) {
        m_list.CloseEditor();
        return true;
    }
    m_oldText = ItemOfRow(row)->Text;
    m_capturedRow = row;
    const UINT key = static_cast<UINT>(message.wParam);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        CListEdit& editor = m_list.Editor();
        editor.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        CString kept;
        editor.GetWindowText(kept);
        m_list.SetEditorText(ToUpperAscii(FormatText(L"%s%c", kept.GetString(), static_cast<wchar_t>(key))));
        return true;
    }
    if (key >= 96 && key <= 111) {
        ::MessageBoxW(GetSafeHwnd(), L"智能键盘搜索键不支持设置小键盘键！", L"提示", MB_OK | MB_ICONERROR);
        return true;
    }
    return key == VK_SPACE;
}

// The custom scheme's keys to the service, then the scheme name to the options.
void CDlgSettingShortCut::Store(bool postAfterOptions)
{
    const auto service = ShortcutService();
    if (service && m_schemeName == CustomScheme) {
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            if (ShortcutItem* item = ItemOfRow(row)) item->Text = RowText(row);
        service->SaveShortcuts(m_shortcuts);
        service->SaveSearchShortcuts(m_searchKeys);
        if (!postAfterOptions) PostJsonMsg(Veko::Interface::MsgShortcutsChanged, Json::Value());
    }
    if (const auto options = OptionService()) {
        Json::Value tree = options->GetOptions(Json::Value(false));
        if (SectionWritable(tree)) {
            Json::Value section = QuoteSection(tree);
            section[L"快捷键方案"] = m_schemeName;
            PutQuoteSection(tree, std::move(section));
            StoreChangedOptions(tree);
        }
    }
    if (postAfterOptions) PostJsonMsg(Veko::Interface::MsgShortcutsChanged, Json::Value());
}

void CDlgSettingShortCut::OnOK() { Store(false); }

void CDlgSettingShortCut::RestoreDefaults()
{
    if (m_schemeName != CustomScheme) return;
    if (const auto service = ShortcutService()) service->LoadScheme(SystemScheme);
    Fill();
}

BOOL CDlgSettingShortCut::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (lParam && id == SchemeListId && code == CBN_SELCHANGE) {
        ChangeScheme();
        return TRUE;
    }
    if (id == IDOK && (!lParam || code == BN_CLICKED)) {
        // Enter in the page outside the key editor: the page stores and closes itself.
        Store(true);
        EndDialog(IDOK);
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

BOOL CDlgSettingShortCut::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The editor stays over its cell only while the rows stand still.
    if (header && header->idFrom == ListId && header->code == LVN_BEGINSCROLL) m_list.CloseEditor();
    return CSettingsPage::OnNotify(wParam, lParam, result);
}

}  // namespace zrconfig
