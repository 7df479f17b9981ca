// The second-generation fading notice on the virtual clock: its alpha steps, the colour key,
// its end through the notice registry, its measuring, and text it must survive.
#include "caption_fixture.h"
#include "controls/DlgFlushMsgBox2.h"
#include "dialogs/OpenDialogs.h"
#include "notice_fixture.h"
#include "platform/winuser_dc.h"
#include "screen_golden.h"

using namespace captiontest;

namespace {

const auto* const g_screen = testing::AddGlobalTestEnvironment(new dlgtest::Screen96);

using ProbeNotice = dlgtest::ProbeNoticeOf<CDlgFlushMsgBox2>;
using dlgtest::AlphaOf;

class FlushBoxTest : public dlgtest::NoticeFixture<CDlgFlushMsgBox2> {
protected:
    FlushBoxTest() : NoticeFixture(zrctrls::OpenNotices2()) {}
};

}  // namespace

TEST_F(FlushBoxTest, ItFadesByFiveEachTenthOfASecondAndTheRegistryEndsItAtThreeSeconds)
{
    const std::size_t open = zrctrls::OpenNotices2().Count();
    ProbeNotice* box = Open(true, CString(L"委托已发送"), CString(L"提示"), RGB(0, 0, 200));
    ASSERT_TRUE(box);
    const HWND hwnd = box->m_hWnd;
    EXPECT_TRUE(static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED);
    EXPECT_EQ(AlphaOf(hwnd), 200);
    Advance(99);
    EXPECT_EQ(AlphaOf(hwnd), 200);
    Advance(1);
    EXPECT_EQ(AlphaOf(hwnd), 195);
    EXPECT_EQ(box->GetAlpha(), 195);
    DWORD flags = 0;
    COLORREF key = 1;
    BYTE alpha = 0;
    ::GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
    EXPECT_EQ(key, 0u) << "black is the colour key";
    Advance(2800);
    EXPECT_EQ(AlphaOf(hwnd), 55);
    EXPECT_TRUE(::IsWindow(hwnd));
    Advance(100);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(zrctrls::OpenNotices2().Count(), open);
}

TEST_F(FlushBoxTest, ANoticeTheRegistryDoesNotHoldStaysAndOneWithoutTheLayerCallStaysOpaque)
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
    Advance(3000);
    EXPECT_TRUE(::IsWindow(stray->m_hWnd));
    EXPECT_EQ(AlphaOf(stray->m_hWnd), 55);
    EXPECT_FALSE(::IsWindow(opaqueWindow)) << "closed at 3 s all the same";
    stray->DestroyWindow();
    delete stray;
}

TEST_F(FlushBoxTest, BlackTurnsTransparentFromTheFirstStep)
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
    Advance(2900);
}

TEST_F(FlushBoxTest, TheBoxIsSizedByItsMeasuredLines)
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
        Json::Value run;
        run[L"text"] = std::wstring(L"第") + std::to_wstring(i) + L"段文字较长一些的一行";
        run[L"Size"] = sizes[i];
        run[L"Weight"] = 700;
        run[L"Fonts"] = faces[i];
        run[L"Color"] = static_cast<int>(RGB(0, 90, 200));
        runs.append(run);
        const SIZE e = TextExtent(run[L"text"].asString(), sizes[i], faces[i], 700);
        height += e.cy + 16;
        widest = std::max<int>(widest, e.cx);
    }
    ProbeNotice* three = Open(true, runs, CString(L"提示"));
    ASSERT_TRUE(three);
    r = dlgtest::WindowRect(*three);
    EXPECT_EQ(r.right - r.left, std::max(widest, 180) + 110);
    EXPECT_EQ(r.bottom - r.top, height + 40);
    Advance(3000);
}

TEST_F(FlushBoxTest, BadRunsAndHugeTextsStillGiveABoxThatCloses)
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
    for (const int size : { -40, 0, 2147483647, -2147483647 - 1 }) {
        Json::Value run;
        run[L"text"] = L"一行";
        run[L"Size"] = size;
        runs.append(run);
    }
    std::wstring many;
    for (int i = 0; i < 10000; ++i) many += L"第几行\n";
    many += std::wstring(5000, L'长');
    std::vector<ProbeNotice*> boxes { Open(true, runs, CString(L"提示")), Open(true, CString(many.c_str()), CString(L"提示"), 0) };
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    for (ProbeNotice* box : boxes) {
        ASSERT_TRUE(box);
        const RECT r = dlgtest::WindowRect(*box);
        EXPECT_LE(r.bottom - r.top, work.bottom - work.top);
        EXPECT_LE(r.right - r.left, work.right - work.left);
    }
    const HWND first = boxes[0]->m_hWnd, second = boxes[1]->m_hWnd;
    Advance(3000);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_FALSE(::IsWindow(second));
}

TEST_F(FlushBoxTest, GoldenAtTheStartAndHalfwayThroughTheFade)
{
    backdrop.SetWindowPos(nullptr, 0, 0, 420, 160, SWP_NOZORDER);
    Json::Value runs(Json::arrayValue);
    Json::Value title;
    title[L"text"] = L"条件单已触发";
    title[L"Size"] = 18;
    title[L"Weight"] = 700;
    title[L"Fonts"] = L"宋体";
    title[L"Color"] = static_cast<int>(RGB(200, 30, 30));
    Json::Value body;
    body[L"text"] = L"rb2705 买入开仓 3 手\n价格 3650";
    body[L"Size"] = 14;
    body[L"Weight"] = 400;
    body[L"Fonts"] = L"宋体";
    body[L"Color"] = static_cast<int>(RGB(0, 0, 0));
    runs.append(title);
    runs.append(body);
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
