/*
 * Draws a single indicator on top of the chart's main price plot and writes its title and current
 * values in a label row. SetChart should come before SetIndicator, which fills the item used to
 * fetch results from the data library. Paint draws the lines on the main price range, and
 * DrawLabels records the rectangle it filled so that mouse clicks on the labels select the
 * indicator as well. Menu commands remove the indicator or open its dialogs, after which the chart
 * is recalculated and repainted.
 */
#include "charts/trendindex/GraphIndex2.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BarSearch.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/FormulaHitTest.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/IndicatorLabels.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/util/ItemData.h"

namespace {

// Counting is optional: without the service the event is dropped.
void GraphIndex2CountEvent(int id)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(id);
}

}  // namespace

// The context gets no owning graph, whereas a CGraphIndex passes itself. The chart is supplied
// later through SetChart.
CGraphIndex2::CGraphIndex2(ElementHost* host, CBaseUI* parent)
    : CBaseUI(host, parent), m_context(std::make_unique<CGraphContext>(nullptr))
{
}

// Defined here, where GraphContext.h is included, because unique_ptr needs the complete type to
// delete the context.
CGraphIndex2::~CGraphIndex2() = default;

int CGraphIndex2::OnDestroyElement()
{
    // From here on m_context is null, which is why the other methods test it before use.
    m_context.reset();
    return CBaseUI::OnDestroyElement();
}

void CGraphIndex2::SetChart(TrendChartI* chart)
{
    if (m_context) m_context->chart = chart;
}

// Stores the name and, if the indicator is known, fills the item that later fetches its results.
// For an unknown name the item keeps its earlier content although the name has changed.
void CGraphIndex2::SetIndicator(const std::wstring& name)
{
    m_indicatorName = name;
    const IndexInfoRecord* info = QueryIndexInfo(name);
    if (!info || info->id == 0) return;
    m_item.name = name;
    m_item.resultName = name;
    m_item.kind = 0;
    m_item.indexId = info->id;
    m_item.spare = 0;
    // The data key can only be read through a chart, so without one the item keeps its old key.
    if (m_context && m_context->chart) m_item.key = m_context->GetDataKey();
}

// Selects the indicator if the point is on its labels or on one of its lines, and deselects it
// otherwise. The result is 1 only when it was hit.
int CGraphIndex2::OnLButtonDown(UINT, POINT point)
{
    const bool onLabels = point.x >= m_labelRect.left && point.x < m_labelRect.right && point.y >= m_labelRect.top &&
                          point.y < m_labelRect.bottom;
    m_selected = onLabels || HitTest(point);
    return m_selected ? 1 : 0;
}

// A right click selects in the same way as a left click.
int CGraphIndex2::OnRButtonDown(UINT flags, POINT point) { return OnLButtonDown(flags, point); }

// Returns false when there is no indicator or quote item. With both present it returns true, even
// if a missing result name or device context left nothing drawn.
bool CGraphIndex2::Paint(HDC dc, const RECT*)
{
    if (m_indicatorName.empty() || !m_context || !m_context->GetItemData()) return false;
    if (!m_item.resultName.empty() && dc) DrawLines(dc);
    return true;
}

// Reads the main chart's price range, held as integers, and scales it to real prices. With a rate
// of 1000, a lowest price of 123450 becomes 123.45. Both results are 0 if the chart, the quote
// item or the range is unavailable.
void CGraphIndex2::PriceRange(double& minimum, double& maximum) const
{
    minimum = maximum = 0;
    TrendChartI* chart = m_context ? m_context->chart : nullptr;
    const auto item = m_context ? m_context->GetItemData() : nullptr;
    int lowest = 0;
    int highest = 0;
    if (!chart || !item || !chart->GetPriceRange(lowest, highest)) return;
    // A rate of zero or less would break the division, so it counts as 1.
    const double rate = item->PriceRate > 0 ? item->PriceRate : 1;
    minimum = lowest / rate;
    maximum = highest / rate;
}

RECT CGraphIndex2::MainPlot() const
{
    TrendChartI* chart = m_context ? m_context->chart : nullptr;
    if (!chart) return {};
    RECT plot = chart->GetPlotRect();
    // The plot rectangle includes the title row, which is cut off so that lines stay below it.
    plot.top += chart->GetTitleHeight();
    return plot;
}

// Renders the indicator's records in order in a single pass, so a later record is painted over an
// earlier one. The price range supplies the scale, which keeps the lines aligned with the prices
// beneath them.
void CGraphIndex2::DrawLines(HDC dc)
{
    TrendChartI* chart = m_context->chart;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    const auto itemData = m_context->GetItemData();
    if (!lib || !itemData) return;
    double minimum = 0;
    double maximum = 0;
    PriceRange(minimum, maximum);
    const Veko::DataKey key = m_context->GetDataKey();
    const Veko::KLineBar* bars = nullptr;
    const int barCount = lib->GetSeries(key.Stock, bars);
    std::vector<Veko::Utility::VirDate> axis;
    lib->GetTimeAxis(axis);
    const int lines = static_cast<int>(QueryIndexInfo(m_item.resultName)->info.lineCount);
    const RECT plot = MainPlot();
    int turn = 0;
    for (int j = 0; j < lines; ++j) {
        _outputdata* record = nullptr;
        lib->GetOutput(m_item, &record, j, nullptr);
        // An output without a result is skipped, and it uses up no palette colour.
        if (!record) continue;
        const int kind = record->kind;
        if (record->width == 0 && HiddenAtWidthZero(kind)) continue;
        if (!PassesAlertEdge(*lib, m_item, j, *record)) continue;
        int colour = record->colour;
        // Same palette rule as in the pane's DrawLines: the turn moves on only when a palette
        // colour is taken.
        if ((TakesLinePaletteColour(kind) && colour == -1) || m_item.rangeFlag ||
            (m_item.kind == 2 && colour == -1 && kind != 12 && kind != 17))
            colour = PaletteColour(turn++);
        m_renderContext = FormulaDrawContext {};
        m_renderContext.visibleCount = m_visibleCount;
        m_renderContext.firstIndex = 0;
        m_renderContext.scaleKind = m_scaleKind;
        m_renderContext.gap = m_barGap;
        m_renderContext.bodyWidth = m_barWidth;
        m_renderContext.minimum = minimum;
        m_renderContext.maximum = maximum;
        // Follows the main chart's orientation, so the lines turn over together with the prices.
        m_renderContext.reversed = chart->IsReversed() ? 1 : 0;
        m_renderContext.selected = m_selected ? 1 : 0;
        m_renderContext.extremesLabels = 1;
        m_renderContext.decimals = 2;
        FormulaOutputRenderer(dc, colour, record->width, record, bars, barCount, axis, *itemData, m_renderContext, plot);
    }
}

// Writes the title and one value label per output line, from left to right, for the bar under the
// cursor or else the last one. The width comes back as the space used, or 0 if nothing could be
// drawn.
void CGraphIndex2::DrawLabels(HDC dc, const RECT& rect, int& width)
{
    width = 0;
    if (!dc || m_indicatorName.empty() || !m_context) return;
    const auto itemData = m_context->GetItemData();
    TrendChartI* chart = m_context->chart;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    if (!itemData || !lib) return;
    const IndexInfoRecord info = *QueryIndexInfo(m_item.resultName.empty() ? m_indicatorName : m_item.resultName);
    if (info.id == 0) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const int periodCode = EnginePeriodCodeOf(m_context->GetDataKey());

    std::vector<Veko::Utility::VirDate> axis;
    lib->GetTimeAxis(axis);
    // Starts at the last axis position, or -1 for an empty axis. A cursor time replaces it only if
    // it is found on the axis, and with equal times the last match counts.
    int position = static_cast<int>(axis.size()) - 1;
    Veko::Utility::VirDate cursor;
    if (chart->GetCursorTime(cursor)) {
        for (int p = 0; p < static_cast<int>(axis.size()); ++p)
            if (CompareBarTime(axis[static_cast<std::size_t>(p)], cursor) == 0) position = p;
    }
    const Veko::KLineBar* bars = nullptr;
    const int barCount = lib->GetSeries(m_context->GetDataKey().Stock, bars);
    // Axis positions and bar indexes can differ, so the bar is looked up by its time. -1 means
    // there is no bar, and the labels then show 0.
    const int barIndex = position >= 0 && bars ? FindBarByTime(axis[static_cast<std::size_t>(position)], bars, barCount) : -1;

    // All lines are gathered before any drawing, because hiding the title depends on the whole
    // set.
    std::vector<IndicatorLabelLine> lines;
    for (int j = 0; j < info.info.lineCount; ++j) {
        IndicatorLabelLine line;
        _outputdata* record = nullptr;
        lib->GetOutput(m_item, &record, j, nullptr);
        line.record = record;
        if (record) line.name = OutputLineName(*record);
        lines.push_back(std::move(line));
    }

    const int oldMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ui->fonts.graphIndex.font ? SelectObject(dc, ui->fonts.graphIndex.font) : nullptr;
    const COLORREF oldColour = GetTextColor(dc);
    const int height = rect.bottom - rect.top;
    int used = 0;
    if (!IndicatorTitleHidden(info, lines)) {
        const std::wstring title = IndicatorTitleText(info, periodCode);
        SIZE size {};
        GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
        RECT box { rect.left + 5, rect.top, std::min<int>(rect.left + 5 + size.cx, rect.right), rect.bottom };
        SetTextColor(dc, ui->colors.common);
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        used = size.cx + 5;
    }
    int turn = 0;
    // Stops once the row is full, so labels that would start beyond the right edge are not drawn.
    for (std::size_t j = 0; j < lines.size() && rect.left + used < rect.right; ++j) {
        const _outputdata* record = lines[j].record;
        if (!record || record->kind == 17) continue;
        int colour = record->colour;
        // The turn advances even if the label is rejected further down, so the colours of later
        // labels do not depend on which ones are shown.
        if ((TakesTitlePaletteColour(record->kind) && colour == -1) || m_item.rangeFlag) colour = PaletteColour(turn++);
        // A line that takes no palette colour and has none of its own falls back to the common
        // text colour, as -1 is not usable as one.
        if (colour == -1) colour = static_cast<int>(ui->colors.common);
        double value = 0;
        int direction = 0;
        if (barIndex >= 0) {
            const CalcParam* now = GetOutputValue(record, 0, barIndex);
            value = now ? CalcParamToDouble(*now) : 0;
            const CalcParam* before = barIndex >= 1 ? GetOutputValue(record, 0, barIndex - 1) : nullptr;
            // Changes up to 1e-8 count as rounding noise and give no arrow. A move from 10.00 to
            // 10.02 gives 1, the reverse gives -1, and the first bar has nothing to compare with.
            if (before && std::abs(CalcParamToDouble(*before) - value) > 1e-8)
                direction = value < CalcParamToDouble(*before) ? -1 : 1;
        }
        std::wstring label;
        const double paramValue = GetIndexParamValue(m_item.resultName, static_cast<int>(j), periodCode);
        if (!IndicatorLineLabel(lines[j].name, value, LineDecimals(*record, info, itemData->Deci), paramValue, label))
            continue;
        SIZE size {};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        RECT box { rect.left + used + 5, rect.top, std::min<int>(rect.left + used + size.cx + 2, rect.right), rect.bottom };
        SetTextColor(dc, static_cast<COLORREF>(colour));
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (direction != 0 && ui->settings.indexTitleArrow) {
            DrawValueArrow(dc, box.left + size.cx - 3, rect.top + height / 2, direction > 0, static_cast<COLORREF>(colour));
            // An arrow needs three more pixels. With 60 used and a text of 40, the next label
            // starts from 105 after an arrow and from 102 without one.
            used += size.cx + 5;
        } else {
            used += size.cx + 2;
        }
    }
    // Restores colour, background mode and font, as the device context belongs to the caller.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
    // OnLButtonDown tests clicks against this rectangle, so it has to follow what was just drawn.
    m_labelRect = { rect.left, rect.top, rect.left + used + 2, rect.bottom };
    width = used + 2;
}

// Checks whether the point lies on one of the indicator's lines, trying them in output order and
// stopping at the first hit.
bool CGraphIndex2::HitTest(POINT point)
{
    TrendChartI* chart = m_context ? m_context->chart : nullptr;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    if (!lib || m_indicatorName.empty()) return false;
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    // With its own scale the range comes from the indicator's visible values, otherwise from the
    // main prices. If no values are visible, the start values remain and there is nothing to hit.
    if (m_ownScale) {
        lib->GetItemRange(m_item, m_firstIndex, m_firstIndex + m_visibleCount, minimum, maximum, false);
        if (maximum == -DBL_MAX && minimum == DBL_MAX) return false;
    } else {
        PriceRange(minimum, maximum);
    }
    const Veko::KLineBar* bars = nullptr;
    const int barCount = lib->GetSeries(m_context->GetDataKey().Stock, bars);
    std::vector<Veko::Utility::VirDate> axis;
    lib->GetTimeAxis(axis);
    const RECT plot = MainPlot();
    const int lines = static_cast<int>(QueryIndexInfo(m_item.resultName)->info.lineCount);
    for (int j = 0; j < lines; ++j) {
        _outputdata* record = nullptr;
        lib->GetOutput(m_item, &record, j, nullptr);
        if (!record) continue;
        if (HitTestOutputLine(point, plot, m_firstIndex, m_positionCount, m_scaleKind, axis, bars, barCount, record,
                              static_cast<int>(record->count), chart->IsReversed(), m_barWidth, m_barGap, minimum,
                              maximum))
            return true;
    }
    return false;
}

// Reports the lowest and highest indicator value among the visible bars. It returns false without
// an indicator, a data library or a valid first index, or when no value moved either limit from
// its start.
bool CGraphIndex2::GetValueRange(double& minimum, double& maximum)
{
    minimum = DBL_MAX;
    maximum = -DBL_MAX;
    TrendChartI* chart = m_context ? m_context->chart : nullptr;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    if (m_indicatorName.empty() || m_firstIndex < 0 || !lib) return false;
    lib->GetItemRange(m_item, m_firstIndex, m_firstIndex + m_visibleCount, minimum, maximum, false);
    return minimum < DBL_MAX || maximum > -DBL_MAX;
}

// Brings the chart up to date after a dialog. Results are recalculated first and the repaint comes
// last, so that it shows the new values.
void CGraphIndex2::AfterDialog()
{
    TrendChartI* chart = m_context ? m_context->chart : nullptr;
    if (!chart) return;
    if (CDataLib* lib = chart->GetSubIndexDataLib()) lib->RecalcAll();
    chart->MarkMainRecalc();
    chart->RefreshPriceData();
    chart->RepaintChart();
}

// Matches the command by its menu text, so these strings must equal the menu's wording exactly.
// They stand for delete indicator, manage indicators, edit formula, usage help and indicator
// parameters.
bool CGraphIndex2::OnMenuCommand(const std::wstring& text)
{
    TrendChartI* chart = m_context ? m_context->chart : nullptr;
    if (text == L"删除指标") {
        // Clearing the name is enough to remove the indicator, since Paint, DrawLabels, HitTest
        // and GetValueRange all stop on an empty name. The item itself may keep its old content.
        m_indicatorName.clear();
        m_selected = false;
        if (chart) {
            chart->MarkMainRecalc();
            chart->RefreshPriceData();
            chart->RepaintChart();
        }
        return true;
    }
    if (text == L"指标管理") {
        ShowIndicatorManager();
        // Returns false like an unrecognised command, although the manager has been opened.
        return false;
    }
    const bool edit = text == L"修改公式";
    const bool help = text == L"用法介绍";
    const bool params = text == L"指标参数";
    if (!edit && !help && !params) return false;
    const IndexInfoRecord* info = QueryIndexInfo(m_indicatorName);
    // The command counts as handled even though no dialog can open for an unknown indicator.
    if (!info || info->id == 0) return true;
    const int id = info->id;
    // Help changes no data, so it returns before the recalculation below.
    if (help) {
        CalcInterface::PopupHelpDlg(id);
        return true;
    }
    if (edit) {
        GraphIndex2CountEvent(EditFormulaEvent);
        CalcInterface::PopupEditDlg(id);
        // Instructions are reloaded after the formula editor, but not after the parameter dialog.
        if (const auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructs->ReloadInstructs({});
    } else {
        GraphIndex2CountEvent(ParamDialogEvent);
        // The period the overlay's calculation and labels read.
        const int code = m_context ? EnginePeriodCodeOf(m_context->chart ? m_context->GetDataKey() : m_item.key) : 7;
        CalcInterface::PopupParamDlg(id, static_cast<unsigned short>(code));
    }
    // Runs after either dialog without asking whether anything was changed in it.
    AfterDialog();
    return true;
}
