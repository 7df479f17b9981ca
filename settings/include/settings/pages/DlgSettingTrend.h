// CDlgSettingTrend: the time-sharing page "分时图" of the function root. It edits the
// time-sharing chart: the thick price line, the centre line of the price axis, red and green
// volume bars, the raised open-interest line and the default and cycling sub-chart indicators
// (stored as typed, unchecked). "内容窗口.走势.显示持仓量线" has no control and is carried. The
// save writes only what differs from the stored values; Enter on the page is swallowed.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingTrend : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12003;
    static constexpr int BoldLineBox = 12021;
    static constexpr int SubIndexField = 12026;
    static constexpr int CycleIndexField = 12032;

    // The page's values, with the defaults a missing key gives.
    struct Values {
        bool boldLine { false };            // 12021
        bool centreOnReference { true };    // 12004
        bool redGreenVolume { true };       // 12005
        bool raisedOpenInterest { true };   // 12006
        bool showOpenInterest { true };     // no control
        std::wstring subIndexes { L"KDJ,MACD,DMA,DMI" };    // 12026
        std::wstring cycleIndexes { L"KDJ,MACD,DMA,DMI" };  // 12032
    };

    CDlgSettingTrend();

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;

    const Values& PageValues() const { return m_values; }

protected:
    BOOL OnInitDialog() override;

private:
    static Values Read(const Json::Value& section);
    void PushValues();
    void TakeControls();

    Values m_values;
};

}  // namespace zrconfig
