// What the formula renderer's tests share: a black memory picture, output lines built by hand,
// calculation bars one minute apart with the same times on the chart's axis, a plain drawing
// context, and theme pens and brushes of known colours put into the UI property manager.
// Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/FormulaGdiCache.h"
#include "charts/layers/FormulaOutputRenderer.h"
#include "platform/wingdi.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace formulatest {

inline constexpr COLORREF Back = RGB(0, 0, 0);
inline constexpr COLORREF White = RGB(255, 255, 255);
inline constexpr COLORREF Rising = RGB(200, 0, 0);
inline constexpr COLORREF Falling = RGB(0, 180, 0);
inline constexpr COLORREF Level = RGB(0, 0, 200);
inline constexpr COLORREF Common = RGB(100, 110, 120);
inline constexpr COLORREF Red = RGB(255, 0, 0);

// The theme objects the renderer selects, of the colours above; put back before each test
// (other tests of the program may load a theme). Made again after the manager read a theme
// anew, which deleted the ones it held.
inline void ApplyTheme()
{
    struct Objects {
        ChartPens pens;
        ChartBrushes brushes;
    };
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    static std::uint32_t madeAt = Veko::Kernel::g_containerGeneration.load();
    static Objects* objects = nullptr;
    if (objects && madeAt != Veko::Kernel::g_containerGeneration.load()) {
        delete objects;
        objects = nullptr;
    }
    madeAt = Veko::Kernel::g_containerGeneration.load();
    if (!objects) objects = [] {
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        auto* o = new Objects;
        o->pens.kLineUp = CreatePen(PS_SOLID, 1, Rising);
        o->pens.kLineDown = CreatePen(PS_SOLID, 1, Falling);
        o->pens.kLineFlat = CreatePen(PS_SOLID, 1, Level);
        o->pens.common = CreatePen(PS_SOLID, 1, Common);
        o->pens.commonInverse = CreatePen(PS_SOLID, 1, Common ^ 0xFFFFFF);
        o->pens.white = CreatePen(PS_SOLID, 1, White);
        o->pens.axisDotted = CreatePen(PS_DOT, 1, RGB(9, 9, 9));
        o->brushes.kLineUp = CreateSolidBrush(Rising);
        o->brushes.kLineDown = CreateSolidBrush(Falling);
        o->brushes.kLineFlat = CreateSolidBrush(Level);
        o->brushes.common = CreateSolidBrush(Common);
        o->brushes.commonInverse = CreateSolidBrush(Common ^ 0xFFFFFF);
        return o;
    }();
    ui->pens.kLineUp = objects->pens.kLineUp;
    ui->pens.kLineDown = objects->pens.kLineDown;
    ui->pens.kLineFlat = objects->pens.kLineFlat;
    ui->pens.common = objects->pens.common;
    ui->pens.commonInverse = objects->pens.commonInverse;
    ui->pens.white = objects->pens.white;
    ui->pens.axisDotted = objects->pens.axisDotted;
    ui->brushes.kLineUp = objects->brushes.kLineUp;
    ui->brushes.kLineDown = objects->brushes.kLineDown;
    ui->brushes.kLineFlat = objects->brushes.kLineFlat;
    ui->brushes.common = objects->brushes.common;
    ui->brushes.commonInverse = objects->brushes.commonInverse;
    ui->colors.common = Common;
    ui->colors.kLineUp = Rising;
    ui->colors.kLineDown = Falling;
    ui->colors.kLineFlat = Level;
    ui->settings.antiAlias = false;
    ui->settings.hollowUp = false;
    ui->settings.hollowDown = false;
}

// An output line of `count` rows and `columns` further columns, all empty.
class Line {
public:
    Line(int kind, int count, int columns = 0)
    {
        record.kind = static_cast<std::uint8_t>(kind);
        record.count = static_cast<std::uint32_t>(count);
        record.values = new CalcParam[static_cast<std::size_t>(count)];
        if (columns > 0) {
            record.furtherLength = static_cast<std::uint32_t>(count * columns);
            record.further = new CalcParam[record.furtherLength];
        }
    }
    CalcParam& At(int column, int row)
    {
        return column == 0 ? record.values[row] : record.further[(column - 1) * record.count + row];
    }
    void Set(int row, double v, int column = 0) { At(column, row) = CalcParam::MakeDouble(v); }
    void SetInt(int row, int v, int column = 0) { At(column, row) = CalcParam::MakeInt(v); }
    void Fill(double v)
    {
        for (std::uint32_t r = 0; r < record.count; ++r) Set(static_cast<int>(r), v);
    }

    _outputdata record;
};

// `bars` calculation bars and an axis of `positions` times, both from the same first minute.
struct Series {
    Series(int barCount, int positions)
    {
        const Veko::Utility::VirDate start(2026, 3, 2, 9, 0, 0);
        for (int i = 0; i < barCount; ++i) {
            Veko::KLineBar bar;
            bar.DateTime = start.PlusSeconds(60LL * i);
            bar.Open = bar.Close = 100;
            bars.push_back(bar);
        }
        for (int i = 0; i < positions; ++i) axis.push_back(start.PlusSeconds(60LL * i));
    }
    std::vector<Veko::KLineBar> bars;
    std::vector<Veko::Utility::VirDate> axis;
};

// Rows: y(v) = 100 - int(v); bar centres: x(i) = 8 i + 6.
inline FormulaDrawContext PlainContext(int visible = 25)
{
    FormulaDrawContext c;
    c.visibleCount = visible;
    c.gap = 2;
    c.bodyWidth = 6;
    c.minimum = 0;
    c.maximum = 100;
    c.matchByTime = 1;
    c.spanCount = visible;
    return c;
}

inline constexpr RECT PlainPlot { 0, 0, 200, 100 };

class Canvas {
public:
    Canvas(int w = 240, int h = 130) : width(w), height(h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(Back);
        const RECT all { 0, 0, w, h };
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    int Count(COLORREF ink) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y) == ink;
        return n;
    }
    int Inked() const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y) != Back;
        return n;
    }
    // '#' where a pixel of the row is not the background.
    std::string Row(int y, int from, int to) const
    {
        std::string s;
        for (int x = from; x < to; ++x) s += At(x, y) != Back ? '#' : '.';
        return s;
    }
    std::string Column(int x, int from, int to) const
    {
        std::string s;
        for (int y = from; y < to; ++y) s += At(x, y) != Back ? '#' : '.';
        return s;
    }
    void Draw(const _outputdata* line, const Series& series, FormulaDrawContext& context, COLORREF colour = Red,
              int width = 1, const RECT& plot = PlainPlot)
    {
        static const Veko::BaseItemData item;
        FormulaOutputRenderer(dc, static_cast<int>(colour), width, line, series.bars.data(),
                              static_cast<int>(series.bars.size()), series.axis, item, context, plot);
    }

    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

}  // namespace formulatest
