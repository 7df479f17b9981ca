#include "settings/pages/DlgSettingReport.h"

#include <algorithm>

#include "platform/commctrl.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"
#include "settings/dialog/PageControls.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

using ReportValues = CDlgSettingReport::Values;
using ReportBox = CheckOption<ReportValues>;

constexpr ReportBox ReportBoxes[] = {
    { CDlgSettingReport::GridLinesBox, L"内容窗口.报价.显示网格线", &ReportValues::gridLines },
    { 12034, L"内容窗口.报价.涨跌停时高亮显示", &ReportValues::limitHighlight },
    { 12035, L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显", &ReportValues::changeHighlight },
};

constexpr const wchar_t* ShortNamesKey = L"内容窗口.报价.合约名称显示短名称*";

struct ReportIntKey {
    const wchar_t* key;
    int ReportValues::*field;
};

constexpr ReportIntKey ReportIntKeys[] = {
    { L"内容窗口.报价.选中行选择", &ReportValues::selectedRow },
    { L"内容窗口.报价.上次选中页签类型", &ReportValues::tabType },
    { L"内容窗口.报价.鼠标滚轮滚动时操作", &ReportValues::wheelAction },
    { L"内容窗口.报价.选中行买一卖一字体放大", &ReportValues::fontEnlargement },
};

constexpr const wchar_t* IntervalKey = L"热点排名.刷新时间";
constexpr const wchar_t* TabTypesKey = L"内容窗口.报价.页签类型";
constexpr const wchar_t* DefaultTabTypes = L"传统,常规,层级";

// The preference keys of the double-click target, in list order.
constexpr const wchar_t* PreferenceKeys[] = { L"内容窗口.走势优先", L"内容窗口.闪电图优先", L"内容窗口.K线图优先" };

int DoubleClickOf(const Json::Value& section)
{
    if (JsonGetBool(section, PreferenceKeys[0], true)) return CDlgSettingReport::TrendView;
    if (JsonGetBool(section, PreferenceKeys[1], false)) return CDlgSettingReport::TickView;
    return CDlgSettingReport::KLineView;
}

Json::Value StateBody(const wchar_t* state)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = state;
    return body;
}

}  // namespace

CDlgSettingReport::CDlgSettingReport() : CSettingsPage(TemplateId)
{
    if (OptionService()) m_values = Read(QuoteSection(WorkingOptions()));
}

platform::DialogTemplate CDlgSettingReport::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Box = Visible | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD List = Visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    constexpr DWORD Number = Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
    constexpr DWORD UpDown = Visible | UDS_ARROWKEYS;
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(GridLinesBox, L"Button", L"显示网格线", Box, 8, 6, 150, 10);
    t.Control(12034, L"Button", L"涨跌停时高亮显示", Box, 160, 6, 150, 10);
    t.Control(12035, L"Button", L"价格成交量变化时，背景高亮，数字反显", Box, 8, 20, 200, 10);
    t.Control(-1, L"Static", L"滚动鼠标滚轮时", Visible, 8, 39, 70, 8);
    t.Control(WheelList, L"ComboBox", L"", List, 90, 36, 90, 60);
    t.Control(-1, L"Static", L"选中行买一卖一字体放大", Visible, 8, 57, 90, 8);
    t.Control(FontField, L"Edit", L"", Number, 100, 54, 26, 12);
    t.Control(FontUpDown, UPDOWN_CLASSW, L"", UpDown, 126, 54, 10, 12);
    t.Control(-1, L"Static", L"双击报表进入视图", Visible, 8, 75, 70, 8);
    t.Control(DoubleClickList, L"ComboBox", L"", List, 90, 72, 90, 60);
    t.Control(-1, L"Static", L"选中行效果", Visible, 8, 93, 70, 8);
    t.Control(SelectedRowList, L"ComboBox", L"", List, 90, 90, 110, 80);
    t.Control(-1, L"Static", L"热点排名定时刷新", Visible, 8, 111, 70, 8);
    t.Control(IntervalField, L"Edit", L"", Number, 90, 108, 34, 12);
    t.Control(IntervalUpDown, UPDOWN_CLASSW, L"", UpDown, 124, 108, 10, 12);
    t.Control(-1, L"Static", L"秒", Visible, 138, 111, 12, 8);
    t.Control(-1, L"Static", L"默认页签类型", Visible, 8, 129, 70, 8);
    t.Control(TabTypeList, L"ComboBox", L"", List, 90, 126, 90, 80);
    t.Control(12077, L"Static", L"*在重新启动客户端之后生效*", WS_CHILD, 190, 129, 120, 8);
    t.Control(12078, L"Static", L"(报价界面重进生效)", WS_CHILD, 190, 39, 100, 8);
    return t;
}

CDlgSettingReport::Values CDlgSettingReport::Read(const Json::Value& section)
{
    ReportValues values;
    ReadChecks(section, ReportBoxes, values);
    values.shortNames = JsonGetBool(section, ShortNamesKey, values.shortNames);
    for (const ReportIntKey& key : ReportIntKeys) values.*key.field = JsonGetInt(section, key.key, values.*key.field);
    values.interval = JsonGetInt(section, IntervalKey, values.interval);
    values.doubleClick = DoubleClickOf(section);
    return values;
}

std::vector<std::pair<std::wstring, int>> CDlgSettingReport::TabTypes(const Json::Value& defaultSection)
{
    std::vector<std::wstring> names;
    SplitText(JsonGetWString(defaultSection, TabTypesKey, DefaultTabTypes), L",", names, true);
    std::vector<std::pair<std::wstring, int>> types;
    types.reserve(names.size());
    for (std::wstring& name : names) {
        const int value = name == L"传统" ? 1 : name == L"常规" ? 2 : name == L"层级" ? 3 : 0;
        types.emplace_back(std::move(name), value);
    }
    return types;
}

BOOL CDlgSettingReport::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    FillStep();
    return TRUE;
}

void CDlgSettingReport::FillStep()
{
    LimitField(*this, IntervalField, 4);
    LimitField(*this, FontField, 2);
    FillList(*this, WheelList, { { L"滚动一行", 0 }, { L"滚动一页", 1 } });
    SelectListItem(*this, WheelList, m_values.wheelAction);
    FillList(*this, SelectedRowList,
             { { L"选中行带下划线", 0 }, { L"选中行带底色", 1 }, { L"选中行带边框", 2 }, { L"选中行带底色和边框", 3 } });
    SelectListItem(*this, SelectedRowList, m_values.selectedRow);
    std::vector<std::pair<std::wstring, DWORD_PTR>> items;
    int tab = -1;
    for (const auto& [name, value] : TabTypes(DefaultQuoteSection())) {
        if (tab < 0 && value == m_values.tabType) tab = static_cast<int>(items.size());
        items.emplace_back(name, static_cast<DWORD_PTR>(value));
    }
    FillList(*this, TabTypeList, items);
    SelectListItem(*this, TabTypeList, items.empty() ? -1 : std::max(tab, 0));
    SetUpDownRange(*this, FontUpDown, 0, MaxFontEnlargement);
    SetFieldText(*this, FontField, std::to_wstring(m_values.fontEnlargement));
    FillList(*this, DoubleClickList, { { L"走势图", TrendView }, { L"闪电图", TickView }, { L"K线图", KLineView } });
    SelectListItem(*this, DoubleClickList, m_values.doubleClick);
    SetUpDownRange(*this, IntervalUpDown, MinInterval, MaxInterval);
    PushValues();
}

void CDlgSettingReport::PushValues()
{
    PushChecks(*this, ReportBoxes, m_values);
    SetFieldText(*this, FontField, std::to_wstring(m_values.fontEnlargement));
    SetFieldText(*this, IntervalField, std::to_wstring(m_values.interval));
}

void CDlgSettingReport::TakeControls()
{
    if (!GetSafeHwnd()) return;
    TakeChecks(*this, ReportBoxes, m_values);
    m_values.fontEnlargement = FieldNumber(*this, FontField);
    m_values.interval = FieldNumber(*this, IntervalField);
}

BOOL CDlgSettingReport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (!lParam) return CSettingsPage::OnCommand(wParam, lParam);
    if (code == CBN_SELCHANGE) {
        const int selected = ListSelection(*this, id);
        if (selected < 0) return TRUE;
        if (id == WheelList) m_values.wheelAction = selected;
        else if (id == SelectedRowList) m_values.selectedRow = selected;
        else if (id == DoubleClickList) m_values.doubleClick = selected;
        else if (id == TabTypeList) m_values.tabType = selected + 1;
        return TRUE;
    }
    if (code == EN_CHANGE && (id == FontField || id == IntervalField)) {
        OnTyped(id);
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

// The typing rules, applied to the text at once.
void CDlgSettingReport::OnTyped(int id)
{
    if (m_unchecked) return;
    const int typed = FieldNumber(*this, id);
    std::wstring replacement;
    if (id == FontField) {
        if (typed > MaxFontEnlargement) replacement = std::to_wstring(MaxFontEnlargement);
    } else if (typed > MaxInterval) {
        replacement = std::to_wstring(MaxInterval);
    } else if (typed < MinInterval) {
        replacement = std::to_wstring(MinInterval);
    }
    if (!replacement.empty()) {
        SetFieldText(*this, id, replacement);
        if (CWnd* field = GetDlgItem(id)) field->SendMessage(EM_SETSEL, replacement.size(), replacement.size());
    }
    if (id != FontField) return;
    m_values.fontEnlargement = FieldNumber(*this, id);
    if (CWnd* arrows = GetDlgItem(FontUpDown)) arrows->SendMessage(UDM_SETPOS32, 0, m_values.fontEnlargement);
}

BOOL CDlgSettingReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS && (header->idFrom == FontUpDown || header->idFrom == IntervalUpDown)) {
        OnStep(static_cast<int>(header->idFrom), reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        // The field holds the value; the arrows keep no position of their own.
        if (result) *result = 1;
        return TRUE;
    }
    return CSettingsPage::OnNotify(wParam, lParam, result);
}

void CDlgSettingReport::OnStep(int upDown, int delta)
{
    if (delta == 0) return;
    TakeControls();
    const bool font = upDown == FontUpDown;
    int& value = font ? m_values.fontEnlargement : m_values.interval;
    const int lower = font ? 0 : MinInterval, upper = font ? MaxFontEnlargement : MaxInterval;
    value = std::clamp(value + (delta > 0 ? 1 : -1), lower, upper);
    SetFieldText(*this, font ? FontField : IntervalField, std::to_wstring(value));
}

void CDlgSettingReport::SetTextUnchecked(int id, const std::wstring& text)
{
    m_unchecked = true;
    SetFieldText(*this, id, text);
    m_unchecked = false;
}

void CDlgSettingReport::Tell(const wchar_t* text) { ::MessageBoxW(GetSafeHwnd(), text, L"提示", MB_ICONINFORMATION); }

bool CDlgSettingReport::CheckSettings()
{
    TakeControls();
    const wchar_t* message = nullptr;
    if (m_values.interval > MaxInterval) message = L"热点排名定时刷新间隔不能大于3600秒，请重新输入！";
    else if (m_values.interval < MinInterval) message = L"热点排名定时刷新间隔不能小于5秒，请重新输入！";
    if (!message) return true;
    Tell(message);
    if (CWnd* field = GetDlgItem(IntervalField)) field->SetFocus();
    return false;
}

void CDlgSettingReport::RestoreDefaults()
{
    const Json::Value defaults = DefaultQuoteSection();
    if (defaults.isNull()) return;
    m_values = Read(defaults);
    FillStep();
}

void CDlgSettingReport::OnOK()
{
    TakeControls();
    if (!OptionService()) return;
    Json::Value tree = WorkingOptions();
    Json::Value section = QuoteSection(tree);
    const ReportValues stored = Read(section);
    const int tab = ListSelection(*this, TabTypeList);
    if (tab >= 0) m_values.tabType = static_cast<int>(ListItemData(*this, TabTypeList, tab));
    if (SectionWritable(tree)) {
        if (!section.isObject()) section = Json::Value(Json::objectValue);
        WriteChangedChecks(section, ReportBoxes, m_values, stored);
        if (m_values.shortNames != stored.shortNames) section[ShortNamesKey] = m_values.shortNames;
        for (const ReportIntKey& key : ReportIntKeys)
            if (m_values.*key.field != stored.*key.field) section[key.key] = m_values.*key.field;
        // The view a double click opens always counts as a change.
        for (int view = TrendView; view <= KLineView; ++view) section[PreferenceKeys[view]] = m_values.doubleClick == view;
        if (m_values.interval >= MinInterval) section[IntervalKey] = m_values.interval;
        else Tell(L"热点排名间隔不能小于5");
        PutQuoteSection(tree, section);
        StoreChangedOptions(tree);
    }
    PostJsonMsgMove(MsgReportGridLines, StateBody(m_values.gridLines ? L"Open" : L"Close"));
    if (JsonGetBool(section, PreferenceKeys[TickView], false)) PostJsonMsgMove(MsgReportPreferredView, StateBody(L"Flash"));
    else if (JsonGetBool(section, PreferenceKeys[TrendView], false)) PostJsonMsgMove(MsgReportPreferredView, StateBody(L"Trend"));
    else PostJsonMsgMove(MsgReportPreferredView, Json::Value(Json::objectValue));
}

}  // namespace zrconfig
