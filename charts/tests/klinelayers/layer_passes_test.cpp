/*
 * Paints layers into an off-screen picture and judges the drawing passes by the colours of its
 * pixels. Most tests load bars, request indicators, build a layer and paint it, in that order,
 * then count colours or compare columns with another picture. The same painted pixels supply the
 * points for the hit tests. The incremental tests paint one layer repeatedly, since its cache
 * lives from one paint to the next, as does the alert state in the sound test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "klinelayers_world.h"
#include "platform/sound.h"
#include "sdk/util/Folders.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layer_passes_test {

using namespace klinelayerstest;

using LayerPasses = KLayersTest;

// The colours found in a column of the data area, from the top down, one per run.
std::vector<COLORREF> ColumnInks(const Picture& picture, int x, const RECT& area)
{
    std::vector<COLORREF> inks;
    for (int y = area.top; y < area.bottom; ++y) {
        const COLORREF c = picture.At(x, y);
        if (c == Blank) continue;
        // A new run starts at a change of colour or after a blank pixel, so red, red, blank, red
        // gives two entries. The row above is read only once a run exists, never above the area's
        // first row.
        if (inks.empty() || inks.back() != c || picture.At(x, y - 1) == Blank) inks.push_back(c);
    }
    return inks;
}

TEST_F(LayerPasses, DefaultColouredLinesTakeThePaletteByTurn)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ {}, { L"KPAL" } });
    auto layer = Layer(1, { 0, 0, 300, 223 }, 0, 40);
    Picture picture(300, 230);
    layer->Paint(picture.dc, { 0, 40 }, false);
    // Away from the grid dots: L9 at the top down to L1 at the bottom.
    const std::vector<COLORREF> inks = ColumnInks(picture, layer->m_dataArea.left + 102, layer->m_drawArea);
    // The later lines index up to 8, so a wrong count must stop the test. The column is read
    // downwards, which puts the first line last. With eight colours, the ninth line gets (9 - 1) %
    // 8 + 1 = 1 again.
    ASSERT_EQ(inks.size(), 9u);
    EXPECT_EQ(inks[8], Palette(1)) << "the first line";
    EXPECT_EQ(inks[7], Palette(2)) << "the second line";
    EXPECT_EQ(inks[1], Palette(8));
    EXPECT_EQ(inks[0], Palette(1)) << "the ninth line starts the palette again";
}

TEST_F(LayerPasses, WidthZeroHidesOnlyTheHideableKinds)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ {}, { L"KW0" } });
    auto layer = Layer(1, { 0, 0, 300, 223 }, 0, 40);
    Picture picture(300, 230);
    layer->Paint(picture.dc, { 0, 40 }, false);
    // The green count also proves that the layer painted at all; without it, the missing blue line
    // would mean nothing.
    EXPECT_GT(picture.Count(RGB(0, 255, 0), layer->m_drawArea), 0) << "the crosses (kind 4)";
    EXPECT_EQ(picture.Count(RGB(0, 0, 255), layer->m_drawArea), 0) << "the plain line (kind 0)";
}

TEST_F(LayerPasses, WithOverlaysOnlyTheMainIndicatorIsDrawn)
{
    // Zigzag closes: the averages run between the candles, far from them.
    Load(days, DayBars(40, [](int i) { return 100 + (i % 2) * 40; }));
    Load(other, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ { L"K", L"MA" } });
    auto layer = Layer(0, { 0, 0, 300, 300 }, 0, 40);
    // Paints afresh at each call and holds its surroundings by reference, so it shows whatever
    // switches are set at that time. It sums all eight palette colours, so an average in any of
    // them is noticed.
    const auto paletteInk = [&] {
        Picture picture(300, 300);
        layer->Paint(picture.dc, { 0, 40 }, false);
        int n = 0;
        for (int k = 1; k <= 8; ++k) n += picture.Count(Palette(k), layer->m_dataArea);
        return n;
    };
    EXPECT_GT(paletteInk(), 0) << "the moving averages";
    // A point on the first moving average hits it, unless instruments are overlaid.
    POINT onLine { -1, -1 };
    {
        Picture picture(300, 300);
        layer->Paint(picture.dc, { 0, 40 }, false);
        // Bars are 5 pixels apart and bar 0 sits at 3, so bar 30 is at 153. Two more pixels put
        // the column between bars 30 and 31, where the average is not covered by a candle.
        const int x = layer->m_dataArea.left + 3 + 5 * 30 + 2;
        for (int y = layer->m_dataArea.top; y < layer->m_dataArea.bottom && onLine.y < 0; ++y)
            if (picture.At(x, y) == Palette(1)) onLine = { x, y };
    }
    ASSERT_GE(onLine.y, 0);
    ChartSelection hit;
    EXPECT_TRUE(layer->HitTest(onLine, hit));
    // Entry 0 of the pane is the price and entry 1 the averages, so the name shows which one was
    // hit.
    EXPECT_EQ(hit.name, window.paneRequests[0][1].resultName);
    window.overlayStocks = { other.Stock };
    EXPECT_FALSE(layer->HitTest(onLine, hit)) << "not the main indicator";
    // Overlaid instruments change which series count for the range, so it is worked out again
    // before the next paint.
    layer->CalcRange();
    EXPECT_EQ(paletteInk(), 0) << "overlaid: the price series only";
    // Each switch is put back before the next is set, so that each one alone must hide the
    // averages.
    window.overlayStocks.clear();
    window.showOverlayIndexes = true;
    EXPECT_EQ(paletteInk(), 0) << "the overlaid-indicator switch, likewise";
    window.showOverlayIndexes = false;
    layer->SetHideMainIndexes(true);
    EXPECT_EQ(paletteInk(), 0) << "the main-indicator-only flag, likewise";
}

// A short silent wave.
void WriteTestWave(const std::filesystem::path& path)
{
    // Appends the lowest n bytes of v, lowest first, as the RIFF format wants: 8000 is 0x1F40 and
    // becomes 40 1F 00 00.
    auto le = [](std::string& s, unsigned v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const unsigned samples = 800;
    std::string s = "RIFF";
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, plus 800 samples.
    le(s, 36 + samples, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    // The format fields in order: PCM, one channel, 8000 samples and 8000 bytes a second, 1 byte a
    // frame, 8 bits. 800 samples last a tenth of a second.
    le(s, 1, 2);
    le(s, 1, 2);
    le(s, 8000, 4);
    le(s, 8000, 4);
    le(s, 1, 2);
    le(s, 8, 2);
    s += "data";
    le(s, samples, 4);
    // Samples of 8 bits are unsigned, so silence is the middle value 0x80 and not 0.
    s.append(samples, static_cast<char>(0x80));
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the function returns. Binary mode keeps bytes equal to a line feed unchanged.
    std::ofstream(path, std::ios::binary) << s;
}

TEST_F(LayerPasses, OverlaidInstrumentsTakeThePaletteFromTheSecondColour)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ { L"K", L"MA" } });
    SubStockItemSet all = window.paneRequests[0];
    SubStockItem overlay = all[0];
    overlay.key = other;
    // The overlay goes in front, which moves the chart's own price to index 1; that is why the
    // main name is taken from all[1] below.
    all.insert(all.begin(), overlay);
    // The items must be set before the other contract is loaded, as a contract that no item asks
    // for is dropped.
    lib.SetItems(all);
    Load(other, DayBars(40, [](int i) { return 100 + 2 * i; }));
    all[0].rangeFlag = 1;
    window.paneRequests[0] = all;
    window.paneMainNames[0] = all[1].resultName;
    window.overlayStocks = { other.Stock };
    // In absolute mode every price series counts for the range, so the overlay's closes, which
    // reach 100 + 2 * 39 = 178, fit into the data area.
    window.relativeCoord = 0;
    auto layer = Layer(0, { 0, 0, 300, 300 }, 0, 40);
    Picture picture(300, 300);
    layer->Paint(picture.dc, { 0, 40 }, false);
    // The overlay is entry 1 of the counter starting at 1: the second colour.
    EXPECT_GT(picture.Count(Palette(2), layer->m_dataArea), 20);
    EXPECT_EQ(picture.Count(Palette(1), layer->m_dataArea), 0);
    EXPECT_GT(picture.Count(BarUp, layer->m_dataArea) + picture.Count(BarFlat, layer->m_dataArea), 20)
        << "the chart's own candles";
}

TEST_F(LayerPasses, TheVolumeProfileIsDrawnOverTheTitleRowOfTheMainGraphOnly)
{
    Load(days, DayBars(40, [](int i) { return 100 + i % 7; }));
    Indicators({ { L"K", L"KVP" }, { L"KVP" } });
    for (const int index : { 0, 1 }) {
        auto layer = Layer(index, { 0, 0, 300, 300 }, 0, 40);
        Picture painted(300, 300);
        layer->Paint(painted.dc, { 0, 40 }, false);
        // A second, equal paint is the base for PaintTop. Comparing it with the first shows that
        // the paint repeats itself exactly, so a later difference can come only from PaintTop.
        Picture topped(300, 300);
        layer->Paint(topped.dc, { 0, 40 }, false);
        EXPECT_TRUE(topped.SameColumns(painted, 0, 300, 0, 300)) << "not drawn by the paint";
        layer->PaintTop(topped.dc, 0, 0, RECT {});
        if (index == 0) {
            EXPECT_TRUE(layer->m_kind31);
            EXPECT_FALSE(topped.SameColumns(painted, 0, 300, 0, 300)) << "drawn after the title";
        } else {
            EXPECT_TRUE(topped.SameColumns(painted, 0, 300, 0, 300)) << "sub-graphs draw no third pass";
        }
    }
}

TEST_F(LayerPasses, AnAlertSoundsOncePerRisingEdge)
{
    WriteTestWave(std::filesystem::path(GetModuleDirectory()) / "sound" / "ding.wav");
    platform::UseRecordingSoundSink(true);
    // Taking the list also empties it. This call throws away earlier sounds, so each count below
    // covers one paint.
    platform::TakePlayedSounds();
    // The condition the sound reads is its first value: the first bar's close above 100.
    Load(days, DayBars(40, [](int i) { return 200 + i; }));
    Indicators({ {}, { L"KSND" } });
    auto layer = Layer(1, { 0, 0, 300, 223 }, 0, 40);
    const auto paintAndCount = [&] {
        Picture picture(300, 230);
        layer->Paint(picture.dc, { 0, 40 }, false);
        // A null name stops a sound that is still playing, so none runs on into the next count.
        PlaySoundW(nullptr, nullptr, 0);
        return platform::TakePlayedSounds().size();
    };
    // One layer is used throughout because it remembers the last condition. The sequence true,
    // true, true, false, true must give 1, 0, 0, 0, 1.
    EXPECT_EQ(paintAndCount(), 1u);
    EXPECT_EQ(paintAndCount(), 0u) << "still true";
    EXPECT_EQ(paintAndCount(), 0u) << "still true";
    Load(other, DayBars(40, [](int i) { return 50 + i; }));
    // The other contract's first close is 50, below 100, which makes the condition false and arms
    // the alert again.
    window.dataKey = other;
    Indicators({ {}, { L"KSND" } }, other);
    EXPECT_EQ(paintAndCount(), 0u) << "false";
    Load(days, DayBars(40, [](int i) { return 200 + i; }));
    window.dataKey = days;
    Indicators({ {}, { L"KSND" } });
    EXPECT_EQ(paintAndCount(), 1u) << "true again";
    platform::UseRecordingSoundSink(false);
}

TEST_F(LayerPasses, TitleItemsAreHitInListOrder)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ {}, { L"KRED" } });
    auto layer = Layer(1, { 0, 100, 300, 223 }, 0, 40);
    TitleItem first;
    first.rect = { 10, 2, 60, 18 };
    first.selection.name = L"first";
    first.selection.graphIndex = 1;
    TitleItem second;
    second.rect = { 40, 0, 100, 20 };
    second.selection.name = L"second";
    // The items overlap from x 40 to 60. Offset 50 lies in both and goes to the first in the list,
    // 80 lies only in the second, and 150 in neither.
    layer->m_titleItems = { first, second };
    ChartSelection hit;
    // Items are relative to the title area (60, 100).
    EXPECT_TRUE(layer->HitTitle({ 60 + 50, 110 }, hit));
    EXPECT_EQ(hit.name, L"first");
    EXPECT_TRUE(layer->HitTest({ 60 + 80, 110 }, hit));
    EXPECT_EQ(hit.name, L"second");
    EXPECT_FALSE(layer->HitTitle({ 60 + 150, 110 }, hit));

    // A click on the line selects it; beside it nothing.
    Picture picture(300, 230);
    layer->Paint(picture.dc, { 0, 40 }, false);
    int lineY = -1;
    const int x = layer->m_dataArea.left + 3 + 5 * 20;
    for (int y = layer->m_drawArea.top; y < layer->m_drawArea.bottom; ++y)
        if (picture.At(x, y) == RGB(255, 0, 0)) lineY = y;
    ASSERT_GE(lineY, 0);
    ChartSelection line;
    ASSERT_TRUE(layer->HitTest({ x, lineY }, line));
    EXPECT_EQ(line.graphIndex, 1);
    EXPECT_EQ(line.key, days.Stock);
    EXPECT_EQ(line.text, L"L");
    // The miss is tried 40 pixels away, towards the side with room: a line at 200 is tested at
    // 160, one at 130 at 170. Both stay inside the layer, which ends at 223.
    EXPECT_FALSE(layer->HitTest({ x, lineY > 160 ? lineY - 40 : lineY + 40 }, line));
}

using LayerIncremental = KLayersTest;

TEST_F(LayerIncremental, OnlyTheNewestBarsAreRedrawnOverTheCache)
{
    // Zigzag closes; the second series turns the zigzag over within the same range.
    const auto zig = [](int i) { return 100 + (i % 2) * 10; };
    // Both series swing between 100 and 110, so the scale stays the same and cached columns remain
    // comparable; only the direction of each stroke differs.
    const auto zag = [](int i) { return 110 - (i % 2) * 10; };
    Load(days, DayBars(110, zig));
    Indicators({ {}, { L"KRED" } });
    const RECT rect { 0, 0, 600, 223 };
    // The view starts at bar 10 and ends with the newest bar, 109. Starting at bar 0 would rule
    // out the incremental path.
    auto layer = Layer(1, rect, 10, 100);
    const int pitch = 5;
    const int barX = layer->m_dataArea.left + 3;  // bar 0 of the view
    const int top = layer->m_drawArea.top;
    const int bottom = layer->m_drawArea.bottom;

    Picture oldFull(600, 230);
    layer->Paint(oldFull.dc, { 10, 100 }, false);
    Picture first(600, 230);
    layer->Paint(first.dc, { 10, 100 }, true);
    EXPECT_EQ(layer->m_cacheValid, 1);

    // The same dates with the other closes, on the other contract.
    Load(other, DayBars(110, zag));
    // The data is exchanged while the cache still holds the old picture, so each column shows
    // whether it was copied or drawn anew.
    window.dataKey = other;
    Indicators({ {}, { L"KRED" } }, other);
    layer->CalcRange();
    Picture next(600, 230);
    layer->Paint(next.dc, { 10, 100 }, true);
    Picture newFull(600, 230);
    // A new layer has no cache, so its full paint is the reference for the new data.
    auto fresh = Layer(1, rect, 10, 100);
    fresh->Paint(newFull.dc, { 10, 100 }, false);

    // Bars 0 to 94 of the view are the cached picture; bars 97 to 99 the new lines.
    EXPECT_TRUE(next.SameColumns(oldFull, barX, barX + 95 * pitch, top, bottom));
    // The columns must differ from the old picture before being equal to the new one proves
    // anything. Bars 95 and 96, 475 to 485 pixels from bar 0, are left out as the seam between
    // copy and redraw.
    EXPECT_FALSE(next.SameColumns(oldFull, barX + 97 * pitch, barX + 99 * pitch, top, bottom));
    EXPECT_TRUE(next.SameColumns(newFull, barX + 97 * pitch, barX + 99 * pitch, top, bottom));

    // A full paint drops the cache.
    Picture full(600, 230);
    layer->Paint(full.dc, { 10, 100 }, false);
    EXPECT_EQ(layer->m_cacheValid, 0);
    EXPECT_EQ(layer->m_cacheDC, HDC());
}

TEST_F(LayerIncremental, TheFirstBarAndBackgroundKindsTakeTheFullPath)
{
    Load(days, DayBars(110, [](int i) { return 100 + i; }));
    Indicators({ {}, { L"KRED" } });
    auto layer = Layer(1, { 0, 0, 600, 223 }, 0, 100);
    Picture picture(600, 230);
    layer->Paint(picture.dc, { 0, 100 }, true);
    EXPECT_EQ(layer->m_cacheValid, 0) << "first bar 0";

    Indicators({ {}, { L"KBG" } });
    // The first bar is now 10, which removes the reason tested above; only the background kind can
    // still force the full path.
    layer->SetView(10, 100, 100, 4, 1);
    layer->Paint(picture.dc, { 10, 100 }, true);
    EXPECT_TRUE(layer->m_noIncrement);
    EXPECT_EQ(layer->m_cacheValid, 0) << "a background kind";
    EXPECT_GT(picture.Count(RGB(0, 0, 255), layer->m_dataArea), 100) << "the background columns";
}

}  // namespace layer_passes_test
