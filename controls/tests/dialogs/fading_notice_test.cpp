// The first-generation fading notice on the virtual clock: its alpha steps over 1.5 s, the
// colour key, its end through the notice registry, its measuring, its 799-character lines,
// text it must survive, and its picture at the start.
#include "caption_fixture.h"
#include "controls/DlgFlushMsgBox.h"
#include "dialogs/OpenDialogs.h"
#include "notice_fixture.h"
#include "platform/winuser_dc.h"
#include "screen_golden.h"

using namespace captiontest;

namespace {

const auto* const g_screen = testing::AddGlobalTestEnvironment(new dlgtest::Screen96);

using ProbeNotice = dlgtest::ProbeNoticeOf<CDlgFlushMsgBox>;
using dlgtest::AlphaOf;

class FadingNoticeTest : public dlgtest::NoticeFixture<CDlgFlushMsgBox> {
protected:
    FadingNoticeTest() : NoticeFixture(zrctrls::OpenNotices()) {}
};

Json::Value MakeRun(const std::wstring& text, int size, int weight, const wchar_t* face, COLORREF color)
{
    Json::Value run;
    run[L"text"] = text;
    run[L"Size"] = size;
    run[L"Weight"] = weight;
    run[L"Fonts"] = face;
    run[L"Color"] = static_cast<int>(color);
    return run;
}

}  // namespace

TEST_F(FadingNoticeTest, ItFadesByFiveEachTenthOfASecondAndTheRegistryEndsItAtOneAndAHalfSeconds)
{
    const std::size_t open = zrctrls::OpenNotices().Count();
    ProbeNotice* box = Open(true, CString(L"委托已发送"), CString(L"提示"), RGB(0, 0, 200));
    ASSERT_TRUE(box);
    const HWND hwnd = box->m_hWnd;
    EXPECT_TRUE(static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED);
    EXPECT_EQ(AlphaOf(hwnd), 200);
    CString caption;
    box->GetWindowText(caption);
    EXPECT_EQ(caption, L"提示");
    Advance(99);
    EXPECT_EQ(AlphaOf(hwnd), 200);
    Advance(1);
    EXPECT_EQ(AlphaOf(hwnd), 195);
    DWORD flags = 0;
    COLORREF key = 1;
    BYTE alpha = 0;
    ::GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
    EXPECT_EQ(key, 0u) << "black is the colour key";
    Advance(1300);
    EXPECT_EQ(AlphaOf(hwnd), 130);
    EXPECT_EQ(box->GetAlpha(), 130);
    EXPECT_TRUE(::IsWindow(hwnd));
    Advance(100);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(zrctrls::OpenNotices().Count(), open);
}

TEST_F(FadingNoticeTest, ANoticeTheRegistryDoesNotHoldStaysAndOneWithoutTheLayerCallStaysOpaque)
{
    ProbeNotice* stray = Open(false, CString(L"未登记"), CString(L"提示"), RGB(0, 0, 0));
    before = [](ProbeNotice& box) {
        box.ForgetUser32();
        return true;
    };
    ProbeNotice* opaque = Open(true, CString(L"不透明"), CString(L"提示"), RGB(0, 0, 0));
    ASSERT_TRUE(stray && opaque);
    const HWND opaqueWindow = opaque->m_hWnd;
    DWORD flags = 1;
    ::GetLayeredWindowAttributes(opaqueWindow, nullptr, nullptr, &flags);
    EXPECT_EQ(flags, 0u) << "no alpha was set";
    Advance(1400);
    EXPECT_EQ(opaque->GetAlpha(), 200) << "nothing to fade with";
    Advance(100);
    EXPECT_TRUE(::IsWindow(stray->m_hWnd));
    EXPECT_EQ(AlphaOf(stray->m_hWnd), 130);
    EXPECT_FALSE(::IsWindow(opaqueWindow)) << "closed at 1.5 s all the same";
    stray->DestroyWindow();
    delete stray;
}

TEST_F(FadingNoticeTest, BlackTurnsTransparentFromTheFirstStep)
{
    ProbeNotice* box = Open(true, CString(L"黑色文字黑色文字"), CString(L"提示"), RGB(0, 0, 0));
    ASSERT_TRUE(box);
    const RECT r = dlgtest::WindowRect(*box);
    auto darkPixels = [&] {
        const platform::PixelBuffer screen = hl::CaptureScreen();
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) dark += (screen.at(x, y) & 0xFFFFFF) < 0x303030;
        return dark;
    };
    EXPECT_GT(darkPixels(), 20) << "black text at alpha 200";
    Advance(100);
    EXPECT_EQ(darkPixels(), 0);
    Advance(1400);
}

TEST_F(FadingNoticeTest, TheBoxIsSizedByItsMeasuredLinesUnscaled)
{
    ProbeNotice* one = Open(true, CString(L"短"), CString(L"提示"), RGB(0, 0, 200));
    ASSERT_TRUE(one);
    const SIZE line = TextExtent(L"短", 14);
    RECT r = dlgtest::WindowRect(*one);
    EXPECT_EQ(r.right - r.left, 290);
    EXPECT_EQ(r.bottom - r.top, line.cy + 40);
    const RECT backdropRect = dlgtest::WindowRect(backdrop);
    EXPECT_EQ((r.left + r.right) / 2, (backdropRect.left + backdropRect.right) / 2);

    Json::Value runs(Json::arrayValue);
    const wchar_t* faces[] = { L"宋体", L"Arial", L"宋体" };
    const int sizes[] = { 14, 20, 30 };
    int height = 0, widest = 0;
    for (int i = 0; i < 3; ++i) {
        const std::wstring text = std::wstring(L"第") + std::to_wstring(i) + L"段文字较长一些的一行";
        runs.append(MakeRun(text, sizes[i], 700, faces[i], RGB(0, 90, 200)));
        const SIZE e = TextExtent(text, sizes[i], faces[i], 700);
        height += e.cy + 16;
        widest = std::max<int>(widest, e.cx);
    }
    ProbeNotice* three = Open(true, runs, CString(L"提示"));
    ASSERT_TRUE(three);
    r = dlgtest::WindowRect(*three);
    EXPECT_EQ(r.right - r.left, std::max(widest, 180) + 110);
    EXPECT_EQ(r.bottom - r.top, height + 40);

    // Lines are cut at 799 characters, where the second generation cuts at 260.
    ProbeNotice* cut = Open(true, CString(std::wstring(900, L'i').c_str()), CString(L"提示"), 0);
    ASSERT_TRUE(cut);
    SIZE measured {};
    cut->GetMaxWidthAndTotalHeight(measured);
    EXPECT_EQ(measured.cx, TextExtent(std::wstring(799, L'i'), 14).cx);
    Advance(1500);
}

TEST_F(FadingNoticeTest, BadRunsAndHugeTextsStillGiveABoxThatCloses)
{
    Json::Value runs(Json::arrayValue);
    runs.append(Json::Value(L"not an object"));
    Json::Value wrong;
    wrong[L"text"] = 12;
    wrong[L"Size"] = L"large";
    wrong[L"Weight"] = Json::Value(Json::arrayValue);
    wrong[L"Fonts"] = 3.5;
    wrong[L"Color"] = L"red";
    runs.append(wrong);
    for (const int size : { -40, 0, 2147483647, -2147483647 - 1 }) runs.append(MakeRun(L"一行", size, 400, L"宋体", 0));
    std::wstring many;
    for (int i = 0; i < 10000; ++i) many += L"第几行\n";
    many += std::wstring(5000, L'长');
    std::vector<ProbeNotice*> boxes { Open(true, runs, CString(L"提示")), Open(true, CString(many.c_str()), CString(L"提示"), 0),
                                      Open(true, Json::Value(Json::objectValue), CString(L"提示")) };
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::vector<HWND> windows;
    for (ProbeNotice* box : boxes) {
        ASSERT_TRUE(box);
        const RECT r = dlgtest::WindowRect(*box);
        EXPECT_LE(r.bottom - r.top, work.bottom - work.top);
        EXPECT_LE(r.right - r.left, work.right - work.left);
        windows.push_back(box->m_hWnd);
    }
    EXPECT_EQ(dlgtest::WindowRect(windows[2]).right - dlgtest::WindowRect(windows[2]).left, 290) << "no runs: nothing measured";
    Advance(1500);
    for (const HWND window : windows) EXPECT_FALSE(::IsWindow(window));
}

TEST_F(FadingNoticeTest, GoldenAtTheStart)
{
    backdrop.SetWindowPos(nullptr, 0, 0, 420, 160, SWP_NOZORDER);
    Json::Value runs(Json::arrayValue);
    runs.append(MakeRun(L"预警已触发", 18, 700, L"宋体", RGB(200, 30, 30)));
    runs.append(MakeRun(L"ag2706 最新价 7850\n高于 7800", 14, 400, L"宋体", RGB(0, 0, 0)));
    ProbeNotice* box = Open(true, runs, CString(L"提示"));
    ASSERT_TRUE(box);
    box->CenterWindow(&backdrop);
    hl::PumpUntilIdle();
    dlgtest::ExpectScreenLikeGolden(DIALOGS_GOLDEN_DIR, "fading_notice_0ms", 420, 160);
    Advance(1500);
}
