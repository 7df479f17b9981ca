// CDlgSettingReport: the page "报价窗口" of the function root. It edits the quote lists: grid
// lines, highlights, the mouse wheel, the selected row's enlarged best prices and its marking,
// the chart a double click opens (three booleans, exactly one true), the hot ranking's refresh
// interval and the default tab type, whose list comes from the shipped default options. Its
// check runs before the dialog saves while it is the page shown (the interval in 5 to 3600).
// Every save writes the three preference keys, and so the tree, and posts 10000521 (grid lines)
// and 10000523 (the preferred view) to the quote lists.
//
// Threads: the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

inline constexpr std::uint32_t MsgReportGridLines = 10000521;
inline constexpr std::uint32_t MsgReportPreferredView = 10000523;

class CDlgSettingReport : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12008;
    static constexpr int GridLinesBox = 12039;
    static constexpr int WheelList = 12032;
    static constexpr int FontField = 12036;
    static constexpr int FontUpDown = 12037;
    static constexpr int DoubleClickList = 12038;
    static constexpr int SelectedRowList = 12075;
    static constexpr int IntervalField = 12052;
    static constexpr int IntervalUpDown = 12040;
    static constexpr int TabTypeList = 12076;
    static constexpr int MinInterval = 5;
    static constexpr int MaxInterval = 3600;
    static constexpr int MaxFontEnlargement = 10;

    // The double-click targets in list order.
    enum DoubleClickView { TrendView = 0, TickView = 1, KLineView = 2 };

    // The page's values, with the defaults a missing key gives.
    struct Values {
        bool gridLines { false };       // 12039
        bool limitHighlight { true };   // 12034
        bool changeHighlight { true };  // 12035
        bool shortNames { false };      // no control
        int wheelAction { 0 };          // 12032: 0 滚动一行, 1 滚动一页
        int fontEnlargement { 0 };      // 12036
        int selectedRow { 0 };          // 12075
        int tabType { 1 };              // 12076: the selected item's value
        int doubleClick { TrendView };  // 12038
        int interval { 10 };            // 12052
    };

    CDlgSettingReport();

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;
    bool CheckSettings() override;

    const Values& PageValues() const { return m_values; }
    // For tests: a field's text set without its typing rule.
    void SetTextUnchecked(int id, const std::wstring& text);

    // The tab types of a list text ("传统,常规,层级" for none): name and item value (1 传统,
    // 2 常规, 3 层级, 0 any other).
    static std::vector<std::pair<std::wstring, int>> TabTypes(const Json::Value& defaultSection);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static Values Read(const Json::Value& section);
    void FillStep();
    void PushValues();
    void TakeControls();
    void OnTyped(int id);
    void OnStep(int upDown, int delta);
    void Tell(const wchar_t* text);

    Values m_values;
    bool m_unchecked { false };
};

}  // namespace zrconfig
