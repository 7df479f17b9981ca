/*
 * Checks where a strip of text items places them, how clicks and mouse moves change its state and
 * pixels, and that cached GDI objects are reused. The strip tests share a fixture with a host
 * window and an off-screen picture. Tests that need item rectangles first paint into that picture
 * and then read them. Redraws are judged by comparing captures of the host window taken before and
 * after an input.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "charts/element/GdiObjectCache.h"
#include "charts/element/SelectorStrip.h"
#include "drawn_world.h"
#include "platform/gdiplus.h"
#include "testing/HostWindow.h"
#include "testing/RecordingElement.h"

namespace selector_strip_test {

namespace hl = platform::headless;
using drawn_world::Picture;

// A strip 300 x 20 at the owner's top-left, the owner at (20, 30) of the host.
class SelectorStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        drawn_world::World();
        owner.SetPos(20, 30, 300, 20);
        strip.m_rect = { 0, 0, 300, 20 };
    }
    int TextWidth(const std::wstring& text)
    {
        HGDIOBJ old = SelectObject(buffer.dc, GetUIPropertyMgr()->fonts.reportTab.font);
        SIZE size {};
        GetTextExtentPoint32W(buffer.dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(buffer.dc, old);
        return size.cx;
    }
    // Pending messages are handled first, so a redraw that an input has queued is already in the
    // pixels that get compared.
    platform::PixelBuffer Capture()
    {
        hl::PumpUntilIdle();
        return hl::CaptureWindow(host.hwnd);
    }

    // Order matters: owner points to host.record and strip to owner, so each is constructed after
    // what it points to and destroyed before it.
    chartstest::HostWindow host;
    chartstest::RecordingElement owner { &host.record, nullptr };
    SelectorStrip strip { &owner };
    Picture buffer { 300, 20 };
};

TEST_F(SelectorStripTest, ItemsAreLaidOutFromBothEnds)
{
    strip.m_rightMargin = 10;
    strip.AddItem(L"自选", L"custom");
    strip.m_items[0]->rightAligned = false;
    strip.AddItem(L"", L"empty");
    strip.AddItem(L"上海", L"SH");
    strip.AddItem(L"大连", L"DL");
    strip.Paint(buffer.dc);
    const int custom = TextWidth(L"自选"), shanghai = TextWidth(L"上海");
    const RECT& left = strip.m_items[0]->rect;
    EXPECT_EQ(left.left, 0);
    // An item is as wide as its text and 8 pixels: text of 24 gives 0 to 32 here, and 258 to 290
    // at the right end.
    EXPECT_EQ(left.right, custom + 8);
    const RECT& right = strip.m_items[2]->rect;
    EXPECT_EQ(right.right, 290);
    EXPECT_EQ(right.left, 290 - shanghai - 8);
    // The strip's last item reaches to its left end.
    EXPECT_EQ(strip.m_items[3]->rect.right, right.left);
    // The stretch to 0 ignores the left-aligned item, so the two rectangles overlap.
    EXPECT_EQ(strip.m_items[3]->rect.left, 0);
    EXPECT_EQ(strip.m_items[3]->rect.bottom, 20);
    // An item with empty text takes no room, so the items on either side of it adjoin.
    EXPECT_TRUE(IsRectEmpty(&strip.m_items[1]->rect));
    EXPECT_EQ(GetPixel(buffer.dc, 295, 2), drawn_world::TabBack);
}

TEST_F(SelectorStripTest, FindAndClear)
{
    strip.AddItem(L"上海", L"SH");
    strip.AddItem(L"深圳", L"SZ");
    EXPECT_EQ(strip.FindItem(L"SZ"), 1);
    EXPECT_EQ(strip.FindItem(L"sz"), -1);
    // A selection other than 0 is needed to show that Clear resets it.
    strip.m_selected = 1;
    strip.Clear();
    EXPECT_TRUE(strip.m_items.empty());
    EXPECT_EQ(strip.m_selected, 0);
    EXPECT_EQ(strip.FindItem(L"SH"), -1);
}

TEST_F(SelectorStripTest, ClicksSelectAndRedrawOnlyOnAChange)
{
    strip.AddItem(L"上海", L"SH");
    strip.AddItem(L"深圳", L"SZ");
    strip.Paint(buffer.dc);
    const RECT second = strip.m_items[1]->rect;
    const POINT onSecond { (second.left + second.right) / 2, 10 };

    const auto before = Capture();
    // The first item ends at 300 here, so x = 299 is its last column. The index comes back
    // although nothing changed.
    EXPECT_EQ(strip.OnClick({ 299, 0 }), 0);  // the first, already selected
    EXPECT_EQ(Capture().pixels, before.pixels);
    EXPECT_EQ(strip.OnClick({ 150, 40 }), -1);  // below the strip
    EXPECT_EQ(strip.OnClick(onSecond), 1);
    EXPECT_EQ(strip.m_selected, 1);
    const auto after = Capture();
    EXPECT_NE(after.pixels, before.pixels);
    // The redraw lands where the host shows the item: the owner sits at (20, 30).
    EXPECT_EQ(after.at(20 + second.right - 1, 30 + 1), 0xFF000000u | 0x282828u);
    EXPECT_EQ(strip.OnClick(onSecond), 1);
    EXPECT_EQ(Capture().pixels, after.pixels);
}

TEST_F(SelectorStripTest, HoverFollowsTheMouseAndClearsOutside)
{
    strip.AddItem(L"上海", L"SH");
    strip.AddItem(L"深圳", L"SZ");
    strip.Paint(buffer.dc);
    const RECT second = strip.m_items[1]->rect;
    strip.OnMouseMove({ (second.left + second.right) / 2, 10 });
    EXPECT_EQ(strip.m_hover, 1);
    const auto hovered = Capture();
    strip.OnMouseMove({ (second.left + second.right) / 2, 12 });
    EXPECT_EQ(Capture().pixels, hovered.pixels);
    strip.OnMouseMove({ 10, 50 });
    EXPECT_EQ(strip.m_hover, -1);
    EXPECT_NE(Capture().pixels, hovered.pixels);
}

TEST_F(SelectorStripTest, StripsWithoutHeightOrWithManyItemsStaySound)
{
    strip.m_rect = { 0, 0, 300, 0 };
    strip.AddItem(L"上海", L"SH");
    const auto before = buffer.Pixels();
    strip.Paint(buffer.dc);
    EXPECT_EQ(buffer.Pixels(), before);
    strip.m_rect = { 0, 0, 300, 20 };
    // With the item added before, key 9999 has index 10000. The widths add up to far more than
    // 300, so Paint meets items that have no room left.
    for (int i = 0; i < 10000; ++i) strip.AddItem(L"品种" + std::to_wstring(i), std::to_wstring(i));
    strip.Paint(buffer.dc);
    EXPECT_EQ(strip.FindItem(L"9999"), 10000);
    EXPECT_EQ(strip.OnClick({ 299, 10 }), 0);
}

TEST_F(SelectorStripTest, APictureFollowsTheTextTwoPixelsOn)
{
    Gdiplus::Bitmap picture(10, 10);
    Gdiplus::Graphics(&picture).Clear(Gdiplus::Color(255, 0, 0));
    strip.AddItem(L"上海", L"SH");
    strip.m_items[0]->rightAligned = false;
    strip.m_items[0]->picture = &picture;
    // The last item is stretched over the strip; this filler takes that place and keeps item 0 at
    // its natural width.
    strip.AddItem(L"", L"filler");
    strip.Paint(buffer.dc);
    const SelectorStripItem& item = *strip.m_items[0];
    // The item is as wide as its text and 8 pixels, too narrow for text and picture: the text
    // starts at its left edge and is cut where the picture's room begins.
    EXPECT_EQ(item.textRect.left, 0);
    // Picture 10 and gap 2 come off the item's width: text of 24 gives an item of 32 and a text
    // rectangle ending at 20.
    EXPECT_EQ(item.textRect.right, item.rect.right - 10 - 2);
    // The smaller value is where the drawn text ends; with the same 24 it is 20, so the picture
    // starts at column 22.
    const int after = std::min<int>(TextWidth(L"上海"), item.textRect.right) + 2;
    EXPECT_EQ(GetPixel(buffer.dc, after, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(buffer.dc, after, 4), drawn_world::TabBack);  // centred: rows 5 to 14
    EXPECT_NE(GetPixel(buffer.dc, after - 1, 10), RGB(255, 0, 0));
}

TEST(GdiObjectCacheTest, OneObjectPerColourAndFont)
{
    // The cache lives with the process: an earlier round may have made these objects already,
    // so the count is compared over a second round of the same asks.
    HPEN red = GdiObjectCache::GetPen(RGB(250, 1, 1));
    EXPECT_EQ(GdiObjectCache::GetPen(RGB(250, 1, 1)), red);
    HPEN green = GdiObjectCache::GetPen(RGB(1, 250, 1));
    EXPECT_NE(green, red);
    HBRUSH brush = GdiObjectCache::GetBrush(RGB(250, 1, 1));
    EXPECT_EQ(GdiObjectCache::GetBrush(RGB(250, 1, 1)), brush);
    // Zeroed first, so the fields not set here are equal at each lookup; bold then differs from
    // font in its weight alone.
    LOGFONTW font {};
    font.lfHeight = -12;
    wcscpy(font.lfFaceName, L"DejaVu Sans");
    HFONT small = GdiObjectCache::GetFont(font);
    EXPECT_EQ(GdiObjectCache::GetFont(font), small);
    LOGFONTW bold = font;
    bold.lfWeight = FW_BOLD;
    HFONT heavy = GdiObjectCache::GetFont(bold);
    EXPECT_NE(heavy, small);
    const std::size_t made = GdiObjectCache::Count();
    // Two pens, a brush and two fonts make 5; other users in the process may have added more.
    EXPECT_GE(made, 5u);
    EXPECT_EQ(GdiObjectCache::GetPen(RGB(250, 1, 1)), red);
    EXPECT_EQ(GdiObjectCache::GetPen(RGB(1, 250, 1)), green);
    EXPECT_EQ(GdiObjectCache::GetBrush(RGB(250, 1, 1)), brush);
    EXPECT_EQ(GdiObjectCache::GetFont(font), small);
    EXPECT_EQ(GdiObjectCache::GetFont(bold), heavy);
    EXPECT_EQ(GdiObjectCache::Count(), made) << "asked again, the cache made new objects";

    // The cached pen draws its colour.
    Picture picture(10, 10);
    // The pen belongs to the cache, so it is deselected after the drawing and not deleted.
    HGDIOBJ old = SelectObject(picture.dc, red);
    MoveToEx(picture.dc, 0, 5, nullptr);
    // LineTo leaves out its end point, so going to x = 10 fills columns 0 to 9.
    LineTo(picture.dc, 10, 5);
    SelectObject(picture.dc, old);
    EXPECT_EQ(GetPixel(picture.dc, 4, 5), RGB(250, 1, 1));
}

}  // namespace selector_strip_test
