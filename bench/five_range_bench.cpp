// A quote push into a 230 x 330 five-level book: GetPrimaryData (the quote block copied from the
// quote data service) and DrawView (the twelve rows drawn into a memory bitmap and copied to the
// window), against the same twelve rows drawn with Cairo and Pango directly (a fill, a frame,
// three lines, the labels, prices and volumes, measured and aligned) and copied to a
// window-sized surface. A push should cost at most 1.5 times the direct drawing and under 0.2 ms.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FakeTheme.h"
#include "NullAdvanceData.h"
#include "base_data_service.h"
#include "controls/CustomFiveRangeInfo.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace {

constexpr int kBookWidth = 230;
constexpr int kBookHeight = 330;

// The constructor runs during static initialisation, so the variable is set before a benchmark in
// this file creates a window. The last argument of 1 replaces a value already in the environment.
struct FiveRangeScreen {
    FiveRangeScreen() { setenv("VEKO_HEADLESS", "1", 1); }
} const g_fiveRangeScreen;

class BenchQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR&) override { return item; }
    // Answers with the number of bytes copied. A buffer shorter than the whole quote gets 0 and is
    // left untouched, so a caller doesn't see half a quote.
    std::int32_t CopyQuote(const Veko::STKPTR&, void* dst, std::uint32_t len) override
    {
        if (len < sizeof quote) return 0;
        std::memcpy(dst, &quote, sizeof quote);
        return static_cast<std::int32_t>(sizeof quote);
    }
    std::shared_ptr<Veko::BaseItemData> item { std::make_shared<Veko::BaseItemData>() };
    // Rewritten by the benchmark before each push and read back through CopyQuote, so it is the
    // channel between FillQuote and the book.
    Veko::DynItemData quote;
};

class BenchAdvance : public chartstest::NullAdvanceData {
public:
    // INT_MIN marks a missing value: (INT_MIN, 7) gives 7, while (0, 7) gives 0 because zero
    // counts as a value. If both are INT_MIN, the result is INT_MIN.
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override
    {
        return first == INT_MIN ? second : first;
    }
};

// The book of push i: every level moves by one step on odd pushes.
void FillQuote(Veko::DynItemData& q, int push)
{
    // Alternating between 0 and 1 makes each push differ from the one before. Push 0 has Now
    // 350000, first ask 350001 and first bid 349999; push 1 has 350001, 350002 and 350000.
    const int shift = push % 2;
    q.LastClear = 350000;
    q.Now = 350000 + shift;
    q.RiseLimit = 380000;
    q.FallLimit = 320000;
    for (int i = 0; i < 5; ++i) {
        // Asks climb away from the last price and bids fall away from it: at i = 4 and shift 0
        // they are 350005 and 349995. Bid volumes leave out the shift and stay at 11 to 15.
        q.Levels[i].AskPrice = 350001 + i + shift;
        q.Levels[i].AskVolume = 21 + i + shift;
        q.Levels[i].BidPrice = 349999 - i + shift;
        q.Levels[i].BidVolume = 11 + i;
    }
}

class BookOwner : public CDialogEx {
public:
    BookOwner() : CDialogEx(1, nullptr)
    {
        m_template = std::make_unique<platform::DialogTemplate>(1, short(10), short(10), WS_POPUP | WS_VISIBLE);
        CreateIndirect(m_template.get(), nullptr);
        // The extra 20 pixels leave a margin of 10 on each side of the book, which is placed at
        // (10, 10) and ends at (240, 340). SWP_NOZORDER makes the null insert-after window
        // ignored.
        SetWindowPos(nullptr, 0, 0, kBookWidth + 20, kBookHeight + 20, SWP_NOZORDER | SWP_NOACTIVATE);
    }

private:
    std::unique_ptr<platform::DialogTemplate> m_template;
};

// Everything up to the loop is setup outside the measured time: the fake services, the owner
// dialog and the book. Each iteration then changes the quote, has the book fetch it and draws the
// result.
void BM_FiveRangeBookPush(benchmark::State& state)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    Veko::Utility::Handle<BenchQuotes> quotes { new BenchQuotes };
    Veko::Utility::Handle<BenchAdvance> advance { new BenchAdvance };
    quotes->item->PriceRate = 100;
    quotes->item->Deci = 2;
    quotes->item->VolShowUnit = 1;
    // Both fakes are in the registry before the book is created, so a lookup made during its
    // creation or by SetStkPtr can already find them.
    stage.registry->RegisterAPI(quotes);
    stage.registry->RegisterAPI(advance);
    BookOwner owner;
    CVkCustomFiveRangeInfo2 book;
    book.Create(RECT { 10, 10, 10 + kBookWidth, 10 + kBookHeight }, &owner, 1);
    book.SetStkPtr(Veko::STKPTR(1, L"rb2705"));
    book.SetPriceTick(0.01);
    // Handles the messages left by creating the windows, so their cost doesn't fall into the first
    // timed pushes.
    platform::headless::PumpUntilIdle();
    // One DC serves the whole loop, which keeps getting and releasing it out of the timing. It is
    // released before its window is destroyed.
    HDC window = ::GetDC(book.m_hWnd);
    int push = 0;
    for (auto _ : state) {
        FillQuote(quotes->quote, push++);
        book.GetPrimaryData();
        book.DrawView(window);
    }
    ::ReleaseDC(book.m_hWnd, window);
    book.DestroyWindow();
    owner.DestroyWindow();
}
BENCHMARK(BM_FiveRangeBookPush)->Unit(benchmark::kMicrosecond);

// Places the text by its measured pixel size: centred between left and right, or ending at right,
// and centred vertically in both cases. A text 30 wide in a 57.5 column starts 13.75 from its left
// edge. Nothing clips a text wider than its column, and the colour is whatever source the caller
// set last.
void ShowText(cairo_t* cr, PangoLayout* layout, const char* text, double left, double right, double top, double bottom,
              bool alignRight)
{
    pango_layout_set_text(layout, text, -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_move_to(cr, alignRight ? right - w : left + (right - left - w) / 2, top + (bottom - top - h) / 2);
    pango_cairo_show_layout(cr, layout);
}

void BM_CairoSameTwelveRows(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kBookWidth, kBookHeight);
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBookWidth, kBookHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_t* out = cairo_create(window);
    PangoFontDescription* plain = pango_font_description_from_string("AR PL UMing CN");
    PangoFontDescription* bold = pango_font_description_from_string("Arial Bold");
    // An absolute size is in device units times PANGO_SCALE, so these are 12 and 15 pixels
    // whatever the font resolution.
    pango_font_description_set_absolute_size(plain, 12 * PANGO_SCALE);
    pango_font_description_set_absolute_size(bold, 15 * PANGO_SCALE);
    PangoLayout* label = pango_cairo_create_layout(cr);
    PangoLayout* number = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(label, plain);
    pango_layout_set_font_description(number, bold);
    const char* labels[12] = { "涨停", "五", "四", "三", "二", "一", "一", "二", "三", "四", "五", "跌停" };
    // The three fractions add up to 1 and the volume column gives up 5 pixels as a right margin:
    // 57.5 + 98.57 + 68.93 = 225 of the 230.
    const double l = kBookWidth * 0.25, p = kBookWidth * 0.42857143, v = kBookWidth * 0.32142857 - 5;
    const double rowHeight = 22;
    // Twelve rows of 22 take 264 of the 330 pixels, so the block starts at 33 and leaves 33 below.
    const double top0 = (kBookHeight - 12 * rowHeight) / 2;
    int push = 0;
    char text[32];
    for (auto _ : state) {
        const int shift = push++ % 2;
        cairo_set_source_rgb(cr, 0xF6 / 255.0, 0xF6 / 255.0, 0xF6 / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0xBB / 255.0, 0xBB / 255.0, 0xBB / 255.0);
        cairo_rectangle(cr, 0.5, 0.5, kBookWidth - 1, kBookHeight - 1);
        cairo_stroke(cr);
        for (int r = 0; r < 12; ++r) {
            const double top = top0 + r * rowHeight, bottom = top + rowHeight;
            cairo_set_source_rgb(cr, 0x30 / 255.0, 0x30 / 255.0, 0x30 / 255.0);
            ShowText(cr, label, labels[r], 0, l, top, bottom, false);
            // At shift 0, rows 0 to 5 run from 350006 down to 350001 and rows 6 to 11 from 349999
            // down to 349994. The division by 100 prints 350006 as 3500.06.
            const int price = r < 6 ? 350006 - r + shift : 349999 - (r - 6) + shift;
            std::snprintf(text, sizeof text, "%d.%02d", price / 100, price % 100);
            cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
            ShowText(cr, number, text, l, l + p, top, bottom, true);
            // The first and last rows carry a label and a price but no volume.
            if (r == 0 || r == 11) continue;
            std::snprintf(text, sizeof text, "%d", 10 + r + shift);
            cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
            ShowText(cr, number, text, l + p, l + p + v, top, bottom, true);
        }
        cairo_set_source_rgb(cr, 0xCC / 255.0, 0xD2 / 255.0, 0xE0 / 255.0);
        // The lines fall below row 0, between the two halves and above row 11, at 55, 165 and 275
        // before the half-pixel offset. All three go into one path and are stroked together.
        for (const double y : { top0 + rowHeight, top0 + 6 * rowHeight, top0 + 11 * rowHeight }) {
            cairo_move_to(cr, 5, y + 0.5);
            cairo_line_to(cr, l + p + v, y + 0.5);
        }
        cairo_stroke(cr);
        cairo_surface_flush(surface);
        // The second copy stands in for the book's own copy from its memory bitmap to the window;
        // without it the reference would do less work per push.
        cairo_set_source_surface(out, surface, 0, 0);
        cairo_paint(out);
        cairo_surface_flush(window);
        // Reading a pixel of the final surface keeps the result in use, so the loop's work can't
        // be dropped.
        benchmark::DoNotOptimize(cairo_image_surface_get_data(window)[0]);
    }
    // The layouts took copies of the font descriptions, so the originals still belong to this
    // function and are freed separately.
    g_object_unref(label);
    g_object_unref(number);
    pango_font_description_free(plain);
    pango_font_description_free(bold);
    cairo_destroy(out);
    cairo_destroy(cr);
    cairo_surface_destroy(window);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoSameTwelveRows)->Unit(benchmark::kMicrosecond);

}  // namespace
