// A small sample window drawn headless into a memory DC and compared with a kept golden PNG.
// Run with VEKO_UPDATE_GOLDEN=1 to write the golden image again after a deliberate change.
#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gdi_fixture.h"
#include "golden_sample.h"

namespace {

cairo_surface_t* Capture(const MemoryDc& m)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m.width, m.height);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m.width;
    info.bmiHeader.biHeight = -m.height;
    info.bmiHeader.biBitCount = 32;
    cairo_surface_flush(s);
    std::vector<std::uint32_t> rows(static_cast<size_t>(m.width) * m.height);
    GetDIBits(m.dc, m.bitmap, 0, static_cast<UINT>(m.height), rows.data(), &info, DIB_RGB_COLORS);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < m.height; ++y) std::memcpy(data + y * stride, &rows[static_cast<size_t>(y) * m.width], m.width * 4);
    cairo_surface_mark_dirty(s);
    return s;
}

TEST(Golden, SampleWindowMatchesTheKeptImage)
{
    MemoryDc m(200, 120);
    gditest::DrawSample(m.dc);
    cairo_surface_t* shot = Capture(m);
    // Kept in the temporary folder for a look.
    cairo_surface_write_to_png(shot, (std::filesystem::temp_directory_path() / "gdi_sample.png").c_str());

    std::string golden = std::string(GDI_GOLDEN_DIR) + "/sample_window.png";
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_EQ(cairo_surface_write_to_png(shot, golden.c_str()), CAIRO_STATUS_SUCCESS);
    }
    cairo_surface_flush(shot);
    std::vector<std::uint32_t> pixels(200 * 120);
    for (int y = 0; y < 120; ++y)
        std::memcpy(&pixels[y * 200], cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot), 800);
    gditest::ExpectLikeGolden(pixels, 200, 120, golden);
    cairo_surface_destroy(shot);
}

}  // namespace
