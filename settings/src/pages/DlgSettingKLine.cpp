/*
 * Loads the candle chart options from the quote section into m_values, shows them in the page's
 * controls and writes back what differs. Tables join option keys to Values members, so Read,
 * PushValues, TakeControls and OnOK can loop over the same rows. Combo box choices enter m_values
 * as they are made, while check boxes and most edit fields wait for TakeControls, which therefore
 * has to run before m_values is checked or saved. m_ready keeps the page's own command handling
 * off until OnInitDialog has filled the controls, and again while PushValues writes to them.
 */
#include "settings/pages/DlgSettingKLine.h"

#include <cmath>

#include "platform/commctrl.h"
#include "platform/format.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "sdk/util/TextSplit.h"
#include "settings/dialog/PageControls.h"
#include "settings/pages/NameTables.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/IndicatorCheck.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

using KLineValues = CDlgSettingKLine::Values;

using KLineBoolKey = CheckOption<KLineValues>;

// A new row here is loaded, shown, taken and saved by the shared loops, provided Template()
// creates a box with the same id.
constexpr KLineBoolKey KLineBoolKeys[] = {
    { 12007, L"内容窗口.K线.仅当日分钟线", &KLineValues::todayMinutesOnly },
    { 12015, L"内容窗口.K线.分钟周期时显示倒计时", &KLineValues::minuteCountdown },
    { 12013, L"内容窗口.K线.显示昨天/今天分割线", &KLineValues::dayDivider },
    { 12025, L"内容窗口.K线.所有K线显示的情况下仍可向左压缩", &KLineValues::compressAll },
    { 12008, L"内容窗口.K线.隐藏纵坐标", &KLineValues::hideAxis },
    { 12010, L"内容窗口.K线.纵坐标右侧显示", &KLineValues::axisRight },
    { 12009, L"内容窗口.K线.空心柱", &KLineValues::hollowUp },
    { 12017, L"内容窗口.K线.空心阴柱", &KLineValues::hollowDown },
    { 12011, L"内容窗口.K线.抗锯齿", &KLineValues::antiAlias },
    { 12038, L"内容窗口.K线.屏蔽小横线", &KLineValues::hideSmallDashes },
    { 12036, L"内容窗口.K线.指标信息箭头", &KLineValues::indexArrow },
    { 12035, L"内容窗口.K线.指标信息换行", &KLineValues::indexWrap },
    { 12016, L"内容窗口.K线.主图指标坐标", &KLineValues::mainIndexAxis },
    { 12040, L"内容窗口.K线.左键拖动", &KLineValues::leftDrag },
    { 12039, L"内容窗口.K线.调整用户页面", &KLineValues::adjustUserPages },
    { 12012, L"画线.穿越显示更大周期", &KLineValues::crossLarger },
    { 12014, L"画线.穿越显示更小周期", &KLineValues::crossSmaller },
};

// Besides choosing the check, kind tells how the text is edited. Zero or more means a free text
// field that the loops fill and read; -1 marks the cycle, which sits in a combo box and is skipped
// by PushValues, TakeControls and CheckSettings.
struct KLineTextKey {
    int id;
    const wchar_t* key;
    std::wstring KLineValues::*field;
    int kind;  // the indicator kind it is checked as; -1 for none
};

constexpr KLineTextKey KLineTextKeys[] = {
    { 12030, L"内容窗口.K线.默认主图指标", &KLineValues::mainIndexes, MainChartKind },
    { 12033, L"内容窗口.K线.循环主图指标", &KLineValues::mainCycle, MainChartKind },
    { 12026, L"内容窗口.K线.默认副图指标", &KLineValues::subIndexes, SubChartKind },
    { 12032, L"内容窗口.K线.常用切换指标", &KLineValues::subCycle, SubChartKind },
    { 12027, L"内容窗口.K线.默认周期", &KLineValues::cycle, -1 },
};

// The rows carry no control id because these numbers sit in different kinds of control, each with
// its own handling. The table serves Read and OnOK only.
struct KLineIntKey {
    const wchar_t* key;
    int KLineValues::*field;
};

constexpr KLineIntKey KLineIntKeys[] = {
    { L"内容窗口.K线.K线宽度", &KLineValues::width },
    { L"内容窗口.K线.高低点显示类型", &KLineValues::highLowType },
    { L"内容窗口.K线.绘制方式", &KLineValues::drawMode },
    { L"内容窗口.K线.K线右侧留白百分比", &KLineValues::rightMargin },
    { L"内容窗口.K线.波段高低点显示范围", &KLineValues::swingRange },
    { L"内容窗口.K线.增量刷新最近几根K线", &KLineValues::incrementalBars },
};

constexpr const wchar_t* GapKey = L"内容窗口.K线.K线间比";
constexpr const wchar_t* WidthPresetKey = L"内容窗口.K线.预设K线宽度范围";
constexpr const wchar_t* GapPresetKey = L"内容窗口.K线.预设K线间比范围";
// Used in two cases: through the getter's fallback when the key is absent, and through ParseWidths
// when the stored text is empty.
constexpr const wchar_t* DefaultWidths = L"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29";
constexpr const wchar_t* DefaultGaps = L"0.1,0.15,0.2,0.25,0.3";

// Controls.
constexpr int CycleList = 12027, WidthList = 12028, GapList = 12037, HighLowList = 12034, DrawList = 12041;
constexpr int MarginField = 12029, MarginUpDown = 12031, SwingField = 12070, SwingUpDown = 12071;
constexpr int CountField = 12073, CountUpDown = 12074, CountNote = 12087, HideAxisBox = 12008, AxisRightBox = 12010;

// drawMode holds these values and the list rows carry them as data. Each is one more than its row
// index, hence the drawMode - 1 when selecting.
constexpr int DrawIncremental = 1;
constexpr int DrawFull = 2;
constexpr int SwingHighLow = 2;

std::vector<std::wstring> SplitList(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    SplitQuoted(text, L",", parts);
    return parts;
}

}  // namespace

// Without an option service m_values keeps its initial values, but the presets are still parsed,
// so the width and gap lists can be filled.
CDlgSettingKLine::CDlgSettingKLine() : CSettingsPage(TemplateId)
{
    m_swallowEnter = true;
    const Json::Value section = QuoteSection(WorkingOptions());
    if (OptionService()) m_values = Read(section);
    m_widths = ParseWidths(JsonGetWString(section, WidthPresetKey, DefaultWidths));
    m_gaps = ParseGaps(JsonGetWString(section, GapPresetKey, DefaultGaps));
}

// The order of the controls is also the tab order, so moving a line changes the keyboard path
// through the page.
platform::DialogTemplate CDlgSettingKLine::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Box = Visible | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD List = Visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // ES_NUMBER refuses typed characters other than digits, so no minus sign can be typed. The
    // bounds themselves are applied in OnTyped.
    constexpr DWORD Number = Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
    constexpr DWORD Text = Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    // No buddy style is set, so an arrow click changes no field by itself; OnNotify turns it into
    // a step.
    constexpr DWORD UpDown = Visible | UDS_ARROWKEYS;
    constexpr wchar_t Note[] = L"（指标以逗号“,”分隔）";
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(12007, L"Button", L"分钟线只显示当日K线", Box, 8, 6, 140, 10);
    t.Control(12015, L"Button", L"分秒周期显示K线倒计时", Box, 160, 6, 150, 10);
    t.Control(12013, L"Button", L"显示昨天/今天分割线", Box, 8, 18, 140, 10);
    t.Control(12025, L"Button", L"K线图缩小到显示所有后可继续向左压缩", Box, 160, 18, 156, 10);
    t.Control(12008, L"Button", L"不显示坐标", Box, 8, 30, 140, 10);
    t.Control(12010, L"Button", L"坐标右侧显示", Box, 160, 30, 150, 10);
    t.Control(12009, L"Button", L"空心阳K线", Box, 8, 42, 140, 10);
    t.Control(12017, L"Button", L"空心阴K线", Box, 160, 42, 150, 10);
    t.Control(12011, L"Button", L"曲线平滑", Box, 8, 54, 140, 10);
    t.Control(12038, L"Button", L"屏蔽小横线", Box, 160, 54, 150, 10);
    t.Control(12036, L"Button", L"显示指标信息涨跌箭头", Box, 8, 66, 140, 10);
    t.Control(12035, L"Button", L"K线主图指标信息双行显示", Box, 160, 66, 150, 10);
    t.Control(12016, L"Button", L"最大化显示K线", Box, 8, 78, 140, 10);
    t.Control(12040, L"Button", L"启用鼠标左键拖动平移K线", Box, 160, 78, 150, 10);
    t.Control(12039, L"Button", L"调整当前用户页面", Box, 8, 90, 140, 10);
    // Both drawing boxes are created hidden and disabled at the same place. They must still exist,
    // because the KLineBoolKeys loops push and take their state, and that carries their stored
    // values through a save.
    t.Control(12012, L"Button", L"穿越显示更大周期上的画线", WS_CHILD | WS_DISABLED | BS_AUTOCHECKBOX, 160, 90, 150, 10);
    t.Control(12014, L"Button", L"穿越显示更小周期上的画线", WS_CHILD | WS_DISABLED | BS_AUTOCHECKBOX, 160, 90, 150, 10);
    t.Control(-1, L"Static", L"默 认 周 期", Visible, 8, 107, 44, 8);
    t.Control(CycleList, L"ComboBox", L"", List, 54, 104, 70, 140);
    t.Control(-1, L"Static", L"K线默认宽度", Visible, 136, 107, 46, 8);
    t.Control(WidthList, L"ComboBox", L"", List, 184, 104, 40, 140);
    t.Control(12072, L"Static", L"间比", Visible, 232, 107, 18, 8);
    t.Control(GapList, L"ComboBox", L"", List, 252, 104, 44, 100);
    t.Control(-1, L"Static", L"K线右侧空余比例", Visible, 8, 123, 70, 8);
    t.Control(MarginField, L"Edit", L"", Number, 80, 120, 28, 12);
    t.Control(MarginUpDown, UPDOWN_CLASSW, L"", UpDown, 108, 120, 10, 12);
    t.Control(-1, L"Static", L"%", Visible, 121, 123, 10, 8);
    t.Control(-1, L"Static", L"K线图高低点设置", Visible, 8, 139, 70, 8);
    t.Control(HighLowList, L"ComboBox", L"", List, 80, 136, 80, 60);
    t.Control(SwingField, L"Edit", L"", Number, 166, 136, 24, 12);
    t.Control(SwingUpDown, UPDOWN_CLASSW, L"", UpDown, 190, 136, 10, 12);
    t.Control(-1, L"Static", L"%", Visible, 203, 139, 10, 8);
    t.Control(-1, L"Static", L"K线图绘制策略", Visible, 8, 155, 70, 8);
    t.Control(DrawList, L"ComboBox", L"", List, 80, 152, 60, 60);
    t.Control(CountField, L"Edit", L"", Number, 146, 152, 28, 12);
    t.Control(CountUpDown, UPDOWN_CLASSW, L"", UpDown, 174, 152, 10, 12);
    t.Control(CountNote, L"Static", L"（增量绘制K线根数）", Visible, 188, 155, 100, 8);
    // Both arrays run in parallel, so entry i of each must describe the same option. Rows are 16
    // units apart: for i = 2, y is 172 + 32 = 204, and the texts sit 3 lower, at 207, to line up
    // with the edit field.
    const wchar_t* const labels[] = { L"默认主图指标", L"主图循环指标", L"默认副图指标", L"循环切换指标" };
    const int fields[] = { 12030, 12033, 12026, 12032 };
    for (int i = 0; i < 4; ++i) {
        const short y = static_cast<short>(172 + 16 * i);
        t.Control(-1, L"Static", labels[i], Visible, 8, static_cast<short>(y + 3), 50, 8);
        t.Control(fields[i], L"Edit", L"", Text, 60, y, 120, 12);
        t.Control(-1, L"Static", Note, Visible, 184, static_cast<short>(y + 3), 110, 8);
    }
    return t;
}

// Each getter gets the member's present value as its fallback, so a missing key leaves what a
// fresh Values holds. OnOK relies on this: an absent key and an untouched default compare equal,
// and the key is not written.
CDlgSettingKLine::Values CDlgSettingKLine::Read(const Json::Value& section)
{
    KLineValues values;
    for (const KLineBoolKey& key : KLineBoolKeys) values.*key.field = JsonGetBool(section, key.key, values.*key.field);
    for (const KLineTextKey& key : KLineTextKeys) values.*key.field = JsonGetWString(section, key.key, values.*key.field);
    for (const KLineIntKey& key : KLineIntKeys) values.*key.field = JsonGetInt(section, key.key, values.*key.field);
    values.gapRatio = JsonGetDouble(section, GapKey, values.gapRatio);
    return values;
}

// The order of the numbers matters: FillStep makes row n out of element n, and OnCommand uses the
// row index to find the number again.
std::vector<int> CDlgSettingKLine::ParseWidths(const std::wstring& text)
{
    std::vector<int> widths;
    for (const std::wstring& part : SplitList(text.empty() ? DefaultWidths : text)) widths.push_back(WStringToInt(part));
    return widths;
}

// The results are later compared exactly with gapRatio, so a preset is recognised as the stored
// ratio only if both are the same double.
std::vector<double> CDlgSettingKLine::ParseGaps(const std::wstring& text)
{
    std::vector<double> gaps;
    for (const std::wstring& part : SplitList(text.empty() ? DefaultGaps : text)) gaps.push_back(WStringToDouble(part));
    return gaps;
}

// %g drops trailing zeros, so 0.30 shows as 0.3. The text is for display only; the chosen value
// comes from m_gaps.
std::wstring CDlgSettingKLine::GapText(double gap) { return FormatText(L"%g", gap); }

// The order matters. Lists are filled before a row is selected, ApplyStrategy needs the selected
// strategy, and FillStep selects in HighLowList without filling it. m_ready is set last, so that
// filling the fields does not reach OnTyped as if it were typing.
BOOL CDlgSettingKLine::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    // Three characters are enough for 100 and four for 1000, the largest values OnTyped lets
    // stand.
    LimitField(*this, MarginField, 3);
    LimitField(*this, SwingField, 3);
    LimitField(*this, CountField, 4);
    FillList(*this, HighLowList, { { L"不显示", 0 }, { L"显示区域高低", 1 }, { L"显示波段高低点", 2 } });
    SetUpDownRange(*this, CountUpDown, 1, 1000);
    FillList(*this, DrawList, { { L"增量绘制", DrawIncremental }, { L"全量绘制", DrawFull } });
    // A stored mode below 1 selects the first row. ApplyStrategy then copies that row's data back,
    // so a stored 0 becomes 1 in m_values.
    SelectListItem(*this, DrawList, m_values.drawMode < 1 ? 0 : m_values.drawMode - 1);
    ApplyStrategy();
    FillStep();
    m_ready = true;
    return TRUE;
}

// The strategy list's choice: the incremental one shows its count.
void CDlgSettingKLine::ApplyStrategy()
{
    const int selected = ListSelection(*this, DrawList);
    // With no row selected, the mode and the visibility of the count controls stay as they are.
    if (selected < 0) return;
    m_values.drawMode = static_cast<int>(ListItemData(*this, DrawList, selected));
    const bool incremental = m_values.drawMode == DrawIncremental;
    for (const int id : { CountField, CountUpDown, CountNote }) ShowControl(*this, id, incremental);
    if (incremental) SetFieldText(*this, CountField, std::to_wstring(m_values.incrementalBars));
}

// A stored value that matches no row shows row 0, yet m_values keeps it. With presets 1 to 29, a
// width of 40 displays as 1 and stays 40 on OK unless the user picks a row.
void CDlgSettingKLine::FillStep()
{
    std::vector<std::pair<std::wstring, DWORD_PTR>> items;
    int cycle = 0;
    for (const CycleName& row : CycleTable()) {
        if (m_values.cycle == row.key) cycle = static_cast<int>(items.size());
        items.emplace_back(row.label, items.size());
    }
    FillList(*this, CycleList, items);
    SelectListItem(*this, CycleList, cycle);

    items.clear();
    int width = 0;
    for (const int w : m_widths) {
        // If the presets repeat a number, the last matching row is selected.
        if (w == m_values.width) width = static_cast<int>(items.size());
        items.emplace_back(std::to_wstring(w), items.size());
    }
    FillList(*this, WidthList, items);
    // An empty list has no row 0 to fall back on, so the selection is cleared with -1.
    SelectListItem(*this, WidthList, items.empty() ? -1 : width);

    items.clear();
    int gap = 0;
    for (const double g : m_gaps) {
        if (g == m_values.gapRatio) gap = static_cast<int>(items.size());
        items.emplace_back(GapText(g), items.size());
    }
    FillList(*this, GapList, items);
    SelectListItem(*this, GapList, items.empty() ? -1 : gap);

    SetUpDownRange(*this, MarginUpDown, 0, 100);
    SetUpDownRange(*this, SwingUpDown, 0, 100);
    // The type can serve as the row index because OnInitDialog filled the rows with 0, 1 and 2 in
    // that order.
    SelectListItem(*this, HighLowList, m_values.highLowType);
    PushValues();
}

// Writing a field raises EN_CHANGE, and OnTyped could then replace a loaded number; clearing
// m_ready prevents that. The previous state is put back instead of true, because the first run
// happens inside OnInitDialog, before the page is ready.
void CDlgSettingKLine::PushValues()
{
    const bool ready = m_ready;
    m_ready = false;
    PushChecks(*this, KLineBoolKeys, m_values);
    for (const KLineTextKey& key : KLineTextKeys)
        if (key.kind >= 0) SetFieldText(*this, key.id, m_values.*key.field);
    SetFieldText(*this, MarginField, std::to_wstring(m_values.rightMargin));
    SetFieldText(*this, SwingField, std::to_wstring(m_values.swingRange));
    SetFieldText(*this, CountField, std::to_wstring(m_values.incrementalBars));
    // The box keeps its tick while disabled, so its value is still taken and saved.
    EnableControl(*this, AxisRightBox, !m_values.hideAxis);
    const bool swing = m_values.highLowType == SwingHighLow;
    EnableControl(*this, SwingField, swing);
    EnableControl(*this, SwingUpDown, swing);
    m_ready = ready;
}

// Before the window exists there is nothing to read, and m_values stays as loaded. The count is
// read even while its field is hidden; PushValues fills it under either strategy, so the number is
// not lost.
void CDlgSettingKLine::TakeControls()
{
    if (!GetSafeHwnd()) return;
    TakeChecks(*this, KLineBoolKeys, m_values);
    for (const KLineTextKey& key : KLineTextKeys)
        if (key.kind >= 0) m_values.*key.field = FieldText(*this, key.id);
    m_values.rightMargin = FieldNumber(*this, MarginField);
    m_values.swingRange = FieldNumber(*this, SwingField);
    m_values.incrementalBars = FieldNumber(*this, CountField);
}

BOOL CDlgSettingKLine::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // lParam is zero for menu and accelerator commands, while control notifications carry the
    // control's window there.
    if (!lParam || !m_ready) return CSettingsPage::OnCommand(wParam, lParam);
    if (code == CBN_SELCHANGE) {
        const int selected = ListSelection(*this, id);
        // The row index addresses the very table that filled the list. With no selection the index
        // is negative and the stored choice stays.
        if (id == CycleList && selected >= 0 && selected < static_cast<int>(CycleTable().size()))
            m_values.cycle = CycleTable()[static_cast<std::size_t>(selected)].key;
        else if (id == WidthList && selected >= 0 && selected < static_cast<int>(m_widths.size()))
            m_values.width = m_widths[static_cast<std::size_t>(selected)];
        else if (id == GapList && selected >= 0 && selected < static_cast<int>(m_gaps.size()))
            m_values.gapRatio = m_gaps[static_cast<std::size_t>(selected)];
        else if (id == DrawList)
            ApplyStrategy();
        else if (id == HighLowList && selected >= 0) {
            m_values.highLowType = selected;
            EnableControl(*this, SwingField, selected == SwingHighLow);
            EnableControl(*this, SwingUpDown, selected == SwingHighLow);
        }
        return TRUE;
    }
    // Only the dependent box is updated here; hideAxis itself is picked up by TakeControls.
    if (code == BN_CLICKED && id == HideAxisBox) {
        EnableControl(*this, AxisRightBox, !Checked(*this, HideAxisBox));
        return TRUE;
    }
    if (code == EN_CHANGE && (id == MarginField || id == SwingField || id == CountField)) {
        OnTyped(id);
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

// The typing rules of the number fields, applied to the text at once.
void CDlgSettingKLine::OnTyped(int id)
{
    if (m_unchecked) return;
    const int typed = FieldNumber(*this, id);
    const int upper = id == CountField ? 1000 : 100;
    std::wstring replacement;
    // Typing 250 as the margin gives 100, and typing 0 as the swing range or the count gives 1.
    // The margin alone may be 0.
    if (typed > upper) replacement = std::to_wstring(upper);
    else if (id != MarginField && typed <= 0) replacement = L"1";
    if (!replacement.empty()) {
        // This raises EN_CHANGE and runs OnTyped again, nested. It ends there because the
        // replacement lies within the range. The caret then goes behind the text so that typing
        // can continue.
        SetFieldText(*this, id, replacement);
        if (CWnd* field = GetDlgItem(id)) field->SendMessage(EM_SETSEL, replacement.size(), replacement.size());
    }
    // Read from the field again, since the text may just have been replaced.
    if (id == MarginField) m_values.rightMargin = FieldNumber(*this, id);
}

BOOL CDlgSettingKLine::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS &&
        (header->idFrom == MarginUpDown || header->idFrom == SwingUpDown || header->idFrom == CountUpDown)) {
        OnStep(static_cast<int>(header->idFrom), reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        // The field holds the value; the arrows keep no position of their own.
        if (result) *result = 1;
        return TRUE;
    }
    return CSettingsPage::OnNotify(wParam, lParam, result);
}

// Only the sign of delta counts, so a delta of 5 still moves by one. The result is held to 1 to
// 100, or 1 to 1000 for the count: an upward step at 1000 stays at 1000.
void CDlgSettingKLine::OnStep(int upDown, int delta)
{
    if (delta == 0) return;
    TakeControls();
    const int field = upDown == MarginUpDown ? MarginField : upDown == SwingUpDown ? SwingField : CountField;
    const int upper = upDown == CountUpDown ? 1000 : 100;
    int value = FieldNumber(*this, field) + (delta > 0 ? 1 : -1);
    if (value < 1) value = 1;
    if (value > upper) value = upper;
    SetFieldText(*this, field, std::to_wstring(value));
    if (field == MarginField) m_values.rightMargin = value;
}

// EN_CHANGE arrives while SetFieldText is still running, so the flag has to cover just that call.
// OnTyped then returns at once: text outside the range stays as given, and the margin in m_values
// is not refreshed from it.
void CDlgSettingKLine::SetTextUnchecked(int id, const std::wstring& text)
{
    m_unchecked = true;
    SetFieldText(*this, id, text);
    m_unchecked = false;
}

// The result is false in every case, so a check can report, move the focus and fail in one return
// statement. An empty message moves the focus without showing a box.
bool CDlgSettingKLine::FailCheck(int field, const std::wstring& message)
{
    if (!message.empty()) ::MessageBoxW(GetSafeHwnd(), message.c_str(), L"提示", MB_ICONINFORMATION);
    if (CWnd* control = GetDlgItem(field)) control->SetFocus();
    return false;
}

// Stops at the first failure, so one message appears at a time: first for the count, which must
// lie in 1 to 1000, then for the indicator lists in table order.
bool CDlgSettingKLine::CheckSettings()
{
    TakeControls();
    if (m_values.incrementalBars > 1000) return FailCheck(CountField, L"增量绘制K线根数不能大于1000根，请重新输入！");
    if (m_values.incrementalBars < 1) return FailCheck(CountField, L"增量绘制K线根数不能小于1根，请重新输入！");
    for (const KLineTextKey& key : KLineTextKeys) {
        if (key.kind < 0) continue;
        std::wstring message;
        if (!CheckIndicatorList(key.kind, m_values.*key.field, message)) return FailCheck(key.id, message);
    }
    return true;
}

// Changes the page only; nothing is stored until OnOK. The preset lists stay as the constructor
// parsed them.
void CDlgSettingKLine::RestoreDefaults()
{
    const Json::Value defaults = DefaultQuoteSection();
    if (defaults.isNull()) return;
    m_values = Read(defaults);
    // The list must be set before ApplyStrategy, which copies the list's choice into
    // m_values.drawMode; in the other order the previous choice would replace the default. A mode
    // above 2 clears the selection, and ApplyStrategy then leaves the mode alone.
    SelectListItem(*this, DrawList, m_values.drawMode < 1 ? 0 : m_values.drawMode > 2 ? -1 : m_values.drawMode - 1);
    ApplyStrategy();
    FillStep();
}

void CDlgSettingKLine::OnOK()
{
    TakeControls();
    if (!OptionService()) return;
    Json::Value tree = WorkingOptions();
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    // The comparison uses a fresh read of the working options, not what the constructor loaded, so
    // a key is written only if it differs from what the tree holds now.
    const KLineValues stored = Read(section);
    bool changed = false;
    const auto write = [&](const wchar_t* key, Json::Value value) {
        section[key] = std::move(value);
        changed = true;
    };
    for (const KLineBoolKey& key : KLineBoolKeys)
        if (m_values.*key.field != stored.*key.field) write(key.key, m_values.*key.field);
    for (const KLineTextKey& key : KLineTextKeys)
        if (m_values.*key.field != stored.*key.field) write(key.key, m_values.*key.field);
    for (const KLineIntKey& key : KLineIntKeys)
        if (m_values.*key.field != stored.*key.field) write(key.key, m_values.*key.field);
    // Exact comparison is enough: gapRatio is changed by picking a preset or restoring defaults,
    // never recomputed from the displayed text.
    if (m_values.gapRatio != stored.gapRatio) write(GapKey, Json::Value(m_values.gapRatio));
    if (!changed) return;
    // The edits were made on a copy of the section and reach the tree only here, so this must come
    // before the store.
    PutQuoteSection(tree, std::move(section));
    StoreChangedOptions(tree);
}

}  // namespace zrconfig
