// Scrolling a 1,000-row styled list (8 columns, one of them drawn by a cell drawer) in
// 1280 x 800 row by row to the end with a full repaint each step, against drawing the same
// visible rows with Cairo and Pango directly (backgrounds, grid lines, texts). A step of the
// list should cost at most twice the direct drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <string>

#include "controls/StyleListCtrl.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kRows = 1000;
constexpr int kColumns = 8;
constexpr int kColumnWidth = 160;
constexpr int kRowHeight = 25;
constexpr int kHeaderHeight = 22;

std::wstring CellText(int row, int column)
{
    switch (column) {
    case 0: return std::to_wstring(600000 + row);
    case 1: return L"证券" + std::to_wstring(row % 977);
    default: return std::to_wstring((row * 37 + column * 101) % 10000) + L"." + std::to_wstring((row + column) % 100);
    }
}

// The drawer column: its text in bold-looking double print, as a caller's drawer might.
class DoubleDrawer : public CListItemEx2 {
public:
    void Draw(CDC* dc, CRect* rect, int, int, const wchar_t* text, UINT format) override
    {
        dc->DrawText(text, -1, rect, format);
        CRect shifted(*rect);
        shifted.OffsetRect(1, 0);
        dc->DrawText(text, -1, &shifted, format);
    }
};

struct Fixture {
    CWnd frame;
    CStyleListCtrl2 list;
};

Fixture& Shared()
{
    static Fixture* f = [] {
        setenv("VEKO_HEADLESS", "1", 0);
        auto* made = new Fixture;
        made->frame.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), HMENU());
        made->list.m_style.SetListItemClass(1, new DoubleDrawer);
        made->list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, RECT { 0, 0, kWidth, kHeight }, &made->frame, 1);
        for (int c = 0; c < kColumns; ++c)
            made->list.InsertColumn(c, (L"列" + std::to_wstring(c)).c_str(), c < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT, kColumnWidth);
        for (int r = 0; r < kRows; ++r) {
            made->list.InsertItem(r, CellText(r, 0).c_str());
            for (int c = 1; c < kColumns; ++c) made->list.SetItemText(r, c, CellText(r, c).c_str());
        }
        platform::headless::PumpUntilIdle();
        return made;
    }();
    return *f;
}

void BM_StyleListScrollStep(benchmark::State& state)
{
    Fixture& f = Shared();
    f.list.SendMessage(WM_VSCROLL, SB_TOP);
    const int page = f.list.GetCountPerPage();
    for (auto _ : state) {
        if (f.list.GetTopIndex() + page >= kRows) f.list.SendMessage(WM_VSCROLL, SB_TOP);
        else f.list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
        f.list.Invalidate(TRUE);
        f.list.UpdateWindow();
    }
    state.counters["rows_per_page"] = page;
}
BENCHMARK(BM_StyleListScrollStep)->Unit(benchmark::kMillisecond);

void BM_CairoSameRows(benchmark::State& state)
{
    const int page = (kHeight - kHeaderHeight) / kRowHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("AR PL UMing CN");
    pango_font_description_set_absolute_size(desc, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    int top = 0;
    for (auto _ : state) {
        top = top + page >= kRows ? 0 : top + 1;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0xEB / 255.0, 0xEB / 255.0, 0xEB / 255.0);
        cairo_rectangle(cr, 0, 0, kWidth, kHeaderHeight);
        cairo_fill(cr);
        for (int c = 0; c < kColumns; ++c) {
            const std::string title = "列" + std::to_string(c);
            pango_layout_set_text(layout, title.c_str(), -1);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, c * kColumnWidth + 5, 4);
            pango_cairo_show_layout(cr, layout);
        }
        for (int r = top; r <= top + page && r < kRows; ++r) {
            const int y = kHeaderHeight + (r - top) * kRowHeight;
            const double shade = (r % 2) ? 0xEE / 255.0 : 1.0;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, 0, y, kWidth, kRowHeight);
            cairo_fill(cr);
            for (int c = 0; c < kColumns; ++c) {
                const std::wstring wide = CellText(r, c);
                std::string text;
                for (wchar_t ch : wide) {
                    if (ch < 0x80) {
                        text += static_cast<char>(ch);
                    } else {
                        text += static_cast<char>(0xE0 | (ch >> 12));
                        text += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
                        text += static_cast<char>(0x80 | (ch & 0x3F));
                    }
                }
                pango_layout_set_text(layout, text.c_str(), -1);
                PangoRectangle logical;
                pango_layout_get_pixel_extents(layout, nullptr, &logical);
                const int x = c < 2 ? c * kColumnWidth + 1 : (c + 1) * kColumnWidth - 1 - logical.width;
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_move_to(cr, x, y + (kRowHeight - logical.height) / 2);
                pango_cairo_show_layout(cr, layout);
                cairo_set_source_rgb(cr, 0xF3 / 255.0, 0xF3 / 255.0, 0xF3 / 255.0);
                cairo_move_to(cr, (c + 1) * kColumnWidth - 0.5, y);
                cairo_line_to(cr, (c + 1) * kColumnWidth - 0.5, y + kRowHeight);
                cairo_stroke(cr);
            }
            cairo_move_to(cr, 0, y + kRowHeight - 0.5);
            cairo_line_to(cr, kWidth, y + kRowHeight - 0.5);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
    }
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoSameRows)->Unit(benchmark::kMillisecond);

}  // namespace
