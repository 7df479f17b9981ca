// What the canvas lights in its image over the charts' own transform, what it lays over a window's
// picture, and the bad input after which it must still draw.
#include <cmath>
#include <limits>
#include <vector>

#include "CanvasFixture.h"
#include "drawing/geometry/LabelGeometry.h"
#include "platform/wingdi.h"
#include "sdk/util/DpiScale.h"

namespace {

using namespace drawingtest;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST_F(CanvasTest, AHeroLineLightsItsRowOnlyAndResizingClearsEverything)
{
    canvas.DrawHeroLine({ 0, 10 }, L"");
    // Canvas y runs upward, so y = 10 on a canvas 100 high is image row 90. The total of 200
    // further down shows that no other row was touched.
    EXPECT_EQ(LitInRow(90), 200);
    EXPECT_EQ(Pixel(0, 90), 0xFFFAFFF8u);
    EXPECT_EQ(Pixel(199, 90), 0xFFFAFFF8u);
    EXPECT_EQ(LitInRow(80), 0);
    EXPECT_EQ(LitInRow(99), 0);
    EXPECT_EQ(LitPixels(), 200);

    impl->SetSize(300, 50);
    int width = 0, height = 0;
    impl->GetSize(width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 50);
    EXPECT_EQ(canvas.GetWidth(), 300u);
    EXPECT_EQ(canvas.GetHeigh(), 50u);
    // LitPixels asks for the current size, so this covers the whole new 300 × 50 image, not just
    // the old area.
    EXPECT_EQ(LitPixels(), 0);

    impl->Clear(0xFF0000FF);
    EXPECT_EQ(Pixel(150, 25), 0xFF0000FFu);
}

TEST_F(CanvasTest, PaintingOverAWhitePictureLeavesItWhereNothingWasDrawn)
{
    HDC screen = ::GetDC(HWND());
    HDC memory = ::CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and
    // one compatible with that would have no colours.
    HBITMAP picture = ::CreateCompatibleBitmap(screen, 240, 140);
    // The old bitmap is kept so it can be selected back at the end; a bitmap must not be deleted
    // while a context still holds it.
    HGDIOBJ previous = ::SelectObject(memory, picture);
    const RECT all { 0, 0, 240, 140 };
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(memory, &all, white);

    canvas.FillRect({ 10, 10 }, { 30, 30 }, L"1");  // opaque black
    canvas.FillRect({ 100, 10 }, { 120, 30 }, L"2");  // 0xA000F5FF, partly transparent
    // The 200 × 100 canvas goes to (20, 20), leaving a margin of 20 on each side of the 240 × 140
    // picture. Canvas point (20, 20) is image (20, 80) and so lands on (40, 100).
    impl->PaintTo(memory, 20, 20);

    EXPECT_EQ(::GetPixel(memory, 5, 5), RGB(255, 255, 255));      // outside the canvas
    EXPECT_EQ(::GetPixel(memory, 20 + 150, 20 + 50), RGB(255, 255, 255));  // nothing drawn there
    EXPECT_EQ(::GetPixel(memory, 20 + 20, 20 + 80), RGB(0, 0, 0));
    // Alpha 0xA0 is 160 of 255, so over white the red falls to about 95, green comes to about 249
    // and blue stays 255. The checks rule out both an untouched background and a colour copied
    // without blending.
    const COLORREF blended = ::GetPixel(memory, 20 + 110, 20 + 80);
    EXPECT_NE(blended, RGB(255, 255, 255));
    EXPECT_NE(blended, RGB(0, 245, 255));
    EXPECT_EQ(GetBValue(blended), 255);
    EXPECT_LT(GetRValue(blended), 200);

    ::SelectObject(memory, previous);
    ::DeleteObject(white);
    ::DeleteObject(picture);
    ::DeleteDC(memory);
    ::ReleaseDC(HWND(), screen);
}

TEST_F(CanvasTest, ALabelStandingOnItsPointFillsTheMeasuredOutline)
{
    // Opaque blue inside and opaque red at the edge let a single pixel tell which part of the
    // label it belongs to.
    manager->AddBrush(L"fill", std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xFF0000FF)));
    manager->AddPen(L"edge", std::make_shared<Gdiplus::Pen>(Gdiplus::Color(0xFFFF0000), 1.0f));
    float w = 0, h = 0;
    MeasureLabelText(manager->GetFont(L"1"), L"标签", w, h);
    // The box is the measured text plus 20 across and 16 down. The two assertions after it stop
    // the test if the text measured as nothing, as the pixel positions would then mean little.
    const int W = int(w) + 20, H = int(h) + 16;
    ASSERT_GT(W, 20);
    ASSERT_LT(60 - H, 60);

    canvas.DrawLabel({ 20, 60 }, { 0, 0 }, L"标签", L"1", L"edge", L"fill", LabelOnPoint);
    // Canvas (x, y) is image (x, 100 - y); the box runs from P1 to P1 + (W, -H).
    EXPECT_EQ(Pixel(22, 100 - 58), 0xFF0000FFu);                  // inside, clear of the text
    // With H = 30 the box covers image rows 40 to 70, and this reads row 68, two pixels in from
    // the lower right corner. The misses below keep three pixels away from the outline.
    EXPECT_EQ(Pixel(20 + W - 2, 100 - (60 - H + 2)), 0xFF0000FFu);
    EXPECT_EQ(Pixel(20 + W + 3, 100 - (60 - H / 2)), 0u);          // right of it
    EXPECT_EQ(Pixel(20 + W / 2, 100 - 63), 0u);                    // above it
    EXPECT_EQ(Pixel(20 + W / 2, 100 - (60 - H - 3)), 0u);          // below it
    EXPECT_EQ(Pixel(20 + W / 2, 100 - 60), 0xFFFF0000u);           // its top edge
}

// Each bad case is followed by a line that must still light its row.
TEST_F(CanvasTest, BadInputDrawsNothingOrLittleAndTheCanvasStillDraws)
{
    // A million copies of one point make a polygon without any area. The other list runs round an
    // ellipse that fits the canvas, about 159 times over, since it covers 1000 radians.
    const std::vector<gePoint> huge(1000000, gePoint(5, 5));
    std::vector<gePoint> many;
    for (int i = 0; i < 1000000; ++i) many.emplace_back(100 + 50 * std::cos(i * 1e-3), 50 + 40 * std::sin(i * 1e-3));
    const gePoint bad[] = { { NaN, 10 }, { 10, Inf }, { -Inf, 0 }, { NaN, NaN } };
    const struct {
        const char* name;
        // The lambdas capture by reference and run only in the loop at the end, so the point lists
        // have to live until then.
        std::function<void()> draw;
        // False doesn't demand that something is drawn; it only drops the check for an empty
        // image.
        bool drawsNothing;
    } cases[] = {
        { "NaN and infinite points",
          [&] {
              for (const gePoint& p : bad) {
                  canvas.DrawLine(p, { 50, 50 }, 3, L"");
                  canvas.DrawRay(p, 1, L"");
                  canvas.DrawCircle(p, 10, L"");
                  canvas.DrawRect(p, { 50, 50 }, L"");
                  canvas.FillEllipse(p, 10, 10, L"1");
                  canvas.DrawText(L"x", p, L"1");
                  canvas.DrawLabelText(L"x", p, L"1");
                  canvas.DrawAnchor(p, L"");
                  const gePoint triangle[] = { p, { 10, 10 }, { 50, 80 } };
                  canvas.FillPolygon(triangle, 3, L"1");
                  canvas.DrawPLine(triangle, 3, L"");
                  canvas.DrawLabel(p, { 10, 10 }, L"x", L"1", L"", L"1", 1);
              }
              canvas.DrawRay({ 50, 50 }, NaN, L"");
              canvas.DrawArc({ 50, 50 }, 10, 10, NaN, 1, L"");
              canvas.DrawEllipse({ 50, 50 }, NaN, 10, L"");
          },
          true },
        { "a radius of 1e300",
          [&] {
              // Such a radius is far beyond the range of a float, about 3.4e38, which is what GDI+
              // takes for coordinates.
              canvas.DrawCircle({ 50, 50 }, 1e300, L"");
              canvas.FillEllipse({ 50, 50 }, 1e300, 1e300, L"1");
              canvas.FillPie({ 50, 50 }, 1e300, 5, 0, 1, L"1");
          },
          true },
        { "a sweep of 1e9", [&] { canvas.DrawArc({ 100, 50 }, 20, 20, 0, 1e9, L""); }, false },
        { "a million-point polygon",
          [&] {
              canvas.FillPolygon(many.data(), static_cast<int>(many.size()), L"1");
              canvas.DrawPolygon(huge.data(), static_cast<int>(huge.size()), L"");
          },
          false },
        { "a zero-size canvas",
          [&] {
              impl->SetSize(0, 0);
              canvas.DrawHeroLine({ 0, 10 }, L"");
              canvas.FillRect({ 0, 0 }, { 10, 10 }, L"1");
              canvas.DrawLabel({ 20, 60 }, { 0, 0 }, L"x", L"1", L"", L"1", 0);
              impl->PaintTo(HDC(), 0, 0);
              impl->SetSize(-5, 7);
              // Puts the fixture's size back. The pixel count after this case and the line that
              // follows it, as well as the later cases, rely on 200 × 100.
              impl->SetSize(200, 100);
          },
          true },
        { "empty and long style names",
          [&] {
              canvas.DrawLine({ 10, 20 }, { 90, 20 }, 0, std::wstring(10000, L'p'));
              canvas.DrawText(L"x", { 10, 90 }, L"");
          },
          false },
        { "a text of 100,000 characters", [&] { canvas.DrawText(std::wstring(100000, L'字'), { 0, 95 }, L"1"); }, false },
        { "far points",
          [&] {
              canvas.DrawLine({ -1e12, 50 }, { 1e12, 50.5 }, 0, L"");
              canvas.DrawLine({ 1e300, 1e300 }, { 50, 50 }, 3, L"");
              const gePoint far[] = { { 1e300, 0 }, { 10, 10 }, { 50, 80 } };
              canvas.FillPolygon(far, 3, L"1");
          },
          false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        impl->Clear(0);
        c.draw();
        if (c.drawsNothing) {
            EXPECT_EQ(LitPixels(), 0);
        }
        // Cleared again so that pixels a case left in row 90 can't pass for the line drawn next.
        impl->Clear(0);
        canvas.DrawLine({ 0, 10 }, { 200, 10 }, 0, L"default");
        EXPECT_EQ(LitInRow(90), 200);
    }
}

TEST_F(CanvasTest, DpiLengthsScaleByTheHorizontalFactor)
{
    EXPECT_EQ(canvas.GetDPILen(10), 10);
    // The two axes differ on purpose: 144 / 96 gives 1.5, while the vertical factor would leave
    // lengths as they are. So 10 becomes 15, and 3 becomes 4.5, which comes back as 4.
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = 144;
        y = 96;
        return true;
    });
    EXPECT_EQ(canvas.GetDPILen(10), 15);
    EXPECT_EQ(canvas.GetDPILen(3), 4);
    // The reader outlives the test, so it has to be reset for the tests that follow. The checks
    // above are EXPECT and not ASSERT, so a failed one still lets this line run.
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
}

// Doesn't use the fixture, whose constructor would set a transform.
TEST(CanvasWithoutTransform, DrawsNothing)
{
    ManagerStage stage;
    LineKitMgr::GetInstance()->OnInit();
    Canvas canvas(50, 50);
    canvas.DrawLine({ 0, 10 }, { 50, 10 }, 0, L"");
    canvas.FillRect({ 0, 0 }, { 50, 50 }, L"");
    auto* impl = dynamic_cast<CanvasImpl*>(canvas.GetImpl().get());
    ASSERT_TRUE(impl);
    ASSERT_TRUE(impl->GetImage());
    // Starts at a value other than 0, so the check can pass only if GetPixel really wrote a
    // transparent pixel. Image (25, 40) is canvas (25, 10), which both the line and the rectangle
    // would cover.
    Gdiplus::Color color(1);
    impl->GetImage()->GetPixel(25, 40, &color);
    EXPECT_EQ(color.GetValue(), 0u);
    EXPECT_EQ(canvas.GetWidth(), 50u);
}

}  // namespace
