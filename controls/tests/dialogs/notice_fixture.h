// What the tests of both generations of fading notice share: a probe that can lose its system
// library, the layered alpha of a window, a light backdrop on which notices open as the notice
// functions open them, on the virtual clock, and the cases both generations must pass, timed by
// each generation's own schedule.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "caption_fixture.h"
#include "dialog_fixture.h"
#include "dialogs/OpenDialogs.h"
#include "platform/module.h"
#include "platform/winuser_dc.h"

namespace dlgtest {

template <class Notice>
class ProbeNoticeOf : public Notice {
public:
    using Notice::Notice;
    void ForgetUser32()
    {
        ::FreeLibrary(this->m_hUser32);
        this->m_hUser32 = HMODULE();
    }
};

inline BYTE AlphaOf(HWND hwnd)
{
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 1;
    ::GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
    return alpha;
}

template <class Notice>
class NoticeFixture : public testing::Test {
protected:
    using ProbeNotice = ProbeNoticeOf<Notice>;

    explicit NoticeFixture(zrctrls::OpenDialogs<Notice>& registry) : m_registry(registry)
    {
        // A light backdrop, so that what the notice lets through shows.
        backdrop.CreateIndirect(&Template(WS_POPUP), nullptr);
        backdrop.GetDlgItem(100)->ShowWindow(SW_HIDE);
        backdrop.SetBackgroundColor(RGB(214, 222, 232));
        backdrop.SetWindowPos(nullptr, 0, 0, 1200, 900, SWP_NOZORDER | SWP_SHOWWINDOW);
        hl::PumpUntilIdle();
    }
    ~NoticeFixture() override
    {
        backdrop.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // Made, registered when asked, shown and centred on the backdrop, as the notice function does.
    template <class... Args>
    ProbeNotice* Open(bool registered, Args&&... args)
    {
        auto* box = new ProbeNotice(&backdrop, std::forward<Args>(args)...);
        if (!before(*box) || !box->Create(Notice::TemplateId, &backdrop)) {
            delete box;
            return nullptr;
        }
        if (registered) m_registry.Add(box);
        box->ShowWindow(SW_SHOW);
        box->CenterWindow(&backdrop);
        hl::PumpUntilIdle();
        return box;
    }
    void Advance(std::uint64_t ms)
    {
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }
    std::size_t OpenCount() const { return m_registry.Count(); }

    // How long a notice lives, and its alpha after the last fade step.
    static constexpr std::uint64_t LifeMs = Notice::LastTimer * Notice::TimerStepMs;
    static constexpr int LastAlpha = Notice::FirstAlpha - static_cast<int>(Notice::LastTimer - 1) * Notice::FadeStep;

    void ExpectFadesByStepsAndTheRegistryEndsIt()
    {
        const std::size_t open = OpenCount();
        ProbeNotice* box = Open(true, CString(L"委托已发送"), CString(L"提示"), RGB(0, 0, 200));
        ASSERT_TRUE(box);
        const HWND hwnd = box->m_hWnd;
        EXPECT_TRUE(static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED);
        EXPECT_EQ(AlphaOf(hwnd), Notice::FirstAlpha);
        CString caption;
        box->GetWindowText(caption);
        EXPECT_EQ(caption, L"提示");
        Advance(Notice::TimerStepMs - 1);
        EXPECT_EQ(AlphaOf(hwnd), Notice::FirstAlpha);
        Advance(1);
        EXPECT_EQ(AlphaOf(hwnd), Notice::FirstAlpha - Notice::FadeStep);
        EXPECT_EQ(box->GetAlpha(), Notice::FirstAlpha - Notice::FadeStep);
        DWORD flags = 0;
        COLORREF key = 1;
        BYTE alpha = 0;
        ::GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
        EXPECT_EQ(key, 0u) << "black is the colour key";
        Advance(LifeMs - 2 * Notice::TimerStepMs);
        EXPECT_EQ(AlphaOf(hwnd), LastAlpha);
        EXPECT_EQ(box->GetAlpha(), LastAlpha);
        EXPECT_TRUE(::IsWindow(hwnd));
        Advance(Notice::TimerStepMs);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(OpenCount(), open);
    }

    // `opaqueAlpha`: what the notice without the layer call holds just before its end, where
    // the generation's count of it matters.
    void ExpectAStrayStaysAndOneWithoutTheLayerCallStaysOpaque(std::optional<int> opaqueAlpha)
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
        Advance(LifeMs - Notice::TimerStepMs);
        if (opaqueAlpha) {
            EXPECT_EQ(opaque->GetAlpha(), *opaqueAlpha);
        }
        Advance(Notice::TimerStepMs);
        EXPECT_TRUE(::IsWindow(stray->m_hWnd));
        EXPECT_EQ(AlphaOf(stray->m_hWnd), LastAlpha);
        EXPECT_FALSE(::IsWindow(opaqueWindow)) << "closed at its end all the same";
        stray->DestroyWindow();
        delete stray;
    }

    void ExpectBlackTurnsTransparentFromTheFirstStep()
    {
        ProbeNotice* box = Open(true, CString(L"黑色文字黑色文字"), CString(L"提示"), RGB(0, 0, 0));
        ASSERT_TRUE(box);
        const RECT r = WindowRect(*box);
        auto darkPixels = [&] {
            const platform::PixelBuffer screen = platform::headless::CaptureScreen();
            int dark = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) dark += (screen.at(x, y) & 0xFFFFFF) < 0x303030;
            return dark;
        };
        EXPECT_GT(darkPixels(), 20) << "black text at alpha 200";
        Advance(Notice::TimerStepMs);
        EXPECT_EQ(darkPixels(), 0);
        Advance(LifeMs - Notice::TimerStepMs);
    }

    // The caller ends the notices it opened (Advance(LifeMs)).
    void ExpectSizedByItsMeasuredLines()
    {
        using captiontest::TextExtent;
        ProbeNotice* one = Open(true, CString(L"短"), CString(L"提示"), RGB(0, 0, 200));
        ASSERT_TRUE(one);
        const SIZE line = TextExtent(L"短", 14);
        RECT r = WindowRect(*one);
        EXPECT_EQ(r.right - r.left, 290);
        EXPECT_EQ(r.bottom - r.top, line.cy + 40);
        const RECT backdropRect = WindowRect(backdrop);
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
        r = WindowRect(*three);
        EXPECT_EQ(r.right - r.left, std::max(widest, 180) + 110);
        EXPECT_EQ(r.bottom - r.top, height + 40);
    }

    void ExpectBadRunsAndHugeTextsStillGiveABoxThatCloses()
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
            Json::Value bare;  // no weight, face or colour
            bare[L"text"] = L"一行";
            bare[L"Size"] = size;
            runs.append(bare);
            runs.append(MakeRun(L"一行", size, 400, L"宋体", 0));
        }
        std::wstring many;
        for (int i = 0; i < 10000; ++i) many += L"第几行\n";
        many += std::wstring(5000, L'长');
        std::vector<ProbeNotice*> boxes { Open(true, runs, CString(L"提示")),
                                          Open(true, CString(many.c_str()), CString(L"提示"), 0),
                                          Open(true, Json::Value(Json::objectValue), CString(L"提示")) };
        RECT work {};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        std::vector<HWND> windows;
        for (ProbeNotice* box : boxes) {
            ASSERT_TRUE(box);
            const RECT r = WindowRect(*box);
            EXPECT_LE(r.bottom - r.top, work.bottom - work.top);
            EXPECT_LE(r.right - r.left, work.right - work.left);
            windows.push_back(box->m_hWnd);
        }
        EXPECT_EQ(WindowRect(windows[2]).right - WindowRect(windows[2]).left, 290) << "no runs: nothing measured";
        Advance(LifeMs);
        for (const HWND window : windows) EXPECT_FALSE(::IsWindow(window));
    }

    std::function<bool(ProbeNotice&)> before = [](ProbeNotice&) { return true; };
    CDialogEx backdrop;

private:
    zrctrls::OpenDialogs<Notice>& m_registry;
};

}  // namespace dlgtest
