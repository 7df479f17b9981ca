// The bordered list box and the icon list box: the border colour, the image index kept as
// item data, the item height and the redraw on losing the focus.
#include "controls/VKTCtrlConfig.h"
#include "controls/VkListBox.h"
#include "lists_fixture.h"

namespace {

namespace hl = liststest::hl;

class ListBoxes : public liststest::Host {};

TEST_F(ListBoxes, TheBorderIsDrawnInTheThemesBorderColour)
{
    const COLORREF saved = CVKTCtrlConfig::m_sclrBorder;
    CVKTCtrlConfig::m_sclrBorder = RGB(200, 30, 40);
    CVkListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, RECT { 10, 10, 150, 120 }, &host, 31));
    box.AddString(L"甲");
    box.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), RGB(200, 30, 40));
    EXPECT_EQ(PixelAt(host.m_hWnd, 149, 119), RGB(200, 30, 40));
    CVKTCtrlConfig::m_sclrBorder = saved;
}

TEST_F(ListBoxes, TheImageIndexIsTheItemData)
{
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 2, 1);
    CVkIconListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, RECT { 10, 10, 150, 120 }, &host, 32));
    box.SetImageList(&images);
    EXPECT_EQ(box.AddString(L"无图"), 0);
    EXPECT_EQ(box.AddString(L"有图", 1), 1);
    EXPECT_EQ(box.InsertString(0, L"插入"), 0);
    EXPECT_EQ(box.InsertString(1, L"插图", 0), 1);
    EXPECT_EQ(static_cast<int>(box.GetItemData(2)), -1) << "one-argument AddString shows no image";
    EXPECT_EQ(static_cast<int>(box.GetItemData(3)), 1);
    EXPECT_EQ(static_cast<int>(box.GetItemData(0)), -1);
    EXPECT_EQ(static_cast<int>(box.GetItemData(1)), 0);
    box.SetItemImage(2, 1);
    EXPECT_EQ(static_cast<int>(box.GetItemData(2)), 1);
    EXPECT_EQ(box.GetItemHeight(0), CVkIconListBox::ItemHeight);
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CListBox)));
}

TEST_F(ListBoxes, LosingTheFocusRedrawsAtOnce)
{
    CVkIconListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, RECT { 10, 10, 150, 120 }, &host, 33));
    box.AddString(L"一");
    box.SetFocus();
    hl::PumpUntilIdle();
    hl::MessageRecorder recorder;
    host.SetFocus();
    EXPECT_GE(liststest::CountOf(recorder, box.m_hWnd, WM_PAINT), 1) << "painted before any pumping";
}

}  // namespace
