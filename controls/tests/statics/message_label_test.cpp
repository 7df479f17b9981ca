// The message label: the queue, measuring, scrolling on the virtual clock, the picture and
// the double-click notice.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/ImageStatic.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "sdk/util/JsonGetters.h"
#include "window_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace message_label_test {

namespace {

namespace hl = platform::headless;

class Label : public CImageStatic {
public:
    using CImageStatic::m_currentIndex;
    using CImageStatic::m_messages;
    using CImageStatic::m_nextIndex;
    using CImageStatic::m_scrollX;
    using CImageStatic::m_scrollY;
    using CImageStatic::m_textHeight;
};

Json::Value TextRun(const wchar_t* text, COLORREF color = 0, int shift = 0)
{
    Json::Value run(Json::objectValue);
    run[L"Content"] = text;
    run[L"Color"] = static_cast<int>(color);
    run[L"Shift"] = shift;
    return run;
}

Json::Value Message(std::initializer_list<Json::Value> runs)
{
    Json::Value message(Json::arrayValue);
    for (const Json::Value& run : runs) message.append(run);
    return message;
}

std::wstring FirstText(const Json::Value& message) { return JsonGetWString(message[0], L"Content", L""); }

LOGFONTW Font(int height)
{
    LOGFONTW lf {};
    lf.lfHeight = height;
    std::wcscpy(lf.lfFaceName, L"Arial");
    return lf;
}

int MainFontWidth(const std::wstring& text, int height)
{
    const LOGFONTW lf = Font(height);
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = GetDC(HWND());
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    DeleteObject(font);
    return size.cx;
}

TEST(MessageLabelQueue, ReplaceMessageRules)
{
    const struct {
        int index;
        int next;
        int wantAt;    // where "new" lands
        int wantSize;
        int wantNext;
    } cases[] = {
        { 1, 1, 1, 3, 1 },      // inside the list: replaced
        { -1, 1, 1, 4, 1 },     // past the end: before the next one shown
        { -1, -1, 3, 4, 3 },    // no next one: appended, and next
        { 1000, 3, 3, 4, 3 },   // next past the end too
        { -7, 0, 0, 4, 0 },
    };
    for (const auto& c : cases) {
        Label label;
        for (const wchar_t* text : { L"a", L"b", L"c" }) label.PushMessage(Message({ TextRun(text) }));
        label.m_nextIndex = c.next;
        label.ReplaceMessage(c.index, Message({ TextRun(L"new") }));
        ASSERT_EQ(static_cast<int>(label.m_messages.size()), c.wantSize) << c.index << " " << c.next;
        EXPECT_EQ(FirstText(label.m_messages[static_cast<std::size_t>(c.wantAt)]), L"new");
        EXPECT_EQ(label.m_nextIndex, c.wantNext);
    }
}

TEST(MessageLabelQueue, MeasuresEveryRunWithTheMainFont)
{
    Label label;
    label.SetTextFont(Font(-14));
    label.SetTextFont_中文(Font(-30));
    label.SetTextFont_数字(Font(-8));
    label.PushMessage(Message({ TextRun(L"上证", RGB(200, 0, 0), 4), TextRun(L"3050.12", RGB(0, 120, 0), 6), TextRun(L"", 0, 9) }));
    EXPECT_EQ(label.GetTextWidth(), MainFontWidth(L"上证", -14) + 4 + MainFontWidth(L"3050.12", -14) + 6 + 9);

    // Bad messages measure as nothing, and members of other kinds as their defaults.
    Json::Value object(Json::objectValue);
    object[L"Content"] = L"not a list";
    label.ReplaceMessage(0, object);
    EXPECT_EQ(label.GetTextWidth(), 0);
    Json::Value odd = Message({ TextRun(L"x") });
    odd[0][L"Shift"] = L"12";
    odd[0][L"Color"] = 1.5;
    odd.append(Json::Value(7));
    label.ReplaceMessage(0, odd);
    EXPECT_EQ(label.GetTextWidth(), MainFontWidth(L"x", -14));

    label.ResetContent();
    EXPECT_EQ(label.m_nextIndex, -1);
    EXPECT_EQ(label.GetTextWidth(), MainFontWidth(L"x", -14)) << "the size stays until the next measure";
    label.PushMessage(Message({ TextRun(L"xx") }));
    EXPECT_EQ(label.GetTextWidth(), MainFontWidth(L"xx", -14));
}

TEST(MessageLabelQueue, PushesFromAnotherThreadWhileThePainterReads)
{
    wintest::Host host(200, 30);
    Label label;
    label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &host, 100);
    label.SetScrollDirection(SCROLL_LEFT);
    label.SetScrollStepInterval(10);
    label.SetScrollPauseInterval(10);
    std::atomic<bool> done { false };
    std::thread pusher([&] {
        for (int i = 0; i < 3000; ++i) label.PushMessage(Message({ TextRun(L"tick", 0, i % 7) }));
        done = true;
    });
    while (!done) {
        hl::AdvanceClock(10);
        hl::PumpUntilIdle();
    }
    pusher.join();
    EXPECT_EQ(label.m_messages.size(), 3000u);
}

// Records the double-click notices the label sends.
class NoticeHost : public wintest::Host {
public:
    using wintest::Host::Host;
    std::vector<std::pair<WPARAM, NMHDR>> notices;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        notices.emplace_back(wParam, *reinterpret_cast<NMHDR*>(lParam));
        return wintest::Host::OnNotify(wParam, lParam, result);
    }
};

TEST(MessageLabelWindow, DoubleClickNotifiesTheIndexEvenWithoutMessages)
{
    NoticeHost host(200, 30);
    Label label;
    label.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 200, 30), &host, 100);
    hl::DoubleClick(20, 10);
    hl::PumpUntilIdle();
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].first, 0u);
    EXPECT_EQ(host.notices[0].second.hwndFrom, label.m_hWnd);
    EXPECT_EQ(host.notices[0].second.idFrom, 0u) << "the message index, not the control id";
    EXPECT_EQ(host.notices[0].second.code, NM_DBLCLK);

    for (const wchar_t* text : { L"a", L"b", L"c" }) label.PushMessage(Message({ TextRun(text) }));
    label.m_currentIndex = 2;
    hl::DoubleClick(20, 10);
    hl::PumpUntilIdle();
    ASSERT_EQ(host.notices.size(), 2u);
    EXPECT_EQ(host.notices[1].second.idFrom, 2u);
}

void Step(int ms)
{
    hl::AdvanceClock(static_cast<std::uint64_t>(ms));
    hl::PumpUntilIdle();
}

TEST(MessageLabelWindow, RightwardScrollsInRestsAndScrollsOut)
{
    wintest::Host host(200, 30);
    Label label;
    label.SetScrollDirection(SCROLL_RIGHT);
    label.PushMessage(Message({ TextRun(L"first") }));
    label.PushMessage(Message({ TextRun(L"second message") }));
    label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &host, 100);
    EXPECT_EQ(label.m_currentIndex, 0);
    const int w = label.GetTextWidth();
    ASSERT_GT(w, 0);
    ASSERT_LT(w, 200);

    int ticks = 0;
    while (label.m_scrollX < static_cast<float>(200 - w) && ticks < 1000) {
        Step(50);
        ++ticks;
    }
    EXPECT_EQ(ticks, 200 - w) << "one pixel per 50 ms tick";
    EXPECT_FLOAT_EQ(label.m_scrollY, static_cast<float>((30 - label.m_textHeight) / 2));

    int rest = 0;
    while (label.m_scrollX == static_cast<float>(200 - w) && rest < 10000) {
        Step(10);
        rest += 10;
    }
    EXPECT_NEAR(rest, 4000 + 50, 60) << "rests 4 s, then moves on the next step";

    float furthest = 0;
    ASSERT_EQ(label.m_nextIndex, 0);
    while (label.m_nextIndex == 0 && furthest < 1000) {
        furthest = std::max(furthest, label.m_scrollX);
        Step(50);
    }
    EXPECT_FLOAT_EQ(furthest, static_cast<float>(200 + w)) << "out until its left edge reaches R + W";
    EXPECT_EQ(label.m_currentIndex, 0) << "the first advance after creation starts again at 0";
    EXPECT_EQ(label.m_nextIndex, 1);
    EXPECT_FLOAT_EQ(label.m_scrollX, static_cast<float>(-w)) << "the next one comes in from L - W";
}

TEST(MessageLabelWindow, PictureFitsCentresOrStretches)
{
    const struct {
        int pw, ph;
        bool stretch;
        RECT painted;  // where the picture's colour must be
    } cases[] = {
        { 100, 20, false, { 0, 15, 50, 25 } },   // wider: fitted to the width, centred vertically
        { 20, 80, false, { 20, 0, 30, 40 } },    // taller: fitted to the height
        { 10, 10, false, { 20, 15, 30, 25 } },   // smaller: natural size, centred
        { 10, 10, true, { 0, 0, 50, 40 } },
    };
    for (const auto& c : cases) {
        wintest::Host host(50, 40);
        Label label;
        label.SetBGColor(RGB(255, 255, 255));
        label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 40), &host, 100);
        Gdiplus::Bitmap picture(c.pw, c.ph);
        for (int y = 0; y < c.ph; ++y)
            for (int x = 0; x < c.pw; ++x) picture.SetPixel(x, y, Gdiplus::Color(255, 0, 0, 255));
        label.SetStretchPaint(c.stretch);
        label.SetBitmap(&picture);
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(label.m_hWnd);
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                const bool inside = x >= c.painted.left && x < c.painted.right && y >= c.painted.top && y < c.painted.bottom;
                const bool edge = x == c.painted.left || x == c.painted.right - 1 || y == c.painted.top ||
                                  y == c.painted.bottom - 1;
                const bool blue = (shot.pixels[static_cast<std::size_t>(y) * 50 + x] & 0xFFFFFF) == 0x0000FF;
                if (!edge && inside != blue) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.pw << "x" << c.ph << (c.stretch ? " stretched" : "");
        label.SetBitmap(nullptr);
        label.DestroyWindow();
    }
}

TEST(MessageLabelGolden, MidScroll)
{
    wintest::Host host(240, 32);
    Label label;
    label.SetBGColor(RGB(24, 28, 36));
    label.SetTextFont(Font(-14));
    label.SetTextFont_中文(Font(-14));
    LOGFONTW digits = Font(-16);
    digits.lfWeight = FW_BOLD;
    label.SetTextFont_数字(digits);
    label.SetShowSeparate(true);
    label.SetScrollDirection(SCROLL_LEFT);
    label.PushMessage(Message({ TextRun(L"上证指数", RGB(230, 230, 230), 6), TextRun(L"3050.12", RGB(240, 60, 60), 4),
                                TextRun(L"+1.25%", RGB(240, 60, 60)) }));
    label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 32), &host, 100);
    label.m_scrollX = 240;  // as after an advance: coming in from the right
    for (int i = 0; i < 200; ++i) Step(50);
    EXPECT_FLOAT_EQ(label.m_scrollX, 40);
    wintest::ExpectWindowLikeGolden(label.m_hWnd, "message_label.png");
}

}  // namespace

}  // namespace message_label_test
