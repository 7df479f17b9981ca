/*
 * Ties six page members to numeric page ids and supplies the labels, save order and check that the
 * container code works from. A row's id goes through PageOfId to reach the page object, so an id
 * has to appear in both Rows and PageOfId before its page can be opened.
 */
#include "settings/dialog/DlgSettingIndexAll.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingIndexAll::Template() { return ContainerTemplate(TemplateId); }

CSettingsPage* CDlgSettingIndexAll::PageOfId(int pageId)
{
    switch (pageId) {
    case PublicPage: return &m_public;
    case KLinePage: return &m_kline;
    case TrendPage: return &m_trend;
    case TickPage: return &m_tick;
    case InfoWinPage: return &m_infoWin;
    case ReportPage: return &m_report;
    default: return nullptr;
    }
}

bool CDlgSettingIndexAll::Validate()
{
    // Validation covers just the page on display. The two pages with a check are asked, and the
    // others pass.
    switch (CurrentPageId()) {
    case KLinePage: return m_kline.CheckSettings();
    case ReportPage: return m_report.CheckSettings();
    default: return true;
    }
}

std::vector<PageLabel> CDlgSettingIndexAll::Rows() const
{
    return { { PublicPage, L"公共参数" }, { KLinePage, L"K线图" },     { TrendPage, L"分时图" },
             { TickPage, L"闪电图" },     { InfoWinPage, L"信息窗口" }, { ReportPage, L"报价窗口" } };
}

std::vector<PageLabel>& CDlgSettingIndexAll::Table() const
{
    // One table serves all instances of this dialog, so its contents outlive a single window.
    static std::vector<PageLabel> table;
    return table;
}

std::vector<CSettingsPage*> CDlgSettingIndexAll::SaveOrder()
{
    return { &m_public, &m_kline, &m_trend, &m_tick, &m_infoWin, &m_report };
}

}  // namespace zrconfig
