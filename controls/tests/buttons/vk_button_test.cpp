// The first-generation push, check and radio buttons: three-part faces horizontal and upright,
// [checked][state] marks, no disabled look, and the focus rectangle.
#include "buttons_fixture.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VkButton.h"

namespace {

using btntest::BitmapStrip;
using btntest::FrameColor;
using btntest::Surface;
namespace hl = btntest::hl;

// The colours number part and state together: a face pixel is part * 3 + state, a mark is checked
// * 4 + state. One pixel thus names both, for example 6 for the right cap at rest. The fixture
// owns the bitmaps.
class VkButtonTest : public btntest::Buttons {
protected:
    VkButtonTest()
    {
        left = BitmapStrip(3, 4, 10, 0);    // frames 0..2
        middle = BitmapStrip(3, 6, 10, 3);  // frames 3..5
        right = BitmapStrip(3, 5, 10, 6);   // frames 6..8
        // The marks are single bitmaps here, not one strip: marks[1][2], checked and pushed, has
        // colour 6.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 4; ++i) marks[c][i] = BitmapStrip(1, 8, 8, c * 4 + i);
    }
    ~VkButtonTest() override
    {
        for (HBITMAP b : { left, middle, right }) ::DeleteObject(b);
        for (auto& row : marks)
            for (HBITMAP b : row) ::DeleteObject(b);
    }
    void Make(CVkButton& button, DWORD type, const wchar_t* text, int width, int height)
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | type, CRect(0, 0, width, height), &host, 9));
        button.SetHButtonBmps(left, middle, right);
        // The same three pictures serve the upright face, where left becomes the top cap and right
        // the bottom cap.
        button.SetVButtonBmps(left, middle, right);
        button.SetCheckButtonBmps(marks);
        button.SetRadioButtonBmps(marks);
        button.SetTextColor(RGB(0, 0, 0));
        hl::PumpUntilIdle();
    }

    HBITMAP left, middle, right;
    HBITMAP marks[2][4];
};

// In a width of 30 the left cap takes 0 to 3 and the right cap 25 to 29.
TEST_F(VkButtonTest, HorizontalFaceHasCapsAndRepeatedMiddle)
{
    CVkButton button;
    Make(button, BS_PUSHBUTTON, L"", 30, 20);
    Surface s(30, 20);
    button.DrawButton(s.dc);
    EXPECT_EQ(s.At(1, 10), FrameColor(0));   // left cap, 4 wide
    EXPECT_EQ(s.At(5, 10), FrameColor(3));   // middle copies from 4 to 25
    // Copies 6 wide start at 4, 10, 16 and 22. This point is in the fourth, which has room for
    // only three columns before the right cap.
    EXPECT_EQ(s.At(23, 10), FrameColor(3));
    EXPECT_EQ(s.At(27, 10), FrameColor(6));  // right cap ends at 30
    // The picture is only 10 high, so colour in row 19 shows the stretching.
    EXPECT_EQ(s.At(27, 19), FrameColor(6));  // stretched to the button height
}

TEST_F(VkButtonTest, PushedAndHoverPickFaceFramesAndDisabledLooksEnabled)
{
    CVkButton button;
    Make(button, BS_PUSHBUTTON, L"", 30, 20);
    // Sets the pushed look directly, without a mouse press.
    button.SetState(TRUE);
    {
        Surface s(30, 20);
        button.DrawButton(s.dc);
        EXPECT_EQ(s.At(1, 10), FrameColor(2));
    }
    button.SetState(FALSE);
    Move(button, 15, 10);
    {
        Surface s(30, 20);
        button.DrawButton(s.dc);
        EXPECT_EQ(s.At(1, 10), FrameColor(1));
    }
    // The mouse leaves first, so frame 0 below is due to the disabled state and not mixed with a
    // hover.
    Move(host, 200, 150);
    button.EnableWindow(FALSE);
    {
        Surface s(30, 20);
        host.drawn.clear();
        button.DrawButton(s.dc);
        EXPECT_EQ(s.At(1, 10), FrameColor(0));
        ASSERT_EQ(host.drawn.size(), 1u);
        // This generation reports 0 for a disabled button, where CVkButton2 reports 3.
        EXPECT_EQ(host.drawn[0].itemState, 0u);
    }
}

// The caps keep their height of 10, rows 0 to 9 and 35 to 44, and the middle fills the 25 rows
// between them.
TEST_F(VkButtonTest, UprightFaceCapsKeepTheirHeight)
{
    CVkButton button;
    Make(button, BS_PUSHBUTTON, L"", 12, 45);
    Surface s(12, 45);
    button.DrawButton(s.dc);
    EXPECT_EQ(s.At(6, 2), FrameColor(0));    // top cap, 10 high
    EXPECT_EQ(s.At(6, 15), FrameColor(3));   // middle from 10 to 35
    EXPECT_EQ(s.At(6, 33), FrameColor(3));
    EXPECT_EQ(s.At(6, 40), FrameColor(6));   // bottom cap ends at 45
    // The last column, beyond the 5 pixels of the cap picture, shows that it is stretched
    // sideways.
    EXPECT_EQ(s.At(11, 40), FrameColor(6));  // the button width wide
}

// Checked adds 4 and pushed adds 2. The caption starts at 13, the mark's width of 8 plus 5.
TEST_F(VkButtonTest, MarksFollowCheckedAndState)
{
    CVkButton button;
    Make(button, BS_AUTOCHECKBOX, L"x", 80, 20);
    button.SetCheck(BST_CHECKED);
    button.SetState(TRUE);
    host.drawn.clear();
    Surface s(80, 20);
    button.DrawButton(s.dc);
    EXPECT_EQ(s.At(4, 10), FrameColor(4 + 2));
    ASSERT_EQ(host.drawn.size(), 1u);
    EXPECT_EQ(host.drawn[0].rcItem.left, 13);
}

TEST_F(VkButtonTest, MissingPicturesAreSkipped)
{
    CVkButton button;
    Make(button, BS_PUSHBUTTON, L"OK", 30, 20);
    // Replaces the faces set by Make. With no left cap, no room is kept for one.
    button.SetHButtonBmps(HBITMAP(), middle, HBITMAP());
    Surface s(30, 20);
    button.DrawButton(s.dc);
    EXPECT_EQ(s.At(1, 10), FrameColor(3));  // the middle starts at the left edge
    // The empty braces make all eight handles null.
    const HBITMAP none[2][4] {};
    button.SetRadioButtonBmps(none);
    CVkButton radio;
    Make(radio, BS_AUTORADIOBUTTON, L"r", 60, 20);
    radio.SetRadioButtonBmps(none);
    host.drawn.clear();
    Surface r(60, 20);
    radio.DrawButton(r.dc);
    ASSERT_EQ(host.drawn.size(), 1u);
    // Without a mark the caption starts at 5 instead of 13.
    EXPECT_EQ(host.drawn[0].rcItem.left, 5);
}

TEST_F(VkButtonTest, FocusedCheckBoxDrawsAFocusRectangle)
{
    CVkButton button;
    Make(button, BS_AUTOCHECKBOX, L"focus", 120, 24);
    // The same button is drawn before and after it gets the focus, so the focus is what differs
    // between the two surfaces.
    Surface plain(120, 24);
    button.DrawButton(plain.dc);
    button.SetFocus();
    Surface focused(120, 24);
    button.DrawButton(focused.dc);
    // The focus rectangle starts 2 left of the caption: column 11 has ink only with focus.
    bool before = false, after = false;
    // The focus line is dotted, so a single row could fall on a gap; the whole column is searched.
    // Column 11 lies between the mark, which is 8 wide, and the caption at 13.
    for (int y = 0; y < 24; ++y) {
        before = before || plain.Ink(11, y);
        after = after || focused.Ink(11, y);
    }
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

}  // namespace
