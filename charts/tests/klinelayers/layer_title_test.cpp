/*
 * Checks the title row of a K-line layer: which texts appear, in which colour and place, and which
 * rectangles are kept for the mouse. A test paints the row with PaintTop on a Picture; Shows then
 * draws the expected text itself in the same font and compares the pixels. Since each text starts
 * where the one before it ends, the tests add up measured widths from left to right. The row is
 * painted afresh from the window's fields at each call, so one layer can serve several settings.
 * The fixture changes colours in the shared property manager and puts them back after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartTables.h"
#include "charts/kline/KLineViewport.h"
#include "charts/layers/ChartDrawUtils.h"
#include "klinelayers_world.h"
#include "platform/gdiplus.h"
#include "platform/winuser.h"
#include "testing/NullAdvanceData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layer_title_test {

using namespace klinelayerstest;

// No two of these colours are alike, so the colour of a pixel tells which part of the title drew
// it.
constexpr COLORREF Common = RGB(210, 210, 210);
constexpr COLORREF Text = RGB(180, 180, 250);
constexpr COLORREF Up = RGB(255, 60, 60);
constexpr COLORREF Down = RGB(60, 255, 60);
constexpr COLORREF Flat = RGB(250, 250, 250);
// This one is not put into ui->colors by the fixture; the fixed words of the overlay title are
// expected in it as it stands.
constexpr COLORREF Grey = RGB(194, 195, 205);

// Answers with the first of the two values and leaves the rest to the null service. Only the
// summary test registers it.
class Valid : public chartstest::NullAdvanceData {
public:
    std::int32_t PickValidValue(std::int32_t first, std::int32_t) override { return first; }
};

// The title row's colours set apart from the background; a 20-pixel title (the layer world's).
class LayerTitle : public KLayersTest {
protected:
    // The base sets up first and tears down last, so its world stands whenever ui is touched.
    void SetUp() override
    {
        KLayersTest::SetUp();
        ui = GetUIPropertyMgr();
        // A copy of all colours, so a test may change further ones freely. Fonts, images, brushes
        // and settings are not in it: whoever changes those must put them back in the test itself.
        saved = ui->colors;
        ui->colors.common = Common;
        ui->colors.text = Text;
        ui->colors.priceUp = Up;
        ui->colors.priceDown = Down;
        ui->colors.priceFlat = Flat;
        // Keeps the summary of the instrument out of the title row, so the other tests see only
        // the texts they ask about.
        window.itemInfoVisible = true;
    }
    void TearDown() override
    {
        ui->colors = saved;
        KLayersTest::TearDown();
    }
    // Draws `text` as the row would (font, colour, from x, vertically centred) on a picture of
    // the title surface's size and compares those pixels with the layer's title area on the
    // screen picture, copied one pixel right and down.
    bool Shows(const Picture& screen, const CKGraphIndex& layer, const std::wstring& text, int x, COLORREF colour,
               HFONT font)
    {
        const RECT& t = layer.m_titleArea;
        const int h = t.bottom - t.top;
        // The 400 extra columns leave room for a text that starts near the end of the title or is
        // longer than it.
        Picture expected(t.right - t.left + 400, h, Background);
        HGDIOBJ old = SelectObject(expected.dc, font);
        SetBkMode(expected.dc, TRANSPARENT);
        SetTextColor(expected.dc, colour);
        SIZE size {};
        GetTextExtentPoint32W(expected.dc, text.c_str(), static_cast<int>(text.size()), &size);
        RECT box { x, 0, x + size.cx, h };
        // Vertical centring works only together with DT_SINGLELINE, and DT_NOPREFIX draws an
        // ampersand as it is.
        DrawTextW(expected.dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(expected.dc, old);
        int inked = 0;
        // The rows stop one short: copied one pixel down, the last one would land on the bottom
        // edge, outside the title area. With 20 rows, row 19 would go to t.top + 20.
        for (int col = x; col < x + size.cx; ++col)
            for (int row = 0; row < h - 1; ++row) {
                // Only the text's own pixels: a neighbour's edge may reach into the box.
                const COLORREF want = expected.At(col, row);
                if (want == Background) continue;
                // Only missing or differing pixels fail. Extra ink around the text goes unnoticed,
                // so a stretch that must stay empty is checked with InkedExcept.
                if (screen.At(t.left + 1 + col, t.top + 1 + row) != want) return false;
                ++inked;
            }
        // A text that left no pixels of its own has proved nothing and counts as not shown.
        return inked > 0;
    }
    // The picture only lends its device context for measuring, so its size doesn't matter.
    // Trailing spaces count, which the callers need because the values end in one.
    int Width(const std::wstring& text, HFONT font)
    {
        Picture p(10, 10);
        HGDIOBJ old = SelectObject(p.dc, font);
        SIZE size {};
        GetTextExtentPoint32W(p.dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(p.dc, old);
        return size.cx;
    }
    // Returns the layer so that the test can read its rectangles and paint it again. The caller
    // owns it.
    std::unique_ptr<CKGraphIndex> Painted(int index, const RECT& rect, Picture& picture)
    {
        auto layer = Layer(index, rect, 0, 40);
        layer->PaintTop(picture.dc, 0, 0, RECT {});
        return layer;
    }
    // The indicator names and values use this font, the instrument and the overlay texts the title
    // font. Widths must be measured with the font of the text, or every later position is off.
    HFONT IndexFont() const { return ui->fonts.graphIndex.font; }
    HFONT TitleFont() const { return ui->fonts.graphTitle.font; }

    CUIPropertyMgr* ui { nullptr };
    decltype(CUIPropertyMgr::colors) saved;
};

TEST_F(LayerTitle, TheSimpleChartHasNoTitleRow)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ {}, { L"KPARAM" } });
    window.cwid = L"KLineChart_Simple";
    Picture picture(300, 120);
    auto layer = Painted(1, { 0, 0, 300, 120 }, picture);
    EXPECT_EQ(picture.InkedExcept(RECT { 0, 0, 300, 120 }), 0);
    EXPECT_TRUE(layer->m_titleItems.empty());
    // The same layer on the same picture: the name is read at each painting, so the row appears
    // without making the layer anew.
    window.cwid = L"KLineChart";
    layer->PaintTop(picture.dc, 0, 0, RECT {});
    EXPECT_GT(picture.InkedExcept(layer->m_titleArea), 0);
    EXPECT_EQ(picture.InkedExcept(layer->m_drawArea), 0) << "the row stays in the title area";
}

TEST_F(LayerTitle, TheValuesTitleShowsTheVisibleParametersAndTheValues)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ {}, { L"KPARAM" } });
    Picture picture(400, 120);
    auto layer = Painted(1, { 0, 0, 400, 120 }, picture);
    const std::wstring title = L"KPARAM(5,20)";
    EXPECT_TRUE(Shows(picture, *layer, title, 5, Common, IndexFont()));
    // Where the title ends: its width after the 5 pixels it starts with. The value follows after
    // another 5.
    const int x = Width(title, IndexFont()) + 5;
    EXPECT_TRUE(Shows(picture, *layer, L"V:3520 ", x + 5, Palette(1), IndexFont())) << "a default-coloured line";
    ASSERT_EQ(layer->m_titleItems.size(), 1u);
    const TitleItem& item = layer->m_titleItems[0];
    // Item rectangles count from the left edge of the title surface, not of the window, and
    // include the 5 pixels before the text.
    EXPECT_EQ(item.rect.left, 0);
    EXPECT_EQ(item.rect.right, x + Width(L"V:3520 ", IndexFont()) + 2 + 2);
    EXPECT_EQ(item.selection.graphIndex, 1);
    // The item carries the full result name of the request, not the shorter title that is painted.
    EXPECT_EQ(item.selection.name, window.paneRequests[1][0].resultName);
    EXPECT_EQ(item.selection.key, days.Stock);
    // The reversed sub-graphs say so first.
    window.reverseSub = true;
    Picture reversed(400, 120);
    layer->PaintTop(reversed.dc, 0, 0, RECT {});
    EXPECT_TRUE(Shows(reversed, *layer, L"反转 " + title, 5, Common, IndexFont()));
}

TEST_F(LayerTitle, LineNamesNameTheirParameterOrHideTheirLabel)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ {}, { L"KLAB" } });
    Picture picture(400, 120);
    auto layer = Painted(1, { 0, 0, 400, 120 }, picture);
    // A parameter in a line's name leaves the indicator's name out.
    EXPECT_TRUE(Shows(picture, *layer, L"MA5:3520 ", 5, Palette(1), IndexFont()));
    // A value takes its width and 2 pixels more. With no indicator name before it the first one
    // starts at 5, and that start offset is added again for the second.
    const int x = Width(L"MA5:3520 ", IndexFont()) + 2;
    EXPECT_TRUE(Shows(picture, *layer, L"7040 ", x + 5, Palette(2), IndexFont())) << "\"#\": the value only";
    const int end = x + Width(L"7040 ", IndexFont()) + 2;
    // Starts behind the second value: 1 pixel for the copy's shift, then the end of the values and
    // the 5 of the start offset. The title's own background is not counted as ink.
    const RECT rest { layer->m_titleArea.left + 1 + end + 5, 1, 400, layer->m_titleArea.bottom - 1 };
    EXPECT_EQ(picture.InkedExcept(rest, { Background }), 0) << "\"!\": nothing";
}

TEST_F(LayerTitle, TheValuesAreTheCursorBarsWhileTheCursorShows)
{
    // Bar i is worth 3000 + i, so the number shown names its bar: 3005 is bar 5, 3039 the last of
    // the 40.
    Load(days, DayBars(40, [](int i) { return 3000 + i; }));
    Indicators({ {}, { L"KPARAM" } });
    // These values rise, which would add an arrow to the row. Here only the text matters.
    ui->settings.indexTitleArrow = false;
    // The window keeps just the address, so the bar has to live through the paintings below.
    KLineBarAnchor bar;
    bar.index = 5;
    window.crossCursorOn = true;
    window.cursorBar = &bar;
    Picture picture(400, 120);
    auto layer = Painted(1, { 0, 0, 400, 120 }, picture);
    const int x = Width(L"KPARAM(5,20)", IndexFont()) + 5;
    EXPECT_TRUE(Shows(picture, *layer, L"V:3005 ", x + 5, Palette(1), IndexFont()));
    // The pointer to bar 5 stays set: the switch alone decides whose values are shown.
    window.crossCursorOn = false;
    Picture last(400, 120);
    layer->PaintTop(last.dc, 0, 0, RECT {});
    EXPECT_TRUE(Shows(last, *layer, L"V:3039 ", x + 5, Palette(1), IndexFont())) << "else the last bar";
    // TearDown restores only the colours, so the setting is put back here for the tests that
    // follow.
    ui->settings.indexTitleArrow = true;
}

TEST_F(LayerTitle, ARisingValueGetsTheArrowUnlessSwitchedOff)
{
    Load(days, DayBars(40, [](int i) { return 3000 + i; }));
    Indicators({ {}, { L"KPARAM" } });
    Picture picture(400, 120);
    auto layer = Painted(1, { 0, 0, 400, 120 }, picture);
    EXPECT_GT(picture.Count(Up, layer->m_titleArea), 0);
    ui->settings.indexTitleArrow = false;
    Picture plain(400, 120);
    layer->PaintTop(plain.dc, 0, 0, RECT {});
    ui->settings.indexTitleArrow = true;
    // Nothing else in this row uses the rising colour: without the arrow not one such pixel is
    // left, so those counted above were the arrow's.
    EXPECT_EQ(plain.Count(Up, layer->m_titleArea), 0);
}

TEST_F(LayerTitle, TheTrendArrowPointsUpOrDown)
{
    Picture picture(60, 24);
    // The arrow stands right of the given box, its middle 3 pixels past the edge: 30 + 3 = 33. A
    // positive number points up, a negative one down.
    DrawTrendArrow(1, picture.dc, RECT { 10, 0, 30, 20 });
    EXPECT_EQ(picture.At(33, 4), Up) << "the tip";
    // The head grows by one pixel on each side per row: 1 at row 4, 3 at row 5, 5 at row 6.
    EXPECT_EQ(picture.Count(Up, RECT { 31, 5, 36, 6 }), 3);
    EXPECT_EQ(picture.Count(Up, RECT { 31, 6, 36, 7 }), 5);
    EXPECT_EQ(picture.Count(Up, RECT { 33, 7, 34, 16 }), 9) << "the shaft down to 4 above the bottom";
    EXPECT_EQ(picture.At(33, 16), Blank);
    // Nothing may reach into the box itself.
    EXPECT_EQ(picture.Count(Up, RECT { 0, 0, 31, 24 }), 0);
    Picture down(60, 24);
    DrawTrendArrow(-1, down.dc, RECT { 10, 0, 30, 20 });
    EXPECT_EQ(down.At(33, 15), Down) << "the tip";
    // The mirror image: the shaft fills rows 4 to 12, the head is widest at row 13 and the tip
    // stands at row 15.
    EXPECT_EQ(down.Count(Down, RECT { 31, 13, 36, 14 }), 5);
    EXPECT_EQ(down.Count(Down, RECT { 33, 4, 34, 13 }), 9);
    EXPECT_EQ(down.Count(Up, RECT { 0, 0, 60, 24 }), 0);
}

TEST_F(LayerTitle, ALongTitleStopsAtTheRowsEdge)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ {}, { L"KPARAM", L"KONEP", L"KLAB" } });
    // The wide row comes first to show that all three entries have an item when there is room, so
    // the narrow one loses them to its width alone.
    Picture wide(600, 120);
    auto all = Painted(1, { 0, 0, 600, 120 }, wide);
    EXPECT_EQ(all->m_titleItems.size(), 3u);
    Picture picture(150, 120);
    // 60 pixels of axis: a 90-pixel title.
    auto layer = Painted(1, { 0, 0, 150, 120 }, picture);
    ASSERT_EQ(layer->m_titleItems.size(), 1u) << "later entries get no title items";
    Picture none(150, 120);
    EXPECT_TRUE(none.SameColumns(picture, layer->m_titleArea.right, 150, 0, 20)) << "nothing right of the row";
}

TEST_F(LayerTitle, ImageButtonsComeFirstAndGiveTheirRectangles)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ {}, { L"KPARAM" } });
    // These images live only in this test while ui holds their addresses, so the old pointers go
    // back right after the painting.
    Gdiplus::Bitmap cycle(12, 12), list(12, 12);
    Gdiplus::Bitmap* oldCycle = ui->images.indexCycle;
    Gdiplus::Bitmap* oldList = ui->images.indexDropDown;
    ui->images.indexCycle = &cycle;
    ui->images.indexDropDown = &list;
    Picture picture(400, 120);
    auto layer = Painted(1, { 0, 0, 400, 120 }, picture);
    ui->images.indexCycle = oldCycle;
    ui->images.indexDropDown = oldList;
    EXPECT_EQ(layer->m_cycleButton.left, 2);
    EXPECT_EQ(layer->m_cycleButton.right, 14);
    // (20 - 12) / 2 = 4.
    EXPECT_EQ(layer->m_cycleButton.top, 4) << "centred in the 20-pixel row";
    EXPECT_EQ(layer->m_listButton.left, 18);
    EXPECT_EQ(layer->m_listButton.right, 28);
    // Each image takes its 12 pixels and a gap of 4, and the text keeps its own 5 before it: it
    // starts at 37.
    EXPECT_TRUE(Shows(picture, *layer, L"KPARAM(5,20)", 12 + 4 + 12 + 4 + 5, Common, IndexFont()));
    EXPECT_EQ(layer->m_mainListButton.right, 0) << "the period button is the main graph's";
    // The double click on the cycle button is the button's.
    const POINT onCycle { layer->m_titleArea.left + 5, layer->m_titleArea.top + 8 };
    EXPECT_EQ(layer->OnLButtonDblClk(0, onCycle), 0x10001);
    EXPECT_EQ(layer->OnLButtonDown(0, onCycle), 0x10001);
    // Two calls on the button but one switch: a double click must not move on by two.
    ASSERT_EQ(window.switches.size(), 1u);
}

TEST_F(LayerTitle, TheMainGraphShowsTheInstrumentPeriodAndOverlayDifferences)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ { L"K", L"KONEP" } });
    // The overlay's price is 3485 against 3520, which gives the difference of 35 expected further
    // down.
    Load(other, DayBars(40, [](int) { return 3485; }));
    window.paneMainNames[0] = window.paneRequests[0][1].resultName;
    auto layer = Layer(0, { 0, 0, 600, 200 }, 0, 40);

    // Without overlays: the instrument, then the values with the one parameter.
    Picture plain(600, 200);
    layer->PaintTop(plain.dc, 0, 0, RECT {});
    const std::wstring instrument = L"(rb2705)<" + CycleTypeToDisplayName(L"KLine_Day") + L">";
    EXPECT_TRUE(Shows(plain, *layer, instrument, 0, Text, TitleFont()));
    const int afterInstrument = Width(instrument, TitleFont());
    ASSERT_EQ(layer->m_titleItems.size(), 2u) << "the price series and the indicator";
    // On the main graph the values don't start at 0 but where the instrument's text ends.
    EXPECT_EQ(layer->m_titleItems[0].rect.left, afterInstrument);
    const TitleItem konep = layer->m_titleItems[1];
    EXPECT_EQ(konep.selection.name, window.paneMainNames[0]);
    EXPECT_TRUE(Shows(plain, *layer, L"KONEP(7)", konep.rect.left + 5, Common, IndexFont())) << "its one parameter";
    window.excludeRight = 1;
    Picture adjusted(600, 200);
    layer->PaintTop(adjusted.dc, 0, 0, RECT {});
    EXPECT_TRUE(Shows(adjusted, *layer, L"(rb2705)<" + CycleTypeToDisplayName(L"KLine_Day") + L" 前复权>", 0, Text,
                      TitleFont()));
    // Set back because afterInstrument was measured without this mark and is used again below.
    window.excludeRight = 0;

    // With an overlay: the indicator without its single parameter, then the difference.
    window.overlayStocks = { other.Stock };
    // The price request is copied to the front of its own list, and only the copy gets the other
    // instrument's key. The main series moves to place 1 unchanged.
    window.paneRequests[0].insert(window.paneRequests[0].begin(), window.paneRequests[0][0]);
    window.paneRequests[0][0].key = other;
    Picture picture(600, 200);
    layer->PaintTop(picture.dc, 0, 0, RECT {});
    const std::wstring title = L"KONEP  叠加 ";
    EXPECT_TRUE(Shows(picture, *layer, title, afterInstrument, Grey, TitleFont()));
    // From here x walks along the row: title and 2 pixels, then the overlay's name, then the
    // label, each drawn in its own colour and so compared on its own.
    int x = afterInstrument + Width(title, TitleFont()) + 2;
    EXPECT_TRUE(Shows(picture, *layer, L"rb2710名", x, Palette(2), TitleFont()));
    x += Width(L"rb2710名", TitleFont());
    EXPECT_TRUE(Shows(picture, *layer, L" 价差: ", x, Grey, TitleFont()));
    x += Width(L" 价差: ", TitleFont());
    // 3520 - 3485 = 35: the main instrument less the overlay. It is above zero and so in the
    // rising colour.
    EXPECT_TRUE(Shows(picture, *layer, L"35", x, Up, TitleFont()));
    ASSERT_EQ(layer->m_titleItems.size(), 2u);
    EXPECT_EQ(layer->m_titleItems[1].selection.key, other.Stock);
    EXPECT_EQ(layer->m_titleItems[1].rect.right, x + Width(L"35", TitleFont()));

    // Without a bar at the reference date (a cursor off the axis) the difference is dashes.
    KLineBarAnchor off;
    // There are only 40 bars, so index 400 has no date to compare at.
    off.index = 400;
    window.crossCursorOn = true;
    window.cursorBar = &off;
    Picture missing(600, 200);
    layer->PaintTop(missing.dc, 0, 0, RECT {});
    x = afterInstrument + Width(title, TitleFont()) + 2 + Width(L"rb2710名", TitleFont()) + Width(L" 价差: ", TitleFont());
    EXPECT_TRUE(Shows(missing, *layer, L"---", x, Flat, TitleFont()));
}

TEST_F(LayerTitle, TheSummaryFollowsUnlessTheItemPanelShowsAndTheBackgroundFollowsTheScroll)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ { L"K" } });
    Handle<Valid> advance { new Valid };
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    auto layer = Layer(0, { 0, 0, 700, 200 }, 0, 40);
    Picture without(700, 200);
    layer->PaintTop(without.dc, 0, 0, RECT {});
    window.itemInfoVisible = false;
    Picture with(700, 200);
    layer->PaintTop(with.dc, 0, 0, RECT {});
    // Taken out before the checks, so a failing one can't leave the service registered for later
    // tests.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    // The margin of 100 pixels asks for real text: a few stray pixels would not do.
    EXPECT_GT(with.InkedExcept(layer->m_titleArea, { Background }), without.InkedExcept(layer->m_titleArea, { Background }) + 100)
        << "\"[最新:\" and the labels";

    // A patch of 4 by 16 pixels at the far end, beyond the texts, so the whole of it must show the
    // plain background.
    const RECT far { layer->m_titleArea.right - 5, 2, layer->m_titleArea.right - 1, 18 };
    EXPECT_EQ(with.Count(Background, far), 4 * 16);
    window.viewMoved = 1;
    Picture back(700, 200);
    layer->PaintTop(back.dc, 0, 0, RECT {});
    EXPECT_EQ(back.Count(HistoryBack, far), 4 * 16) << "scrolled back";
}

TEST_F(LayerTitle, TheTwoLineTitlePutsTheValuesOnTheLowerHalf)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ { L"K", L"KONEP" } });
    auto layer = Layer(0, { 0, 0, 600, 200 }, 0, 40);
    // Layer has already placed the areas for a 20-pixel title, so SetPos follows to lay them out
    // with the new height. The check of 40 rows below depends on this order.
    layer->SetTitleHeight(40, true);
    layer->SetPos(RECT { 0, 0, 600, 200 });
    Picture picture(600, 200);
    layer->PaintTop(picture.dc, 0, 0, RECT {});
    const RECT& t = layer->m_titleArea;
    ASSERT_EQ(t.bottom - t.top, 40);
    ASSERT_FALSE(layer->m_titleItems.empty());
    for (const TitleItem& item : layer->m_titleItems) EXPECT_EQ(item.rect.top, 20) << "the lower half";
    // The instrument has the upper half to itself, so the values need not start behind it as they
    // do on a single line.
    EXPECT_EQ(layer->m_titleItems[0].rect.left, 0) << "from the row's start";
    EXPECT_GT(picture.InkedExcept(RECT { t.left, t.top, t.right, t.top + 20 }, { Background }), 0) << "the instrument";
    EXPECT_GT(picture.InkedExcept(RECT { t.left, t.top + 20, t.right, t.bottom }, { Background }), 0) << "the values";
}

TEST_F(LayerTitle, AHighlightedTitleStandsOnTheTitleBackground)
{
    Load(days, DayBars(40, [](int) { return 3520; }));
    Indicators({ { L"K" } });
    const COLORREF titleBack = RGB(90, 20, 120);
    HBRUSH brush = CreateSolidBrush(titleBack);
    HBRUSH old = ui->brushes.titleBack;
    ui->brushes.titleBack = brush;
    auto layer = Layer(0, { 0, 0, 600, 200 }, 0, 40);
    Picture plain(600, 200);
    layer->PaintTop(plain.dc, 0, 0, RECT {});
    window.m_activeWnd = true;
    Picture lit(600, 200);
    layer->PaintTop(lit.dc, 0, 0, RECT {});
    window.m_activeWnd = false;
    // The old brush goes back before the new one is deleted, so ui never holds a brush that is
    // gone.
    ui->brushes.titleBack = old;
    DeleteObject(brush);
    EXPECT_EQ(plain.Count(titleBack, layer->m_titleArea), 0);
    const int width = Width(L"(rb2705)<" + CycleTypeToDisplayName(L"KLine_Day") + L">", TitleFont());
    // One pixel off the row at top and bottom; the copy starts a row down.
    const RECT box { layer->m_titleArea.left + 1, 2, layer->m_titleArea.left + 1 + width, 19 };
    EXPECT_GT(lit.Count(titleBack, box), width * 17 / 2) << "under the instrument's text";
    EXPECT_EQ(lit.Count(titleBack, RECT { box.right + 2, 0, 600, 20 }), 0);
}

TEST_F(LayerTitle, ADominantContractShowsItsMarkBetweenNameAndCode)
{
    Veko::BaseItemData main;
    main.MarketID = 2000;
    main.VKCode = L"rb2799";
    main.Name = L"螺纹主";
    main.GroupID = 1;
    main.PriceRate = 1;
    main.MainContractMark = 1;
    // The item must be known before the layer is painted, since name, code and dominant mark come
    // from it.
    base->AddItem(main);
    const DataKey key = layerstest::Key(2000, L"rb2799", L"KLine_Day");
    Load(key, DayBars(40, [](int) { return 3520; }));
    window.dataKey = key;
    Indicators({ { L"K" } }, key);
    // The fixture saved the colours before this, so TearDown undoes it as well.
    ui->colors.mainContractText = RGB(255, 200, 0);
    auto layer = Layer(0, { 0, 0, 600, 200 }, 0, 40);
    Picture picture(600, 200);
    layer->PaintTop(picture.dc, 0, 0, RECT {});
    const std::wstring tail = L"(rb2799)<" + CycleTypeToDisplayName(L"KLine_Day") + L">";
    EXPECT_TRUE(Shows(picture, *layer, L"螺纹主", 0, Text, TitleFont()));
    // The mark in the dominant colour right after the name, then the code and the period.
    const int name = Width(L"螺纹主", TitleFont());
    int marked = 0;
    // Only the 16 columns behind the name are searched; the added 1 is the shift of the copied
    // row.
    for (int x = layer->m_titleArea.left + 1 + name; x < layer->m_titleArea.left + 1 + name + 16; ++x)
        for (int y = 1; y < 20; ++y) {
            const COLORREF c = picture.At(x, y);
            // Loose limits, so that softened edges of the mark count too. Little blue is what
            // tells it from the title text, whose blue is 250.
            marked += GetRValue(c) > 120 && GetGValue(c) > 90 && GetBValue(c) < 40;
        }
    EXPECT_GT(marked, 5);
    ASSERT_FALSE(layer->m_titleItems.empty());
    // Name and tail alone would end at this sum; the mark between them must push the values
    // further right.
    EXPECT_GT(layer->m_titleItems[0].rect.left, name + Width(tail, TitleFont())) << "the values after the whole title";
}

}  // namespace layer_title_test
