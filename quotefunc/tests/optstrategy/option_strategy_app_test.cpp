// The strategy module's application object: its start loads the five skin bitmaps (a null
// entry for each missing file) and makes the module the option strategy application until its
// end deletes them; and the price format by the instrument's decimals.
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "options/strategy/engine/OptionStrategyApp.h"
#include "options/strategy/engine/PriceFormat.h"
#include "support/QuoteDataStage.h"

namespace optionstrategyapptest {

using zrfunc::stgy::StrategySkinBitmaps;

// A missing folder doesn't make the start fail. The list still gets five entries, so code that
// picks a bitmap by its index stays within range, and the end takes the list from five entries to
// none.
TEST(OptionStrategyApp, WithoutTheSkinFolderTheListHoldsFiveNulls)
{
    frametest::InstallRoot root("strategy_app_no_skins");
    zrfunc::stgy::COptionStrategyTradeV1App app;
    // Constructing the object isn't enough to make the module the application; the flag turns with
    // InitInstance and turns back with ExitInstance.
    EXPECT_FALSE(zrfunc::stgy::IsOptionStrategyApp());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(zrfunc::stgy::IsOptionStrategyApp());
    ASSERT_EQ(StrategySkinBitmaps().size(), 5u);
    for (const HBITMAP bitmap : StrategySkinBitmaps()) EXPECT_FALSE(bitmap);
    app.ExitInstance();
    EXPECT_FALSE(zrfunc::stgy::IsOptionStrategyApp());
    EXPECT_TRUE(StrategySkinBitmaps().empty());
}

TEST(OptionStrategyApp, TheStagedSkinsLoadInTheOrderOfTheirFilesAndAMissingOneStaysNull)
{
    frametest::InstallRoot root("strategy_app_skins");
    const std::filesystem::path skins = root.Root() / "bin" / "Skins" / "Default" / "strategytrading";
    std::filesystem::create_directories(skins);
    // Four of the five files are staged, so one start covers both loaded entries and a missing
    // one.
    for (const char* file : { "6.bmp", "7.bmp", "o1.bmp", "p10.bmp" })
        std::filesystem::copy_file(std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Skins" / "Default" / "strategytrading" / file,
                                   skins / file);
    zrfunc::stgy::COptionStrategyTradeV1App app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(StrategySkinBitmaps().size(), 5u);
    // A size of 0 by 0 marks the entry expected to be null. It sits at index 3 with a loaded
    // bitmap after it, which shows that a missing file keeps its place and the later entries don't
    // move up.
    const SIZE sizes[] = { { 4, 22 }, { 4, 22 }, { 16, 16 }, { 0, 0 }, { 16, 16 } };
    for (std::size_t i = 0; i < 5; ++i) {
        const HBITMAP bitmap = StrategySkinBitmaps()[i];
        if (sizes[i].cx == 0) {
            EXPECT_FALSE(bitmap) << i;  // p11.bmp was not copied
            continue;
        }
        BITMAP info {};
        ASSERT_TRUE(bitmap) << i;
        ASSERT_GT(::GetObjectW(bitmap, sizeof info, &info), 0) << i;
        EXPECT_EQ(info.bmWidth, sizes[i].cx) << i;
        EXPECT_EQ(info.bmHeight, sizes[i].cy) << i;
    }
    app.ExitInstance();
    EXPECT_TRUE(StrategySkinBitmaps().empty());
}

TEST(StrategyPriceFormat, TheInstrumentsDecimalsOrFourWithoutItsRecord)
{
    // This has to come before the stage is built, while there is no service to ask.
    EXPECT_EQ(zrfunc::stgy::PriceFormatOf(zrfunc::stgy::ContractKey(2000, L"au2704")), L"%.4lf");  // no service
    frametest::ShellStage stage;
    zrfunctest::QuoteDataStage quotes { stage };
    quotes.AddMarket(2000, L"上期所");
    Veko::BaseItemData item;
    item.MarketID = 2000;
    item.VKCode = L"au2704";
    item.PriceRate = 100;
    // The format follows this field: 2 decimals give "%.2lf". The code zz9999 has no record, so it
    // falls back to four decimals although the service is there.
    item.Deci = 2;
    quotes.AddItem(item, Veko::DynItemData());
    EXPECT_EQ(zrfunc::stgy::PriceFormatOf(zrfunc::stgy::ContractKey(2000, L"au2704")), L"%.2lf");
    EXPECT_EQ(zrfunc::stgy::PriceFormatOf(zrfunc::stgy::ContractKey(2000, L"zz9999")), L"%.4lf");
}

}  // namespace optionstrategyapptest
