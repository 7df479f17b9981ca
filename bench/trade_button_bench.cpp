// Repainting a 140 x 60 second-generation trade button (picture style with price, caption and
// amount line) as an order panel does at each price tick, against the same picture blit and
// three Pango layouts drawn with Cairo directly and copied to a window-sized surface. A tick's
// paint should cost at most twice the direct drawing and under 0.3 ms.
//
// TRADE_BENCH_ITERATIONS=N runs every benchmark exactly N times (for instruction counts under
// valgrind --tool=callgrind, where timing means little).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "FakeTheme.h"
#include "controls/VkTradeButton2.h"
#include "platform/headless.h"

namespace {

constexpr int kWidth = 140;
constexpr int kHeight = 60;
constexpr int kPictureWidth = 40;
constexpr int kPictureHeight = 20;
// Shares of the height, given to the button as split rates and used by the direct drawing to work
// out its bands. At 60 pixels the price ends at 18, the caption runs from 22 to 43 after a 4 pixel
// gap, and the amount takes the rest.
constexpr double kPriceShare = 0.3;
constexpr double kCaptionShare = 0.35;

struct Screen {
    // Runs during static initialisation, so the variable is set before main starts any benchmark
    // and creates a window.
    Screen() { setenv("VEKO_HEADLESS", "1", 1); }
} const g_screen;

// Applied while the benchmarks register, so the variable must be in the environment at process
// start. Without it the library picks the iteration count.
void FixedIterations(benchmark::internal::Benchmark* b)
{
    if (const char* n = std::getenv("TRADE_BENCH_ITERATIONS")) b->Iterations(std::atoi(n));
}

// The price of tick i: two alternating so that every paint has a new text.
std::wstring Price(int i) { return i % 2 ? L"3512.0" : L"3513.0"; }

// The picture: a gradient, drawn the same on both sides.
void PaintPicture(Gdiplus::Bitmap& picture)
{
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            picture.SetPixel(x, y, Gdiplus::Color(255, 200 - 3 * y, 40 + x, 40));
}

LOGFONTW Font(int weight)
{
    LOGFONTW font {};
    // A negative height asks for the character height rather than the cell height: 12 pixels, the
    // size the Cairo side sets.
    font.lfHeight = -12;
    font.lfWeight = weight;
    std::wcscpy(font.lfFaceName, L"宋体");
    return font;
}

void BM_TradeButton2PriceTick(benchmark::State& state)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    auto picture = std::make_unique<Gdiplus::Bitmap>(kPictureWidth, kPictureHeight);
    PaintPicture(*picture);
    stage.theme->skins[L"交易"][L"买入-正常态"] = L"buy.png";
    // The theme takes ownership here, so picture is null afterwards. The key must equal the file
    // name stored in the skin entry above.
    stage.theme->bitmaps[L"buy.png"] = std::move(picture);

    CWnd panel;
    panel.CreateEx(0, AfxDefaultWndClass(), L"panel", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), HMENU());
    CVkTradeButton2 button;
    button.Create(L"买入开仓", WS_CHILD | WS_VISIBLE, RECT { 0, 0, kWidth, kHeight }, &panel, 1);
    button.LoadImageFile(L"交易", L"买入");
    button.SetPriceFont(Font(FW_BOLD));
    button.SetTextFont(Font(FW_NORMAL));
    button.SetAmountFont(Font(FW_NORMAL));
    button.SetTextColor(RGB(255, 255, 255));
    button.SetSplitRate(kPriceShare, kCaptionShare);
    button.SetMaxAmount(20, L"可开");
    // Messages left over from creation and the setters are handled here, so the first timed pass
    // does not pay for them.
    platform::headless::PumpUntilIdle();
    int tick = 0;
    for (auto _ : state) {
        button.SetMoneyText(Price(tick++));
        // Paints the pending update region at once, which puts the repaint inside the timed
        // iteration instead of leaving it queued.
        button.UpdateWindow();
    }
    button.DestroyWindow();
    panel.DestroyWindow();
}
BENCHMARK(BM_TradeButton2PriceTick)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);

// Expects characters below U+0080, written as one byte, or from U+0800 to U+FFFF, written as
// three: U+4E70 becomes E4 B9 B0.
std::string Utf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Sets the text and shows it centred (or right-aligned 10 pixels in) in the band.
void ShowIn(cairo_t* cr, PangoLayout* layout, const std::string& text, double top, double bottom, bool right)
{
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    // The position is the layout's top left corner. A text 40 wide starts at x 50 when centred and
    // at 90 when right-aligned.
    cairo_move_to(cr, right ? kWidth - 10 - w : (kWidth - w) / 2, top + (bottom - top - h) / 2);
    pango_cairo_show_layout(cr, layout);
}

void BM_CairoSameButton(benchmark::State& state)
{
    Gdiplus::Bitmap source(kPictureWidth, kPictureHeight);
    PaintPicture(source);
    cairo_surface_t* picture = source.Surface();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_t* out = cairo_create(window);
    PangoFontDescription* bold = pango_font_description_from_string("AR PL UMing CN Bold");
    PangoFontDescription* plain = pango_font_description_from_string("AR PL UMing CN");
    // An absolute size is in device units, so the text is 12 pixels high whatever the font map's
    // resolution.
    pango_font_description_set_absolute_size(bold, 12 * PANGO_SCALE);
    pango_font_description_set_absolute_size(plain, 12 * PANGO_SCALE);
    PangoLayout* price = pango_cairo_create_layout(cr);
    PangoLayout* caption = pango_cairo_create_layout(cr);
    PangoLayout* amount = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(price, bold);
    pango_layout_set_font_description(caption, plain);
    pango_layout_set_font_description(amount, plain);
    const int band = static_cast<int>(kHeight * kPriceShare);
    const int captionTop = band + 4;
    const int captionBottom = static_cast<int>(kHeight * kCaptionShare + captionTop);
    int tick = 0;
    for (auto _ : state) {
        cairo_save(cr);
        // Stretches the picture by 3.5 across and 3 down. The save and restore around it keep the
        // text and the line unscaled.
        cairo_scale(cr, static_cast<double>(kWidth) / kPictureWidth, static_cast<double>(kHeight) / kPictureHeight);
        cairo_set_source_surface(cr, picture, 0, 0);
        // The filter belongs to the source pattern, which the call above creates anew, so it has
        // to be set again on each pass.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        ShowIn(cr, price, Utf8(Price(tick++)), 2, band, false);
        cairo_set_line_width(cr, 1);
        // With band at 18 the line is centred on y 19.5, so its one pixel width fills row 19
        // instead of blurring over two rows.
        cairo_move_to(cr, 12, band + 1.5);
        cairo_line_to(cr, kWidth - 12, band + 1.5);
        cairo_stroke(cr);
        ShowIn(cr, caption, "买入开仓", captionTop, captionBottom, false);
        cairo_set_source_rgb(cr, 244 / 255.0, 244 / 255.0, 0);
        ShowIn(cr, amount, "可开20", captionBottom, kHeight, true);
        cairo_surface_flush(surface);
        cairo_set_source_surface(out, surface, 0, 0);
        cairo_paint(out);
        cairo_surface_flush(window);
        // Reading a byte of the flushed window surface makes the finished pixels a used result.
        benchmark::DoNotOptimize(cairo_image_surface_get_data(window)[0]);
    }
    g_object_unref(price);
    g_object_unref(caption);
    g_object_unref(amount);
    pango_font_description_free(bold);
    pango_font_description_free(plain);
    cairo_destroy(out);
    cairo_destroy(cr);
    cairo_surface_destroy(window);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoSameButton)->Unit(benchmark::kMicrosecond)->Apply(FixedIterations);

}  // namespace
