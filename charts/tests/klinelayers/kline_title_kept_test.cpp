#include "kline_chart_picture.h"
#include "testing/NullAdvanceData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_title_kept_test {

using klinechartpicture::ChartPictureTest;

class TitleKept : public ChartPictureTest {
protected:
    // The main graph's title row after a cursor paint over visible bar `i`.
    std::vector<COLORREF> TitleAfterMoveTo(int i)
    {
        const KLineBarAnchor* bar = chart->GetVisibleBar(i);
        const POINT at { bar->x, (chart->m_plotRect.top + chart->m_plotRect.bottom) / 2 };
        chart->SetCursorBarAtX(at.x);
        chart->PaintNow(host->record.dc, at);
        const RECT t = chart->m_graphs[0]->GetTitleRect();
        std::vector<COLORREF> row;
        for (int y = t.top + 1; y < t.bottom; ++y)
            for (int x = t.left + 1; x < t.right; ++x) row.push_back(At(x, y));
        return row;
    }
};

// The row kept for a bar comes back over that bar, and another bar or a full paint after a
// change draws it anew.
TEST_F(TitleKept, ACursorMoveShowsTheValuesOfTheBarUnderIt)
{
    Paint(800, 600, 7, 3);
    chart->m_crossCursor.Show(true);
    const std::vector<COLORREF> first = TitleAfterMoveTo(10);
    EXPECT_EQ(TitleAfterMoveTo(10), first) << "the same bar again";
    const std::vector<COLORREF> other = TitleAfterMoveTo(30);
    EXPECT_NE(other, first) << "another bar's values";
    EXPECT_EQ(TitleAfterMoveTo(10), first) << "back over the first bar";

    // Without the crosshair the row shows the last bar's values.
    chart->m_crossCursor.Show(false);
    const std::vector<COLORREF> last = TitleAfterMoveTo(30);
    EXPECT_NE(last, other);
    chart->Render(0);
    EXPECT_EQ(TitleAfterMoveTo(30), last) << "a full paint draws the same row";
}

// A chart that does not stand at the host's corner: a cursor move puts its title rows back in
// its own place, never over what lies left of or above it on the host.
TEST_F(TitleKept, ACursorMoveRestoresTheTitleRowsWhereTheChartStands)
{
    const POINT at { 150, 40 };
    Paint(800, 600, 7, 3, nullptr, nullptr, at);
    const auto outside = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < at.y + 600; ++y)
            for (int x = 0; x < at.x + 800; ++x)
                if (x < at.x || y < at.y) pixels.push_back(At(x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = outside();
    chart->m_crossCursor.Show(true);
    const KLineBarAnchor* bar = chart->GetVisibleBar(10);
    ASSERT_NE(bar, nullptr);
    const RECT title = chart->m_graphs[0]->GetTitleRect();
    ASSERT_GT(title.bottom, title.top) << "the main graph has a title row";
    chart->RedrawCursorLayers(POINT { bar->x, (chart->m_plotRect.top + chart->m_plotRect.bottom) / 2 });
    EXPECT_EQ(outside(), before);
    POINT origin {};
    GetViewportOrgEx(host->record.dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
}

// Every price is valid as it is, against a reference of 3000.
class ValidPrices : public chartstest::NullAdvanceData {
public:
    std::int32_t PickValidValue(std::int32_t first, std::int32_t) override { return first; }
    std::int32_t GetRefPriceByKind(const STKPTR&, std::int32_t) override { return 3000; }
};

// With the item information hidden the main row ends with the quote summary: a pushed quote
// alone, over the same bar and with nothing else changed, draws the row anew.
TEST_F(TitleKept, AQuoteChangeAloneDrawsTheRowAnew)
{
    const Veko::Utility::Handle<ValidPrices> advance(new ValidPrices);
    registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    // The summary's inks, which the layers' theme leaves unset.
    ChartColors& colors = GetUIPropertyMgr()->colors;
    const ChartColors saved = colors;
    colors.text = RGB(200, 200, 200);
    colors.priceUp = RGB(255, 0, 0);
    colors.priceDown = RGB(0, 255, 0);
    colors.priceFlat = RGB(255, 255, 255);
    const auto setQuote = [&](std::int32_t now) {
        Veko::DynItemData* quote = base->LockQuote(days.Stock);
        ASSERT_NE(quote, nullptr);
        quote->Now = now;
        quote->High = 3400;
        quote->Low = 2900;
        quote->Open = 3000;
        quote->LastClear = 3000;
        base->UnlockQuote(days.Stock);
    };
    setQuote(3100);
    Paint(800, 600, 7, 3);
    chart->m_itemInfoVisible = false;
    chart->Render(0);
    const std::vector<COLORREF> first = TitleAfterMoveTo(30);

    setQuote(3275);
    const std::vector<COLORREF> pushed = TitleAfterMoveTo(30);
    EXPECT_NE(pushed, first) << "the new last price is in the row";
    chart->Render(0);
    EXPECT_EQ(TitleAfterMoveTo(30), pushed) << "a full paint draws the same row";

    // Over a bar under the crosshair the summary follows the quote as well.
    chart->m_crossCursor.Show(true);
    const std::vector<COLORREF> under = TitleAfterMoveTo(20);
    setQuote(3050);
    EXPECT_NE(TitleAfterMoveTo(20), under);
    colors = saved;
    registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
}

}  // namespace kline_title_kept_test
