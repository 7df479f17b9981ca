#include "kline_chart_picture.h"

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
    Paint(800, 600, 7, 3, nullptr, at);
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

}  // namespace kline_title_kept_test
