/*
 * Draws the whole section stack of the panel for a future and a stock option and compares each
 * picture with a kept PNG. The fixture gives the panel its size, depth and row metrics, and each
 * test then fills the stage's services with quotes, references and option data. Paint comes after
 * that, since only data already in place can reach the picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "FieldsKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_fields_golden_test {

using namespace sectionskit;
using Veko::STKPTR;

// The panel and the picture share this size, so changing either number calls for new kept
// pictures.
constexpr int Width = 300;
constexpr int Height = 880;

// GoogleTest builds a new fixture for each test, so the option test's category, tab and price
// format can't leak into the futures picture.
class ItemInfoFieldsGolden : public testing::Test {
protected:
    void SetUp() override
    {
        CItemInfoGraph& p = *f.panel;
        p.SetPos(0, 0, Width, Height);
        p.item.Name = L"螺纹2701";
        p.item.AskBidCount = 5;
        p.levelCount = 5;
        p.bottomTab = L"笔";
        // The trade list's row height, which the rows share.
        HDC dc = shot.dc();
        p.rowHeight = std::max(iteminfodraw::Measure(dc, f.theme.m.fonts.commonNumber.font, L"0").cy,
                               iteminfodraw::Measure(dc, f.theme.m.fonts.commonText.font, L"芝").cy) + 4;
        p.ReloadThemeMetrics();
    }
    void Paint()
    {
        shot.Fill(RGB(1, 2, 3));
        int y = 0;
        f.panel->PaintSections(shot.dc(), y);
    }

    fieldskit::FieldsStage f;
    Picture shot { Width, Height };
};

// A future's levels and its sixteen field rows in two columns.
TEST_F(ItemInfoFieldsGolden, FuturesRowsLookAsKept)
{
    CItemInfoGraph& p = *f.panel;
    p.category = 2;
    Veko::DynItemData& q = f.quotes->quotes[f.stock];
    // Level 0 is bid 35000 x 21 and ask 35010 x 11; by level 4 they are 34960 x 25 and 35050 x 15.
    for (int i = 0; i < 5; ++i) q.Levels[i] = { 35000 - 10 * i, 21.0 + i, 35010 + 10 * i, 11.0 + i };
    q.Now = 35010;
    q.Open = 34950;
    q.High = 35100;
    q.Low = 34800;
    q.RiseLimit = 36750;
    q.FallLimit = 33250;
    q.LastClear = 35000;
    q.Average = 34990;
    q.Volume = 125400;
    q.CurrentVolume = 12;
    // The inner volume is Volume less VolSell, 125400 - 64000 = 61400; the open interest change is
    // Amount less LastAmount, 1508000 - 1496500 = 11500.
    q.VolSell = 64000;
    q.Amount = 1508000;
    q.LastAmount = 1496500;
    f.advance->refs[f.stock] = 35000;
    Paint();
    // The picture can't show whether a clickable cell was recorded, so the keys are checked
    // separately.
    EXPECT_EQ(p.hotAreas.count(L"High"), 1u);
    EXPECT_EQ(p.hotAreas.count(L"fall limit"), 1u);
    shot.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + "/fields_futures_rows.png");
}

// A stock option on "资": the futures rows, the underlying, the red figures, the phase, then
// the option information below.
TEST_F(ItemInfoFieldsGolden, OptionSectionsLookAsKept)
{
    CItemInfoGraph& p = *f.panel;
    const STKPTR underlying(1001, L"510050");
    p.category = 4;
    p.groupFlag = 111;
    p.bottomTab = L"资";
    p.item.Name = L"50ETF购3月2750";
    // Rate, decimals and format must agree: a raw price of 1500 reads 0.1500.
    p.item.PriceRate = 10000;
    p.item.Deci = 4;
    p.priceFormat = L"%.4f";
    Veko::DynItemData& q = f.quotes->quotes[f.stock];
    for (int i = 0; i < 5; ++i) q.Levels[i] = { 1480 - 10 * i, 30.0 + i, 1500 + 10 * i, 20.0 + i };
    q.Now = 1500;
    q.LastClear = 1450;
    q.High = 1530;
    q.Low = 1420;
    q.Open = 1460;
    q.Volume = 8800;
    q.VolSell = 5000;
    q.Amount = 42000;
    q.LastAmount = 41000;
    f.advance->refs[f.stock] = 1450;
    Veko::BaseItemData record;
    record.Name = L"50ETF";
    // The underlying has its own scale: 2780 reads 2.780, and the raw strike 2750 reads 2.750 by
    // this rate, not the option's.
    record.PriceRate = 1000;
    record.Deci = 3;
    f.quotes->items[underlying] = record;
    f.quotes->quotes[underlying].Now = 2780;
    f.advance->refs[underlying] = 2750;
    f.quotes->phases[f.stock] = 'T';
    Veko::OptionInfo info;
    info.UnderlyingCode = L"510050";
    info.SetKind(111);
    // -1 is a call (认购), 1 a put (认沽).
    info.SetCallPut(-1);
    info.SetExerciseStyle(0);
    info.SetStrikeValue(2750);
    info.SetExpiryDate({ 2027, 3, 24, 0, 0, 0 });
    info.SetPriceDivisor(10000);
    info.SetDelta(0.5512);
    info.SetGamma(2.1034);
    info.SetRho(0.0821);
    info.SetTheta(-0.0009);
    info.SetVega(0.0054);
    f.options->infos[f.stock] = info;
    f.options->subjects[f.stock] = underlying;
    f.options->strikes[f.stock] = 2.75;
    f.options->sides[f.stock] = -1;
    f.options->figures = { { L"premium", 4.36 }, { L"iv", 0.2145 }, { L"leverage", 18.53 }, { L"intrinsic", 0.03 },
                           { L"time", 0.12 },   { L"base", 0.1875 } };
    // No expiry from the service: the day counts, which move with the day, stay empty.
    Paint();
    shot.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + "/fields_option_sections.png");
}

}  // namespace item_info_fields_golden_test
