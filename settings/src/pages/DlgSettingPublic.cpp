/*
 * Carries the general display and chart options between the option tree and the page's controls,
 * with m_values in the middle. Options lie in two places, the quote section and the tree's top
 * level, so each box table has to be used with the matching JSON value. FillStep shows m_values
 * and applies the rules between dependent controls, and OnCommand keeps those rules up while the
 * user clicks. Choices stay in the controls until TakeControls collects them; OnOK then compares
 * them with a fresh read and stores the differences.
 */
#include "settings/pages/DlgSettingPublic.h"

#include "controls/VKUIFunctions.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "settings/dialog/DlgMain.h"
#include "settings/dialog/PageControls.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

using PublicValues = CDlgSettingPublic::Values;
using PublicBox = CheckOption<PublicValues>;

// Boxes of the section "行情配置".
constexpr PublicBox SectionBoxes[] = {
    { 12015, L"系统.合约名称启用短名称", &PublicValues::shortNames },
    { 12017, L"系统.支持ESC键跨页面回退到启动时的初始画面", &PublicValues::escBack },
    { 12016, L"内容窗口.按下回车键时在走势K线报价循环", &PublicValues::enterCycles },
    { 12025, L"内容窗口.隐藏查价窗口", &PublicValues::hideQueryWindow },
    { 12024, L"内容窗口.自动隐藏副图", &PublicValues::autoHideSubCharts },
    { 12027, L"内容窗口.虚线十字光标", &PublicValues::dashedCross },
    { 12032, L"内容窗口.双击出十字光标", &PublicValues::doubleClickCross },
    { 12065, L"内容窗口.公共参数.显示持仓线", &PublicValues::positionLine },
    { 12019, L"内容窗口.公共参数.显示持仓线的盈亏", &PublicValues::positionProfit },
    { 12018, L"内容窗口.公共参数.显示委托线", &PublicValues::orderLine },
    { 12028, L"内容窗口.公共参数.预警线", &PublicValues::alarmLine },
    { 12030, L"内容窗口.公共参数.显示条件单线", &PublicValues::conditionLine },
    { 12031, L"内容窗口.公共参数.显示止损止盈线", &PublicValues::stopLine },
    { 12020, L"内容窗口.公共参数.画线详情", &PublicValues::drawDetails },
    { 12014, L"系统.报价列表开启点价下单", &PublicValues::pointOrder },
    { 12023, L"内容窗口.十字光标联动", &PublicValues::crossLinkage },
    { 12029, L"内容窗口.锁定", &PublicValues::lockContent },
};

// Boxes of the tree's top level.
constexpr PublicBox TopBoxes[] = {
    { 12022, L"用户引导启用", &PublicValues::userGuide },
    { 12021, L"止损止盈默认全部可用", &PublicValues::stopsTakeAll },
};

// Must stay equal to the key in the SectionBoxes row of id 12014: the row loads and saves the
// value, while Read uses this constant to test whether the key exists.
constexpr const wchar_t* PointOrderKey = L"系统.报价列表开启点价下单";
constexpr const wchar_t* LastPriceKey = L"内容窗口.公共参数.最新价线";
constexpr const wchar_t* WheelKey = L"内容窗口.公共参数.鼠标滚动的操作";
constexpr const wchar_t* PriceChangeKey = L"内容窗口.公共参数.合约计算涨跌方式";
constexpr const wchar_t* ThrottleKey = L"行情接收间隔";
constexpr const wchar_t* ThrottleOnMember = L"启用";
constexpr const wchar_t* ThrottleGapMember = L"间隔";
// Written only when the throttle object has no gap yet; a gap already stored is kept.
constexpr int DefaultThrottleGap = 100;

// The last price line is stored as 0 for the long line, 1 for the short line and 2 for none.
constexpr int NoLastPriceLine = 2;
constexpr int LongLine = 0;
// The number of rows in the price change list. A stored value above it has no row and gets special
// care in TakeControls.
constexpr int PriceChangeItems = 3;
constexpr int WheelSwitches = 1;

// Absent, the throttle is on; an object without "启用" (or anything else that is no object) off.
bool ThrottleOn(const Json::Value& section)
{
    const Json::Value throttle = JsonGetValue(section, ThrottleKey, Json::Value());
    return throttle.isNull() ? true : JsonGetBool(throttle, ThrottleOnMember, false);
}

}  // namespace

CDlgSettingPublic::CDlgSettingPublic() : CSettingsPage(TemplateId)
{
    if (OptionService()) m_values = Read(WorkingOptions(), true);
}

platform::DialogTemplate CDlgSettingPublic::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Box = Visible | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD Hidden = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD Radio = Visible | WS_TABSTOP | BS_AUTORADIOBUTTON;
    constexpr DWORD List = Visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    constexpr DWORD Group = Visible | BS_GROUPBOX;
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(12015, L"Button", L"合约名称显示短名称 *", Box, 8, 6, 146, 10);
    t.Control(ThrottleBox, L"Button", L"防止行情界面卡顿", Box, 160, 6, 156, 10);
    t.Control(12017, L"Button", L"支持ESC键回退到启动时的画面", Box, 8, 20, 146, 10);
    t.Control(12016, L"Button", L"按回车键在报价，走势，K线间循环", Box, 160, 20, 156, 10);
    t.Control(12025, L"Button", L"不显示查价窗口", Box, 8, 34, 146, 10);
    t.Control(12024, L"Button", L"视图太小时自动隐藏K线分时副图", Box, 160, 34, 156, 10);
    t.Control(12027, L"Button", L"显示虚线十字光标", Box, 8, 48, 146, 10);
    t.Control(UserGuideBox, L"Button", L"开启特色功能小贴士提醒", Box, 160, 48, 156, 10);
    t.Control(12032, L"Button", L"双击出现十字光标", Box, 8, 62, 146, 10);
    t.Control(-1, L"Button", L"图表中的交易线", Group, 8, 78, 308, 78);
    t.Control(PositionLineBox, L"Button", L"显示持仓线", Box, 14, 90, 90, 10);
    t.Control(PositionProfitBox, L"Button", L"显示持仓盈亏", Box, 110, 90, 90, 10);
    t.Control(12018, L"Button", L"显示委托线", Box, 210, 90, 90, 10);
    t.Control(12028, L"Button", L"显示预警线", Box, 14, 104, 90, 10);
    t.Control(12031, L"Button", L"显示止损止盈线", Box, 110, 104, 90, 10);
    t.Control(12030, L"Button", L"显示条件单线（不包含开盘条件单、时间条件单、涨跌幅条件单）", Box, 14, 118, 296, 10);
    t.Control(DrawDetailsBox, L"Button", L"显示画线详细信息\n", Box, 14, 132, 90, 10);
    t.Control(LastPriceBox, L"Button", L"显示最新价线", Box, 110, 132, 70, 10);
    // WS_GROUP starts a radio group here, and the WS_GROUP on the wheel label ends it. Picking one
    // line length therefore clears the other and touches nothing else.
    t.Control(LongLineRadio, L"Button", L"显示长线", Radio | WS_GROUP, 186, 132, 50, 10);
    t.Control(ShortLineRadio, L"Button", L"显示短线", Radio, 240, 132, 50, 10);
    t.Control(-1, L"Static", L"鼠标滚轮设置", Visible | WS_GROUP, 8, 167, 52, 8);
    t.Control(WheelList, L"ComboBox", L"", List, 62, 164, 70, 60);
    t.Control(-1, L"Static", L"(按住Ctrl键执行另外一个选项)", Visible, 138, 167, 130, 8);
    t.Control(12086, L"Static", L"涨跌计算方式", Visible, 8, 185, 52, 8);
    t.Control(PriceChangeList, L"ComboBox", L"", List, 62, 182, 70, 60);
    t.Control(ColourButton, L"Button", L"设置显示颜色和线型", Visible | WS_TABSTOP, 8, 202, 90, 14);
    // Never shown; loaded, restored and saved all the same.
    t.Control(12014, L"Button", L"开启点价下单", Hidden, 8, 224, 100, 10);
    t.Control(12023, L"Button", L"十字光标联动（热键：Alt+V）", Hidden, 110, 224, 120, 10);
    t.Control(12021, L"Button", L"画线止损止盈默认采用全部可用数量", Hidden, 8, 238, 150, 10);
    t.Control(LockBox, L"Button", L"显示联动设置菜单中的“锁定内容”", Hidden, 160, 238, 150, 10);
    return t;
}

// `missingPointOrder`: what a tree without "系统.报价列表开启点价下单" gives; the save compares
// with false there, so that a tree without it gets the key.
CDlgSettingPublic::Values CDlgSettingPublic::Read(const Json::Value& tree, bool missingPointOrder)
{
    const Json::Value section = QuoteSection(tree);
    PublicValues values;
    ReadChecks(section, SectionBoxes, values);
    ReadChecks(tree, TopBoxes, values);
    // Has to follow ReadChecks, which also sets pointOrder and would overwrite this value.
    if (!section.isObject() || !section.isMember(PointOrderKey)) values.pointOrder = missingPointOrder;
    values.throttle = ThrottleOn(section);
    values.lastPriceLine = JsonGetInt(section, LastPriceKey, values.lastPriceLine);
    values.wheelAction = JsonGetInt(section, WheelKey, values.wheelAction);
    values.priceChange = JsonGetInt(section, PriceChangeKey, values.priceChange);
    return values;
}

BOOL CDlgSettingPublic::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    FillStep();
    return TRUE;
}

// The dependent rules are applied by direct calls, since setting a check from code sends no
// BN_CLICKED. ApplyPositionProfitRule must follow PushChecks because it reads the boxes filled
// there.
void CDlgSettingPublic::FillStep()
{
    PushChecks(*this, SectionBoxes, m_values);
    PushChecks(*this, TopBoxes, m_values);
    SetChecked(*this, ThrottleBox, m_values.throttle);
    FillList(*this, PriceChangeList, { { L"对比昨结价", 1 }, { L"对比昨收价", 2 }, { L"对比今开价", 3 } });
    const int change = m_values.priceChange;
    // The rows hold 1 to 3 in order, so a stored 2 selects row 1. A stored 0 or 5 shows row 0,
    // while m_values keeps the number for the time being.
    SelectListItem(*this, PriceChangeList, change < 1 || change > PriceChangeItems ? 0 : change - 1);
    FillList(*this, WheelList, { { L"切换合约", 1 }, { L"缩放图形", 2 } });
    // Any action other than 1 shows the second row, and TakeControls then stores that row's 2.
    SelectListItem(*this, WheelList, m_values.wheelAction == WheelSwitches ? 0 : 1);
    ApplyLastPriceLine();
    ApplyPositionProfitRule();
}

// 2 leaves the line off with the radios disabled; any other value shows it with the radio of
// its index, the short line for an index no radio has.
void CDlgSettingPublic::ApplyLastPriceLine()
{
    const int value = m_values.lastPriceLine;
    const bool shown = value != NoLastPriceLine;
    SetChecked(*this, LastPriceBox, shown);
    // With the line off, an earlier radio choice is left alone. If neither radio is set yet, the
    // value 2 is not LongLine, so the short one is set; ticking the box later then gives 1.
    if (shown || (!Checked(*this, LongLineRadio) && !Checked(*this, ShortLineRadio))) {
        SetChecked(*this, LongLineRadio, value == LongLine);
        SetChecked(*this, ShortLineRadio, value != LongLine);
    }
    EnableControl(*this, LongLineRadio, shown);
    EnableControl(*this, ShortLineRadio, shown);
}

// The profit of a position is drawn on its line's details only.
void CDlgSettingPublic::ApplyPositionProfitRule()
{
    const bool allowed = Checked(*this, PositionLineBox) && Checked(*this, DrawDetailsBox);
    // The tick is removed as well, so TakeControls reads the profit option as off. It does not
    // return when both conditions hold again; the box is merely enabled.
    if (!allowed) SetChecked(*this, PositionProfitBox, false);
    EnableControl(*this, PositionProfitBox, allowed);
}

void CDlgSettingPublic::TakeControls()
{
    if (!GetSafeHwnd()) return;
    TakeChecks(*this, SectionBoxes, m_values);
    TakeChecks(*this, TopBoxes, m_values);
    m_values.throttle = Checked(*this, ThrottleBox);
    const int wheel = ListSelection(*this, WheelList);
    if (wheel >= 0) m_values.wheelAction = static_cast<int>(ListItemData(*this, WheelList, wheel));
    const int change = ListSelection(*this, PriceChangeList);
    // A stored 5 displays row 0 and must not turn into 1 just because the page was saved, so it is
    // replaced only after the user has picked a row. A stored 0 has no such protection and becomes
    // 1.
    if (change >= 0 && (m_priceChangePicked || m_values.priceChange <= PriceChangeItems))
        m_values.priceChange = static_cast<int>(ListItemData(*this, PriceChangeList, change));
    if (!Checked(*this, LastPriceBox)) m_values.lastPriceLine = NoLastPriceLine;
    else m_values.lastPriceLine = Checked(*this, LongLineRadio) ? LongLine : 1;
}

BOOL CDlgSettingPublic::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (!lParam) return CSettingsPage::OnCommand(wParam, lParam);
    if (code == CBN_SELCHANGE && id == PriceChangeList) {
        // Selecting a row from code sends no CBN_SELCHANGE, so filling the list does not count as
        // a pick.
        m_priceChangePicked = true;
        return TRUE;
    }
    if (code != BN_CLICKED) return CSettingsPage::OnCommand(wParam, lParam);
    switch (id) {
    case LastPriceBox: {
        // An auto check box has already changed when BN_CLICKED arrives, so this is the new state.
        // The radios keep their choice while disabled.
        const bool shown = Checked(*this, LastPriceBox);
        EnableControl(*this, LongLineRadio, shown);
        EnableControl(*this, ShortLineRadio, shown);
        return TRUE;
    }
    case PositionLineBox:
    case DrawDetailsBox: ApplyPositionProfitRule(); return TRUE;
    case LockBox: ConfirmLock(); return TRUE;
    case ColourButton: OpenColourPage(); return TRUE;
    default: return CSettingsPage::OnCommand(wParam, lParam);
    }
}

// Asks only when the box has just been ticked. Any answer other than IDOK takes the tick back, and
// TakeControls later reads the box as it then stands.
void CDlgSettingPublic::ConfirmLock()
{
    if (!Checked(*this, LockBox)) return;
    const int answer = VKUI_MsgBox(this, L"开启此项配置会影响软件性能，请确认您是否使用的是高性能机器？", L"提示", 255,
                                   MB_OKCANCEL | MB_ICONINFORMATION);
    if (answer != IDOK) SetChecked(*this, LockBox, false);
}

// The settings dialog publishes its window; it shows its colour page in the line mode on 1025.
void CDlgSettingPublic::OpenColourPage()
{
    const int handle = GetJPathInt(SettingsWindowAddress, 0);
    // Going through an unsigned type keeps a handle with its top bit set from being sign-extended
    // when widened to pointer size.
    const HWND dialog(static_cast<std::uint32_t>(handle));
    // The published number can outlive its window, hence the IsWindow test. Posting does not wait
    // for the dialog to act, so this click handler can finish first.
    if (handle != 0 && ::IsWindow(dialog)) ::PostMessageW(dialog, OpenColorPageMsg, 0, 0);
}

void CDlgSettingPublic::RestoreDefaults()
{
    // The whole file is kept beside its quote section because the TopBoxes options lie outside
    // that section.
    const Json::Value file = DefaultOptionsFile();
    const Json::Value defaults = QuoteSection(file);
    if (!defaults.isObject()) return;
    // Both boxes must be read before FillStep overwrites them. The lock choice is carried over
    // every time, the throttle choice only when the defaults have no entry for it; Read would
    // report that case as on.
    const bool lock = Checked(*this, LockBox);
    const bool throttle = Checked(*this, ThrottleBox);
    m_values = Read(file, true);
    m_values.lockContent = lock;
    if (JsonGetValue(defaults, ThrottleKey, Json::Value()).isNull()) m_values.throttle = throttle;
    // The restored number counts as loaded, not picked, so a default above 3 is kept by
    // TakeControls.
    m_priceChangePicked = false;
    FillStep();
}

void CDlgSettingPublic::OnOK()
{
    TakeControls();
    if (!OptionService()) return;
    Json::Value tree = WorkingOptions();
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    // With false, a ticked point order box and a missing key compare as true against false, and
    // the key is written. An unticked box with a missing key compares equal and adds nothing.
    const PublicValues stored = Read(tree, false);
    bool changed = WriteChangedChecks(section, SectionBoxes, m_values, stored);
    // The call has to stand left of the ||. With changed first, an earlier difference would
    // short-circuit it and the top-level boxes would not be written.
    changed = WriteChangedChecks(tree, TopBoxes, m_values, stored) || changed;
    const std::pair<const wchar_t*, int PublicValues::*> numbers[] = {
        { LastPriceKey, &PublicValues::lastPriceLine },
        { WheelKey, &PublicValues::wheelAction },
        { PriceChangeKey, &PublicValues::priceChange },
    };
    for (const auto& [key, field] : numbers) {
        if (m_values.*field == stored.*field) continue;
        section[key] = m_values.*field;
        changed = true;
    }
    if (m_values.throttle != stored.throttle) {
        // Members can be set only on an object, so a missing or other value is replaced by an
        // empty one first. Switching off with no entry stored gives "启用" false and a gap of 100;
        // with a stored gap of 250, only the switch changes.
        Json::Value& throttle = section[ThrottleKey];
        if (!throttle.isObject()) throttle = Json::Value(Json::objectValue);
        throttle[ThrottleOnMember] = m_values.throttle;
        if (throttle.get(ThrottleGapMember, Json::Value()).isNull()) throttle[ThrottleGapMember] = DefaultThrottleGap;
        changed = true;
    }
    if (!changed) return;
    // The section was edited as a copy and enters the tree here, whereas the TopBoxes changes are
    // already in it. The section is moved from, so it must not be used after this line.
    PutQuoteSection(tree, std::move(section));
    StoreChangedOptions(tree);
}

}  // namespace zrconfig
