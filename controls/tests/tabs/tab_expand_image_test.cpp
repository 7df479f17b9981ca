// Expand buttons drawn from the caller's three-frame image, only when the value names a live
// image, and the strip's picture.
#include <memory>

#include "platform/gdiplus.h"
#include "tab_fixture.h"

namespace {

using tabstest::hl::AdvanceClock;
using tabstest::hl::PumpUntilIdle;
using tabstest::TabStrip;

// In the order the strip uses them: frame 0 for an idle sheet, 1 for one under the pointer, 2 for
// the active one.
constexpr COLORREF Frames[3] = { RGB(220, 0, 0), RGB(0, 200, 0), RGB(0, 0, 230) };

// Three frames of `frame` x `height` pixels side by side: red, green, blue.
std::unique_ptr<Gdiplus::Bitmap> ThreeFrames(int frame, int height)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(3 * frame, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3 * frame; ++x) {
            // Integer division picks the frame: with frames 10 wide, x 9 gives 0 and x 25 gives 2.
            const COLORREF c = Frames[x / frame];
            image->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

// Takes the address as a JSON value rather than a pointer, so tests can also pass fractions,
// strings and booleans in its place.
Json::Value WithImage(const Json::Value& address, bool show = true)
{
    Json::Value value(Json::objectValue);
    value[L"ShowExpandBtn"] = show;
    value[L"ExpandBtnImg"] = address;
    return value;
}

// The image travels as a bare number that carries no ownership, so the caller has to keep it
// alive. An offset yields a number that points inside the image.
Json::Value Address(const void* image, std::uintptr_t offset = 0)
{
    return Json::Value(static_cast<Json::UInt64>(reinterpret_cast<std::uintptr_t>(image) + offset));
}

TEST_F(TabStrip, TheImageFrameFollowsTheSheetsState)
{
    const auto image = ThreeFrames(10, 12);
    tab.SetBKColor(RGB(255, 255, 255));
    AddSheets({ L"A", L"B", L"C" }, WithImage(Address(image.get())));
    const CustomTabSheet& b = tab.m_sheets[1];
    ASSERT_EQ(b.image, image.get());
    // The 30-pixel image counts as three frames, so one frame of 10 is added to the text width,
    // next to the fixed 20 and 8.
    EXPECT_EQ(b.width, b.textWidth + 20 + 10 + 8);

    tab.SetActiveTabSheet(0);
    Move(tab, Middle(1).x - 8, Middle(1).y);
    ASSERT_EQ(tab.GetHoverTabSheet(), 1);
    PumpUntilIdle();
    for (int i = 0; i < 3; ++i) {
        const RECT& e = tab.m_sheets[i].expandRect;
        EXPECT_EQ(e.right - e.left, 10);
        // Sheet 0 is active and shows frame 2, sheet 1 is hovered and shows frame 1, and sheet 2
        // is idle and shows frame 0.
        const COLORREF wanted = Frames[i == 0 ? 2 : i == 1 ? 1 : 0];
        EXPECT_EQ(PixelAt(tab, (e.left + e.right) / 2, 12), wanted) << i;
    }

    // Copied, not referenced, so the rectangle stays as it was even if the click changes the
    // layout.
    const RECT e = tab.m_sheets[2].expandRect;
    AdvanceClock(1000);
    Click(tab, e.left + 2, 12);
    // The third field is the index of the sheet whose button was clicked. Such a click reports but
    // does not select: sheet 0 stays active.
    EXPECT_EQ(sink.Of(CTN_EXBTNCLICK).at(0).fields.at(2), 2);
    EXPECT_EQ(tab.GetActiveTabSheet(), 0);
}

TEST_F(TabStrip, AnImageTallerThanItsSheetIsClipped)
{
    // The image is 40 high in a strip of 24. Samples just below the joining strip and on the last
    // row show that the image fills the sheet without spilling over the 3 pixels above it.
    const auto image = ThreeFrames(10, 40);
    tab.SetBottomHeight(3);
    tab.SetActiveColor(RGB(0, 0, 0));
    AddSheets({ L"A" }, WithImage(Address(image.get())));
    tab.SetActiveTabSheet(0);
    PumpUntilIdle();
    const RECT& e = tab.m_sheets[0].expandRect;
    const int x = (e.left + e.right) / 2;
    EXPECT_EQ(PixelAt(tab, x, 1), RGB(0, 0, 0));  // the joining strip above the sheet
    EXPECT_EQ(PixelAt(tab, x, 4), Frames[2]);
    EXPECT_EQ(PixelAt(tab, x, 23), Frames[2]);
}

TEST_F(TabStrip, NumbersThatAreNoLiveImageGiveNoImage)
{
    const auto image = ThreeFrames(10, 12);
    auto* freed = new Gdiplus::Bitmap(3, 3);
    // The number is taken before the delete, because the pointer's value may not be used
    // afterwards.
    const Json::Value freedAddress = Address(freed);
    delete freed;
    // Each entry fails in its own way: absent, zero, negative, of another type, inside an image,
    // arbitrary or already freed. The sheet must still be added, only without an image.
    const Json::Value values[] = {
        Json::Value(Json::objectValue),       // no member
        WithImage(Json::Value(0)),            WithImage(Json::Value(-5)),
        WithImage(Json::Value(1.5)),          WithImage(Json::Value(L"12345")),
        WithImage(Json::Value(true)),         WithImage(Address(image.get(), 8)),  // inside an image
        WithImage(Json::Value(0xDEADBEEFu)),  WithImage(freedAddress),
        Json::Value(L"not an object"),
    };
    for (const Json::Value& value : values) {
        tab.ClearTab();
        tab.AddTabSheet(L"A", L"", value);
        ASSERT_EQ(tab.GetTabSheetCount(), 1);
        EXPECT_EQ(tab.m_sheets[0].image, nullptr) << value.toFastString().size();
        PumpUntilIdle();
    }
    // Without an image a shown expand button is the glyph.
    const CustomTabSheet& last = tab.m_sheets[0];
    tab.ClearTab();
    tab.AddTabSheet(L"A", L"", WithImage(Json::Value(0)));
    // The glyph's width takes the place of the frame's width in the same sum.
    EXPECT_EQ(last.width, last.textWidth + 20 + tab.m_glyph.cx + 8);
    tab.AddTabSheet(L"B", L"", WithImage(Address(image.get()), false));
    // The image is live, but with the button switched off the width has no share for it and no 8
    // pixels of spacing.
    EXPECT_EQ(tab.m_sheets[1].width, tab.m_sheets[1].textWidth + 20);  // not shown
}

TEST_F(TabStrip, SlantedSheetsPicture)
{
    const auto image = ThreeFrames(10, 12);
    tab.SetUDDelta(8);
    tab.SetTabSheetPartition(0);
    tab.SetBottomHeight(2);
    tab.SetBKColor(RGB(232, 232, 236));
    tab.SetFreeColor(RGB(208, 209, 215));
    tab.SetActiveColor(RGB(40, 60, 120));
    tab.SetMouseHoverColor(RGB(150, 160, 190));
    tab.SetPartitionColor(RGB(90, 90, 90));
    tab.SetAddButtonClr(RGB(180, 180, 190), RGB(40, 40, 40));
    tab.ShowAddButton(1);
    // Widened from 300 to 380 to make room for five sheets and the add button.
    tab.MoveWindow(10, 10, 380, 24);
    Json::Value glyph(Json::objectValue);
    glyph[L"ShowExpandBtn"] = true;
    // The sheets cover the three forms: no expand button, the image and the glyph. With sheet 1
    // active and sheet 2 hovered, the three image sheets show three different frames.
    AddSheets({ L"Quote" });
    AddSheets({ L"Trade", L"News", L"List" }, WithImage(Address(image.get())));
    AddSheets({ L"More" }, glyph);
    tab.SetActiveTabSheet(1);
    Move(tab, Middle(2).x, Middle(2).y);
    ASSERT_EQ(tab.GetHoverTabSheet(), 2);
    tabstest::ExpectGolden(tab.m_hWnd, "tab_slanted");
}

}  // namespace
