#include "settings/pages/DlgSettingTick.h"

#include "settings/dialog/PageControls.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

using TickValues = CDlgSettingTick::Values;

constexpr CheckOption<TickValues> TickBoxes[] = {
    { CDlgSettingTick::AverageBox, L"内容窗口.走势.闪电图中显示均线", &TickValues::average },
};

TickValues ReadTick(const Json::Value& section)
{
    TickValues values;
    ReadChecks(section, TickBoxes, values);
    return values;
}

}  // namespace

CDlgSettingTick::CDlgSettingTick() : CSettingsPage(TemplateId)
{
    if (OptionService()) m_values = ReadTick(QuoteSection(WorkingOptions()));
}

platform::DialogTemplate CDlgSettingTick::Template()
{
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(AverageBox, L"Button", L"闪电图中显示均线", WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX,
              8, 6, 150, 10);
    return t;
}

BOOL CDlgSettingTick::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    PushChecks(*this, TickBoxes, m_values);
    return TRUE;
}

void CDlgSettingTick::RestoreDefaults()
{
    const Json::Value defaults = DefaultQuoteSection();
    if (defaults.isNull()) return;
    m_values = ReadTick(defaults);
    PushChecks(*this, TickBoxes, m_values);
}

// The box is disabled: its value is the page's, not the control's.
void CDlgSettingTick::OnOK()
{
    if (!OptionService()) return;
    Json::Value tree = WorkingOptions();
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    if (!WriteChangedChecks(section, TickBoxes, m_values, ReadTick(section))) return;
    PutQuoteSection(tree, std::move(section));
    StoreChangedOptions(tree);
}

}  // namespace zrconfig
