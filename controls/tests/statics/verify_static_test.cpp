// The verification-code pictures: exact checks, codes seeded by the second, tilted "Tahoma"
// digits, the default colours and the colour ranges (an empty range gives its minimum), the
// hand cursor of a created control only, clicks making new codes, the first generation's
// picture kept at its old size, and a golden of a drawn code.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "controls/VkVerifyStatic.h"
#include "platform/headless.h"
#include "platform/wingdi.h"
#include "window_fixture.h"

namespace {

namespace hl = platform::headless;

// The control with a code and a look of the test's choosing.
class VerifyProbe : public CVkVerifyStatic2 {
public:
    void SetLook(const wchar_t* code, const int (&tilts)[4], const COLORREF (&colors)[4])
    {
        wcsncpy(m_szCode, code, 4);
        for (int i = 0; i < 4; ++i) {
            if (m_hFonts[i]) ::DeleteObject(m_hFonts[i]);
            m_hFonts[i] = ::CreateFontW(-18, 0, tilts[i], 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, L"Tahoma");
            m_clrDigits[i] = colors[i];
        }
        Invalidate(TRUE);
    }
};

class OldVerifyProbe : public CVkVerifyStatic {
public:
    SIZE PictureSize() const
    {
        BITMAP bm {};
        if (m_hBitmap) ::GetObjectW(m_hBitmap, sizeof bm, &bm);
        return { bm.bmWidth, bm.bmHeight };
    }
};

LOGFONTW FontOf(HFONT font)
{
    LOGFONTW lf {};
    ::GetObjectW(font, sizeof lf, &lf);
    return lf;
}

// Two codes made within one second (tried again when a second boundary came between).
template <class Make>
void WithinOneSecond(Make make)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        make();
        if (std::time(nullptr) == before) return;
    }
    FAIL() << "no two calls within one second";
}

constexpr DWORD Style = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

}  // namespace

TEST(VerifyStatic, CheckAcceptsTheCodeExactlyAndNothingElse)
{
    wintest::Host host(200, 60);
    VerifyProbe verify;
    verify.Create(L"", Style, RECT { 0, 0, 100, 30 }, &host, 100);
    EXPECT_FALSE(verify.IsHaveCode());
    EXPECT_EQ(verify.Check(L""), 1) << "before any code only the empty text";
    EXPECT_EQ(verify.Check(L"0"), 0);

    verify.SetLook(L"0123", { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
    EXPECT_TRUE(verify.IsHaveCode());
    const struct {
        const wchar_t* text;
        int result;
    } cases[] = { { L"0123", 1 }, { L"123", 0 }, { L"01234", 0 }, { L"0123 ", 0 }, { L"", 0 }, { L"0124", 0 } };
    for (const auto& c : cases) EXPECT_EQ(verify.Check(c.text), c.result) << c.text;
}

TEST(VerifyStatic, CodesOfOneSecondAreTheSameWithTiltedTahomaDigits)
{
    wintest::Host host(200, 60);
    CVkVerifyStatic2 verify;
    verify.Create(L"", Style, RECT { 0, 0, 100, 30 }, &host, 100);
    std::wstring first, second;
    COLORREF colors[2][4] {};
    LOGFONTW fonts[2][4] {};
    WithinOneSecond([&] {
        verify.ChangeCode();
        first = verify.GetCode();
        for (int i = 0; i < 4; ++i) {
            colors[0][i] = verify.GetDigitColor(i);
            fonts[0][i] = FontOf(verify.GetDigitFont(i));
        }
        verify.ChangeCode();
        second = verify.GetCode();
        for (int i = 0; i < 4; ++i) {
            colors[1][i] = verify.GetDigitColor(i);
            fonts[1][i] = FontOf(verify.GetDigitFont(i));
        }
    });
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(first[static_cast<size_t>(i)] >= L'0' && first[static_cast<size_t>(i)] <= L'9');
        EXPECT_EQ(colors[0][i], colors[1][i]);
        EXPECT_EQ(fonts[0][i].lfEscapement, fonts[1][i].lfEscapement);
        EXPECT_GE(fonts[0][i].lfEscapement, 0);
        EXPECT_LT(fonts[0][i].lfEscapement, 300);
        EXPECT_EQ(fonts[0][i].lfOrientation, 0);
        EXPECT_EQ(fonts[0][i].lfHeight, -18);
        EXPECT_EQ(fonts[0][i].lfWeight, FW_NORMAL);
        EXPECT_EQ(std::wstring(fonts[0][i].lfFaceName), L"Tahoma");
        // rand() stays below 32768: blue is 0 and green at most 127.
        EXPECT_EQ(GetBValue(colors[0][i]), 0);
        EXPECT_LE(GetGValue(colors[0][i]), 127);
    }
}

TEST(VerifyStatic, ColourRangesPickInsideAndAnEmptyRangeGivesItsMinimum)
{
    const struct {
        std::uint8_t range[6];
        COLORREF only;  // every digit's colour
    } cases[] = {
        { { 100, 101, 0, 1, 0, 1 }, RGB(100, 0, 0) },
        { { 50, 50, 200, 10, 7, 7 }, RGB(50, 200, 7) },
    };
    for (const auto& c : cases) {
        CVkVerifyStatic2 verify;
        verify.SetColorRange(c.range[0], c.range[1], c.range[2], c.range[3], c.range[4], c.range[5]);
        verify.ChangeCode();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(verify.GetDigitColor(i), c.only) << i;
    }
    CVkVerifyStatic2 wide;
    wide.SetColorRange(10, 20, 30, 40, 50, 60);
    wide.ChangeCode();
    for (int i = 0; i < 4; ++i) {
        const COLORREF color = wide.GetDigitColor(i);
        EXPECT_TRUE(GetRValue(color) >= 10 && GetRValue(color) < 20);
        EXPECT_TRUE(GetGValue(color) >= 30 && GetGValue(color) < 40);
        EXPECT_TRUE(GetBValue(color) >= 50 && GetBValue(color) < 60);
    }
}

TEST(VerifyStatic, TheHandCursorBelongsToACreatedControlOnly)
{
    wintest::Host host(300, 60);
    CVkVerifyStatic2 created;
    created.Create(L"", Style, RECT { 0, 0, 100, 30 }, &host, 100);
    ASSERT_TRUE(created.GetHandCursor());
    EXPECT_EQ(created.GetHandCursor(), ::LoadCursorW(HINSTANCE(), IDC_HAND));
    hl::MouseMove(50, 15);
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_HAND));

    const HWND plain = ::CreateWindowExW(0, L"Static", L"", Style, 150, 0, 100, 30, host.m_hWnd, HMENU(101),
                                         HINSTANCE(), nullptr);
    CVkVerifyStatic2 subclassed;
    ASSERT_TRUE(subclassed.SubclassWindow(plain));
    EXPECT_FALSE(subclassed.GetHandCursor()) << "no WM_CREATE seen";
    EXPECT_EQ(subclassed.GetStyle() & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    hl::MouseMove(200, 15);
    hl::PumpUntilIdle();
    EXPECT_NE(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_HAND));
    subclassed.UnsubclassWindow();
    ::DestroyWindow(plain);
}

TEST(VerifyStatic, AClickMakesACodeAndThePictureShowsIt)
{
    wintest::Host host(200, 60);
    CVkVerifyStatic2 verify;
    verify.SetColorRange(0, 1, 0, 1, 200, 201);
    verify.Create(L"", Style, RECT { 0, 0, 100, 30 }, &host, 100);
    hl::Click(50, 15);
    hl::PumpUntilIdle();
    ASSERT_TRUE(verify.IsHaveCode());
    const platform::PixelBuffer shot = hl::CaptureWindow(verify.m_hWnd);
    int blue = 0;
    for (std::uint32_t p : shot.pixels)
        if ((p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 60) ++blue;
    EXPECT_GT(blue, 10) << "the digits in their colour over white";
    EXPECT_EQ(shot.at(99, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(VerifyStatic, ADrawnCodeLooksAsKept)
{
    wintest::Host host(120, 40);
    VerifyProbe verify;
    verify.Create(L"", Style, RECT { 0, 0, 100, 30 }, &host, 100);
    verify.SetLook(L"3907", { 0, 150, 299, 60 }, { RGB(120, 20, 0), RGB(0, 90, 0), RGB(40, 0, 100), RGB(100, 100, 0) });
    wintest::ExpectWindowLikeGolden(verify.m_hWnd, "verify_code.png");
}

TEST(OldVerifyStatic, AClickMakesACodeAndThePictureKeepsItsSizeUntilTheNext)
{
    wintest::Host host(300, 80);
    OldVerifyProbe verify;
    verify.Create(L"", Style, RECT { 0, 0, 100, 30 }, &host, 100);
    EXPECT_EQ(verify.PictureSize().cx, 0) << "no picture before the first click";
    hl::Click(50, 15);
    hl::PumpUntilIdle();
    const std::wstring code = verify.GetCode();
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(verify.Check(code.c_str()), 1);
    EXPECT_EQ(verify.Check((code + L" ").c_str()), 0);
    EXPECT_EQ(verify.PictureSize().cx, 100);
    EXPECT_EQ(verify.PictureSize().cy, 30);

    verify.SetWindowPos(nullptr, 0, 0, 200, 50, SWP_NOMOVE | SWP_NOZORDER);
    hl::PumpUntilIdle();
    EXPECT_EQ(verify.PictureSize().cx, 100) << "kept until the next click";
    hl::AdvanceClock(1000);
    hl::Click(50, 15);
    hl::PumpUntilIdle();
    EXPECT_EQ(verify.PictureSize().cx, 200);
    EXPECT_EQ(verify.PictureSize().cy, 50);
}
