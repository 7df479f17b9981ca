// Bars, candles, stick lines, fills between two curves, background columns, the gradient and
// the volume-by-price histogram of the formula output renderer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "FormulaDraw.h"
#include "FormulaDrawBars.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/FormulaGdiCache.h"
#include "charts/trend/PeakValleyMarks.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"

namespace {

// High, open, low and close of one calculation bar, and their rows.
struct FormulaBarsFour {
    double high { 0 }, open { 0 }, low { 0 }, close { 0 };
    int yHigh { 0 }, yOpen { 0 }, yLow { 0 }, yClose { 0 };
};

// Stops at the first value without a row, so on failure some rows are still the initial 0. Both
// callers drop the whole bar then.
bool FormulaBarsRows(const FormulaDrawCall& call, FormulaBarsFour& f)
{
    return call.Row(f.high, f.yHigh) && call.Row(f.open, f.yOpen) && call.Row(f.low, f.yLow) &&
           call.Row(f.close, f.yClose);
}

// Kind 12 needs all four values.
bool FormulaBarsReadAll(const FormulaDrawCall& call, int j, FormulaBarsFour& f)
{
    // The formula's columns come in the order high, open, low, close. Reading ends at the first
    // one that gives no number, and the fields after it keep their zeros, so the result is usable
    // only when this returns true.
    return call.Number(0, j, f.high) && call.Number(1, j, f.open) && call.Number(2, j, f.low) &&
           call.Number(3, j, f.close);
}

// Kind 17 reads an empty (or non-finite) value as 0.
double FormulaBarsOrZero(const FormulaDrawCall& call, int series, int j)
{
    double v = 0;
    // The explicit 0.0 means nothing depends on what Number leaves in v when it fails.
    return call.Number(series, j, v) ? v : 0.0;
}

// Has no failure result, unlike FormulaBarsReadAll: a bar with an empty column still goes on to
// merging and row conversion, with 0 in that column's place.
FormulaBarsFour FormulaBarsReadZero(const FormulaDrawCall& call, int j)
{
    FormulaBarsFour f;
    f.high = FormulaBarsOrZero(call, 0, j);
    f.open = FormulaBarsOrZero(call, 1, j);
    f.low = FormulaBarsOrZero(call, 2, j);
    f.close = FormulaBarsOrZero(call, 3, j);
    return f;
}

void FormulaBarsLine(HDC dc, int x1, int y1, int x2, int y2)
{
    // LineTo leaves out its end pixel, so callers pass an end one past the last pixel they want. A
    // line from row 5 to row 8 covers rows 5, 6 and 7, and equal ends draw nothing.
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// 1 rising, -1 falling, 0 level: the close against the open.
int FormulaBarsTrend(double open, double close) { return close > open ? 1 : close < open ? -1 : 0; }

// The handles are borrowed from the formula GDI cache or the UI property manager. Drawing code
// here selects and uses them but must not delete them.
struct FormulaBarsInk {
    HPEN pen;
    HBRUSH brush;
    bool hollow;
};

// An explicit formula colour replaces the pen and the brush for all three trends, yet hollow or
// filled still follows the trend. A level bar takes the hollow setting of rising bars. The call's
// line width applies just to the explicit colour's pen.
FormulaBarsInk FormulaBarsInkOf(const FormulaDrawCall& call, int trend)
{
    const CUIPropertyMgr* ui = call.ui;
    const bool hollow = trend < 0 ? ui->settings.hollowDown : ui->settings.hollowUp;
    if (call.HasColour())
        return { GetFormulaPen(call.Colour(), call.width, PS_SOLID), GetFormulaBrush(call.Colour()), hollow };
    if (trend > 0) return { ui->pens.kLineUp, ui->brushes.kLineUp, hollow };
    if (trend < 0) return { ui->pens.kLineDown, ui->brushes.kLineDown, hollow };
    return { ui->pens.kLineFlat, ui->brushes.kLineFlat, hollow };
}

// SetPixel takes a colour and ignores the selected pen, so bars that shrink to one pixel need this
// beside the pen of FormulaBarsInkOf.
COLORREF FormulaBarsPixelColour(const FormulaDrawCall& call)
{
    return call.HasColour() ? call.Colour() : call.DefaultColour();
}

// Inverted rectangles are put right before filling or framing: sides swapped, and an upside
// down one moved down a row.
RECT FormulaBarsNormalised(RECT r)
{
    // GDI rectangles leave out their right and bottom edges. Going up from top 20 to bottom 18
    // means rows 20 and 19; a plain swap would give 18 to 20, that is rows 18 and 19, so both
    // edges move down one: 19 to 21.
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) {
        std::swap(r.top, r.bottom);
        ++r.top;
        ++r.bottom;
    }
    return r;
}

void FormulaBarsBody(HDC dc, const RECT& body, HBRUSH brush, bool hollow)
{
    // FrameRect draws its one-pixel border with a brush, not with the selected pen, so the hollow
    // form needs the same brush as the filled one. Callers may pass swapped sides, as a stick line
    // with a negative width does.
    const RECT r = FormulaBarsNormalised(body);
    if (hollow)
        FrameRect(dc, &r, brush);
    else
        FillRect(dc, &r, brush);
}

// Measures with the font selected at the moment, so the label font has to be in the DC before a
// label is placed. A failed or empty measurement becomes 10 by 10, which keeps the label
// rectangles non-empty.
SIZE FormulaBarsMeasure(HDC dc, const std::wstring& text)
{
    SIZE size {};
    if (!GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size) || size.cx <= 0 ||
        size.cy <= 0)
        size = SIZE { 10, 10 };
    return size;
}

void FormulaBarsText(HDC dc, const std::wstring& text, RECT r, COLORREF colour)
{
    // The background mode is put back here because FormulaDcRestore does not hold it; the text
    // colour, which it does hold, is left changed. DrawTextW clips to r, so a rectangle narrowed
    // to the plot cuts the text off.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
    if (oldMode) SetBkMode(dc, oldMode);
}

// The value with N decimals, the format built as the labels always built it.
std::wstring FormulaBarsFormatted(int decimals, double v)
{
    // Built in two steps: 2 decimals give the format "%.2f", which turns 1234.5 into "1234.50".
    // The clamp turns a negative count into 0 and keeps the format short enough for its buffer.
    wchar_t format[32] {};
    std::swprintf(format, 32, L"%%.%df", std::clamp(decimals, 0, 20));
    wchar_t text[128] {};
    std::swprintf(text, 128, format, v);
    return text;
}

// A label of kind 12: a filled arrowhead pointing at (x, y) and the text beside it.
void FormulaBarsArrowLabel(FormulaDrawCall& call, int x, int y, double value, bool lowest, COLORREF colour)
{
    HDC dc = call.dc;
    const RECT& plot = call.plot;
    const std::wstring text = FormulaBarsFormatted(call.item.Deci, value);
    const SIZE size = FormulaBarsMeasure(dc, text);
    // The label goes left whenever text and pointer fit there. With the plot starting at 0 and a
    // text 40 wide, x = 100 gives 45, so the text spans 45 to 85. At x = 50 the result is -5, and
    // the text goes right, from 65. All pointer offsets are multiplied by s, which mirrors the
    // arrow.
    const bool left = plot.left < x - size.cx - 15;
    const int s = left ? -1 : 1;
    // The head grows from one pixel to three and then five rows, followed by a one-row shaft out
    // to column 11. The text starts 15 away, which leaves a gap behind the shaft.
    SetPixel(dc, x + s, y, colour);
    for (int r = y - 1; r <= y + 1; ++r) SetPixel(dc, x + 2 * s, r, colour);
    for (int r = y - 2; r <= y + 2; ++r) SetPixel(dc, x + 3 * s, r, colour);
    for (int c = 4; c <= 11; ++c) SetPixel(dc, x + c * s, y, colour);
    RECT r {};
    if (left) {
        r.left = std::max(static_cast<int>(plot.left), x - size.cx - 15);
        r.right = x - 15;
    } else {
        r.left = x + 15;
        r.right = std::min(x + size.cx + 15, static_cast<int>(plot.right));
    }
    r.top = std::max(y - size.cy / 2, static_cast<int>(plot.top));
    // The lowest label may hang at most 4 rows below the plot's bottom. With bottom 200, a text 16
    // high and y = 199, top starts at 191; 200 < 203, so it moves up to 188 and ends at 204.
    if (lowest && plot.bottom < r.top + size.cy - 4) r.top = plot.bottom - size.cy + 4;
    r.bottom = r.top + size.cy;
    FormulaBarsText(dc, text, r, colour);
}

// The extremes of the drawn bars, continued from the context's when asked.
class FormulaBarsExtremes {
public:
    // Starts from the context's stored extremes. They count as real earlier values just when the
    // context says the drawing is continued and this is not a partial pass; otherwise the first
    // noted bar overwrites them.
    explicit FormulaBarsExtremes(const FormulaDrawContext& ctx)
        : m_continue(ctx.continued == 1 && ctx.partialPass != 1), m_low(ctx.lowestLow), m_high(ctx.highestHigh),
          m_xLow(ctx.xOfLowest), m_xHigh(ctx.xOfHighest), m_yLow(ctx.yOfLowest), m_yHigh(ctx.yOfHighest)
    {
    }
    void Note(double low, double high, int x, int yLow, int yHigh)
    {
        // Worked out before m_any is set, since it must be true for the first bar alone. That bar
        // sets both extremes without a comparison, because the stored values may belong to
        // something else. The comparisons are strict, so of equal extremes the earliest position
        // keeps the label.
        const bool first = !m_any && !m_continue;
        m_any = true;
        if (first || low < m_low) {
            m_low = low;
            m_xLow = x;
            m_yLow = yLow;
        }
        if (first || high > m_high) {
            m_high = high;
            m_xHigh = x;
            m_yHigh = yHigh;
        }
    }
    bool Any() const { return m_any; }
    // Call this only after Any() is true. With no bar noted, the context should keep what it had,
    // and both callers return before this point.
    void WriteTo(FormulaDrawContext& ctx) const
    {
        ctx.lowestLow = m_low;
        ctx.highestHigh = m_high;
        ctx.xOfLowest = m_xLow;
        ctx.xOfHighest = m_xHigh;
        ctx.yOfLowest = m_yLow;
        ctx.yOfHighest = m_yHigh;
    }

private:
    // Fixed at construction, so writing the context later does not change how bars are compared.
    bool m_continue;
    bool m_any { false };
    double m_low, m_high;
    int m_xLow, m_xHigh, m_yLow, m_yHigh;
};

// Group B's body left edge.
bool FormulaBarsLeftB(const FormulaDrawCall& call, int i, int& x)
{
    const FormulaDrawContext& ctx = call.context;
    int t = 0;
    // The distance is truncated before the plot edge and the offset are added. At a pitch of 7.5,
    // the third position after the first gives 3 * 7.5 + 3 = 25.5, so 25.
    if (!FormulaToPixel((i - ctx.firstIndex) * call.Pitch() + 3, t)) return false;
    return FormulaToPixel(call.plot.left + ctx.xOffset + t, x);
}

}  // namespace

// Draws one price bar per pixel column: a stem from high to low, a tick to the left for the open
// and one to the right for the close. Of several positions on one column the first drawable one
// wins, whereas FormulaDrawCandles merges them. The extremes collected on the way go to the
// context, and the labels are drawn last, from there.
void FormulaDrawBars(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    FormulaDrawContext& ctx = call.context;
    HDC dc = call.dc;
    int body = 0;
    if (!FormulaToPixel(ctx.bodyWidth, body)) return;
    const bool reversed = ctx.reversed == 1;
    // Read rather than taken from SelectObject, because each bar selects its own pen and this one
    // has to survive until the loop ends.
    HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);
    FormulaBarsExtremes extremes(ctx);
    const int end = call.DrawEnd();
    // Made once, outside the loop, because it keeps state between calls of At.
    FormulaDrawCall::Matcher match(call, ctx.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        int x = 0;
        if (j < 0 || !FormulaBarsLeftB(call, i, x) || call.ColumnDrawn(x)) continue;
        FormulaBarsFour f;
        if (!FormulaBarsReadAll(call, j, f) || !FormulaBarsRows(call, f)) continue;
        // Noted only after all four values and rows exist. A bar with an empty value therefore
        // leaves its column free for the next position that falls on it.
        call.NoteColumn(x);
        const int r = x + body;
        const int cx = (x + r) / 2;
        SelectObject(dc, FormulaBarsInkOf(call, FormulaBarsTrend(f.open, f.close)).pen);
        // One row past the low, away from the high, because LineTo drops its end pixel. On a
        // reversed scale the low lies above the high, so past means a smaller y.
        const int lowEnd = reversed ? f.yLow - 1 : f.yLow + 1;
        if (f.yHigh == f.yLow) {
            if (body == 0)
                SetPixel(dc, x, f.yHigh, FormulaBarsPixelColour(call));
            else
                FormulaBarsLine(dc, x, f.yHigh, r, f.yHigh);
        } else if (body == 0) {
            FormulaBarsLine(dc, x, f.yHigh, x, lowEnd);
        } else {
            FormulaBarsLine(dc, cx, f.yHigh, cx, lowEnd);
            // The open tick is three fifths of the half body, in whole pixels. With x = 10 and a
            // body of 10, cx is 15 and t is 5 * 3 / 5 = 3, so the tick covers columns 12 to 15. A
            // half body of 1 gives t = 0, which leaves just the stem's own column.
            const int t = (cx - x) * 3 / 5;
            FormulaBarsLine(dc, cx - t, f.yOpen, cx + 1, f.yOpen);
            FormulaBarsLine(dc, cx, f.yClose, cx + 1 >= r && t != 0 ? r + 1 : r, f.yClose);
        }
        extremes.Note(f.low, f.high, cx, f.yLow, f.yHigh);
        call.SelectionMark(cx, f.yClose);
    }
    SelectObject(dc, oldPen);
    // With nothing drawn, the context's extremes stay as they were and no label appears.
    if (!extremes.Any()) return;
    extremes.WriteTo(ctx);
    // A partial pass still hands its extremes to the context but leaves the labels undrawn.
    if (ctx.extremesLabels != 1 || ctx.partialPass == 1) return;
    HFONT font = GetFormulaTextFont();
    // Selected before the labels because they measure their text with the current font.
    if (font) SelectObject(dc, font);
    const COLORREF colour = FormulaBarsPixelColour(call);
    FormulaBarsArrowLabel(call, ctx.xOfHighest, ctx.yOfHighest, ctx.highestHigh, false, colour);
    // When one value is both the highest and the lowest, a single label is enough.
    if (ctx.lowestLow != ctx.highestHigh)
        FormulaBarsArrowLabel(call, ctx.xOfLowest, ctx.yOfLowest, ctx.lowestLow, true, colour);
}

namespace {

// An upper or lower label of a candle: the pointer glyph at (x, y) and the text beside it.
void FormulaCandleLabel(FormulaDrawCall& call, int x, int y, const std::wstring& text, bool upper)
{
    HDC dc = call.dc;
    const RECT& plot = call.plot;
    const COLORREF glyph = FormulaBarsPixelColour(call);
    const SIZE size = FormulaBarsMeasure(dc, text);
    const bool left = plot.left < x - size.cx - 15;
    const int s = left ? -1 : 1;
    const int away = upper ? -1 : 1;
    // The glyph starts one row off the bar, upward for an upper label and downward for a lower
    // one. Five pixels along the column and four along the row form a corner at its tip, and a
    // nine-pixel diagonal runs from there toward the text.
    const int y0 = y + away;
    for (int k = 0; k < 5; ++k) SetPixel(dc, x + s, y0 + away * k, glyph);
    for (int k = 2; k <= 5; ++k) SetPixel(dc, x + s * k, y0, glyph);
    for (int k = 0; k < 9; ++k) SetPixel(dc, x + s * (2 + k), y0 + away * k, glyph);
    RECT r {};
    if (left) {
        r.left = x - size.cx - 15;
        r.right = x - 15;
    } else {
        r.left = x + 15;
        // On the right the text is cut at the plot's edge. The left side needs no such limit,
        // because it is chosen only when the whole text fits.
        r.right = std::min(x + 15 + size.cx, static_cast<int>(plot.right));
    }
    r.top = upper ? y - size.cy - 2 : y + 4;
    r.bottom = r.top + size.cy;
    // The text colour depends on upper or lower and ignores the formula's own colour, which the
    // glyph does follow.
    FormulaBarsText(dc, text, r, upper ? call.ui->colors.kLineUp : call.ui->colors.kLineDown);
}

// The labels' font for the call: the shared one for size 255, else one made for the call.
class FormulaCandleFont {
public:
    // Must be constructed before any label is drawn and live until the last one, since labels
    // measure and draw with the DC's current font. For size 255 m_font stays null, so the
    // destructor does nothing and the shared font remains selected.
    FormulaCandleFont(HDC dc, int size) : m_dc(dc)
    {
        if (size == 255) {
            if (HFONT shared = GetFormulaTextFont()) SelectObject(dc, shared);
            return;
        }
        // Copies the DC's current font and changes just its height, so face and weight carry over.
        LOGFONTW lf {};
        HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
        if (current) GetObjectW(current, sizeof lf, &lf);
        // Points to pixels: at 96 dots per inch, size 9 gives 96 * 9 / 72 = 12. The minus sign
        // asks GDI for character height rather than cell height.
        int height = -(GetDeviceCaps(dc, LOGPIXELSY) * size / 72);
        ScaleHeightInPlace(height);
        lf.lfHeight = height;
        m_font = CreateFontIndirectW(&lf);
        if (m_font) m_old = SelectObject(dc, m_font);
    }
    ~FormulaCandleFont()
    {
        if (!m_font) return;
        // The font is selected out before it is deleted, as GDI requires of an object still in use
        // by a DC.
        if (m_old) SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }
    FormulaCandleFont(const FormulaCandleFont&) = delete;
    FormulaCandleFont& operator=(const FormulaCandleFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font { nullptr };
    HGDIOBJ m_old { nullptr };
};

}  // namespace

// Draws one candle for each run of positions that share a left pixel, merging their ranges, then
// the wicks, selection marks and labels. Type 2 of the high-low setting labels the marked band
// bars during the loop; type 1 labels the overall highest and lowest afterwards. Empty values are
// read as 0.
void FormulaDrawCandles(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    FormulaDrawContext& ctx = call.context;
    HDC dc = call.dc;
    int body = 0;
    if (!FormulaToPixel(ctx.bodyWidth, body)) return;
    const bool reversed = ctx.reversed == 1;
    const int displayType = call.ui->settings.highLowMarkType;
    // Null for the other display types, and possibly for type 2 as well, so each use below tests
    // it first.
    const PeakValleyMarks* marks = displayType == 2 ? ctx.bandMarks : nullptr;
    const int decimals = ctx.decimals == -1 ? call.item.Deci : ctx.decimals;
    FormulaCandleFont font(dc, call.line->fontSize);
    HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);
    FormulaBarsExtremes extremes(ctx);
    int lastMarkRight = 0;
    bool marked = false;
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, ctx.firstIndex);
    int i = call.DrawBegin();
    while (i < end) {
        const int j = match.At(i);
        int x = 0;
        if (j < 0 || !call.LeftA(i, x)) {
            ++i;
            continue;
        }
        FormulaBarsFour f = FormulaBarsReadZero(call, j);
        // Band marks are looked up by calculation index, not by axis position.
        bool bandHigh = marks && marks->IsBandHigh(j);
        bool bandLow = marks && marks->IsBandLow(j);
        int next = i + 1;
        // A marked first bar is not merged, so that its label and its shape stay its own. Later
        // positions on the same column then begin another candle there.
        if (!bandHigh && !bandLow) {
            for (int xn = 0; next < end && call.LeftA(next, xn) && xn == x; ++next) {
                // Later bars are counted on from j without asking the matcher again. The 64-bit
                // sum cannot overflow before it is compared with barCount.
                const long long jn = static_cast<long long>(j) + (next - i);
                if (jn >= call.barCount) break;
                const FormulaBarsFour g = FormulaBarsReadZero(call, static_cast<int>(jn));
                if (marks && (marks->IsBandHigh(static_cast<int>(jn)) || marks->IsBandLow(static_cast<int>(jn)))) {
                    // A band mark on the column is the bar shown there.
                    f = g;
                    bandHigh = marks->IsBandHigh(static_cast<int>(jn));
                    bandLow = marks->IsBandLow(static_cast<int>(jn));
                    ++next;
                    break;
                }
                bool widens = false;
                if (g.high > f.high) {
                    f.high = g.high;
                    widens = true;
                }
                if (g.low < f.low) {
                    f.low = g.low;
                    widens = true;
                }
                // Open and close come from the last bar that widened the range. Take high 10 and
                // low 8, then a bar with high 11, low 9, open 9.5, close 10.5: the result is high
                // 11, low 8, open 9.5, close 10.5. A bar inside the range changes nothing.
                if (widens) {
                    f.open = g.open;
                    f.close = g.close;
                }
            }
        }
        // Has to come before the row test: its continue would otherwise repeat the same position
        // for ever.
        i = next;
        if (!FormulaBarsRows(call, f)) continue;
        const int r = x + body;
        const int cx = (x + r) / 2;
        const FormulaBarsInk ink = FormulaBarsInkOf(call, FormulaBarsTrend(f.open, f.close));
        SelectObject(dc, ink.pen);
        const int top = std::min(f.yOpen, f.yClose), bottom = std::max(f.yOpen, f.yClose);
        // The bottom edge is exclusive. With the open at row 50 and the close at 60, the body
        // covers rows 50 to 60, or 49 to 59 on a reversed scale.
        const RECT rect { x, reversed ? top - 1 : top, r, reversed ? bottom : bottom + 1 };
        if (body <= 1) {
            if (f.yHigh == f.yLow)
                SetPixel(dc, cx, f.yHigh, FormulaBarsPixelColour(call));
            else
                FormulaBarsLine(dc, cx, f.yHigh, cx, f.yLow);
        } else if (f.yOpen == f.yClose) {
            FormulaBarsLine(dc, x, f.yOpen, r, f.yOpen);
        } else {
            FormulaBarsBody(dc, rect, ink.brush, ink.hollow);
            if (!reversed) {
                // Wicks run from the extreme toward the body and stop at its edge row, so a hollow
                // body is not crossed. LineTo's missing end pixel is why the targets are one row
                // further in. When the low lies on the body's last row, the lower line has equal
                // ends and draws nothing.
                if (rect.top != f.yHigh) FormulaBarsLine(dc, cx, f.yHigh, cx, rect.top + 1);
                if (rect.bottom != f.yLow) FormulaBarsLine(dc, cx, f.yLow, cx, rect.bottom - 1);
            } else {
                // Reversed, the high lies below the body and the low above it, so the two edges
                // change places.
                if (rect.bottom != f.yHigh) FormulaBarsLine(dc, cx, f.yHigh, cx, rect.bottom - 1);
                if (rect.top != f.yLow) FormulaBarsLine(dc, cx, f.yLow, cx, rect.top + 1);
            }
        }
        extremes.Note(f.low, f.high, cx, f.yLow, f.yHigh);
        // Candles space their marks by the right edge.
        if (ctx.selected == 1 && (!marked || static_cast<long long>(r) - lastMarkRight >= 70)) {
            marked = true;
            lastMarkRight = r;
            call.SelectionMark(cx, f.yClose);
        }
        if (bandHigh) FormulaCandleLabel(call, cx, f.yHigh, DoubleToWString(decimals, f.high), true);
        if (bandLow) FormulaCandleLabel(call, cx, f.yLow, DoubleToWString(decimals, f.low), false);
    }
    // The font is not restored here: the labels below still need it, and FormulaCandleFont puts it
    // back on return.
    SelectObject(dc, oldPen);
    if (!extremes.Any()) return;
    extremes.WriteTo(ctx);
    if (displayType != 1 || ctx.extremesLabels != 1 || ctx.partialPass == 1) return;
    FormulaCandleLabel(call, ctx.xOfHighest, ctx.yOfHighest, FormulaBarsFormatted(decimals, ctx.highestHigh), true);
    if (ctx.lowestLow != ctx.highestHigh)
        FormulaCandleLabel(call, ctx.xOfLowest, ctx.yOfLowest, FormulaBarsFormatted(decimals, ctx.lowestLow), false);
}

// Column 2 holds parameters rather than a series: entry 0 is the width in tenths of the body,
// entry 1 the style. Both are the same for every position. False means that a coordinate had no
// pixel value.
bool FormulaStickLineRect(const FormulaDrawCall& call, int i, int& xl, int& xr, int& style)
{
    const FormulaDrawContext& ctx = call.context;
    const double w = CalcParamToDouble(call.Value(2, 0));
    style = CalcParamToInt(call.Value(2, 1));
    int left = 0, span = 0;
    // Centres the stick in the body. With a body of 10, width 5, pitch 12 and the second position
    // after the origin, left is 2.5 + 24 + 3 = 29.5, so 29. The span is -5, which puts xr 5 to the
    // right of xl. A negative width puts xr on the left.
    if (!FormulaToPixel((1 - w * 0.1) * ctx.bodyWidth * 0.5 + ((i - ctx.originIndex) * call.Pitch() + 3), left) ||
        !FormulaToPixel(w * -0.1 * ctx.bodyWidth, span))
        return false;
    xl = call.plot.left + left;
    xr = xl - span;
    // The style's last digit chooses hollow or filled; the rest is a sideways shift in percent of
    // the width, at most one full width either way. Style 501 gives q = 50 and a hollow stick: at
    // width 5 the shift is 50 * 5 / 100 = 2 pixels. A negative width reverses the direction.
    const int q = std::clamp(style / 10, -100, 100);
    if (q != 0) {
        const long long shift = static_cast<long long>(q) * (static_cast<long long>(xr) - xl) / 100;
        xl = static_cast<int>(std::clamp<long long>(xl + shift, -32767, 32767));
        xr = static_cast<int>(std::clamp<long long>(xr + shift, -32767, 32767));
    }
    return true;
}

// Draws a stick between the values of columns 0 and 1 at each position, at most one per left
// pixel. Pen, brush and pixel colour are chosen once, because they do not depend on the trend as
// they do for bars and candles.
void FormulaDrawStickLines(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    HDC dc = call.dc;
    const CUIPropertyMgr* ui = call.ui;
    HPEN pen = call.HasColour() ? GetFormulaPen(call.Colour(), 1, PS_SOLID) : ui->pens.commonInverse;
    HBRUSH brush = call.HasColour() ? GetFormulaBrush(call.Colour()) : ui->brushes.commonInverse;
    const COLORREF pixel = call.HasColour() ? call.Colour() : call.InvertedDefaultColour();
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, call.context.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        int xl = 0, xr = 0, style = 0;
        if (j < 0 || !FormulaStickLineRect(call, i, xl, xr, style) || call.ColumnDrawn(xl)) continue;
        double v1 = 0, v2 = 0;
        int y1 = 0, y2 = 0;
        if (!call.Number(0, j, v1) || !call.Number(1, j, v2) || !call.Row(v1, y1) || !call.Row(v2, y2)) continue;
        // Comes after the value checks, so a position with an empty value does not block its
        // column for the next one.
        call.NoteColumn(xl);
        // One past the lower row, since both LineTo and the rectangle calls leave out their end.
        const int top = std::min(y1, y2), bottom = std::max(y1, y2) + 1;
        if (y1 == y2) {
            if (xr == xl)
                SetPixel(dc, xl, top, pixel);
            else
                FormulaBarsLine(dc, xl, top, xr, top);
        } else if (xr == xl) {
            FormulaBarsLine(dc, xl, top, xl, bottom);
        } else {
            FormulaBarsBody(dc, RECT { xl, top, xr, bottom }, brush, style % 10 != 0);
        }
        call.SelectionMark(xr, top);
    }
    SelectObject(dc, oldPen);
}

namespace {

// Kept in doubles so that a crossing between two positions is rounded once, when it becomes a
// pixel.
struct FormulaFillPoint {
    double x, y;
};

// The crossing of the lines through a1-a2 and b1-b2; false when they are parallel.
bool FormulaFillCrossing(FormulaFillPoint a1, FormulaFillPoint a2, FormulaFillPoint b1, FormulaFillPoint b2,
                         FormulaFillPoint& out)
{
    const double dax = a2.x - a1.x, day = a2.y - a1.y, dbx = b2.x - b1.x, dby = b2.y - b1.y;
    // The cross product of the two directions, 0 for parallel lines. For (0,0)-(10,10) and
    // (0,10)-(10,0), d is -200 and t is -100 / -200 = 0.5, which gives (5,5). t is not limited to
    // the segment, so callers check x themselves.
    const double d = dax * dby - day * dbx;
    if (d == 0 || !std::isfinite(d)) return false;
    const double t = ((b1.x - a1.x) * dby - (b1.y - a1.y) * dbx) / d;
    out = FormulaFillPoint { a1.x + t * dax, a1.y + t * day };
    return std::isfinite(out.x) && std::isfinite(out.y);
}

POINT FormulaFillPixel(FormulaFillPoint p)
{
    int x = 0, y = 0;
    FormulaToPixel(p.x, x);
    FormulaToPixel(p.y, y);
    return POINT { x, y };
}

// Both curves of position i (calculation index j): their rows at the position's x.
struct FormulaFillPair {
    // False when a value, row or x is missing; a and b then hold zeros and must not be used.
    bool present { false };
    FormulaFillPoint a {}, b {};
};

// Columns 1 and 2 are the two curves; column 0 is left to the caller. j is 64-bit and may lie
// outside the record, because callers ask for the neighbours j - 1 and j + 1 unchecked.
FormulaFillPair FormulaFillAt(const FormulaDrawCall& call, int i, long long j, bool limit)
{
    FormulaFillPair p;
    if (j < 0 || j >= call.barCount) return p;
    double va = 0, vb = 0;
    int x = 0, ya = 0, yb = 0;
    if (!call.XB(i, x) || !call.Number(1, static_cast<int>(j), va) || !call.Number(2, static_cast<int>(j), vb) ||
        !call.Row(va, ya) || !call.Row(vb, yb))
        return p;
    if (limit) {
        const int lo = call.plot.top, hi = call.plot.bottom;
        ya = std::clamp(ya, lo, hi);
        yb = std::clamp(yb, lo, hi);
    }
    p.present = true;
    p.a = FormulaFillPoint { static_cast<double>(x), static_cast<double>(ya) };
    p.b = FormulaFillPoint { static_cast<double>(x), static_cast<double>(yb) };
    return p;
}

}  // namespace

// Fills the area between two curves piece by piece. Each filled position covers the strip back to
// its predecessor and, when the next one is not filled, the wedge forward to where the curves
// cross. Calculation indexes are found by time once, for the first position, and counted on from
// there.
void FormulaDrawFill(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    HDC dc = call.dc;
    // Starts one position late, so that the first piece has a predecessor to reach back to.
    const int begin = call.DrawBegin(1);
    const int end = call.DrawEnd();
    if (begin >= end) return;
    const int firstJ = call.FindByTime(begin);
    if (firstJ < 0) return;
    // Filled means that column 0 is not empty; a value of 0 counts as filled. Index 0 is excluded
    // on both sides because it has no predecessor.
    const auto filled = [&](int i, long long j) {
        return i > 0 && i < end && j > 0 && j < call.barCount &&
               call.Value(0, static_cast<int>(j)).type != CalcParam::Empty;
    };
    // Lives outside the loop on purpose: a column value of -1 keeps the colour last given, or this
    // starting one.
    COLORREF fill = call.HasColour() ? call.Colour() : call.DefaultColour();
    const int oldMode = SetPolyFillMode(dc, ALTERNATE);
    for (int i = begin; i < end; ++i) {
        const long long j = static_cast<long long>(firstJ) + (i - begin);
        if (j >= call.barCount) break;
        if (!filled(i, j)) continue;
        const int given = CalcParamToInt(call.Value(0, static_cast<int>(j)));
        if (given != -1) fill = static_cast<COLORREF>(given) & 0xFFFFFF;
        const FormulaFillPair here = FormulaFillAt(call, i, j, false);
        if (!here.present) continue;
        const FormulaFillPair before = FormulaFillAt(call, i - 1, j - 1, true);
        const FormulaFillPair after = FormulaFillAt(call, i + 1, j + 1, false);
        const bool prevFilled = filled(i - 1, j - 1);
        const bool nextFilled = filled(i + 1, j + 1);
        // The corners go round in order: this position's first curve, back along the predecessor,
        // then this position's second curve and any crossing ahead. If the curves cross inside the
        // strip the outline becomes a bow tie, and ALTERNATE fills both halves.
        std::vector<POINT> points;
        points.push_back(FormulaFillPixel(here.a));
        bool usedBefore = false;
        if (prevFilled) {
            if (before.present) {
                points.push_back(FormulaFillPixel(before.a));
                points.push_back(FormulaFillPixel(before.b));
                usedBefore = true;
            }
        } else if (before.present) {
            // The predecessor is not filled, so the area should begin where the curves meet.
            // Without a crossing between the two positions it begins at the predecessor itself.
            FormulaFillPoint cross {};
            if (FormulaFillCrossing(before.a, here.a, before.b, here.b, cross) && cross.x >= before.a.x &&
                cross.x <= here.a.x) {
                points.push_back(FormulaFillPixel(cross));
            } else {
                points.push_back(FormulaFillPixel(before.a));
                points.push_back(FormulaFillPixel(before.b));
                usedBefore = true;
            }
        }
        points.push_back(FormulaFillPixel(here.b));
        // A filled successor draws the strip between the two positions itself, so the wedge is
        // added only when it is not filled.
        if (!nextFilled && after.present) {
            FormulaFillPoint cross {};
            if (FormulaFillCrossing(here.a, after.a, here.b, after.b, cross) && cross.x >= here.a.x &&
                cross.x <= after.a.x)
                points.push_back(FormulaFillPixel(cross));
        }
        if (points.size() < 3) {
            if (before.present && !usedBefore) {
                points.push_back(FormulaFillPixel(before.b));
                points.push_back(FormulaFillPixel(before.a));
            } else {
                // No neighbour to close with: the position's own column.
                const POINT a = points.front(), b = points.back();
                // Two points enclose nothing, so a column one pixel wide is built: (50,20) and
                // (50,40) gain (51,40) and (51,20).
                points.push_back(POINT { b.x + 1, b.y });
                points.push_back(POINT { a.x + 1, a.y });
            }
        }
        HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
        if (!region) continue;
        FillRgn(dc, region, GetFormulaBrush(fill));
        DeleteObject(region);
    }
    if (oldMode) SetPolyFillMode(dc, oldMode);
}

namespace {

// A number read as a colour value: truncated, then the 24 colour bits.
COLORREF FormulaBarsColourOf(double v)
{
    // The clamp keeps the conversion to an integer defined for huge values. 255.9 becomes 255,
    // which is pure red in a COLORREF, and -1 becomes 0xFFFFFF, white.
    if (!std::isfinite(v)) return 0;
    return static_cast<COLORREF>(static_cast<std::uint64_t>(static_cast<long long>(std::clamp(v, -1e15, 1e15)))) &
           0xFFFFFF;
}

}  // namespace

void FormulaDrawBackgroundColumns(FormulaDrawCall& call)
{
    // No scale is required, because the columns span the plot's full height whatever the values
    // are.
    if (!call.PerBarReady()) return;
    const FormulaDrawContext& ctx = call.context;
    const RECT& plot = call.plot;
    int columnWidth = 0;
    if (!FormulaToPixel(call.Pitch(), columnWidth)) return;
    const int begin = call.DrawBegin();
    const int end = call.DrawEnd();
    for (int i = begin; i < end; ++i) {
        const int k = i - ctx.firstIndex;
        const int j = call.FindByTime(i);
        if (j < 0 || j >= call.barCount) continue;
        const CalcParam& flag = call.Value(0, j);
        if (flag.type == CalcParam::Empty) continue;
        // Column 1 holds two colours rather than a series: entry 0 for a true flag, entry 1 for a
        // false one. An empty flag has already left the background alone.
        const double v = CalcParamToDouble(call.Value(1, CalcParamIsTrue(flag) ? 0 : 1));
        int left = 0;
        if (!FormulaToPixel(call.Pitch() * k + 3, left)) continue;
        left += plot.left;
        // The extra pixel closes the gaps left by truncation. At a pitch of 7.5 the lefts are 3,
        // 10 and 18 and the width is 7, so without it column 17 would stay bare. At the bottom it
        // includes the plot's last row.
        const RECT column { left, plot.top, left + columnWidth + 1, plot.bottom + 1 };
        HBRUSH brush = CreateSolidBrush(FormulaBarsColourOf(v));
        if (!brush) continue;
        FillRect(call.dc, &column, brush);
        DeleteObject(brush);
    }
}

void FormulaDrawGradient(FormulaDrawCall& call)
{
    if (!call.PerBarReady()) return;
    const RECT& plot = call.plot;
    // Adding a half before the truncation rounds a non-negative number to the nearest integer.
    // Parameters that are not finite count as 0.
    const auto parameter = [&](int row) {
        const double v = CalcParamToDouble(call.Value(1, row)) + 0.5;
        if (!std::isfinite(v)) return 0u;
        return static_cast<unsigned>(static_cast<std::uint64_t>(static_cast<long long>(std::clamp(v, -1e15, 1e15))));
    };
    // Entries 1 to 3 of column 1 are read. The direction is not masked; values other than 0 and 1
    // draw nothing.
    const unsigned from = parameter(1) & 0xFFFFFF, to = parameter(2) & 0xFFFFFF, direction = parameter(3);
    const auto mix = [&](double t) {
        // Each colour byte is interpolated on its own: from 100 to 200 at t = 0.25 gives 125. With
        // t between 0 and 1 the result stays within 0 to 255.
        const auto channel = [&](int shift) {
            const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
            return static_cast<unsigned>(a + (b - a) * t) & 0xFF;
        };
        return static_cast<COLORREF>(channel(0) | channel(8) << 8 | channel(16) << 16);
    };
    HDC dc = call.dc;
    HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);
    const auto stroke = [&](COLORREF c, int x1, int y1, int x2, int y2) {
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        if (!pen) return;
        SelectObject(dc, pen);
        FormulaBarsLine(dc, x1, y1, x2, y2);
        // The old pen goes back before the delete, because a pen still selected into a DC cannot
        // be deleted.
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    };
    if (direction == 0) {
        // Also keeps the division below away from a width of 0.
        if (plot.right <= plot.left) return;
        for (int x = plot.left; x <= plot.right; ++x)
            stroke(mix(double(x - plot.left) / (plot.right - plot.left)), x, plot.top, x, plot.bottom + 1);
    } else if (direction == 1) {
        for (int y = plot.top; y <= plot.bottom; ++y)
            stroke(mix(double(y - plot.top) / (plot.bottom - plot.top)), plot.left, y, plot.right, y);
    }
}

// One band per 15 rows: a height of 300 gives 20. The lower limit keeps a plot under 15 rows at
// one band, so the division by the count is defined.
int FormulaHistogramBands(int plotHeight) { return std::clamp(plotHeight / 15, 1, 128); }

// Adds up each bar's volume in the band its column 0 value falls into, then blends one translucent
// strip per band, growing leftward from the plot's right edge. It takes the range straight from
// the context and does not use the call's scale.
void FormulaDrawVolumeByPrice(FormulaDrawCall& call)
{
    if (!call.PerBarReady()) return;
    const FormulaDrawContext& ctx = call.context;
    const RECT& plot = call.plot;
    // A flat range has bands of size 0, into which no value falls: nothing to draw.
    const double lo = ctx.minimum, hi = ctx.maximum;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return;
    const int height = plot.bottom - plot.top;
    const int m = FormulaHistogramBands(height);
    const double u = (hi - lo) / m;
    if (!(u > 0) || !std::isfinite(u)) return;
    std::vector<float> sums(static_cast<std::size_t>(m), 0.0f);
    // Covers the context's span from the origin index, not the drawn positions. The 64-bit sum
    // prevents an overflow of the end.
    const long long endLong = std::min<long long>(static_cast<long long>(call.axis.size()),
                                                  static_cast<long long>(ctx.originIndex) + ctx.spanCount);
    for (long long i = std::max(0, ctx.originIndex); i < endLong; ++i) {
        const int j = call.FindByTime(static_cast<int>(i));
        double v = 0;
        if (j < 0 || j >= call.barCount || !call.Number(0, j, v)) continue;
        // With a range of 10 to 20 in 20 bands, u is 0.5 and 12.3 falls into band floor(4.6) = 4.
        // The limits are tested while the number is still a double, before it becomes an index.
        const double band = std::floor((v - lo) / u);
        if (!(band >= 0) || band >= m) continue;
        sums[static_cast<std::size_t>(band)] += static_cast<float>(call.bars[j].Volume);
    }
    const float largest = *std::max_element(sums.begin(), sums.end());
    // Rules out dividing by zero below. The negated comparison also rejects NaN.
    if (!(largest > 0.01f) || !std::isfinite(largest)) return;
    const int surfaceWidth = plot.right - plot.left - 1;
    // At least the ten rows a band is blended over, whatever the plot's height.
    const int surfaceHeight = std::max(height / m + 2, 10);
    if (surfaceWidth < 1) return;
    HDC dc = call.dc;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    // Made from the target DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // that would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, surfaceWidth, surfaceHeight);
    if (!bitmap) {
        DeleteDC(memory);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(call.HasColour() ? call.Colour() : call.DefaultColour());
    const RECT all { 0, 0, surfaceWidth, surfaceHeight };
    if (brush) {
        FillRect(memory, &all, brush);
        DeleteObject(brush);
    }
    BLENDFUNCTION blend {};
    blend.BlendOp = AC_SRC_OVER;
    // 72 of 255 is about 28 percent opacity, so the chart stays visible under the strips.
    blend.SourceConstantAlpha = 72;
    const int right = plot.right - 1;
    for (int k = 0; k < m; ++k) {
        const float sum = sums[static_cast<std::size_t>(k)];
        if (!(sum > 0)) continue;
        // Length is proportional to the largest sum. In a plot from 0 to 202, right is 201; the
        // fullest band starts at 1 and is 200 wide, and one with half its volume starts at 101.
        const int left = static_cast<int>(static_cast<float>(right) -
                                          static_cast<float>(plot.right - plot.left - 2) * sum / largest);
        // Band 0 holds the lowest values and lies at the bottom, or at the top when reversed. In a
        // plot 300 high with 20 bands, its top is 300 - 9 = 291 rows down, and band 19 starts at
        // row 6.
        const int top = ctx.reversed == 1 ? plot.bottom - 15 * (m - k) - 1 : plot.top + 15 * (m - k) - 9;
        const int w = std::min(right - left, surfaceWidth);
        // A band never reaches beyond the plot's rows, however low the plot.
        const int from = std::max(top, static_cast<int>(plot.top));
        const int rows = std::min(top + 10, static_cast<int>(plot.bottom) + 1) - from;
        if (w < 1 || rows < 1) continue;
        // Source and destination have the same size, so nothing is stretched. The source has to
        // lie within the bitmap or the call fails: w is capped at its width, and rows is at most
        // 10, which the bitmap's height covers.
        AlphaBlend(dc, left, from, w, rows, memory, 0, 0, w, rows, blend);
    }
    // The bitmap must leave the memory DC before it can be deleted.
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
