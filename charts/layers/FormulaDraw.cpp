#include "FormulaDraw.h"

#include <algorithm>
#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BarSearch.h"
#include "charts/layers/IndexInfo.h"

bool FormulaToPixel(double v, int& out)
{
    if (std::isnan(v)) return false;
    out = static_cast<int>(std::clamp(v, -FormulaPixelLimit, FormulaPixelLimit));
    return true;
}

FormulaDrawCall::FormulaDrawCall(HDC dc, int colour, int width, const _outputdata* line, const Veko::KLineBar* bars,
                                 int barCount, const std::vector<Veko::Utility::VirDate>& axis,
                                 const Veko::BaseItemData& item, FormulaDrawContext& context, const RECT& plot)
    : dc(dc), colour(colour), width(width), line(line), bars(bars), barCount(barCount), axis(axis), item(item),
      context(context), plot(plot), ui(GetUIPropertyMgr())
{
    // A flat range or a logarithmic one reaching 0 has no finite scale: such a range draws
    // nothing rather than rows from an infinite or undefined product.
    const double h = plot.bottom - plot.top;
    const double lo = context.minimum, hi = context.maximum;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return;
    if (Logarithmic()) {
        if (!(lo > 0)) return;
        m_scaledMinimum = std::log10(lo);
        m_scale = h / (std::log10(hi) - m_scaledMinimum);
    } else {
        m_scaledMinimum = lo;
        m_scale = h / (hi - lo);
    }
    m_scaleReady = std::isfinite(m_scale);
}

bool FormulaDrawCall::PerBarReady() const
{
    return line && bars && barCount >= 1 && !axis.empty() && plot.bottom - plot.top >= 1;
}

const CalcParam& FormulaDrawCall::Value(int series, int j) const { return *GetOutputValue(line, series, j); }

bool FormulaDrawCall::Number(int series, int j, double& v) const
{
    const CalcParam& p = Value(series, j);
    if (p.type == CalcParam::Empty) return false;
    v = CalcParamToDouble(p);
    return std::isfinite(v);
}

bool FormulaDrawCall::RowOfDistance(double d, int& y) const
{
    int t = 0;
    if (!FormulaToPixel(d, t)) return false;
    y = context.reversed == 1 ? plot.top + t : plot.bottom - t;
    return true;
}

bool FormulaDrawCall::RowOfScaled(double scaled, int& y) const
{
    if (!m_scaleReady) return false;
    return RowOfDistance((scaled - m_scaledMinimum) * m_scale, y);
}

bool FormulaDrawCall::Row(double v, int& y) const
{
    if (!m_scaleReady) return false;
    if (Logarithmic()) {
        if (!(v > 0)) return false;
        return RowOfScaled(std::log10(v), y);
    }
    return RowOfScaled(v, y);
}

bool FormulaDrawCall::XA(double i, int& x) const
{
    int t = 0;
    if (!FormulaToPixel((i - context.originIndex) * Pitch() + 3 + context.bodyWidth * 0.5, t)) return false;
    x = plot.left + t;
    return true;
}

bool FormulaDrawCall::LeftA(double i, int& x) const
{
    int t = 0;
    if (!FormulaToPixel((i - context.originIndex) * Pitch() + 3, t)) return false;
    x = plot.left + t;
    return true;
}

bool FormulaDrawCall::XB(double i, int& x) const
{
    return FormulaToPixel(plot.left + context.xOffset + (i - context.firstIndex) * Pitch() + 3 + context.bodyWidth * 0.5,
                          x);
}

int FormulaDrawCall::DrawBegin(int after) const
{
    const long long begin = static_cast<long long>(context.firstIndex) + after;
    return static_cast<int>(std::clamp<long long>(begin, 0, static_cast<long long>(axis.size())));
}

int FormulaDrawCall::DrawEnd() const
{
    const long long end = static_cast<long long>(context.firstIndex) + context.visibleCount;
    return static_cast<int>(std::clamp<long long>(end, 0, static_cast<long long>(axis.size())));
}

int FormulaDrawCall::FindByTime(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= axis.size() || !bars || barCount < 1) return -1;
    return FindBarByTime(axis[static_cast<std::size_t>(i)], bars, barCount);
}

FormulaDrawCall::Matcher::Matcher(const FormulaDrawCall& call, int begin) : m_call(call), m_begin(begin) {}

int FormulaDrawCall::Matcher::At(int i)
{
    long long j;
    if (m_call.context.matchByTime == 1) {
        j = m_call.FindByTime(i);
    } else {
        if (!m_looked) {
            m_firstJ = m_call.FindByTime(m_begin);
            m_looked = true;
        }
        // Counting on from a first position without a bar would pair later positions with
        // unrelated bars.
        if (m_firstJ < 0) return -1;
        j = static_cast<long long>(m_firstJ) + (static_cast<long long>(i) - m_begin);
    }
    return j >= 0 && j < m_call.barCount ? static_cast<int>(j) : -1;
}

COLORREF FormulaDrawCall::DefaultColour() const { return ui->colors.common & 0xFFFFFF; }
COLORREF FormulaDrawCall::InvertedDefaultColour() const { return (ui->colors.common ^ 0xFFFFFF) & 0xFFFFFF; }

// The columns near the plot are kept in a bitmap; those far outside in a short list.
inline constexpr int FormulaColumnMargin = 4096;

bool FormulaDrawCall::ColumnDrawn(int x) const
{
    const long long at = static_cast<long long>(x) - m_columnsBase;
    if (!m_columns.empty() && at >= 0 && at < static_cast<long long>(m_columns.size())) return m_columns[at] != 0;
    if (m_columns.empty() && x >= plot.left - FormulaColumnMargin && x < plot.right + FormulaColumnMargin) return false;
    return std::find(m_farColumns.begin(), m_farColumns.end(), x) != m_farColumns.end();
}

void FormulaDrawCall::NoteColumn(int x)
{
    if (m_columns.empty()) {
        m_columnsBase = plot.left - FormulaColumnMargin;
        m_columns.assign(static_cast<std::size_t>(std::max(0, plot.right - plot.left)) + 2 * FormulaColumnMargin, 0);
    }
    const long long at = static_cast<long long>(x) - m_columnsBase;
    if (at >= 0 && at < static_cast<long long>(m_columns.size()))
        m_columns[at] = 1;
    else
        m_farColumns.push_back(x);
}

void FormulaDrawCall::SelectionMark(int x, int y)
{
    if (context.selected != 1) return;
    if (m_marked && static_cast<long long>(x) - m_lastMarkX <= 69) return;
    m_marked = true;
    m_lastMarkX = x;
    const int oldRop = SetROP2(dc, R2_XORPEN);
    HGDIOBJ oldPen = SelectObject(dc, ui->pens.white);
    for (int row = y - 2; row <= y + 2; ++row) {
        MoveToEx(dc, x - 2, row, nullptr);
        LineTo(dc, x + 3, row);
    }
    SelectObject(dc, oldPen);
    SetROP2(dc, oldRop);
}

FormulaDcRestore::FormulaDcRestore(HDC dc)
    : m_dc(dc), m_pen(GetCurrentObject(dc, OBJ_PEN)), m_brush(GetCurrentObject(dc, OBJ_BRUSH)),
      m_font(GetCurrentObject(dc, OBJ_FONT)), m_textColour(GetTextColor(dc)), m_rop(GetROP2(dc)),
      m_fillMode(GetPolyFillMode(dc))
{
}

FormulaDcRestore::~FormulaDcRestore()
{
    if (m_pen) SelectObject(m_dc, m_pen);
    if (m_brush) SelectObject(m_dc, m_brush);
    if (m_font) SelectObject(m_dc, m_font);
    SetTextColor(m_dc, m_textColour);
    if (m_rop) SetROP2(m_dc, m_rop);
    if (m_fillMode) SetPolyFillMode(m_dc, m_fillMode);
}
