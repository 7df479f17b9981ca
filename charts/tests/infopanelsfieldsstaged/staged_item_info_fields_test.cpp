// The item information panel's quote field rows over the simulator's quotes at a fixed time of
// the manual clock: a future's open interest and outer volume as the model made them, an
// index with its related indices, and a foreign variety with its unit box.
#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/component/OptionsDataSvcI.h"
#include "../../../quotedata/bonds/BondRecord.h"
#include "../../../quotedata/options/OptionInfo.h"

#include "SectionsKit.h"
#include "StagedItemInfoStage.h"
#include "infopanels/ItemInfoDraw.h"
#include "platform/codec.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_item_info_fields_test {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::STKPTR;

class StagedItemInfoFields : public stageditemstage::StagedItemInfo {
protected:
    bool PanelUniverse() override { return true; }
    std::vector<int> NameTableMarkets() override { return { 2000, 1000, 3000 }; }

    // The quotes of 10:00 arrive without the clock moving, so they are the same on every run.
    bool AwaitQuotes(const std::vector<STKPTR>& keys, const std::function<bool(const Veko::DynItemData&)>& ready)
    {
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        if (!quotes) return false;
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until) {
            if (!Advance(0)) return false;
            std::this_thread::sleep_for(30ms);
            hl::PumpUntilIdle();
            bool all = true;
            for (const STKPTR& key : keys) {
                Veko::DynItemData block;
                all = all && quotes->CopyQuote(key, &block, sizeof(block)) && ready(block);
            }
            if (all) return true;
        }
        return false;
    }
    // The rows share the trade list's row height.
    void MeasureRowHeight(sectionskit::PinnedTheme& theme, HDC dc)
    {
        panel->rowHeight = std::max(iteminfodraw::Measure(dc, theme.m.fonts.commonNumber.font, L"0").cy,
                                    iteminfodraw::Measure(dc, theme.m.fonts.commonText.font, L"芝").cy) +
                           4;
    }
    std::wstring Cell(int id) { return panel->MakeFieldCell(id, panel->quote).value; }
};

TEST_F(StagedItemInfoFields, FuturesIndexAndForeignVarietyRows)
{
    // rb2701: 持仓, 仓差, 外盘 and 内盘 as the model made them at 10:00.
    OpenWindow(L"(2000,rb2701)");
    ASSERT_EQ(panel->category, 2);
    ASSERT_TRUE(AwaitQuotes({ panel->stock }, [](const Veko::DynItemData& b) { return b.Now != 0 && b.Amount != 0; }))
        << "no quote of rb2701";
    sectionskit::PinnedTheme theme;
    panel->ReloadThemeMetrics();
    {
        sectionskit::Picture shot(panel->drawRect.right, panel->drawRect.bottom);
        MeasureRowHeight(theme, shot.dc());
        int y = 0;
        panel->PaintSections(shot.dc(), y);
        const std::vector<sim::market::Tick> ticks = model->Ticks("rb2701", 20261229);
        const auto tick = std::find_if(ticks.begin(), ticks.end(), [this](const sim::market::Tick& t) {
            return static_cast<double>(t.volume) == panel->quote.Volume;
        });
        ASSERT_NE(tick, ticks.end()) << "the quote is one of the model's ticks";
        EXPECT_EQ(Cell(37), std::to_wstring(tick->openInterest));
        EXPECT_EQ(Cell(36), std::to_wstring(tick->openInterest - model->ClosingInterest("rb2701", 20261228)));
        const double unit = panel->item.VolShowUnit;
        EXPECT_EQ(Cell(32), platform::FormatW(L"%.0f", tick->buyVolume / unit));
        EXPECT_EQ(Cell(33), platform::FormatW(L"%.0f", (tick->volume - tick->buyVolume) / unit));
        EXPECT_EQ(panel->hotAreas.count(L"High"), 1u);
        shot.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + "/staged_rb2701_fields.png");
    }

    // 000300: the index rows and the other eight indices of market 1000 beneath.
    panel->SetStockKey(STKPTR(1000, L"000300"), false);
    ASSERT_EQ(panel->category, 5);
    ASSERT_EQ(panel->referenceIndices.size(), 8u);
    std::vector<STKPTR> indices;
    for (const Veko::BaseItemData& index : panel->referenceIndices) indices.push_back(STKPTR(1000, index.VKCode));
    ASSERT_TRUE(AwaitQuotes(indices, [](const Veko::DynItemData& b) { return b.Now != 0; })) << "no index quotes";
    {
        sectionskit::Picture shot(panel->drawRect.right, panel->drawRect.bottom);
        int y = 0;
        panel->PaintSections(shot.dc(), y);
        EXPECT_EQ(Cell(42), panel->FormatPanelPrice(panel->quote.Now));
        shot.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + "/staged_000300_fields.png");
    }

    // CL2702: its rows and the unit box with both unit names. The data component publishes the
    // units of its downloaded "forfur.ini", which the simulator run without served files does not serve: the
    // simulator's own entry for CL is put where the download would put it.
    const sim::market::ForeignVariety& cl = model->GetUniverse().foreign.at(0);
    ASSERT_EQ(cl.variety, "CL");
    Json::Value entry(Json::objectValue);
    entry[L"ConversionRate"] = cl.rate;
    entry[L"ForeignUnit"] = platform::Utf8ToWide(cl.foreignUnit);
    entry[L"LocalUnit"] = platform::Utf8ToWide(cl.localUnit);
    entry[L"ConversionDeci"] = cl.decimals;
    Json::Value table(Json::objectValue);
    table[L"CL"] = entry;
    installation.Container().SetJPathValue(L"jpath://KRLT/Veko/System/Quote/UnitConversion", table);
    panel->SetStockKey(STKPTR(3000, L"CL2702"), false);
    ASSERT_EQ(panel->category, 9);
    ASSERT_TRUE(AwaitQuotes({ panel->stock }, [](const Veko::DynItemData& b) { return b.Now != 0; })) << "no CL2702";
    EXPECT_EQ(panel->foreignUnit, L"美元/桶");
    EXPECT_EQ(panel->localUnit, L"元/桶");
    sectionskit::Picture shot(panel->drawRect.right, panel->drawRect.bottom);
    int y = 0;
    panel->PaintSections(shot.dc(), y);
    EXPECT_EQ(panel->unitBoxRect.bottom - panel->unitBoxRect.top, panel->rowHeight + 8);
    shot.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + "/staged_cl2702_fields.png");

    // A bond and an option of the simulator: the data component holds no bond or option records
    // for them here, so the real options service answers none and the rows say so.
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    ASSERT_TRUE(options);
    panel->SetStockKey(STKPTR(1000, L"019547"), false);
    ASSERT_EQ(panel->category, 13);
    ASSERT_EQ(options->GetBondRecord(panel->stock), nullptr);
    ASSERT_TRUE(AwaitQuotes({ panel->stock }, [](const Veko::DynItemData& b) { return b.Now != 0; })) << "no 019547";
    y = 0;
    panel->PaintSections(shot.dc(), y);
    EXPECT_EQ(Cell(22), panel->FormatPanelPrice(panel->quote.Now));
    for (const int id : { 53, 54, 55, 68, 77, 79 }) EXPECT_EQ(Cell(id), L"---") << id;
    panel->SetStockKey(STKPTR(2000, L"au2704C600"), false);
    ASSERT_EQ(panel->category, 4);
    ASSERT_TRUE(options->GetOptionInfo(panel->stock).UnderlyingCode.empty());
    panel->bottomTab = L"资";
    y = 0;
    panel->PaintSections(shot.dc(), y);
    for (const int id : { 80, 82, 86, 90 }) EXPECT_EQ(Cell(id), L"---") << id;
}

}  // namespace staged_item_info_fields_test
