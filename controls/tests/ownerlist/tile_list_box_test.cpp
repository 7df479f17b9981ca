// The tile list box: tile geometry and its scroll bar, deleting, dragging and its picture.
#include <gtest/gtest.h>

#include <vector>

#include "../input_fixture.h"
#include "controls/CustomListBox.h"
#include "platform/afx/afxwin.h"

namespace {

namespace hl = platform::headless;

// Copies the code and two numbers out of each WM_NOTIFY while lParam is still valid, so a test can
// check them after the control's call has returned.
class Owner : public CWnd {
public:
    struct Notice {
        UINT code;
        int first, second;
    };
    std::vector<Notice> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The two ints are read from the bytes straight after the NMHDR, so whatever sends
            // WM_NOTIFY to this window must lay them out there without a gap.
            const int* words = reinterpret_cast<const int*>(header + 1);
            notices.push_back({ header->code, words[0], words[1] });
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TileTest : public testing::Test {
protected:
    TileTest()
    {
        owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 400, 200,
                       HWND(), HMENU());
    }
    ~TileTest() override
    {
        // The child control goes first, while its parent window still exists.
        box.reset();
        owner.DestroyWindow();
    }
    // Tile i carries the data 100 + i, so a test can tell which tile survived or moved whatever
    // its index is now. A failed ASSERT_TRUE returns from this helper alone, not from the calling
    // test.
    void Make(int width, int height, int tiles)
    {
        box = std::make_unique<CCustomListBox>();
        ASSERT_TRUE(box->Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, width, height }, &owner, 77));
        for (int i = 0; i < tiles; ++i) box->AddCell(L"T" + std::to_wstring(i), 100 + i);
        hl::PumpUntilIdle();
    }

    Owner owner;
    std::unique_ptr<CCustomListBox> box;
};

TEST_F(TileTest, TwelveTilesInSeventyPixelsShowTheBarWithTwoVisibleRows)
{
    Make(300, 70, 12);
    EXPECT_TRUE(box->IsBarShown());
    EXPECT_EQ(box->GetVisibleRows(), 2);
    // Twelve tiles at five to a row fill three rows.
    EXPECT_EQ(box->GetScrollRange(), 3);
    // With the bar the width is 283 / 5 = 56; without it, further down, 295 / 5 = 59.
    EXPECT_EQ(box->GetCellWidth(), (300 - 12 - 5) / 5);  // the bar's width left out
    EXPECT_EQ(box->GetActiveCell(), 0);
    box.reset();
    Make(300, 200, 12);
    EXPECT_FALSE(box->IsBarShown());
    EXPECT_EQ(box->GetCellWidth(), (300 - 5) / 5);
}

TEST_F(TileTest, DeletingTheActiveLastTileActivatesTheOneBeforeAndNotifies)
{
    Make(300, 100, 3);
    box->SetActiveCell(2);
    box->DelCell(2);
    EXPECT_EQ(box->GetActiveCell(), 1);
    EXPECT_EQ(box->GetCell(1).active, 1);
    // Exactly one notice also means that SetActiveCell(2) sent none. It carries the old index 2
    // and that tile's data, 100 + 2.
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, CCustomListBox::NotifyDeleted);
    EXPECT_EQ(owner.notices[0].first, 2);
    EXPECT_EQ(owner.notices[0].second, 102);
    box->DelCell(7);  // out of range
    EXPECT_EQ(owner.notices.size(), 1u);
}

TEST_F(TileTest, TheDeleteButtonAndADoubleClickDeleteTiles)
{
    Make(300, 100, 3);
    box->SetShowDelButton(1);
    const int w = box->GetCellWidth();
    // The active tile 0's delete button: its top-right 2g square.
    ctltest::Click(*box, 5 + 1 + w - 3, 3);
    EXPECT_EQ(box->GetCellCount(), 2);
    box->EnableDbClickDel(1);
    // Tiles 101 and 102 are left, and the point lies in the middle of the second column, so 102
    // goes and 101 stays.
    const POINT p = ctltest::Screen(*box, 5 + 1 + w + w / 2, 20);
    hl::DoubleClick(p.x, p.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(box->GetCellCount(), 1);
    EXPECT_EQ(box->GetCell(0).data, 101);
}

TEST_F(TileTest, DraggingTileZeroOntoThreeMovesItAndNotifies)
{
    Make(300, 100, 5);
    box->EnableMoveCell(1);
    const int w = box->GetCellWidth();
    ctltest::Down(*box, 6 + w / 2, 20);
    ctltest::Move(*box, 6 + 3 * w + w / 2, 20);
    ctltest::Up(*box, 6 + 3 * w + w / 2, 20);
    // Only the last notice is compared, so the press and the move may send others before it.
    ASSERT_FALSE(owner.notices.empty());
    EXPECT_EQ(owner.notices.back().code, CCustomListBox::NotifyMoved);
    EXPECT_EQ(owner.notices.back().first, 0);
    EXPECT_EQ(owner.notices.back().second, 3);
    EXPECT_EQ(box->GetCell(3).data, 100);
    EXPECT_EQ(box->GetActiveCell(), 3);
}

TEST_F(TileTest, ABoxTooNarrowForTilesFindsNoTileWhileDragging)
{
    Make(8, 100, 3);
    box->EnableMoveCell(1);
    // Without a bar (8 - 5) / 5 is 0, and with one the result is negative, so a hit test can't
    // divide by this width.
    EXPECT_LE(box->GetCellWidth(), 0);
    ctltest::Down(*box, 4, 20);
    ctltest::Move(*box, 6, 40);
    ctltest::Up(*box, 6, 40);
    for (const auto& notice : owner.notices) EXPECT_NE(notice.code, CCustomListBox::NotifyMoved);
}

TEST_F(TileTest, GoldenTilesWithTheDeleteButton)
{
    Make(300, 70, 7);
    box->SetShowDelButton(1);
    box->SetActiveCell(1);
    box->Redraw(TRUE);
    ctltest::ExpectGoldenIn(OWNERLIST_GOLDEN_DIR, box->m_hWnd, "tile_list_box");
}

}  // namespace
