// The price and quantity pop-ups under an order field: the kinds a mask lists, sizes and
// places, the owner-drawn rows, the keys, what a click writes, and their looks.
#include <memory>
#include <string>
#include <vector>

#include "../buttons/buttons_fixture.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VkPriceSelector.h"
#include "inputs_fixture.h"

namespace inputtest {
namespace {

using C = CVKTCtrlConfig;

// A bitmap of two colour bands, `split` columns of the first.
HBITMAP Bands(int width, int height, int split, COLORREF first, COLORREF second)
{
    const HDC screen = ::GetDC(HWND());
    // The drawing goes through a memory DC that lives only in this helper.
    const HDC dc = ::CreateCompatibleDC(screen);
    // Made compatible with the screen, not with `dc`: a new memory DC holds a one-pixel monochrome
    // bitmap, so a bitmap matched to it would lose the two colours.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(HWND(), screen);
    // The DC's first bitmap is kept so that it can be selected back before DeleteDC. A bitmap
    // still selected in a DC cannot be handed on for use in another.
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    const HBRUSH a = ::CreateSolidBrush(first), b = ::CreateSolidBrush(second);
    // FillRect leaves out the right and bottom edges, so the two rectangles meet without overlap.
    // With a width of 7 and a split of 3, columns 0 to 2 take the first colour and 3 to 6 the
    // second.
    const RECT left { 0, 0, split, height }, right { split, 0, width, height };
    ::FillRect(dc, &left, a);
    ::FillRect(dc, &right, b);
    ::DeleteObject(a);
    ::DeleteObject(b);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The caller owns the bitmap and must delete it; the fixture does so in TearDown.
    return bitmap;
}

// The first-generation theme values the pop-ups read, set for each test and put back after.
class SelectorTest : public testing::Test {
protected:
    // The edit is created here and not in a constructor because ASSERT_TRUE returns from the
    // function, which only a void function allows.
    void SetUp() override
    {
        // Filled by position, so the order must match the fields of Saved exactly. Two handles of
        // the same type swapped here would compile and then restore the wrong theme values.
        saved = { C::m_siListRowHeight, C::m_shListRowSelected, C::m_sclrSelectBack, C::m_sclrText,
                  C::m_shbBackGround,   C::m_shHButtonLeft,     C::m_shHButtonMid,   C::m_shHButtonRight };
        // The tests compute pop-up heights and click positions from this row height of 20.
        C::m_siListRowHeight = 20;
        // The picture is only 7 pixels wide, far narrower than a row, so a row that stretches it
        // and a row that tiles it give different colours at the sampled points.
        C::m_shListRowSelected = rowPicture = Bands(7, 20, 3, RGB(220, 40, 40), RGB(40, 40, 220));
        C::m_sclrSelectBack = RGB(250, 246, 230);
        C::m_sclrText = RGB(20, 20, 20);
        C::m_shbBackGround = background = ::CreateSolidBrush(RGB(90, 110, 130));
        // The three pieces of the key face share a height of 22, which is also the key height the
        // quantity test expects.
        left = btntest::BitmapStrip(3, 4, 22, 0);
        middle = btntest::BitmapStrip(3, 6, 22, 3);
        right = btntest::BitmapStrip(3, 4, 22, 6);
        C::m_shHButtonLeft = left;
        C::m_shHButtonMid = middle;
        C::m_shHButtonRight = right;
        // The field is 120 pixels wide and 22 high. The price pop-up takes over that width, while
        // the quantity pop-up keeps its own.
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 30, 140, 52), &host, 7));
        edit.SendMessage(WM_SETFONT, static_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT).value), FALSE);
        // The host must be the active window first, or the later checks that a pop-up did not take
        // activation would prove nothing.
        host.SetActiveWindow();
        platform::headless::PumpUntilIdle();
    }
    // The theme values are static and outlive the test, so the old ones go back before the test's
    // own handles are deleted. The pop-ups are locals of the test bodies and are already destroyed
    // by now.
    void TearDown() override
    {
        C::m_siListRowHeight = saved.rowHeight;
        C::m_shListRowSelected = saved.rowPicture;
        C::m_sclrSelectBack = saved.selectBack;
        C::m_sclrText = saved.text;
        C::m_shbBackGround = saved.background;
        C::m_shHButtonLeft = saved.left;
        C::m_shHButtonMid = saved.middle;
        C::m_shHButtonRight = saved.right;
        for (HBITMAP bitmap : { rowPicture, left, middle, right }) ::DeleteObject(bitmap);
        ::DeleteObject(background);
    }
    // The result is in screen coordinates, so a field and a pop-up with different parents can be
    // compared directly.
    static CRect WindowRect(HWND hwnd)
    {
        CRect r;
        ::GetWindowRect(hwnd, &r);
        return r;
    }
    // Reads the rows through list box messages, so it sees what the control holds and not what the
    // selector believes it added. An empty list gives an empty vector.
    static std::vector<std::wstring> Items(HWND list)
    {
        std::vector<std::wstring> items;
        const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXTLEN leaves out the terminator, but LB_GETTEXT writes it, hence the extra
            // character. A three-character row gets a buffer of 4 and is then cut back to the 3
            // that LB_GETTEXT returns.
            std::wstring text(static_cast<size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            text.resize(static_cast<size_t>(::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            items.push_back(text);
        }
        return items;
    }
    static COLORREF Pixel(const platform::PixelBuffer& shot, int x, int y)
    {
        // The capture keeps red in bits 16 to 23, while a COLORREF keeps it in the lowest byte, so
        // the channels are taken apart and repacked. 0xDC2828 becomes RGB(220, 40, 40).
        const std::uint32_t p = shot.at(x, y);
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    // The screen around the host, the field and the pop-up that opened under it, compared with
    // the kept PNG; VEKO_UPDATE_GOLDEN=1 writes the PNG again.
    static void ExpectAroundTheFieldLikeGolden(const std::string& name)
    {
        // Pending paint messages must run first, or the capture could show a half-drawn pop-up.
        platform::headless::PumpUntilIdle();
        const platform::PixelBuffer screen = platform::headless::CaptureScreen();
        // The part is cut from the screen's top left corner with the host's own 180 by 190. The
        // screen is captured, not the host window, because the pop-up is a separate top-level
        // window.
        platform::PixelBuffer part;
        part.width = 180;
        part.height = 190;
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) part.pixels.push_back(screen.at(x, y));
        // The variable counts as set whatever its text is, even 0. The comparison below still runs
        // after the file has been written.
        if (std::getenv("VEKO_UPDATE_GOLDEN")) {
            ASSERT_TRUE(platform::SaveImageFile(part, platform::ImageFormat::Png, GoldenPath(name)));
        }
        gditest::ExpectLikeGolden(part.pixels, part.width, part.height, GoldenPath(name));
    }

    // The fields are filled by a braced list in SetUp, so their order is part of the contract.
    struct Saved {
        int rowHeight;
        HBITMAP rowPicture;
        COLORREF selectBack, text;
        HBRUSH background;
        HBITMAP left, middle, right;
    } saved;
    HBITMAP rowPicture, left, middle, right;
    HBRUSH background;
    // Declared before the edit, so the edit, its child, is destroyed first.
    Host host { false, 180, 190 };
    CEdit edit;
};

TEST_F(SelectorTest, MaskListsItsKindsInTableOrder)
{
    // Bit n of the mask stands for row n of the full list in the first case. 0x11 sets bits 0 and
    // 4 and so gives the first and fifth texts; 0x24 sets bits 2 and 5 and gives the third and
    // sixth.
    const struct {
        UINT mask;
        std::vector<std::wstring> texts;
    } cases[] = {
        { 0x3F, { L"对手价", L"挂单价", L"停板价", L"涨停价", L"跌停价", L"市价" } },
        { 0x11, { L"对手价", L"跌停价" } },
        { 0x24, { L"停板价", L"市价" } },
        { 0x40, {} },
    };
    CVkPriceSelector selector;
    ASSERT_TRUE(selector.Create(host.m_hWnd));
    const HWND list = ::GetDlgItem(selector.m_hWnd, CVkPriceSelector::ListId);
    ASSERT_TRUE(list);
    for (const auto& c : cases) {
        // One selector serves all the cases, so each call has to replace the rows of the one
        // before and not add to them.
        selector.SetPosition(edit.m_hWnd, c.mask);
        EXPECT_EQ(Items(list), c.texts) << std::hex << c.mask;
        // Each row takes 20 pixels and the border 2, so six rows give 122 and two give 42.
        EXPECT_EQ(WindowRect(selector.m_hWnd).Height(), static_cast<int>(c.texts.size()) * 20 + 2)
            << "a mask with no known bit leaves 2 pixels";
    }
}

TEST_F(SelectorTest, PricePopupOpensUnderTheFieldWithoutTakingActivation)
{
    CVkPriceSelector selector;
    ASSERT_TRUE(selector.Create(host.m_hWnd));
    EXPECT_EQ(::GetWindow(selector.m_hWnd, GW_OWNER), host.m_hWnd);
    EXPECT_TRUE(selector.GetExStyle() & WS_EX_TOPMOST);
    // Made visible, the empty pop-up may take activation, as a shown window does; placing it
    // does not.
    host.SetActiveWindow();
    selector.SetPosition(edit.m_hWnd, 0x0F);
    platform::headless::PumpUntilIdle();
    const CRect field = WindowRect(edit.m_hWnd), popup = WindowRect(selector.m_hWnd);
    // Four bits are set in 0x0F, so the height is 4 * 20 + 2 = 82. The top lies one pixel above
    // the field's bottom edge, so the two borders share a line.
    EXPECT_EQ(popup, CRect(field.left, field.bottom - 1, field.right, field.bottom - 1 + 82));
    EXPECT_TRUE(selector.IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), host.m_hWnd);
    const HWND list = ::GetDlgItem(selector.m_hWnd, CVkPriceSelector::ListId);
    EXPECT_EQ(WindowRect(list), popup) << "the list fills the pop-up";
    EXPECT_EQ(::SendMessageW(list, WM_GETFONT, 0, 0), static_cast<LRESULT>(::GetStockObject(DEFAULT_GUI_FONT).value));
    EXPECT_EQ(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 20);
}

TEST_F(SelectorTest, ClickedKindBecomesTheFieldsTextAndThePopupHides)
{
    CVkPriceSelector selector;
    ASSERT_TRUE(selector.Create(host.m_hWnd));
    selector.SetPosition(edit.m_hWnd, 0x3F);
    platform::headless::PumpUntilIdle();
    const HWND list = ::GetDlgItem(selector.m_hWnd, CVkPriceSelector::ListId);
    // Row 2 covers 40 to 59 in the list, so 50 is its middle and a one-pixel border cannot move
    // the click to another row.
    ClickAt(list, 30, 2 * 20 + 10);
    EXPECT_EQ(TextOf(edit.m_hWnd), L"停板价");
    EXPECT_FALSE(selector.IsWindowVisible());
}

TEST_F(SelectorTest, SelectedRowTilesTheRowPictureAndOthersTakeTheBackColour)
{
    CVkPriceSelector selector;
    ASSERT_TRUE(selector.Create(host.m_hWnd));
    selector.SetPosition(edit.m_hWnd, 0x03);
    const HWND list = ::GetDlgItem(selector.m_hWnd, CVkPriceSelector::ListId);
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    platform::headless::PumpUntilIdle();
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(selector.m_hWnd);
    // The list's border takes the outer pixel; rows start at (1, 1).
    const struct {
        // Row 0 starts at x = 1, so the picture column is (x - 1) % 7, red below 3 and blue from
        // there on. x = 8 gives column 0 and is red again; x = 11 gives column 3 and is blue. The
        // last two points lie in row 1, which is not selected.
        int x, y;
        COLORREF colour;
    } points[] = {
        { 1, 3, RGB(220, 40, 40) }, { 3, 3, RGB(220, 40, 40) }, { 4, 3, RGB(40, 40, 220) },
        { 8, 3, RGB(220, 40, 40) }, { 11, 18, RGB(40, 40, 220) },   // the copies repeat every 7
        { 3, 23, RGB(250, 246, 230) }, { 115, 38, RGB(250, 246, 230) },
    };
    for (const auto& p : points) EXPECT_EQ(Pixel(shot, p.x, p.y), p.colour) << p.x << ", " << p.y;
    // The row's text, in the theme's text colour, 6 pixels in.
    bool ink = false, beforeInset = false;
    // Row 1 spans y 21 to 40, so the scan stays inside it and away from the selected row's
    // picture.
    for (int y = 22; y < 40; ++y)
        for (int x = 1; x < 100; ++x) {
            // The text has a red value of 20 and the back colour 250, so a limit of 60 counts
            // solid ink and passes over pale smoothed edges.
            const bool dark = GetRValue(Pixel(shot, x, y)) < 60;
            ink = ink || dark;
            // The row begins at x = 1, so an inset of 6 puts the first possible ink at x = 7.
            beforeInset = beforeInset || (dark && x < 7);
        }
    EXPECT_TRUE(ink);
    EXPECT_FALSE(beforeInset);
}

TEST_F(SelectorTest, AmountPopupHasNineKeysSizedByTheFacePicture)
{
    CVkAmountSelector selector;
    ASSERT_TRUE(selector.Create(host.m_hWnd));
    EXPECT_FALSE(selector.IsWindowVisible()) << "made hidden";
    // Three columns of 32 with two gaps of 2 make 100, and three rows of 22 with two gaps of 4
    // make 74.
    EXPECT_EQ(WindowRect(selector.m_hWnd).Size(), CSize(100, 74));
    const int quantities[] = { 1, 2, 3, 5, 10, 20, 50, 100, 200 };
    for (int i = 0; i < CVkAmountSelector::KeyCount; ++i) {
        const HWND key = ::GetDlgItem(selector.m_hWnd, static_cast<int>(CVkAmountSelector::FirstKeyId) + i);
        ASSERT_TRUE(key);
        EXPECT_EQ(TextOf(key), std::to_wstring(quantities[i]));
        CRect placed = WindowRect(key);
        selector.ScreenToClient(&placed);
        // Keys run row by row, three to a row, with steps of 34 and 26. The key for 10 has index
        // 4, so it sits at column 1, row 1, from (34, 26) to (66, 48).
        EXPECT_EQ(placed, CRect((i % 3) * 34, (i / 3) * 26, (i % 3) * 34 + 32, (i / 3) * 26 + 22)) << quantities[i];
    }
    selector.SetPosition(edit.m_hWnd);
    platform::headless::PumpUntilIdle();
    const CRect field = WindowRect(edit.m_hWnd);
    // Unlike the price list, this pop-up starts exactly at the field's bottom edge and does not
    // take the field's width.
    EXPECT_EQ(WindowRect(selector.m_hWnd), CRect(field.left, field.bottom, field.left + 100, field.bottom + 74));
    EXPECT_TRUE(selector.IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), host.m_hWnd);
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(selector.m_hWnd);
    // The first key ends before x = 32 and the second starts at 34, so x = 33 belongs to neither.
    EXPECT_EQ(Pixel(shot, 33, 5), RGB(90, 110, 130)) << "the gap between keys shows the theme's background";
}

TEST_F(SelectorTest, ClickedQuantityBecomesTheFieldsTextAndThePopupHides)
{
    CVkAmountSelector selector;
    ASSERT_TRUE(selector.Create(host.m_hWnd));
    selector.SetPosition(edit.m_hWnd);
    platform::headless::PumpUntilIdle();
    // 50 is the seventh quantity, so its key is 6 past the first id.
    const HWND fifty = ::GetDlgItem(selector.m_hWnd, static_cast<int>(CVkAmountSelector::FirstKeyId) + 6);
    ClickAt(fifty, 16, 11);
    EXPECT_EQ(TextOf(edit.m_hWnd), L"50");
    EXPECT_FALSE(selector.IsWindowVisible());
}

TEST_F(SelectorTest, BothPopupsOpenUnderAField)
{
    {
        // The inner scope destroys the price pop-up before the quantity pop-up opens, so the
        // second picture shows only one of them.
        CVkPriceSelector price;
        ASSERT_TRUE(price.Create(host.m_hWnd));
        price.SetPosition(edit.m_hWnd, 0x3F);
        ::SendMessageW(::GetDlgItem(price.m_hWnd, CVkPriceSelector::ListId), LB_SETCURSEL, 1, 0);
        ExpectAroundTheFieldLikeGolden("price_selector_open.png");
    }
    CVkAmountSelector amount;
    ASSERT_TRUE(amount.Create(host.m_hWnd));
    amount.SetPosition(edit.m_hWnd);
    ExpectAroundTheFieldLikeGolden("amount_selector_open.png");
}

}  // namespace
}  // namespace inputtest
