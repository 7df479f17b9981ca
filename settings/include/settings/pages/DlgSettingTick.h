// CDlgSettingTick: the tick-chart page "闪电图" of the function root. Its one box, the moving
// average of the tick chart, is disabled: only "恢复默认" changes it, and the save stores it when
// it differs from the stored value.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingTick : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12022;
    static constexpr int AverageBox = 12013;

    struct Values {
        bool average { false };  // 12013 "内容窗口.走势.闪电图中显示均线"
    };

    CDlgSettingTick();

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;

    const Values& PageValues() const { return m_values; }

protected:
    BOOL OnInitDialog() override;

private:
    Values m_values;
};

}  // namespace zrconfig
