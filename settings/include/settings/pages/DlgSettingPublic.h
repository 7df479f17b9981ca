// CDlgSettingPublic: the common page "公共参数" of the function root. It edits what every content
// window shares: short names, the Esc and Enter keys, the cross-hair, the trade lines a chart
// draws, the last-price line, the mouse wheel, the price-change reference and the quote
// throttle. Two of its keys sit at the top of the option tree ("用户引导启用",
// "止损止盈默认全部可用"), the throttle is the object "行情接收间隔" ({"启用", "间隔"}), and the
// last-price line is one integer over a check box and two radios (0 long, 1 short, 2 none).
// Hidden boxes are loaded, restored and saved like the shown ones. The save writes only what
// differs from the stored values, read with the load's defaults.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingPublic : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12011;
    static constexpr int LastPriceBox = 12026;
    static constexpr int LongLineRadio = 12083;
    static constexpr int ShortLineRadio = 12084;
    static constexpr int WheelList = 12033;
    static constexpr int PriceChangeList = 12058;
    static constexpr int ColourButton = 12085;
    static constexpr int PositionLineBox = 12065;
    static constexpr int PositionProfitBox = 12019;
    static constexpr int DrawDetailsBox = 12020;
    static constexpr int LockBox = 12029;
    static constexpr int ThrottleBox = 12013;
    static constexpr int UserGuideBox = 12022;

    // The page's values, with the defaults a missing key gives.
    struct Values {
        bool shortNames { false };        // 12015 "系统.合约名称启用短名称"
        bool throttle { true };           // 12013 "行情接收间隔"."启用"
        bool escBack { true };            // 12017
        bool enterCycles { true };        // 12016
        bool hideQueryWindow { false };   // 12025
        bool autoHideSubCharts { true };  // 12024
        bool dashedCross { false };       // 12027
        bool userGuide { true };          // 12022, top level
        bool doubleClickCross { false };  // 12032
        bool positionLine { true };       // 12065
        bool positionProfit { true };     // 12019
        bool orderLine { true };          // 12018
        bool alarmLine { false };         // 12028
        bool conditionLine { false };     // 12030
        bool stopLine { false };          // 12031
        bool drawDetails { true };        // 12020
        bool pointOrder { true };         // 12014, hidden
        bool crossLinkage { false };      // 12023, hidden
        bool stopsTakeAll { false };      // 12021, hidden, top level
        bool lockContent { false };       // 12029, hidden
        int lastPriceLine { 1 };          // 12026 with 12083 / 12084
        int wheelAction { 1 };            // 12033: 1 切换合约, 2 缩放图形
        int priceChange { 1 };            // 12058: 1 to 3
    };

    CDlgSettingPublic();

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;

    const Values& PageValues() const { return m_values; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static Values Read(const Json::Value& tree, bool missingPointOrder);
    void FillStep();
    void ApplyLastPriceLine();
    void ApplyPositionProfitRule();
    void TakeControls();
    void ConfirmLock();
    void OpenColourPage();

    Values m_values;
    // A stored price-change method no item has is kept until the user picks one.
    bool m_priceChangePicked { false };
};

}  // namespace zrconfig
