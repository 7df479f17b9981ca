/*
 * Paints the mini quote list into a small page window and compares the captured pixels with a kept
 * image, then checks row and header sizes at a higher screen DPI. The fixture fills the shared
 * world with ten instruments, two blocks and one skin picture, and takes the picture out again
 * afterwards. The image test leads the wrapper through attaching, placing, choosing a source,
 * selecting and painting before it captures. The DPI test builds lists of its own under a DPI
 * reader that it swaps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "golden_sample.h"
#include "minilist_world.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace mini_list_golden_test {

using namespace minilist_world;
using Veko::STKPTR;

class MiniGoldenTest : public testing::Test {
protected:
    void SetUp() override
    {
        MiniQuotes& quotes = *TheWorld().quotes;
        quotes.Reset();
        TheWorld().advance->refPrices.clear();
        std::vector<STKPTR> stocks;
        const wchar_t* names[] = { L"螺纹", L"铜", L"黄金", L"白银", L"原油", L"铁矿", L"豆粕", L"棉花", L"白糖", L"甲醇" };
        for (int i = 0; i < 10; ++i) {
            const STKPTR stock(2000, L"c" + std::to_wstring(2701 + i));
            quotes.Instrument(stock, names[i], 10, 1, i == 0 ? 1 : i == 1 ? 2 : 0);
            // Up, down, flat and without a price in turn.
            const int now = i % 4 == 0 ? 36000 : i % 4 == 1 ? 34000 : i % 4 == 2 ? 35000 : 0;
            // Against the reference of 35000, instrument 0 at 36000 is up, 1 at 34000 is down, 2
            // is flat and 3 has no price; instrument 4 starts the cycle again.
            quotes.Price(stock, now);
            TheWorld().advance->refPrices[stock] = 35000;
            stocks.push_back(stock);
        }
        quotes.AddBlock(L"B1", L"黑色", stocks);
        quotes.favourites = quotes.AddBlock(L"CUSTOM_BLOCK_ID_3", L"我的自选", { stocks[2] });
        // The default skin's drop-down triangle of the block item.
        auto& theme = *TheWorld().stage.stage.theme;
        theme.skins[L"框架图片资源"][L"复式报表三角形"] = L"框架图片资源\\复式报表三角形.png";
        // The two tables are joined by the path: the skin name leads to it and the bitmap is filed
        // under the same text, so both strings must change together.
        theme.bitmaps[L"框架图片资源\\复式报表三角形.png"].reset(
            Gdiplus::Bitmap::FromFile(platform::Utf8ToWide(std::string(MINILIST_SKIN_DIR) + "/复式报表三角形.png").c_str()));
        wrap.SetOwner(&owner);
        wrap.List().m_selector.Init(nullptr);
        owner.target->wrap = &wrap;
    }
    void TearDown() override
    {
        wrap.OnDestroyElement();
        auto& theme = *TheWorld().stage.stage.theme;
        theme.skins.erase(L"框架图片资源");
        theme.bitmaps.erase(L"框架图片资源\\复式报表三角形.png");
    }

    World& world = TheWorld();
    PageWindow page { 240, 320 };
    RecordingOwner owner;
    CMiniQuotationListWrap wrap { page.hwnd };
};

TEST_F(MiniGoldenTest, ListWithArrowFlashSelectionAndScrollBarLooksAsKept)
{
    wrap.Attach(page.hwnd);
    wrap.SetPos(0, 0, 240, 320);
    CMiniQuotationList& list = wrap.List();
    list.SetSource(L"B1");
    ASSERT_TRUE(list.m_selector.m_strip.m_items[static_cast<std::size_t>(list.m_selector.FindItem(L"block"))]->picture);
    ASSERT_EQ(list.m_visibleRows, 6);
    ASSERT_TRUE(wrap.IsScrollBarShown());
    list.m_title.m_arrowColumn = 1;
    list.m_title.m_arrowUp = true;
    list.Rows()[3]->Select();
    wrap.Paint(HDC(), nullptr);
    // The first row's price moves: it flashes.
    TheWorld().quotes->Price(list.Rows()[0]->GetStock(), 36100);
    list.RepaintRow(list.Rows()[0]);
    ASSERT_TRUE(list.Rows()[0]->m_flashing);
    platform::headless::PumpUntilIdle();

    const platform::PixelBuffer shot = platform::headless::CaptureWindow(page.hwnd);
    const std::string name = "mini_quote_list.png";
    platform::headless::CaptureWindowToPng(page.hwnd, (std::filesystem::temp_directory_path() / name).string());
    const std::string golden = std::string(MINILIST_GOLDEN_DIR) + "/" + name;
    // With this variable set the kept image is rewritten first, so the comparison below then runs
    // against the picture just captured.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::headless::CaptureWindowToPng(page.hwnd, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

TEST_F(MiniGoldenTest, AtOneAndAHalfTimesTheDpiRowsAndHeadersGrow)
{
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = 144;
        return true;
    });
    {
        PageWindow window(240, 320);
        CMiniQuotationListWrap scaled(window.hwnd);
        scaled.SetPos(0, 0, 240, 300);
        // 144 over 96 is 1.5, so rows grow from 44 to 66 and the header from 22 to 33. Below 66 of
        // selector and header, 300 leaves 234, room for three whole rows, and row 1 starts at 66 +
        // 66 = 132.
        EXPECT_EQ(scaled.List().m_rowHeight, 66);
        EXPECT_EQ(scaled.List().m_headerHeight, 33);
        EXPECT_EQ(scaled.List().m_visibleRows, 3);
        EXPECT_EQ(scaled.List().Rows()[1]->GetRect()->top, 66 + 66);
        scaled.OnDestroyElement();
    }
    // The reader outlives this test, so 96 is put back for the tests that run later as well as for
    // the plain list below.
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = 96;
        return true;
    });
    PageWindow window(240, 320);
    CMiniQuotationListWrap plain(window.hwnd);
    plain.SetPos(0, 0, 240, 300);
    EXPECT_EQ(plain.List().m_rowHeight, 44);
    plain.OnDestroyElement();
}

}  // namespace mini_list_golden_test
