// The first-generation fading notice on the virtual clock: its alpha steps over 1.5 s, the
// colour key, its end through the notice registry, its measuring, its 799-character lines,
// text it must survive, and its picture at the start.
#include "caption_fixture.h"
#include "controls/DlgFlushMsgBox.h"
#include "dialogs/OpenDialogs.h"
#include "notice_fixture.h"
#include "platform/winuser_dc.h"
#include "screen_golden.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace fading_notice_test {

using namespace captiontest;

namespace {

using ProbeNotice = dlgtest::ProbeNoticeOf<CDlgFlushMsgBox>;

class FadingNoticeTest : public dlgtest::NoticeFixture<CDlgFlushMsgBox> {
protected:
    FadingNoticeTest() : NoticeFixture(zrctrls::OpenNotices()) {}
};

}  // namespace

TEST_F(FadingNoticeTest, ItFadesByFiveEachTenthOfASecondAndTheRegistryEndsItAtOneAndAHalfSeconds)
{
    static_assert(LifeMs == 1500 && LastAlpha == 130);
    ExpectFadesByStepsAndTheRegistryEndsIt();
}

TEST_F(FadingNoticeTest, ANoticeTheRegistryDoesNotHoldStaysAndOneWithoutTheLayerCallStaysOpaque)
{
    ExpectAStrayStaysAndOneWithoutTheLayerCallStaysOpaque(200);  // nothing to fade with
}

TEST_F(FadingNoticeTest, BlackTurnsTransparentFromTheFirstStep) { ExpectBlackTurnsTransparentFromTheFirstStep(); }

TEST_F(FadingNoticeTest, TheBoxIsSizedByItsMeasuredLinesUnscaled)
{
    ExpectSizedByItsMeasuredLines();

    // Lines are cut at 799 characters, where the second generation cuts at 260.
    ProbeNotice* cut = Open(true, CString(std::wstring(900, L'i').c_str()), CString(L"提示"), 0);
    ASSERT_TRUE(cut);
    SIZE measured {};
    cut->GetMaxWidthAndTotalHeight(measured);
    EXPECT_EQ(measured.cx, TextExtent(std::wstring(799, L'i'), 14).cx);
    Advance(LifeMs);
}

TEST_F(FadingNoticeTest, BadRunsAndHugeTextsStillGiveABoxThatCloses) { ExpectBadRunsAndHugeTextsStillGiveABoxThatCloses(); }

TEST_F(FadingNoticeTest, GoldenAtTheStart)
{
    backdrop.SetWindowPos(nullptr, 0, 0, 420, 160, SWP_NOZORDER);
    Json::Value runs(Json::arrayValue);
    runs.append(dlgtest::MakeRun(L"预警已触发", 18, 700, L"宋体", RGB(200, 30, 30)));
    runs.append(dlgtest::MakeRun(L"ag2706 最新价 7850\n高于 7800", 14, 400, L"宋体", RGB(0, 0, 0)));
    ProbeNotice* box = Open(true, runs, CString(L"提示"));
    ASSERT_TRUE(box);
    box->CenterWindow(&backdrop);
    hl::PumpUntilIdle();
    dlgtest::ExpectScreenLikeGolden(DIALOGS_GOLDEN_DIR, "fading_notice_0ms", 420, 160);
    Advance(1500);
}

}  // namespace fading_notice_test
