// The section tests' kit: the process's UI property manager pinned to colours, fonts, spacing
// and settings of the test's own (restored afterwards), a picture to draw the sections into,
// and probes that count a colour in a rectangle or compare a rectangle with a text drawn alone.
// Test thread only.
#pragma once

#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "InfoPanelKit.h"
#include "charts/common/MemDC.h"
#include "golden_sample.h"

namespace sectionskit {

inline constexpr COLORREF Back = RGB(12, 14, 16);
inline constexpr COLORREF Text = RGB(170, 170, 170);
inline constexpr COLORREF Up = RGB(230, 30, 30);
inline constexpr COLORREF Down = RGB(20, 190, 60);
inline constexpr COLORREF Flat = RGB(245, 245, 245);
inline constexpr COLORREF Volume = RGB(230, 200, 0);
inline constexpr COLORREF Boundary = RGB(0, 90, 200);
inline constexpr COLORREF Code = RGB(0, 200, 200);
inline constexpr COLORREF Name = RGB(250, 250, 120);
inline constexpr COLORREF SelfName = RGB(255, 0, 255);
inline constexpr COLORREF Main = RGB(255, 128, 0);
inline constexpr COLORREF SubMain = RGB(128, 0, 255);

// Pins the manager for the test's life. Fonts are WenQuanYi Zen Hei at sizes scaled by dpi / 96;
// the spacing is 4 scaled the same way.
class PinnedTheme {
public:
    explicit PinnedTheme(int dpi = 96) : m(*GetUIPropertyMgr())
    {
        savedColors = m.colors;
        savedFonts = m.fonts;
        savedBrushes = m.brushes;
        savedPens = m.pens;
        savedMetrics = m.metrics;
        savedSettings = m.settings;
        ChartColors& c = m.colors;
        c.background = Back;
        c.text = Text;
        c.priceUp = Up;
        c.priceDown = Down;
        c.priceFlat = Flat;
        c.volumeText = Volume;
        c.boundary = Boundary;
        c.code = Code;
        c.name = Name;
        c.customStockName = SelfName;
        c.mainContractText = Main;
        c.subMainContractText = SubMain;
        m.brushes.background = Own(CreateSolidBrush(Back));
        m.brushes.priceUp = Own(CreateSolidBrush(Up));
        m.brushes.priceDown = Own(CreateSolidBrush(Down));
        m.pens.boundary = Own(CreatePen(PS_SOLID, 1, Boundary));
        m.fonts.commonText.font = Font(13, dpi);
        m.fonts.commonNumber.font = Font(12, dpi);
        m.fonts.level1Value.font = Font(16, dpi);
        m.fonts.infoCode.font = Font(15, dpi);
        m.fonts.commonSmallerText.font = Font(10, dpi);
        m.metrics.itemPanelMargin = 4 * dpi / 96;
        m.settings.shownFields.clear();
        m.settings.level1FontEnlarge = 0;
        m.settings.changeMethod = 1;
        ResetLevelMarginForTesting();
    }
    ~PinnedTheme()
    {
        m.colors = savedColors;
        m.fonts = savedFonts;
        m.brushes = savedBrushes;
        m.pens = savedPens;
        m.metrics = savedMetrics;
        m.settings = savedSettings;
        for (const auto& release : owned) release();
        ResetLevelMarginForTesting();
    }
    PinnedTheme(const PinnedTheme&) = delete;
    PinnedTheme& operator=(const PinnedTheme&) = delete;

    template <typename T>
    T Own(T object)
    {
        owned.push_back([object] { DeleteObject(object); });
        return object;
    }
    HFONT Font(int size, int dpi)
    {
        LOGFONTW logFont {};
        logFont.lfHeight = -size * dpi / 96;
        wcscpy(logFont.lfFaceName, L"WenQuanYi Zen Hei");
        return Own(CreateFontIndirectW(&logFont));
    }

    CUIPropertyMgr& m;
    ChartColors savedColors;
    ChartFonts savedFonts;
    ChartBrushes savedBrushes;
    ChartPens savedPens;
    ChartMetrics savedMetrics;
    QuoteSettings savedSettings;
    std::vector<std::function<void()>> owned;
};

// An off-screen picture the sections draw into.
class Picture {
public:
    Picture(int width, int height) : width(width), height(height)
    {
        HDC screen = GetDC(HWND());
        bitmap.Resize(screen, width, height);
        ReleaseDC(HWND(), screen);
        Fill(RGB(1, 2, 3));
    }
    HDC dc() const { return bitmap.GetDC(); }
    void Fill(COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all { 0, 0, width, height };
        FillRect(dc(), &all, brush);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc(), x, y); }
    int Count(const RECT& r, COLORREF colour) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    // The rows whose pixel at x has the colour.
    std::vector<int> RowsAt(int x, COLORREF colour) const
    {
        std::vector<int> rows;
        for (int y = 0; y < height; ++y)
            if (At(x, y) == colour) rows.push_back(y);
        return rows;
    }
    std::vector<std::uint32_t> Argb() const
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = At(x, y);
                pixels.push_back(0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
                                 GetBValue(c));
            }
        return pixels;
    }
    // The picture against a kept one; VEKO_UPDATE_GOLDEN=1 keeps it anew.
    void ExpectLikeGolden(const std::string& path) const
    {
        const auto pixels = Argb();
        if (std::getenv("VEKO_UPDATE_GOLDEN")) {
            cairo_surface_t* surface =
                cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data())),
                                                    CAIRO_FORMAT_RGB24, width, height, width * 4);
            ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
            cairo_surface_destroy(surface);
        }
        gditest::ExpectLikeGolden(pixels, width, height, path);
    }

    int width, height;
    MemDC bitmap;
};

// Whether the rectangle of the picture shows exactly `text` drawn alone there with the font,
// colour and flags on the same background.
inline bool ShowsText(const Picture& shot, const RECT& rect, HFONT font, COLORREF colour, UINT flags,
                      const std::wstring& text, COLORREF background = Back)
{
    Picture alone(shot.width, shot.height);
    alone.Fill(background);
    SetBkMode(alone.dc(), TRANSPARENT);
    const HGDIOBJ old = SelectObject(alone.dc(), font);
    SetTextColor(alone.dc(), colour);
    RECT box = rect;
    DrawTextW(alone.dc(), text.c_str(), static_cast<int>(text.size()), &box, flags);
    SelectObject(alone.dc(), old);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (alone.At(x, y) != shot.At(x, y)) return false;
    return true;
}

inline constexpr UINT Flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace sectionskit
