// The option strategy dialog's layout for a client size and its header's days text.
#include <gtest/gtest.h>

#include "options/strategy/DlgOptStgyLayout.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"

namespace strategydialoglayouttest {

using zrfunc::stgy::LayOutStrategyDialog;

std::vector<LONG> At(const RECT& r) { return { r.left, r.top, r.right - r.left, r.bottom - r.top }; }

TEST(StrategyDialogLayout, AClientOf1200By700At96DpiPlacesEveryPart)
{
    platform::headless::SetScreenDpi(96);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    const auto l = LayOutStrategyDialog({ 1200, 700 });
    EXPECT_EQ(At(l.topBlock), (std::vector<LONG> { 201, 31, 700, 334 }));
    EXPECT_EQ(At(l.orderList), (std::vector<LONG> { 201, 366, 700, 157 }));
    EXPECT_EQ(At(l.payoffHost), (std::vector<LONG> { 902, 60, 298, 216 }));
    EXPECT_EQ(At(l.probabilityHost), (std::vector<LONG> { 902, 306, 298, 217 }));
    EXPECT_EQ(At(l.analysisBox), (std::vector<LONG> { 902, 553, 298, 146 }));
    EXPECT_EQ(At(l.orderStrip), (std::vector<LONG> { 201, 523, 701, 30 }));
    EXPECT_EQ(At(l.queryWindow), (std::vector<LONG> { 201, 553, 700, 147 }));
    EXPECT_EQ(At(l.catalogue), (std::vector<LONG> { 0, 31, 200, 667 }));
    EXPECT_EQ(At(l.filterButton), (std::vector<LONG> { 1200 - 5 - 88 - 298, 5, 70, 20 }));

    // "自选策略" chosen: the block starts at 60 and is shorter.
    const auto saved = LayOutStrategyDialog({ 1200, 700, true, true });
    EXPECT_EQ(At(saved.topBlock), (std::vector<LONG> { 201, 60, 700, 320 }));
    // Without the catalogue the block counts as 0 high at the top.
    const auto bare = LayOutStrategyDialog({ 1200, 700, false });
    EXPECT_EQ(bare.orderList.top, 1);
}

TEST(StrategyDialogLayout, TheDaysTextCountsUnder370DaysAndShowsNoCountWithoutAnExpiry)
{
    struct Case {
        bool known;
        int days;
        const wchar_t* text;
        bool rise, textColour;
    };
    const Case cases[] = {
        { true, 400, L"剩余 -- 天", false, false }, { true, 5, L"剩余 5 天", true, false },
        { true, 10, L"剩余 10 天", false, false },  { true, -3, L"剩余 -3 天", true, false },
        { false, -739000, L"剩余 -- 天", false, true },
    };
    for (const Case& c : cases) {
        const auto shown = zrfunc::stgy::MakeDaysText(c.known, c.days);
        EXPECT_EQ(shown.text, c.text) << c.days;
        EXPECT_EQ(shown.rise, c.rise) << c.days;
        EXPECT_EQ(shown.textColour, c.textColour) << c.days;
    }
}

}  // namespace strategydialoglayouttest
