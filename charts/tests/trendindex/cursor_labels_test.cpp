#include <gtest/gtest.h>

#include <string>

#include "charts/trend/CursorLabels.h"
#include "trendindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace cursor_labels_test {

namespace hl = platform::headless;

constexpr COLORREF LabelBack = RGB(10, 20, 30);
constexpr COLORREF LabelFill = RGB(200, 200, 0);
constexpr COLORREF LabelFrame = RGB(0, 200, 200);

// The host's client area starts at screen (100, 100); the labels draw into its memory DC.
class CursorLabelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        trendindextest::Stage();
        LOGFONTW logFont {};
        logFont.lfHeight = -12;
        font = CreateFontIndirectW(&logFont);
        fill = CreateSolidBrush(LabelFill);
        frame = CreateSolidBrush(LabelFrame);
        target = host.record.dc;
        const RECT all { 0, 0, 400, 300 };
        const HBRUSH back = CreateSolidBrush(LabelBack);
        FillRect(target, &all, back);
        DeleteObject(back);
    }
    void TearDown() override
    {
        DeleteObject(font);
        DeleteObject(fill);
        DeleteObject(frame);
    }
    void CursorAt(int x, int y)
    {
        hl::MouseMove(100 + x, 100 + y);
        hl::PumpUntilIdle();
    }
    SIZE TextSize(const std::wstring& text) const
    {
        const HGDIOBJ old = SelectObject(target, font);
        SIZE size {};
        GetTextExtentPoint32W(target, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(target, old);
        return size;
    }
    int Untouched() const
    {
        int count = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) count += GetPixel(target, x, y) == LabelBack;
        return count;
    }

    chartstest::HostWindow host;
    HFONT font {};
    HBRUSH fill {}, frame {};
    HDC target {};
    // The price pane; the value column lies right of it, the time axis below it.
    const RECT pane { 20, 10, 320, 250 };
};

TEST_F(CursorLabelsTest, ValueLabelStandsInTheColumnAboveTheCursorOrBelowNearTheTop)
{
    const SIZE text { 40, 14 };
    struct Case {
        int y;
        int top, bottom;
    };
    // y − h − 5 above the pane's top moves the box below the cursor.
    const Case cases[] = {
        { 120, 120 - 14 - 4, 120 + 1 },
        { 10 + 14 + 5, 10 + 14 + 5 - 14 - 4, 10 + 14 + 5 + 1 },
        { 10 + 14 + 4, 10 + 14 + 4, 10 + 14 + 4 + 14 + 4 },
        { 12, 12, 12 + 14 + 4 },
    };
    CTrendVerticalAxisValue label(host.hwnd, font, fill, frame);
    label.sideMargin = 60;
    for (const Case& c : cases) {
        label.PlaceLabel(100, c.y, pane, text);
        EXPECT_EQ(label.LabelRect().left, pane.right) << c.y;
        EXPECT_EQ(label.LabelRect().right, pane.right + 60) << c.y;
        EXPECT_EQ(label.LabelRect().top, c.top) << c.y;
        EXPECT_EQ(label.LabelRect().bottom, c.bottom) << c.y;
    }

    // Drawn at the cursor through the base's drawing: the box is filled and framed right of
    // the pane, below the cursor near the top.
    label.value = 12.5;
    label.decimals = 2;
    CursorAt(150, 13);
    ASSERT_TRUE(label.Draw(target, pane));
    EXPECT_EQ(label.LabelRect().top, 13);
    EXPECT_EQ(GetPixel(target, pane.right, 13), LabelFrame);
    EXPECT_EQ(GetPixel(target, pane.right + 1, 14), LabelFill);
    EXPECT_EQ(GetPixel(target, pane.right - 1, 14), LabelBack);
}

TEST_F(CursorLabelsTest, TimeLabelStartsAtTheCursorAndEndsAtTheClipNearTheRightEnd)
{
    CHorizontalAxisValue label(host.hwnd, font, fill, frame);
    label.labelHeight = 18;
    label.SetLabel(L"10:35");
    label.SetDateTime(Veko::Utility::VirDate(2026, 12, 30, 10, 35, 0));
    EXPECT_EQ(label.DateTime().Minute, 35);
    const SIZE text = TextSize(L"10:35");

    CursorAt(100, 120);
    ASSERT_TRUE(label.Draw(target, pane));
    EXPECT_EQ(label.LabelRect().left, 100);
    EXPECT_EQ(label.LabelRect().right, 100 + text.cx + 6);
    EXPECT_EQ(label.LabelRect().top, pane.bottom);
    EXPECT_EQ(label.LabelRect().bottom, pane.bottom + 17);
    EXPECT_EQ(label.LastPoint().y, 120);
    EXPECT_EQ(GetPixel(target, 100, pane.bottom), LabelFrame);
    EXPECT_EQ(GetPixel(target, 101, pane.bottom + 1), LabelFill);
    EXPECT_EQ(GetPixel(target, 100, pane.bottom - 1), LabelBack);

    // Near the right end the box is pushed back to end on the clip's right edge; exactly
    // fitting stays at the cursor.
    CursorAt(pane.right - 5, 120);
    ASSERT_TRUE(label.Draw(target, pane));
    EXPECT_EQ(label.LabelRect().right, pane.right);
    EXPECT_EQ(label.LabelRect().left, pane.right - text.cx - 6);
    label.PlaceLabel(pane.right - text.cx - 6, 0, pane, text);
    EXPECT_EQ(label.LabelRect().left, pane.right - text.cx - 6);
    EXPECT_EQ(label.LabelRect().right, pane.right);
}

TEST_F(CursorLabelsTest, TimeLabelDrawsNothingWithoutTextFontOrCursorInside)
{
    const int untouched = Untouched();
    HFONT none {};
    {
        CHorizontalAxisValue label(host.hwnd, none, fill, frame);
        label.SetLabel(L"10:35");
        CursorAt(100, 120);
        EXPECT_FALSE(label.Draw(target, pane));
    }
    CHorizontalAxisValue label(host.hwnd, font, fill, frame);
    label.labelHeight = 18;
    CursorAt(100, 120);
    EXPECT_FALSE(label.Draw(target, pane)) << "empty text";
    label.SetLabel(L"10:35");
    CursorAt(5, 120);
    EXPECT_FALSE(label.Draw(target, pane)) << "cursor outside";
    EXPECT_FALSE(label.Draw(HDC(), pane));
    EXPECT_EQ(Untouched(), untouched);
    EXPECT_TRUE(IsRectEmpty(&label.LabelRect()));
}

} // namespace cursor_labels_test
