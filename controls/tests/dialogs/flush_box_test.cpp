// The second-generation fading notice on the virtual clock: its alpha steps, the colour key,
// its end through the notice registry, its measuring, and text it must survive.
#include "caption_fixture.h"
#include "controls/DlgFlushMsgBox2.h"
#include "dialogs/OpenDialogs.h"
#include "notice_fixture.h"
#include "platform/winuser_dc.h"
#include "screen_golden.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace flush_box_test {

using namespace captiontest;

namespace {

using ProbeNotice = dlgtest::ProbeNoticeOf<CDlgFlushMsgBox2>;

class FlushBoxTest : public dlgtest::NoticeFixture<CDlgFlushMsgBox2> {
protected:
    FlushBoxTest() : NoticeFixture(zrctrls::OpenNotices2()) {}
};

}  // namespace

TEST_F(FlushBoxTest, ItFadesByFiveEachTenthOfASecondAndTheRegistryEndsItAtThreeSeconds)
{
    static_assert(LifeMs == 3000 && LastAlpha == 55);
    ExpectFadesByStepsAndTheRegistryEndsIt();
}

TEST_F(FlushBoxTest, ANoticeTheRegistryDoesNotHoldStaysAndOneWithoutTheLayerCallStaysOpaque)
{
    ExpectAStrayStaysAndOneWithoutTheLayerCallStaysOpaque(std::nullopt);
}

TEST_F(FlushBoxTest, BlackTurnsTransparentFromTheFirstStep) { ExpectBlackTurnsTransparentFromTheFirstStep(); }

TEST_F(FlushBoxTest, TheBoxIsSizedByItsMeasuredLines)
{
    ExpectSizedByItsMeasuredLines();
    Advance(LifeMs);
}

TEST_F(FlushBoxTest, BadRunsAndHugeTextsStillGiveABoxThatCloses) { ExpectBadRunsAndHugeTextsStillGiveABoxThatCloses(); }

TEST_F(FlushBoxTest, GoldenAtTheStartAndHalfwayThroughTheFade)
{
    backdrop.SetWindowPos(nullptr, 0, 0, 420, 160, SWP_NOZORDER);
    Json::Value runs(Json::arrayValue);
    runs.append(dlgtest::MakeRun(L"条件单已触发", 18, 700, L"宋体", RGB(200, 30, 30)));
    runs.append(dlgtest::MakeRun(L"rb2705 买入开仓 3 手\n价格 3650", 14, 400, L"宋体", RGB(0, 0, 0)));
    ProbeNotice* box = Open(true, runs, CString(L"提示"));
    ASSERT_TRUE(box);
    box->CenterWindow(&backdrop);
    hl::PumpUntilIdle();
    auto shot = [](const char* name) { dlgtest::ExpectScreenLikeGolden(DIALOGS_GOLDEN_DIR, name, 420, 160); };
    shot("flush_notice_0ms");
    Advance(1500);
    shot("flush_notice_1500ms");
    Advance(1500);
}

}  // namespace flush_box_test
