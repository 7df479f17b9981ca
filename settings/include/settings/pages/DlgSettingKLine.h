// CDlgSettingKLine: the page "K线图" of the function root. It edits how the K-line charts look
// and behave: axes, hollow candles, the day separator, the default cycle, the candle width and
// gap (chosen from preset lists stored in the options), the right margin, the default and
// cycling indicators of the main chart and the sub-charts, highs and lows, and the drawing
// strategy with its incremental bar count. Its check runs before the dialog saves while it is
// the page shown: the count in 1 to 1000, then each indicator list against the formula engine.
// Its save writes only the keys whose value differs from the stored one (a missing key counting
// as its default): booleans and integers as such, the gap ratio as a real, texts as strings.
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingKLine : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12000;

    // The page's values, with the defaults a missing key gives.
    struct Values {
        bool todayMinutesOnly { false };      // 12007 "内容窗口.K线.仅当日分钟线"
        bool minuteCountdown { true };        // 12015 "内容窗口.K线.分钟周期时显示倒计时"
        bool dayDivider { true };             // 12013 "内容窗口.K线.显示昨天/今天分割线"
        bool compressAll { false };           // 12025 "内容窗口.K线.所有K线显示的情况下仍可向左压缩"
        bool hideAxis { false };              // 12008 "内容窗口.K线.隐藏纵坐标"
        bool axisRight { true };              // 12010 "内容窗口.K线.纵坐标右侧显示"
        bool hollowUp { false };              // 12009 "内容窗口.K线.空心柱"
        bool hollowDown { false };            // 12017 "内容窗口.K线.空心阴柱"
        bool antiAlias { false };             // 12011 "内容窗口.K线.抗锯齿"
        bool hideSmallDashes { true };        // 12038 "内容窗口.K线.屏蔽小横线"
        bool indexArrow { true };             // 12036 "内容窗口.K线.指标信息箭头"
        bool indexWrap { true };              // 12035 "内容窗口.K线.指标信息换行"
        bool mainIndexAxis { false };         // 12016 "内容窗口.K线.主图指标坐标"
        bool leftDrag { false };              // 12040 "内容窗口.K线.左键拖动"
        bool adjustUserPages { false };       // 12039 "内容窗口.K线.调整用户页面"
        bool crossLarger { false };           // 12012 "画线.穿越显示更大周期"
        bool crossSmaller { false };          // 12014 "画线.穿越显示更小周期"
        std::wstring mainIndexes { L"K" };                             // 12030
        std::wstring mainCycle { L"BBI,MA,BBIBOLL,BOLL,DKX" };         // 12033
        std::wstring subIndexes { L"MACD" };                           // 12026
        std::wstring subCycle { L"KDJ,MACD,DMA" };                     // 12032
        std::wstring cycle { L"KLine_Day" };                           // 12027
        int width { 17 };                     // 12028
        double gapRatio { 0.25 };             // 12037
        int highLowType { 2 };                // 12034
        int drawMode { 1 };                   // 12041
        int rightMargin { 6 };                // 12029
        int swingRange { 15 };                // 12070
        int incrementalBars { 3 };            // 12073
    };

    CDlgSettingKLine();

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;
    bool CheckSettings() override;

    const Values& PageValues() const { return m_values; }
    const std::vector<int>& WidthPresets() const { return m_widths; }
    const std::vector<double>& GapPresets() const { return m_gaps; }
    // For tests: a field's text set without its typing rule.
    void SetTextUnchecked(int id, const std::wstring& text);

    // The preset lists' readings: an empty text gives the default list.
    static std::vector<int> ParseWidths(const std::wstring& text);
    static std::vector<double> ParseGaps(const std::wstring& text);
    static std::wstring GapText(double gap);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static Values Read(const Json::Value& section);
    void FillStep();
    void ApplyStrategy();
    void PushValues();
    void TakeControls();
    void OnTyped(int id);
    void OnStep(int upDown, int delta);
    bool FailCheck(int field, const std::wstring& message);

    Values m_values;
    std::vector<int> m_widths;
    std::vector<double> m_gaps;
    bool m_ready { false };
    bool m_unchecked { false };
};

}  // namespace zrconfig
