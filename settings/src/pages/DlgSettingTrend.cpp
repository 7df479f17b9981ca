#include "settings/pages/DlgSettingTrend.h"

#include "sdk/util/JsonGetters.h"
#include "settings/dialog/PageControls.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

using TrendValues = CDlgSettingTrend::Values;
using TrendBox = CheckOption<TrendValues>;

constexpr TrendBox TrendBoxes[] = {
    { CDlgSettingTrend::BoldLineBox, L"内容窗口.走势.走势线加粗", &TrendValues::boldLine },
    { 12004, L"内容窗口.走势.以昨收/昨结作为中线", &TrendValues::centreOnReference },
    { 12005, L"内容窗口.走势.成交量线以红绿柱显示", &TrendValues::redGreenVolume },
    { 12006, L"内容窗口.走势.持仓量线抬高显示", &TrendValues::raisedOpenInterest },
};

// Carried without a box.
constexpr TrendBox CarriedKeys[] = {
    { -1, L"内容窗口.走势.显示持仓量线", &TrendValues::showOpenInterest },
};

struct TrendTextKey {
    int id;
    const wchar_t* key;
    std::wstring TrendValues::*field;
};

constexpr TrendTextKey TrendTextKeys[] = {
    { CDlgSettingTrend::SubIndexField, L"内容窗口.走势.默认副图指标", &TrendValues::subIndexes },
    { CDlgSettingTrend::CycleIndexField, L"内容窗口.走势.常用切换指标", &TrendValues::cycleIndexes },
};

}  // namespace

CDlgSettingTrend::CDlgSettingTrend() : CSettingsPage(TemplateId)
{
    m_swallowEnter = true;
    if (OptionService()) m_values = Read(QuoteSection(WorkingOptions()));
}

platform::DialogTemplate CDlgSettingTrend::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Box = Visible | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD Text = Visible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    constexpr wchar_t Note[] = L"（指标以逗号“,”分隔）";
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(BoldLineBox, L"Button", L"走势线加粗", Box, 8, 6, 150, 10);
    t.Control(12004, L"Button", L"分时图以昨收/昨结/今开为中线", Box, 160, 6, 156, 10);
    t.Control(12005, L"Button", L"成交量线分红绿线显示", Box, 8, 20, 150, 10);
    t.Control(12006, L"Button", L"持仓量线抬高显示（仅在有持仓量线显示时有效）", Box, 8, 34, 240, 10);
    t.Control(-1, L"Static", L"默认副图指标", Visible, 8, 55, 50, 8);
    t.Control(SubIndexField, L"Edit", L"", Text, 60, 52, 120, 12);
    t.Control(-1, L"Static", Note, Visible, 184, 55, 110, 8);
    t.Control(-1, L"Static", L"循环切换指标", Visible, 8, 71, 50, 8);
    t.Control(CycleIndexField, L"Edit", L"", Text, 60, 68, 120, 12);
    t.Control(-1, L"Static", Note, Visible, 184, 71, 110, 8);
    return t;
}

CDlgSettingTrend::Values CDlgSettingTrend::Read(const Json::Value& section)
{
    TrendValues values;
    ReadChecks(section, TrendBoxes, values);
    ReadChecks(section, CarriedKeys, values);
    for (const TrendTextKey& key : TrendTextKeys) values.*key.field = JsonGetWString(section, key.key, values.*key.field);
    return values;
}

BOOL CDlgSettingTrend::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    PushValues();
    return TRUE;
}

void CDlgSettingTrend::PushValues()
{
    PushChecks(*this, TrendBoxes, m_values);
    for (const TrendTextKey& key : TrendTextKeys) SetFieldText(*this, key.id, m_values.*key.field);
}

void CDlgSettingTrend::TakeControls()
{
    if (!GetSafeHwnd()) return;
    TakeChecks(*this, TrendBoxes, m_values);
    for (const TrendTextKey& key : TrendTextKeys) m_values.*key.field = FieldText(*this, key.id);
}

void CDlgSettingTrend::RestoreDefaults()
{
    const Json::Value defaults = DefaultQuoteSection();
    if (defaults.isNull()) return;
    m_values = Read(defaults);
    PushValues();
}

void CDlgSettingTrend::OnOK()
{
    TakeControls();
    if (!OptionService()) return;
    Json::Value tree = WorkingOptions();
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    const TrendValues stored = Read(section);
    bool changed = WriteChangedChecks(section, TrendBoxes, m_values, stored);
    changed = WriteChangedChecks(section, CarriedKeys, m_values, stored) || changed;
    for (const TrendTextKey& key : TrendTextKeys) {
        if (m_values.*key.field == stored.*key.field) continue;
        section[key.key] = m_values.*key.field;
        changed = true;
    }
    if (!changed) return;
    PutQuoteSection(tree, std::move(section));
    StoreChangedOptions(tree);
}

}  // namespace zrconfig
