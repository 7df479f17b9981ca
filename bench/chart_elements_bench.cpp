// The charts' drawn elements against what they save in the same run:
// - a crosshair move (erase and draw again) on a 1920 x 1080 chart against copying the whole
//   picture from its back buffer once: the move should cost at most 0.05 times the copy;
// - a paint of a 40-row, 8-column simple list with striped rows and right-aligned texts against
//   CairoListRows drawing the same rows: at most 1.5 times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "cairo_reference.h"
#include "charts/element/CrossCursor.h"
#include "charts/element/SimpleListGraph.h"

namespace {

constexpr int ChartWidth = 1920;
constexpr int ChartHeight = 1080;

struct BenchPicture {
    BenchPicture(int width, int height)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(HWND(), screen);
        old = SelectObject(dc, bitmap);
        RECT all { 0, 0, width, height };
        HBRUSH brush = CreateSolidBrush(RGB(20, 30, 40));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~BenchPicture()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void BM_CrossCursorMove(benchmark::State& state)
{
    BenchPicture screen(ChartWidth, ChartHeight), back(ChartWidth, ChartHeight);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CrossCursor cross;
    cross.m_pen = &pen;
    cross.m_backBuffer = back.dc;
    cross.m_mode = 0;
    cross.Show(true);
    const RECT rect { 0, 0, ChartWidth, ChartHeight };
    int step = 0;
    for (auto _ : state) {
        cross.m_set = { 100 + step % 1700, 50 + step % 1000 };
        cross.Erase(screen.dc);
        cross.Update(screen.dc, &rect);
        ++step;
    }
    DeleteObject(pen);
}
BENCHMARK(BM_CrossCursorMove);

void BM_WholePictureBitBlt(benchmark::State& state)
{
    BenchPicture screen(ChartWidth, ChartHeight), back(ChartWidth, ChartHeight);
    for (auto _ : state) BitBlt(screen.dc, 0, 0, ChartWidth, ChartHeight, back.dc, 0, 0, SRCCOPY);
}
BENCHMARK(BM_WholePictureBitBlt);

constexpr int ListColumns = 8;
constexpr int ColumnWidth = 100;
constexpr int RowHeight = 20;
constexpr int ListRows = 40;

// Rows drawn as the reference draws them: every other row striped, "row.column" right-aligned.
class BenchList : public CSimpleListGraph {
public:
    BenchList(ElementHost* host, CBaseUI* parent) : CSimpleListGraph(host, parent)
    {
        m_stripe = CreateSolidBrush(RGB(235, 242, 252));
        m_background = CreateSolidBrush(RGB(255, 255, 255));
        m_headerBack = RGB(235, 235, 235);
        for (int c = 0; c < ListColumns; ++c) {
            m_header.positions.push_back(ColumnWidth);
            m_header.titles.push_back(L"列" + std::to_wstring(c));
            m_header.formats.push_back(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        m_rowCount = 100000;
    }
    ~BenchList() override { DeleteObject(m_stripe); }

    void DrawCell(HDC dc, int row, int column, RECT* cell) override
    {
        const int index = m_firstRow + row;
        if (column == 0 && index % 2) {
            RECT band { 0, cell->top, ListColumns * ColumnWidth, cell->bottom };
            FillRect(dc, &band, m_stripe);
        }
        SetTextColor(dc, RGB(30, 30, 30));
        const std::wstring text = std::to_wstring(1000 + index) + (column < 10 ? L".0" : L".") + std::to_wstring(column);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }

private:
    HBRUSH m_stripe;
};

void BM_SimpleListPaint(benchmark::State& state)
{
    const int width = ListColumns * ColumnWidth, height = RowHeight * (ListRows + 1);
    BenchPicture target(width, height);
    ElementHost host { HWND(), target.dc };
    BenchList list(&host, nullptr);
    list.SetPos(0, 0, width, height);
    int first = 0;
    for (auto _ : state) {
        list.m_firstRow = first++ % 1000;
        list.Paint(target.dc, nullptr);
    }
}
BENCHMARK(BM_SimpleListPaint);

void BM_CairoListRows(benchmark::State& state)
{
    // 40 rows below the title band, the last one clipped by a pixel as in the list.
    CairoListRows rows(ListColumns * ColumnWidth, RowHeight * (ListRows + 1) - 1, RowHeight, ListColumns, ColumnWidth);
    int first = 0;
    for (auto _ : state) rows.Paint(first++ % 1000);
}
BENCHMARK(BM_CairoListRows);

}  // namespace
