/*
 * Edits how the information window looks and which fields it lists for each category. The
 * constructor reads the stored options into members, OnInitDialog pushes them into the controls,
 * and OnOK gathers them back and stores the tree. Field lists are kept in m_lists only where they
 * differ from the built-in order; the visible list is gathered into it when the category changes
 * and again on OK. The font size is the exception, being stored while the user types. Two flags,
 * m_filling and m_initialised, separate changes made by code from those made by the user.
 */
#include "settings/pages/DlgSettingInfoWin.h"

#include <climits>
#include <cmath>

#include "platform/commctrl.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "settings/dialog/PageControls.h"
#include "settings/pages/NameTables.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

constexpr const wchar_t* RedBlueKey = L"内容窗口.系统.信息窗口显示红蓝条";
constexpr const wchar_t* LeftKey = L"内容窗口.信息窗口左侧显示";
constexpr const wchar_t* BottomUpKey = L"内容窗口.信息窗口.成交明细由下至上显示";
constexpr const wchar_t* FontKey = L"买一卖一字体放大";
constexpr const wchar_t* LevelKey = L"行情档位";
constexpr const wchar_t* FieldsKey = L"内容窗口.信息窗口.显示字段信息";
constexpr const wchar_t* SoftwareIdAddress = L"jpath://KRLP/Veko/Product/Info/SoftwareID";

constexpr int RedBlueBox = 12019, LeftBox = 12020, BottomUpBox = 12002, FontUpDown = 12046, LevelLabel = 12089;
constexpr int Forward = 12073, Backward = 12074, ToTop = 12077, ToBottom = 12078, NoneChecked = 12076, AllChecked = 12075;
constexpr int FontUpper = 10;

// The ten price levels most lists begin with: the asks from the fifth to the first, the bids
// from the first to the fifth.
constexpr int Levels[] = { 6, 5, 4, 3, 2, 12, 13, 14, 15, 16 };

// The order of the ids is the order of the rows. Types that share a case share a list, and an
// unknown type gets an empty one.
std::vector<int> DefaultIds(int type)
{
    const auto withLevels = [](std::initializer_list<int> rest) {
        std::vector<int> ids(std::begin(Levels), std::end(Levels));
        ids.insert(ids.end(), rest);
        return ids;
    };
    switch (type) {
    case 1:
    case 15: return withLevels({ 22, 40, 23, 34, 24, 27, 28, 25, 29, 26, 30, 31, 46, 41, 32, 33 });
    case 2:
    case 4:
    case 14:
    case 16:
    case 17: return withLevels({ 22, 38, 23, 35, 24, 27, 28, 25, 29, 26, 30, 31, 37, 36, 32, 33 });
    case 3: return withLevels({ 22, 53, 23, 54, 24, 27, 25, 26, 28, 35, 29, 40, 37, 36, 30, 31, 32, 33 });
    case 5: return withLevels({ 42, 43, 44, 46, 45, 49, 50, 47, 48, 51, 52 });
    case 6: return withLevels({ 22, 27, 23, 25, 24, 26, 28, 41, 32, 33, 57, 58, 59, 60, 61, 62 });
    case 7: return withLevels({ 22, 27, 23, 25, 24, 26, 28, 41, 32, 33, 64, 63, 66, 67 });
    case 8: return withLevels({ 22, 27, 23, 25, 24, 26, 28, 41, 32, 33, 63, 64, 84, 61 });
    case 9: return withLevels({ 22, 40, 23, 35, 24, 27, 28, 25, 37, 26 });
    case 10:
    // These two types spell out the whole order because their levels are not in one block: 2 and
    // 12 come first, and the rest follow after 26.
    case 11: return { 2, 12, 22, 23, 24, 34, 27, 25, 26, 13, 14, 15, 16, 3, 4, 5, 6 };
    case 12: return withLevels({ 22, 40, 23, 99, 24, 27, 28, 25, 29, 26, 100, 101, 32, 33 });
    case 13: return withLevels({ 22, 53, 23, 54, 24, 27, 25, 26, 28, 34, 29, 55, 30, 31, 32, 33 });
    default: return {};
    }
}

// An integer, or a real with an integral value, within the signed 32-bit range.
bool IntegerOf(const Json::Value& value, int& number)
{
    if (value.isInt()) {
        number = value.asInt();
        return true;
    }
    if (!value.isDouble()) return false;
    const double real = value.asDouble();
    // The range is tested before the cast, as converting a double that does not fit is undefined.
    // 22.0 gives 22, while 22.5 and NaN fail the first comparison. On failure the caller's number
    // is left unchanged.
    if (real != std::trunc(real) || real < INT_MIN || real > INT_MAX) return false;
    number = static_cast<int>(real);
    return true;
}

// A list view keeps the index of a row's state image from bit 12 upwards. With check boxes on,
// image 1 is the empty box and image 2 the ticked one.
constexpr UINT CheckedState = 2u << 12;
constexpr UINT UncheckedState = 1u << 12;

}  // namespace

CDlgSettingInfoWin::CDlgSettingInfoWin() : CSettingsPage(TemplateId)
{
    const auto options = OptionService();
    // Leaving here also skips the names, and FillFields adds no row for an id without a name.
    if (!options) return;
    const auto reference = options->GetOptionDataRef(Json::Value(false));
    const Json::Value* tree = reference ? reference->GetValue() : nullptr;
    // A missing tree becomes a null section, from which the reads below take their defaults.
    const Json::Value section = tree ? QuoteSection(*tree) : Json::Value();
    m_bottomUp = JsonGetBool(section, BottomUpKey, false);
    m_fontEnlarge = JsonGetInt(section, FontKey, 6);
    m_quoteLevel = JsonGetInt(section, LevelKey, 0);
    m_redBlue = JsonGetBool(section, RedBlueKey, true);
    m_left = JsonGetBool(section, LeftKey, false);
    m_lists = ReadFieldLists(JsonGetValue(section, FieldsKey, Json::Value()));
    m_names.clear();
    // If an id occurs twice in the table, emplace keeps the first name.
    for (const QuoteFieldName& row : QuoteFieldTable()) m_names.emplace(row.id, row.name);
}

platform::DialogTemplate CDlgSettingInfoWin::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Box = Visible | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD Push = Visible | WS_TABSTOP;
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(RedBlueBox, L"Button", L"显示委买量委卖量红绿条", Box, 8, 6, 150, 10);
    t.Control(LeftBox, L"Button", L"将信息窗口置于左侧", Box, 170, 6, 140, 10);
    t.Control(BottomUpBox, L"Button", L"成交明细由下至上显示", Box, 8, 20, 150, 10);
    t.Control(-1, L"Static", L"买一卖一字体放大", Visible, 170, 22, 64, 8);
    t.Control(FontFieldId, L"Edit", L"", Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, 236, 19, 24, 12);
    t.Control(FontUpDown, UPDOWN_CLASSW, L"", Visible | UDS_ARROWKEYS | UDS_SETBUDDYINT, 260, 19, 10, 12);
    t.Control(-1, L"Static", L"号", Visible, 273, 22, 10, 8);
    t.Control(LevelLabel, L"Static", L"十档行情档位设置", Visible, 8, 37, 70, 8);
    t.Control(LevelListId, L"ComboBox", L"", Visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 80, 34, 60, 60);
    t.Control(-1, L"Static", L"信息栏显示字段和调序设置（注：价格档位不能调序，不能全部取消勾选）", Visible, 8, 52, 306, 8);
    // The list box has no sort style, which the rest of the class depends on: the selected index
    // is used directly as an index into CategoryTable.
    t.Control(CategoryListId, L"ListBox", L"", Visible | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 8, 64, 80, 190);
    t.Control(FieldListId, WC_LISTVIEWW, L"",
              Visible | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 94, 64,
              160, 190);
    t.Control(Forward, L"Button", L"前移", Push, 262, 64, 50, 14);
    t.Control(Backward, L"Button", L"后移", Push, 262, 82, 50, 14);
    // This button, the one below it and the button for unchecking all are created hidden, though
    // OnCommand handles their clicks.
    t.Control(ToTop, L"Button", L"置顶", WS_CHILD | WS_TABSTOP, 262, 100, 50, 14);
    t.Control(ToBottom, L"Button", L"置底", WS_CHILD | WS_TABSTOP, 262, 118, 50, 14);
    t.Control(AllChecked, L"Button", L"全选", Push, 262, 136, 50, 14);
    t.Control(NoneChecked, L"Button", L"不选", WS_CHILD | WS_TABSTOP, 262, 154, 50, 14);
    return t;
}

CDlgSettingInfoWin::FieldList CDlgSettingInfoWin::DefaultList(int type)
{
    FieldList list;
    // A default list shows all of its entries.
    for (const int id : DefaultIds(type)) list.push_back({ id, true });
    return list;
}

std::map<int, CDlgSettingInfoWin::FieldList> CDlgSettingInfoWin::ReadFieldLists(const Json::Value& stored)
{
    // Two stored forms are read into one shape, a list of ids with a shown flag for each type.
    std::map<int, FieldList> lists;
    ForEachJsonElement(stored, [&](const Json::Value& record) {
        const int type = JsonGetInt(record, L"Type", -1);
        const int version = JsonGetInt(record, L"Version", -1);
        // Fetching a member needs an object, so for any other kind of record the ids stay null and
        // the list stays empty.
        const Json::Value ids = record.isObject() ? record.get(L"SelectIDs", Json::Value()) : Json::Value();
        FieldList list;
        if (record.isObject() && version == -1) {
            // The older form: the default list, each entry shown when its id is listed.
            std::vector<int> shown;
            ForEachJsonElement(ids, [&](const Json::Value& id) {
                int number = 0;
                // Ids that are not whole numbers are skipped, not taken as 0.
                if (IntegerOf(id, number)) shown.push_back(number);
            });
            // The older form records which fields are shown but not their order. For type 1 with
            // ids 40 and 22, the result is the 26 default entries in default order, with just
            // those two shown.
            list = DefaultList(type);
            for (FieldEntry& entry : list) entry.show = std::find(shown.begin(), shown.end(), entry.id) != shown.end();
        } else if (record.isObject()) {
            // In the newer form the array order is the row order. An element without a field id
            // gets -1, and one without a flag is hidden.
            ForEachJsonElement(ids, [&](const Json::Value& element) {
                list.push_back({ JsonGetInt(element, L"field", -1), JsonGetBool(element, L"show", false) });
            });
        }
        // When two records name the same type the first one stays, because emplace does not
        // overwrite.
        lists.emplace(type, std::move(list));
    });
    return lists;
}

Json::Value CDlgSettingInfoWin::FieldListsValue(const std::map<int, FieldList>& lists)
{
    // An empty map means that no type departs from its default. This is written as null, not as an
    // empty array, to match what OnOK reads when nothing is stored.
    if (lists.empty()) return Json::Value();
    Json::Value array(Json::arrayValue);
    // The map runs in ascending type order, so equal content gives an equal array and OnOK can
    // compare the values directly.
    for (const auto& [type, list] : lists) {
        Json::Value record(Json::objectValue);
        record[L"Type"] = type;
        // A version other than -1 makes ReadFieldLists take the newer form.
        record[L"Version"] = 2;
        Json::Value ids(Json::arrayValue);
        for (const FieldEntry& entry : list) {
            Json::Value element(Json::objectValue);
            element[L"field"] = entry.id;
            element[L"show"] = entry.show;
            ids.append(std::move(element));
        }
        record[L"SelectIDs"] = std::move(ids);
        array.append(std::move(record));
    }
    return array;
}

void CDlgSettingInfoWin::DoDataExchange(CDataExchange* dx)
{
    CSettingsPage::DoDataExchange(dx);
    // Attaches m_fields to the list view, so the member can be used only after the first data
    // exchange.
    DDX_Control(dx, FieldListId, m_fields);
}

BOOL CDlgSettingInfoWin::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_fields, so it must come before the list
    // is touched.
    CSettingsPage::OnInitDialog();
    LimitField(*this, FontFieldId, 2);
    PushFlags();
    // From here on, a change of the font field is stored as it happens. PushFlags has already
    // filled the field with that switched off.
    m_initialised = true;
    // The check boxes must be on before rows are added, because a row's tick is held in the state
    // image that this style provides.
    m_fields.SetExtendedStyle(m_fields.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT list {};
    m_fields.GetClientRect(&list);
    m_fields.InsertColumn(0, L"", LVCFMT_LEFT, list.right - list.left);
    if (CListBox* categories = static_cast<CListBox*>(GetDlgItem(CategoryListId))) {
        for (const CategoryName& row : CategoryTable()) categories->AddString(row.name);
        categories->SetCurSel(0);
    }
    // With no category yet, SwitchCategory skips the gathering step; otherwise the still empty
    // list would be recorded as the user's choice.
    m_category = -1;
    SwitchCategory();
    if (CWnd* upDown = GetDlgItem(FontUpDown)) {
        upDown->SendMessage(UDM_SETBUDDY, static_cast<WPARAM>(GetDlgItem(FontFieldId)->GetSafeHwnd().value), 0);
        SetUpDownRange(*this, FontUpDown, 0, 100);
    }
    if (GetJPathInt(SoftwareIdAddress, 0) == LevelEditionSoftwareId) {
        FillList(*this, LevelListId, { { L"一档", 1 }, { L"五档", 2 }, { L"十档", 3 } });
        // Levels 1 to 3 sit at indexes 0 to 2, hence the subtraction. Level 0 means that none was
        // chosen, and the box stays without a selection.
        if (m_quoteLevel != 0) SelectListItem(*this, LevelListId, m_quoteLevel - 1);
    } else {
        ShowControl(*this, LevelListId, false);
        ShowControl(*this, LevelLabel, false);
    }
    SetChecked(*this, RedBlueBox, m_redBlue);
    SetChecked(*this, LeftBox, m_left);
    return TRUE;
}

void CDlgSettingInfoWin::PushFlags()
{
    // The flag is saved and put back, not simply set to true, so the method works both during
    // initialisation and later from RestoreDefaults. While it is false, filling the font field
    // does not trigger a store.
    const bool initialised = m_initialised;
    m_initialised = false;
    SetChecked(*this, RedBlueBox, m_redBlue);
    SetChecked(*this, LeftBox, m_left);
    SetChecked(*this, BottomUpBox, m_bottomUp);
    SetFieldText(*this, FontFieldId, std::to_wstring(m_fontEnlarge));
    m_initialised = initialised;
}

void CDlgSettingInfoWin::SwitchCategory()
{
    auto* categories = static_cast<CListBox*>(GetDlgItem(CategoryListId));
    const int index = categories ? categories->GetCurSel() : -1;
    // The old rows are gathered while m_category still names their category. Refilling the list or
    // updating the index first would file them under the wrong type or lose them.
    if (index != m_category) CollectCategory();
    if (index < 0 || index >= static_cast<int>(CategoryTable().size())) return;
    FillFields(CategoryTable()[static_cast<std::size_t>(index)].type);
    m_category = index;
}

bool CDlgSettingInfoWin::RowChecked(int row) const
{
    return ((m_fields.GetItemState(row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void CDlgSettingInfoWin::SetRowChecked(int row, bool checked)
{
    m_fields.SetItemState(row, checked ? CheckedState : UncheckedState, LVIS_STATEIMAGEMASK);
}

int CDlgSettingInfoWin::InsertRow(int row, const std::wstring& text, int id, bool checked)
{
    const int at = m_fields.InsertItem(row, text.c_str());
    if (at < 0) return at;
    // The id travels with the row, so CollectCategory and MoveRow can recover it after the order
    // has changed.
    m_fields.SetItemData(at, static_cast<DWORD_PTR>(id));
    SetRowChecked(at, checked);
    return at;
}

void CDlgSettingInfoWin::FillFields(int type)
{
    const auto found = m_lists.find(type);
    // A type without an entry of its own is filled from the defaults, which are not added to
    // m_lists here.
    const FieldList list = found != m_lists.end() ? found->second : DefaultList(type);
    // The flag keeps OnItemChanged from reacting to the state changes that filling causes.
    m_filling = true;
    m_fields.DeleteAllItems();
    for (const FieldEntry& entry : list) {
        const auto name = m_names.find(entry.id);
        // An id without a name gets no row, so it is also absent from what CollectCategory gathers
        // later. The current count as the position appends the row.
        if (name != m_names.end()) InsertRow(m_fields.GetItemCount(), name->second, entry.id, entry.show);
    }
    m_filling = false;
}

void CDlgSettingInfoWin::CollectCategory()
{
    if (m_category < 0 || m_category >= static_cast<int>(CategoryTable().size()) || !m_fields.GetSafeHwnd()) return;
    const int type = CategoryTable()[static_cast<std::size_t>(m_category)].type;
    FieldList rows;
    for (int row = 0; row < m_fields.GetItemCount(); ++row)
        rows.push_back({ static_cast<int>(m_fields.GetItemData(row)), RowChecked(row) });
    // A list equal to the default in order and ticks is removed, so only real departures are
    // stored. Moving a row and moving it back leaves no entry.
    if (rows == DefaultList(type)) m_lists.erase(type);
    else m_lists[type] = std::move(rows);
}

void CDlgSettingInfoWin::MoveRow(int to)
{
    const int from = m_fields.GetNextItem(-1, LVNI_SELECTED);
    if (from < 0) return;
    const int count = m_fields.GetItemCount();
    // The target is a position in the list before removal, and the count itself is allowed as a
    // way of saying the end. A last row cannot move further down, and a first row moved up gives
    // -1, which is refused.
    if (to == from || from >= count || to < 0 || to > count || (from == count - 1 && to > from)) return;
    const std::wstring text = m_fields.GetItemText(from, 0).GetString();
    const int id = static_cast<int>(m_fields.GetItemData(from));
    const bool checked = RowChecked(from);
    m_filling = true;
    m_fields.DeleteItem(from);
    // Removal shifts the later rows up by one. Moving row 1 to 2 puts the old row 2 at 1 and this
    // one after it. With five rows and a target of 5, four remain, and the list view appends an
    // item inserted beyond its end.
    const int at = InsertRow(to, text, id, checked);
    m_filling = false;
    if (at < 0) return;
    // The inserted row is a new one without selection. Selecting it again lets the user press the
    // same button repeatedly to move it further.
    m_fields.SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_fields.EnsureVisible(at, FALSE);
}

void CDlgSettingInfoWin::CheckAll(bool checked)
{
    // The m_filling flag is not set here, so OnItemChanged watches each step. When all rows are
    // being unchecked, the last one still ticked is ticked again, and the list does not end up
    // empty of ticks.
    for (int row = 0; row < m_fields.GetItemCount(); ++row) SetRowChecked(row, checked);
}

BOOL CDlgSettingInfoWin::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (!lParam) return CSettingsPage::OnCommand(wParam, lParam);
    if (code == EN_CHANGE && id == FontFieldId) {
        OnFontTyped();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == LevelListId) {
        const int selected = ListSelection(*this, LevelListId);
        // The level comes from the item's data and not from its index, which is one lower.
        if (selected >= 0) m_quoteLevel = static_cast<int>(ListItemData(*this, LevelListId, selected));
        return TRUE;
    }
    if (code == LBN_SELCHANGE && id == CategoryListId) {
        SwitchCategory();
        return TRUE;
    }
    if (code != BN_CLICKED) return CSettingsPage::OnCommand(wParam, lParam);
    const int count = m_fields.GetItemCount();
    // Without a selection this is -1, and MoveRow then stops at its own look-up of the selected
    // row.
    const int selected = m_fields.GetNextItem(-1, LVNI_SELECTED);
    switch (id) {
    case RedBlueBox: m_redBlue = Checked(*this, RedBlueBox); return TRUE;
    case LeftBox: m_left = Checked(*this, LeftBox); return TRUE;
    case Forward: MoveRow(selected - 1); return TRUE;
    case Backward: MoveRow(selected + 1); return TRUE;
    case ToTop: MoveRow(0); return TRUE;
    case ToBottom: MoveRow(count); return TRUE;
    case AllChecked: CheckAll(true); return TRUE;
    case NoneChecked: CheckAll(false); return TRUE;
    default: return CSettingsPage::OnCommand(wParam, lParam);
    }
}

BOOL CDlgSettingInfoWin::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only item changes of the field list are handled here; other notifications go to the base
    // class.
    if (header && header->idFrom == FieldListId && header->code == LVN_ITEMCHANGED) {
        OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
        if (result) *result = 0;
        return TRUE;
    }
    return CSettingsPage::OnNotify(wParam, lParam, result);
}

// The list keeps at least one row checked.
void CDlgSettingInfoWin::OnItemChanged(const NMLISTVIEW& change)
{
    if (m_filling || change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return;
    const bool wasChecked = ((change.uOldState & LVIS_STATEIMAGEMASK) >> 12) == 2;
    const bool isChecked = ((change.uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
    // Just the step from ticked to unticked matters. Selection and focus changes arrive through
    // the same notification and end here.
    if (!wasChecked || isChecked) return;
    // The change has already been applied when this arrives, so the row itself reads as unticked
    // and any tick found belongs to another row.
    for (int row = 0; row < m_fields.GetItemCount(); ++row)
        if (RowChecked(row)) return;
    // This raises a further notification, but from unticked to ticked, which the test above lets
    // go, so there is no endless loop.
    SetRowChecked(change.iItem, true);
}

// Stored at once: the charts show the new size while the user types.
void CDlgSettingInfoWin::OnFontTyped()
{
    if (!m_initialised) return;
    const std::wstring text = FieldText(*this, FontFieldId);
    // While the field is empty, as when the user deletes a digit to type another, the last valid
    // size stays in force and nothing is stored.
    if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos) return;
    const int value = LeadingDigits(text);
    if (value > FontUpper) {
        // Writing the limit back raises the change message again, and that nested call does the
        // storing. Typing 15 turns the field into 10, and the second pass stores 10.
        SetFieldText(*this, FontFieldId, std::to_wstring(FontUpper));
        return;
    }
    // The member is set before the store is attempted, so OnOK can still write the size if the
    // options were not available now.
    m_fontEnlarge = value;
    const auto options = OptionService();
    if (!options) return;
    Json::Value tree = WorkingOptions();
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    // A missing size counts as 6, so arriving at 6 with nothing stored writes nothing.
    if (JsonGetInt(section, FontKey, 6) == value) return;
    section[FontKey] = value;
    PutQuoteSection(tree, std::move(section));
    StoreChangedOptions(tree);
}

void CDlgSettingInfoWin::RestoreDefaults()
{
    const Json::Value defaults = DefaultQuoteSection();
    // Without a default section the page keeps its current values.
    if (defaults.isNull()) return;
    if (OptionService()) m_fontEnlarge = JsonGetInt(defaults, FontKey, 6);
    m_bottomUp = JsonGetBool(defaults, BottomUpKey, false);
    // Where OnInitDialog hid the level box, the level is left as it was read, since the user has
    // no control showing it.
    if (CWnd* level = GetDlgItem(LevelListId); level && (level->GetStyle() & WS_VISIBLE)) {
        m_quoteLevel = JsonGetInt(defaults, LevelKey, 0);
        if (m_quoteLevel != 0) SelectListItem(*this, LevelListId, m_quoteLevel - 1);
    }
    m_redBlue = JsonGetBool(defaults, RedBlueKey, true);
    m_left = JsonGetBool(defaults, LeftKey, false);
    // The font size is only displayed by this call, as PushFlags holds back the immediate store.
    // It is stored on OK with the rest.
    PushFlags();
    // The map is cleared before refilling, so FillFields falls back to the defaults. Gathering the
    // visible rows in between would bring the old list back.
    m_lists.clear();
    if (m_category >= 0 && m_category < static_cast<int>(CategoryTable().size()))
        FillFields(CategoryTable()[static_cast<std::size_t>(m_category)].type);
}

void CDlgSettingInfoWin::OnOK()
{
    if (!OptionService()) return;
    m_redBlue = Checked(*this, RedBlueBox);
    m_left = Checked(*this, LeftBox);
    // Clicks on this box are not followed in OnCommand, so its state is picked up here.
    m_bottomUp = Checked(*this, BottomUpBox);
    // The rows on display have not been gathered since the last change of category, so this must
    // come before m_lists is written.
    CollectCategory();
    Json::Value tree = WorkingOptions();
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    // These two flags are written on each save. The values below are written only if they differ
    // from what is stored or, with nothing stored, from the default.
    section[RedBlueKey] = m_redBlue;
    section[LeftKey] = m_left;
    if (JsonGetBool(section, BottomUpKey, false) != m_bottomUp) section[BottomUpKey] = m_bottomUp;
    if (JsonGetInt(section, FontKey, 6) != m_fontEnlarge) section[FontKey] = m_fontEnlarge;
    if (JsonGetInt(section, LevelKey, 0) != m_quoteLevel) section[LevelKey] = m_quoteLevel;
    const Json::Value lists = FieldListsValue(m_lists);
    // With nothing stored and nothing customised both sides are null and no entry is made. If
    // lists were stored and all are back to default, null replaces them.
    if (JsonGetValue(section, FieldsKey, Json::Value()) != lists) section[FieldsKey] = lists;
    PutQuoteSection(tree, std::move(section));
    StoreChangedOptions(tree);
    Json::Value level(Json::objectValue);
    level[L"QuoteLevel"] = m_quoteLevel;
    // The message goes out after the options are stored and on each completed save, whether or not
    // the level changed.
    PostJsonMsgMove(MsgQuoteLevelChanged, std::move(level));
}

}  // namespace zrconfig
