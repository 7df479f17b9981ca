// CDlgSettingIndexAll: the container of the tree root "功能" (category 1). Its pages, with
// their ids: the common page (0), the K-line page (1), the time-sharing page (2), the tick-chart
// page (3), the information-window page (4) and the quote-list page (5). Leaving it, and the
// dialog's OK, first ask the page shown last to validate (the K-line and quote-list pages
// check their values).
//
// Threads: the user-interface thread.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsContainer.h"
#include "settings/pages/DlgSettingInfoWin.h"
#include "settings/pages/DlgSettingKLine.h"
#include "settings/pages/DlgSettingPublic.h"
#include "settings/pages/DlgSettingReport.h"
#include "settings/pages/DlgSettingTick.h"
#include "settings/pages/DlgSettingTrend.h"

namespace zrconfig {

class CDlgSettingIndexAll : public CSettingsContainer {
public:
    static constexpr UINT TemplateId = 12005;
    static constexpr int PublicPage = 0;
    static constexpr int KLinePage = 1;
    static constexpr int TrendPage = 2;
    static constexpr int TickPage = 3;
    static constexpr int InfoWinPage = 4;
    static constexpr int ReportPage = 5;

    CDlgSettingIndexAll() : CSettingsContainer(TemplateId, 1) {}

    static platform::DialogTemplate Template();

    CSettingsPage* PageOfId(int pageId) override;
    // The check of the page shown last: the K-line and the quote-list pages check theirs.
    bool Validate();

    CDlgSettingKLine& KLinePageObject() { return m_kline; }
    CDlgSettingTrend& TrendPageObject() { return m_trend; }
    CDlgSettingInfoWin& InfoWinPageObject() { return m_infoWin; }
    CDlgSettingReport& ReportPageObject() { return m_report; }
    CDlgSettingPublic& PublicPageObject() { return m_public; }
    CDlgSettingTick& TickPageObject() { return m_tick; }

protected:
    std::vector<PageLabel> Rows() const override;
    std::vector<PageLabel>& Table() const override;
    std::vector<CSettingsPage*> SaveOrder() override;

private:
    CDlgSettingKLine m_kline;
    CDlgSettingTrend m_trend;
    CDlgSettingInfoWin m_infoWin;
    CDlgSettingReport m_report;
    CDlgSettingPublic m_public;
    CDlgSettingTick m_tick;
};

}  // namespace zrconfig
