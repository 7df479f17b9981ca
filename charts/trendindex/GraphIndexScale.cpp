/*
 * Works out where the labels of an indicator pane's value axis go, then paints them with dotted
 * grid lines, ticks and a unit box. DrawScale widens the pane's minimum and maximum by the margins
 * and takes the labels from an indicator's reference lines or, without those, from
 * ComputeStepLabels. A label's position is a fraction of the area, fixed before ScaleUnitOf's
 * divisor shrinks the printed value, so dividing never moves a label. Once drawing is done, the DC
 * gets back its font, text colour, background mode and pen.
 */
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartRoutines.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/GraphIndex.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"

namespace {

// Labels of one scale are never more than this: a range far from zero with a tiny step would
// otherwise count for ever.
constexpr int GraphScaleMaxLabels = 1000;

// Pixels of a value span, truncated toward zero and held within int.
int GraphScalePixels(double span)
{
    // The negated comparison also catches NaN, which becomes INT_MIN; casting a NaN or an
    // out-of-range double to int would be undefined.
    if (!(span > -2147483647.0)) return INT_MIN;
    if (!(span < 2147483647.0)) return INT_MAX;
    return static_cast<int>(span);
}

// A step whose pixels are below 40 grows by itself until they exceed 39; a multiple reaching
// the area's height stops the growing with the one before.
double GraphScaleGrow(double step, double pixelsPerUnit, int areaHeight)
{
    // With step 1 and 15 pixels per unit the multiples give 30 and then 45 pixels, so 3 is
    // returned; in an area 40 pixels high, 45 is too much and 2 is kept. A zero step stays zero,
    // which the caller tests for.
    if (GraphScalePixels(step * pixelsPerUnit) >= 40) return step;
    double kept = step;
    for (int k = 2; k <= GraphScaleMaxLabels; ++k) {
        const double candidate = step * k;
        const int pixels = GraphScalePixels(candidate * pixelsPerUnit);
        if (pixels >= areaHeight) break;
        kept = candidate;
        if (pixels > 39) break;
    }
    return kept;
}

// Fraction 0 is the bottom of the area and 1 its top. The span must not be zero; ComputeStepLabels
// has ruled that out before calling.
void GraphScaleAdd(std::vector<ScaleLabel>& labels, double value, double bottom, double span)
{
    labels.push_back({ (value - bottom) / span, value });
}

}  // namespace

// A non-finite, empty or inverted range, or an area without height, gives no labels and decimals
// 0. The labels are not in one sorted order when the range spans zero.
std::vector<ScaleLabel> ComputeStepLabels(double top, double bottom, int areaHeight, int& decimals)
{
    std::vector<ScaleLabel> labels;
    decimals = 0;
    const double span = top - bottom;
    if (!std::isfinite(top) || !std::isfinite(bottom) || !std::isfinite(span) || span <= 0 || areaHeight <= 0)
        return labels;
    const double pixelsPerUnit = areaHeight / span;
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0) return labels;

    // The range lies on one side of zero; a top of up to 1e-5 still counts as lying below it.
    if (top <= 1e-5 || bottom >= 0) {
        const AxisStep nice = CalcAxisStep(span);
        decimals = nice.decimals;
        const double step = GraphScaleGrow(nice.step, pixelsPerUnit, areaHeight);
        if (!(step > 0)) return labels;
        if (top <= 1e-5) {
            // Truncation goes toward zero, so the first value is the multiple just inside the far
            // end: bottom -95 with step 20 starts at -80 and climbs to top.
            double value = std::trunc(bottom / step) * step;
            for (int n = 0; value <= top && n < GraphScaleMaxLabels; ++n, value += step)
                GraphScaleAdd(labels, value, bottom, span);
        } else {
            // The mirror case: top 95 with step 20 starts at 80 and goes down as far as bottom.
            double value = std::trunc(top / step) * step;
            for (int n = 0; value >= bottom && n < GraphScaleMaxLabels; ++n, value -= step)
                GraphScaleAdd(labels, value, bottom, span);
        }
        return labels;
    }

    // The range spans zero: the coarser step of the two sides.
    const AxisStep negative = CalcAxisStep(std::max(-bottom, 0.0001));
    const AxisStep positive = CalcAxisStep(std::max(top, 0.0001));
    double step = positive.step;
    decimals = positive.decimals;
    // The decimals go with the chosen step. The doublings below use whole factors, so they need no
    // further decimals.
    if (negative.step > positive.step) {
        step = negative.step;
        decimals = negative.decimals;
    }
    if (!(step > 0)) return labels;
    // For -60 to 60 and step 10 there are 12 steps, so the step becomes 20. At one pixel per unit
    // the next loop doubles it to 40, and the labels are 40, 0 and -40.
    if (-bottom / step + top / step >= 10 && -bottom / (2 * step) + top / (2 * step) >= 5) step *= 2;
    // Unlike GraphScaleGrow this does not stop at the area's height, so a low pane may be left
    // with the zero label alone.
    for (int n = 0; GraphScalePixels(step * pixelsPerUnit) < 40 && n < 64; ++n) step *= 2;
    for (int k = 1; k * step <= top && k <= GraphScaleMaxLabels; ++k) GraphScaleAdd(labels, k * step, bottom, span);
    // Starting at k = 0 adds the zero label here, once; the loop above begins at one step.
    for (int k = 0; -k * step >= bottom && k <= GraphScaleMaxLabels; ++k) GraphScaleAdd(labels, -k * step, bottom, span);
    return labels;
}

std::wstring ScaleUnitOf(const std::vector<ScaleLabel>& labels, double& divisor)
{
    divisor = 1;
    if (labels.empty()) return {};
    double largest = labels.front().value;
    for (const ScaleLabel& label : labels) largest = std::max(largest, label.value);
    struct Unit {
        double above;
        double divisor;
        const wchar_t* text;
    };
    // The rows must stay in descending order because the first match wins. A largest value of
    // 2.5e7 gives divisor 1000 and prints as 25000; exactly 1e7 is not above its row and falls to
    // the next, divisor 100.
    static constexpr Unit units[] = { { 1e10, 1000000, L"X100万" }, { 1e9, 100000, L"X10万" }, { 1e8, 10000, L"X1万" },
                                      { 1e7, 1000, L"X1000" },     { 1e6, 100, L"X100" } };
    for (const Unit& unit : units) {
        if (largest > unit.above) {
            divisor = unit.divisor;
            return unit.text;
        }
    }
    return {};
}

std::wstring ScaleLabelText(const std::wstring& format, double value, int graphNumber)
{
    // The format's decimals: "%.Nf".
    int decimals = 0;
    const std::size_t dot = format.find(L'.');
    // _wtoi stops at the first non-digit, so "%.2f" gives 2. A format without a dot leaves 0
    // decimals.
    if (dot != std::wstring::npos) decimals = std::clamp(_wtoi(format.c_str() + dot + 1), 0, 20);
    std::wstring text = platform::FormatW(L"%.*f", decimals, value);
    // With graphNumber 1 or more, "250000" becomes "25万". The length test keeps at least one
    // character before the sign.
    if (graphNumber >= 1 && text.size() > 4 && text.compare(text.size() - 4, 4, L"0000") == 0)
        text.replace(text.size() - 4, 4, L"万");
    return text;
}

void CGraphIndex::DrawScale(HDC dc)
{
    m_chartKey = m_context->GetIndicatorName();
    // A minimum still at DBL_MAX or a maximum still at -DBL_MAX means that no value has been
    // gathered, so there is no range to label.
    if (!dc || m_minimum == DBL_MAX || m_maximum == -DBL_MAX) return;
    std::vector<const SubStockItem*> items;
    m_context->CollectEntryRefs(items);
    if (items.empty() || !m_context->GetItemData()) return;

    const int plotHeight = m_plotRect.bottom - m_plotRect.top;
    double top = 0;
    double bottom = 0;
    // The margins are pixels and are turned into values here: 10 to 110 over 100 pixels is 1 per
    // pixel, so margins of 5 give 5 to 115. Without a plot height both ends stay 0, and the zero
    // span then yields no labels.
    if (plotHeight > 0) {
        const double unit = (m_maximum - m_minimum) / plotHeight;
        top = m_maximum + unit * m_topMargin;
        bottom = m_minimum - unit * m_bottomMargin;
    }
    const int areaHeight = m_areaRect.bottom - m_areaRect.top;
    std::vector<ScaleLabel> labels;
    int decimals = 0;
    bool byReferenceLines = false;
    for (const SubStockItem* item : items) {
        const tag_INDEXINFO* info = item->indexId > 0 && item->indexId < FirstStrategyIndicatorId
                                        ? CalcInterface::GetIndexInfo(item->indexId)
                                        : nullptr;
        // The first indicator that has reference lines decides the whole scale; later ones are not
        // looked at.
        if (!info || info->refLineCount == 0) continue;
        byReferenceLines = true;
        const double span = top - bottom;
        const int count = std::min<int>(info->refLineCount, IndexMaxRefLines);
        for (int i = 0; i < count && span != 0 && std::isfinite(span); ++i) {
            double value;
            // Copying the bytes reads the double whatever the alignment of refLines.
            std::memcpy(&value, reinterpret_cast<const char*>(info->refLines) + i * sizeof(double), sizeof value);
            if (std::isfinite(value)) labels.push_back({ (value - bottom) / span, value });
        }
        break;
    }
    if (!byReferenceLines) labels = ComputeStepLabels(top, bottom, areaHeight, decimals);

    double divisor = 1;
    const std::wstring unitText = ScaleUnitOf(labels, divisor);
    // Only the printed value is divided; the fraction still refers to the undivided range.
    for (ScaleLabel& label : labels) label.value /= divisor;
    m_labelFormat = platform::FormatW(L"%%.%df", decimals);

    CUIPropertyMgr* ui = GetUIPropertyMgr();
    HGDIOBJ oldFont = ui->fonts.axisNumber.font ? SelectObject(dc, ui->fonts.axisNumber.font) : nullptr;
    const COLORREF oldColour = SetTextColor(dc, ui->colors.axisText);
    const int oldMode = SetBkMode(dc, TRANSPARENT);

    // The dots are drawn for all labels, even where the pane has no scale at its side or the text
    // is left out below.
    for (const ScaleLabel& label : labels) {
        const int y = m_areaRect.bottom - GraphScalePixels(label.fraction * areaHeight);
        for (int x = m_areaRect.left; x < m_areaRect.right; x += 4) SetPixel(dc, x, y, ui->colors.axisLine);
    }

    // With both sides switched on, the scale is drawn on the left only.
    const bool right = m_rightScale && !m_leftScale;
    if (m_leftScale || m_rightScale) {
        HPEN tickPen = CreatePen(PS_SOLID, 1, ui->colors.separator);
        HGDIOBJ oldPen = SelectObject(dc, tickPen);
        bool havePrevious = false;
        RECT previous {};
        for (const ScaleLabel& label : labels) {
            const int y = m_areaRect.bottom - GraphScalePixels(label.fraction * areaHeight);
            if (right) {
                MoveToEx(dc, m_areaRect.right, y, nullptr);
                LineTo(dc, m_areaRect.right + 6, y);
            } else {
                MoveToEx(dc, m_areaRect.left - 6, y, nullptr);
                LineTo(dc, m_areaRect.left, y);
            }
            std::wstring text = platform::FormatW(L"%.*f", decimals, label.value);
            SIZE size {};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            int boxTop = y - size.cy / 2;
            // A box reaching the area's bottom is moved up to end one pixel above it: bottom 300,
            // height 12 and y 298 give a top of 287 instead of 292.
            if (boxTop + size.cy >= m_areaRect.bottom) boxTop = m_areaRect.bottom - size.cy - 1;
            RECT box = right ? RECT { m_areaRect.right + 7, boxTop, m_wholeRect.right, boxTop + size.cy }
                             : RECT { m_wholeRect.left, boxTop, m_areaRect.left - 7, boxTop + size.cy };
            // Only the text is dropped on an overlap, as the tick is already drawn. The comparison
            // is with the last text drawn, so a skipped label does not block the next one.
            if (havePrevious && box.top < previous.bottom && box.bottom > previous.top) continue;
            text = ScaleLabelText(m_labelFormat, label.value, m_graphNumber);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                      DT_SINGLELINE | DT_NOPREFIX | (right ? DT_LEFT : DT_RIGHT));
            previous = box;
            havePrevious = true;
        }
        // The pen must be out of the DC before it is deleted.
        SelectObject(dc, oldPen);
        DeleteObject(tickPen);

        if (!unitText.empty()) {
            SIZE size {};
            GetTextExtentPoint32W(dc, unitText.c_str(), static_cast<int>(unitText.size()), &size);
            RECT box = right ? RECT { m_areaRect.right + 2, m_areaRect.bottom - size.cy - 2, m_areaRect.right + size.cx + 4,
                                      m_areaRect.bottom - 2 }
                             : RECT { m_areaRect.left - size.cx - 4, m_areaRect.bottom - size.cy - 2, m_areaRect.left - 2,
                                      m_areaRect.bottom - 2 };
            // The fill covers any label text already drawn in this corner, so the unit has to come
            // after the label loop.
            if (ui->brushes.background) FillRect(dc, &box, ui->brushes.background);
            DrawTextW(dc, unitText.c_str(), static_cast<int>(unitText.size()), &box,
                      DT_SINGLELINE | DT_NOPREFIX | (right ? DT_LEFT : DT_RIGHT));
            InflateRect(&box, 1, 1);
            if (ui->brushes.axisText) FrameRect(dc, &box, ui->brushes.axisText);
        }
    }

    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    if (oldFont) SelectObject(dc, oldFont);
}
