// What the drawing kinds of the formula output renderer share during one call: the inputs,
// the value scale, the x rules, the bar matching, the one-bar-per-column set and the selection
// marks. Private to the renderer's sources.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/layers/FormulaOutputRenderer.h"
#include "platform/wingdi.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/util/ItemData.h"

class CUIPropertyMgr;

// Pixel conversions saturate at this magnitude.
inline constexpr double FormulaPixelLimit = 32767.0;

// Truncates toward zero and saturates; false for NaN.
bool FormulaToPixel(double v, int& out);

class FormulaDrawCall {
public:
    FormulaDrawCall(HDC dc, int colour, int width, const _outputdata* line, const Veko::KLineBar* bars, int barCount,
                    const std::vector<Veko::Utility::VirDate>& axis, const Veko::BaseItemData& item,
                    FormulaDrawContext& context, const RECT& plot);

    // Line, bars, a non-empty axis and a plot at least one row high.
    bool PerBarReady() const;
    // The range has a scale: maximum above minimum, and a positive minimum when logarithmic.
    bool ScaleReady() const { return m_scaleReady; }
    bool Logarithmic() const { return context.scaleKind == 2; }

    // The value of column `series` at calculation index j as a finite number; false for the
    // empty value, a non-finite double and an index past what the record holds.
    bool Number(int series, int j, double& v) const;
    const CalcParam& Value(int series, int j) const;

    // Row of a value, of a value already on the scale's axis (log10 when logarithmic), and of a
    // distance from the bottom (or the top when reversed). False when there is none.
    bool Row(double v, int& y) const;
    bool RowOfScaled(double scaled, int& y) const;
    bool RowOfDistance(double d, int& y) const;
    double Scale() const { return m_scale; }
    double ScaledMinimum() const { return m_scaledMinimum; }

    double Pitch() const { return context.gap + context.bodyWidth; }
    // Bar centre measured from the origin index, and measured from the first index with the x
    // offset; the same without the half body.
    bool XA(double i, int& x) const;
    bool XB(double i, int& x) const;
    bool LeftA(double i, int& x) const;

    // The drawn positions: from the first index (plus `after`), never before axis position 0,
    // up to the end.
    int DrawBegin(int after = 0) const;
    int DrawEnd() const;
    // The calculation index of axis position i: by time, or counted from the first position.
    class Matcher {
    public:
        Matcher(const FormulaDrawCall& call, int begin);
        // -1 when the position has no calculation bar to draw.
        int At(int i);

    private:
        const FormulaDrawCall& m_call;
        int m_begin;
        int m_firstJ { -1 };
        bool m_looked { false };
    };
    int FindByTime(int i) const;

    COLORREF Colour() const { return static_cast<COLORREF>(colour) & 0xFFFFFF; }
    bool HasColour() const { return colour != -1; }
    COLORREF DefaultColour() const;
    COLORREF InvertedDefaultColour() const;

    // The x positions already drawn in this call.
    bool ColumnDrawn(int x) const;
    void NoteColumn(int x);
    // A selection mark when selected, at most one per 70 pixels.
    void SelectionMark(int x, int y);

    HDC dc;
    int colour;
    int width;
    const _outputdata* line;
    const Veko::KLineBar* bars;
    int barCount;
    const std::vector<Veko::Utility::VirDate>& axis;
    const Veko::BaseItemData& item;
    FormulaDrawContext& context;
    RECT plot;
    CUIPropertyMgr* ui;

private:
    bool m_scaleReady { false };
    double m_scale { 0 };
    double m_scaledMinimum { 0 };
    bool m_marked { false };
    int m_lastMarkX { 0 };
    std::vector<std::uint8_t> m_columns;
    int m_columnsBase { 0 };
    std::vector<int> m_farColumns;
};

// Restores the pen, brush, font, text colour, mix mode and fill mode the kinds change.
class FormulaDcRestore {
public:
    explicit FormulaDcRestore(HDC dc);
    ~FormulaDcRestore();
    FormulaDcRestore(const FormulaDcRestore&) = delete;
    FormulaDcRestore& operator=(const FormulaDcRestore&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_pen;
    HGDIOBJ m_brush;
    HGDIOBJ m_font;
    COLORREF m_textColour;
    int m_rop;
    int m_fillMode;
};

// The kinds' handlers.
void FormulaDrawCurve(FormulaDrawCall& call, int penStyle);
void FormulaDrawDots(FormulaDrawCall& call, int kind);
void FormulaDrawSticks(FormulaDrawCall& call);
void FormulaDrawVolumeSticks(FormulaDrawCall& call);
void FormulaDrawArrows(FormulaDrawCall& call, int kind);
void FormulaDrawTwoPointLines(FormulaDrawCall& call);
void FormulaDrawRays(FormulaDrawCall& call);
void FormulaDrawSegmentColoured(FormulaDrawCall& call);
void FormulaDrawClippedLine(FormulaDrawCall& call);
void FormulaDrawVerticalLines(FormulaDrawCall& call);
// Texts, numbers, icons and bitmaps at bars (13, 14, 16, 19, 21), the fixed text (27), the
// alert sound (32) and the alert text (36).
void FormulaDrawPlaced(FormulaDrawCall& call, int kind);
void FormulaDrawFixedText(FormulaDrawCall& call);
void FormulaPlayAlertSound(FormulaDrawCall& call);
// Kind 37: mails the alert; draws nothing.
void FormulaSendAlertMail(FormulaDrawCall& call);
void FormulaDrawAlertText(FormulaDrawCall& call);
