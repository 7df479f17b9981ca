// The link of a time-sharing indicator layer to its chart: the chart's stock, days, item record
// and the series library's items of the layer's indicator; for a pane (a graph) also the two
// indicator lists of the options and what the user does to choose an indicator: the default
// of each pane, the switching list, the indicator menu with its commands and the shading of
// earlier days. The overlay indicator and the drawing-tool bridge make one without a graph and
// use only the chart accessors. User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/common/ChartRecords.h"
#include "charts/layers/SubStockItem.h"
#include "platform/wingdi.h"
#include "sdk/quote/DataKey.h"

class CGraphIndex;
class TrendChartI;
namespace Veko {
struct BaseItemData;
}

inline constexpr const wchar_t* SwitchIndicatorsOption = L"内容窗口.走势.常用切换指标";
inline constexpr const wchar_t* DefaultPaneIndicatorsOption = L"内容窗口.走势.默认副图指标";
inline constexpr const wchar_t* DefaultIndicatorList = L"KDJ,MACD,DMA,DMI";
// The menu's command items, after the switching list's names.
inline constexpr const wchar_t* IndicatorMenuCommands[] = { L"设置常用指标", L"用法介绍", L"删除指标", L"指标参数",
                                                            L"修改公式" };
inline constexpr UINT IndicatorMenuFlags = 0x1C0;  // TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL
inline constexpr int ParamDialogEvent = 237;
inline constexpr int EditFormulaEvent = 238;

class CGraphContext {
public:
    // With a graph the lists are read from the options.
    explicit CGraphContext(CGraphIndex* graph);

    void ReloadLists();

    // The plot below the chart's title; its last day's column when days are shown.
    RECT GetCurrentDayRect() const;
    std::shared_ptr<Veko::BaseItemData> GetItemData() const;
    // Stock and the last shown day as "%02d%02d%02d"; an empty key (numbers -1) without a chart.
    Veko::DataKey GetDataKey() const;
    // The library's items, under any key, whose result name is the graph's indicator.
    void CollectEntries(SubStockItemSet& list) const;
    void CollectEntryRefs(std::vector<const SubStockItem*>& list) const;
    // The graph's indicator when the library has an item of it, else empty.
    std::wstring GetIndicatorName() const;

    void SwitchIndicator(const std::wstring& name, bool forward);
    void CycleNext(const std::wstring& name);
    void ShowIndicatorMenu(const RECT& titleRect);
    bool OnIndicatorCommand(const std::wstring& text);
    void DeleteSubGraph();
    void ShowParamDialog();
    void EditFormula();
    void DrawDayShading(HDC dc, const RECT& rect) const;

    // The default indicator of pane `paneIndex`: the saved choice, the default list, then the
    // built-in order.
    std::wstring DefaultPaneIndicator(int paneIndex) const;
    // The period code the graph's indicator is calculated on (days for a date key).
    int CalcPeriodCode() const;

    const std::wstring& GetSwitchList() const { return m_switchList; }
    const std::wstring& GetDefaultList() const { return m_defaultList; }

    TrendChartI* chart { nullptr };
    ChartSelection selection;

private:
    // The graph takes the name; the chart rebuilds and repaints.
    void ApplyIndicator(const std::wstring& name);

    std::wstring m_switchList;
    std::wstring m_defaultList;
    CGraphIndex* m_graph { nullptr };
};

// The formula engine's indicator manager; the instructions are reloaded afterwards, as formulas
// may have come or gone.
void ShowIndicatorManager();
// The list split at commas (quotes group); empty entries are dropped.
std::vector<std::wstring> SplitIndicatorList(const std::wstring& text);
// The engine's period code of a data key; days (7) for what the table lacks, a date included.
int EnginePeriodCodeOf(const Veko::DataKey& key);
