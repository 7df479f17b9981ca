/*
 * Checks the one-line quote summary, first as a list of coloured text pieces and then as drawn
 * pixels, and the market category names. The fixture fixes the four colours and registers an
 * advanced data service whose reference price the test sets. A test fills the quote, builds a
 * QuoteSummaryLine through Pieces and compares texts, colours and gaps. The service must be
 * registered when a line is built, since without it the line has no pieces and draws nothing.
 */
#include <gtest/gtest.h>

#include "charts/common/QuoteSummaryLine.h"
#include "klinelayers_world.h"
#include "sdk/quote/MarketCategory.h"
#include "sdk/util/ItemData.h"
#include "testing/NullAdvanceData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace quote_summary_test {

using namespace klinelayerstest;

// Every price is valid as it is; the reference price is the test's.
class ReferenceAdvance : public chartstest::NullAdvanceData {
public:
    std::int32_t PickValidValue(std::int32_t first, std::int32_t) override { return first; }
    std::int32_t GetRefPriceByKind(const STKPTR&, std::int32_t kind) override
    {
        // The kind asked for is kept, so a test can see which reference the changeMethod setting
        // selects.
        kinds.push_back(kind);
        return reference;
    }
    std::int32_t reference { 0 };
    std::vector<int> kinds;
};

class QuoteSummary : public KLayersTest {
protected:
    void SetUp() override
    {
        KLayersTest::SetUp();
        ui = GetUIPropertyMgr();
        // The property manager is not the fixture's own, so its colours are copied here and put
        // back in TearDown.
        saved = ui->colors;
        ui->colors.text = RGB(200, 200, 200);
        ui->colors.priceUp = RGB(255, 0, 0);
        ui->colors.priceDown = RGB(0, 255, 0);
        ui->colors.priceFlat = RGB(255, 255, 255);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    }
    void TearDown() override
    {
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
        ui->colors = saved;
        KLayersTest::TearDown();
    }
    // Builds a new line on each call, so changes a test makes to the quote, the reference or the
    // settings show up in the next result.
    std::vector<QuoteSummaryPiece> Pieces(int decimals = 0, double rate = 1)
    {
        QuoteSummaryLine line(quote, decimals, rate, days.Stock);
        return line.Pieces();
    }

    CUIPropertyMgr* ui { nullptr };
    decltype(CUIPropertyMgr::colors) saved;
    Handle<ReferenceAdvance> advance { new ReferenceAdvance };
    Veko::DynItemData quote;
};

TEST_F(QuoteSummary, ShowsTheLastPriceWithItsChangeAndTheDaysPrices)
{
    quote.Now = 3520;
    quote.High = 3560;
    quote.Low = 3480;
    quote.Open = 3500;
    // LastClear feeds the last price shown, while the change is measured against the service's
    // reference: (3520 - 3500) / 3500 = 0.571%, shown as +0.57%.
    quote.LastClear = 3500;
    advance->reference = 3500;
    ui->settings.changeMethod = 2;
    const auto pieces = Pieces();
    std::wstring all;
    for (const QuoteSummaryPiece& p : pieces) all += p.text;
    EXPECT_EQ(all, L"[最新:3520+0.57%最高:3560最低:3480今开:3500昨结:3500]");
    // A label and its price are separate pieces: 0 is the opening label, 1 the last price, 2 the
    // change, then label and price alternate from 3 to 10, and 11 is the closing bracket. The
    // indexes below depend on this order.
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_EQ(pieces[1].colour, ui->colors.priceUp);
    EXPECT_EQ(pieces[2].colour, ui->colors.priceUp) << "the change in the last price's colour";
    EXPECT_EQ(pieces[2].gap, 4);
    EXPECT_EQ(pieces[3].gap, 4);
    EXPECT_EQ(pieces[3].colour, ui->colors.text);
    EXPECT_EQ(pieces[6].colour, ui->colors.priceDown) << "the low";
    EXPECT_EQ(pieces[8].colour, ui->colors.priceFlat) << "the open at the reference";
    ASSERT_FALSE(advance->kinds.empty());
    EXPECT_EQ(advance->kinds.back(), 2) << "the reference by the setting";
    // TearDown restores the colours but not the settings, so the test sets this one itself.
    ui->settings.changeMethod = 1;
}

TEST_F(QuoteSummary, MissingPricesAndReferencesShowDashes)
{
    struct Case {
        std::int32_t last;
        std::int32_t reference;
        int decimals;
        double rate;
        const wchar_t* price;
        const wchar_t* change;
    };
    // A last price of 0 dashes both price and change; a reference of 0 dashes only the change. In
    // the third row (3485 - 3520) / 3520 = -0.994% gives -0.99%. In the last row the rate of 10
    // turns 35205 into 3520.5, and 5 / 35200 = 0.014% gives +0.01%.
    const Case cases[] = {
        { 0, 3500, 0, 1, L"---", L"---" },
        { 3520, 0, 0, 1, L"3520", L"---" },
        { 3485, 3520, 0, 1, L"3485", L"-0.99%" },
        // 32-bit products would overflow here.
        { 2000000000, 1000000000, 0, 1, L"2000000000", L"+100.00%" },
        { 35205, 35200, 1, 10, L"3520.5", L"+0.01%" },
    };
    for (const Case& c : cases) {
        quote.Now = c.last;
        advance->reference = c.reference;
        const auto pieces = Pieces(c.decimals, c.rate);
        // Missing values are replaced by dashes, not dropped, so the number of pieces stays the
        // same.
        ASSERT_EQ(pieces.size(), 12u);
        EXPECT_EQ(pieces[1].text, c.price) << c.last;
        EXPECT_EQ(pieces[2].text, c.change) << c.last << " " << c.reference;
        EXPECT_EQ(pieces[4].text, L"---") << "no high";
    }
}

TEST_F(QuoteSummary, WithoutTheAdvancedDataServiceNothingIsDrawn)
{
    quote.Now = 3520;
    advance->reference = 3500;
    Picture picture(400, 20);
    QuoteSummaryLine line(quote, 0, 1, days.Stock);
    line.Draw(picture.dc, RECT { 0, 0, 400, 20 }, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    EXPECT_GT(picture.InkedExcept(RECT { 0, 0, 400, 20 }), 0);
    // The texts stop at the rectangle's right edge.
    Picture cut(400, 20);
    QuoteSummaryLine narrow(quote, 0, 1, days.Stock);
    // With a rectangle from 10 to 90 there must be ink inside it and none in the strips on either
    // side.
    narrow.Draw(cut.dc, RECT { 10, 0, 90, 20 }, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    EXPECT_GT(cut.InkedExcept(RECT { 10, 0, 90, 20 }), 0);
    EXPECT_EQ(cut.InkedExcept(RECT { 90, 0, 400, 20 }), 0);
    EXPECT_EQ(cut.InkedExcept(RECT { 0, 0, 10, 20 }), 0);

    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    Picture none(400, 20);
    QuoteSummaryLine skipped(quote, 0, 1, days.Stock);
    EXPECT_TRUE(skipped.Pieces().empty());
    skipped.Draw(none.dc, RECT { 0, 0, 400, 20 }, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(none.InkedExcept(RECT { 0, 0, 400, 20 }), 0);
    // Registered again so that TearDown finds the service it removes.
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
}

TEST_F(QuoteSummary, MarketCategoriesFollowTheGroupFlag)
{
    struct Case {
        int market;
        int flag;
        const wchar_t* name;
    };
    // The name depends on market and flag together: flag 7 has no name in market 2000 but gives 黄金
    // in market 3000, where flag 100 still gives 期货.
    const Case cases[] = { { 2000, 111, L"个股期权" }, { 2000, 112, L"期货" }, { 2000, 20, L"证券" },
                           { 2000, 205, L"证券" },     { 2000, 152, L"外盘" }, { 2000, 7, L"" },
                           { 3000, 7, L"黄金" },        { 3000, 100, L"期货" } };
    Market(3000);
    int group = 10;
    for (const Case& c : cases) {
        Group(c.market, group, c.flag);
        // Each case gets a group and an item of its own, from c10 to c17, so no case changes the
        // flag another one reads.
        const std::wstring code = L"c" + std::to_wstring(group);
        const STKPTR stock = Item(c.market, code, group);
        EXPECT_EQ(Veko::GetMarketCategoryName(stock), c.name) << c.market << " " << c.flag;
        ++group;
    }
    // For an item that does not exist the market alone decides: 3000 falls back to its own name
    // and 2000 to an empty text.
    EXPECT_EQ(Veko::GetMarketCategoryName(STKPTR(3000, L"none")), L"黄金") << "no item";
    EXPECT_EQ(Veko::GetMarketCategoryName(STKPTR(2000, L"none")), L"");
}

}  // namespace quote_summary_test
