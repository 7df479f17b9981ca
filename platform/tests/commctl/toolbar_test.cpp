// The toolbar as a menu bar uses it: autosized text buttons from a string pool, presses,
// hot tracking, custom drawing and clicks passed on as commands.
#include "commctl_fixture.h"

namespace cctest {
namespace {

class ToolbarTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        HWND dlg = Dialog(TOOLBARCLASSNAMEW, TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_TOP, 150, 14);
        ASSERT_TRUE(dlg);
        m_bar = GetDlgItem(dlg, 100);
        MoveWindow(m_bar, 0, 0, 300, 24, TRUE);
        SendMessageW(m_bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageW(m_bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
        const wchar_t* titles[] = { L"系统(&S)", L"功能(&F)", L"报价分析(&Q)" };
        for (int i = 0; i < 3; ++i) {
            std::wstring pool = std::wstring(titles[i]) + L'\0';
            const auto string = SendMessageW(m_bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(pool.c_str()));
            ASSERT_EQ(string, i);
            TBBUTTON button;
            button.idCommand = i;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_AUTOSIZE;
            button.iString = string;
            ASSERT_TRUE(SendMessageW(m_bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)));
        }
        hl::PumpUntilIdle();
        Log().notes.clear();
    }

    RECT Item(int index) const
    {
        RECT r {};
        EXPECT_TRUE(SendMessageW(m_bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    static POINT Centre(const RECT& r) { return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

    void MoveTo(POINT pt) const
    {
        ClientToScreen(m_bar, &pt);
        hl::MouseMove(pt.x, pt.y);
        hl::PumpUntilIdle();
    }

    HWND m_bar;
};

TEST_F(ToolbarTest, ButtonWidthsFollowTheirTexts)
{
    EXPECT_EQ(SendMessageW(m_bar, TB_BUTTONCOUNT, 0, 0), 3);
    const RECT r0 = Item(0), r1 = Item(1), r2 = Item(2);
    EXPECT_EQ(r0.left, 0);
    EXPECT_EQ(r1.left, r0.right);
    EXPECT_EQ(r2.left, r1.right);
    EXPECT_EQ(r0.right - r0.left, r1.right - r1.left);  // texts of the same width
    EXPECT_GT(r2.right - r2.left, r1.right - r1.left);
    // The prefix mark takes no room: the two extra characters widen the third button by
    // exactly their own width.
    HDC dc = GetDC(m_bar);
    SelectObject(dc, HGDIOBJ(static_cast<std::uint32_t>(SendMessageW(m_bar, WM_GETFONT, 0, 0))));
    SIZE two {};
    GetTextExtentPoint32W(dc, L"分析", 2, &two);
    ReleaseDC(m_bar, dc);
    EXPECT_EQ((r2.right - r2.left) - (r1.right - r1.left), two.cx);
    EXPECT_EQ(r0.top, 0);  // no divider above

    POINT inside = Centre(r1);
    EXPECT_EQ(SendMessageW(m_bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&inside)), 1);
    POINT beyond { 290, 5 };
    EXPECT_LT(SendMessageW(m_bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&beyond)), 0);

    // A set button size gives the height; autosized buttons keep their text widths.
    EXPECT_TRUE(SendMessageW(m_bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(100, 24)));
    EXPECT_EQ(Item(1).bottom - Item(1).top, 24);
    EXPECT_EQ(Item(1).right - Item(1).left, r1.right - r1.left);

    EXPECT_TRUE(SendMessageW(m_bar, TB_DELETEBUTTON, 0, 0));
    EXPECT_EQ(SendMessageW(m_bar, TB_BUTTONCOUNT, 0, 0), 2);
    EXPECT_EQ(Item(0).left, 0);
    EXPECT_EQ(SendMessageW(m_bar, TB_COMMANDTOINDEX, 2, 0), 1);
}

TEST_F(ToolbarTest, PressSendsLeftDownWithTheCommandAndClickSendsCommand)
{
    POINT pt = Centre(Item(1));
    ClientToScreen(m_bar, &pt);
    hl::MouseDown(pt.x, pt.y);
    hl::PumpUntilIdle();
    const auto downs = Notes(NM_LDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].itemId, 1u);
    EXPECT_TRUE(SendMessageW(m_bar, TB_ISBUTTONPRESSED, 1, 0));
    hl::MouseUp(pt.x, pt.y);
    hl::PumpUntilIdle();
    EXPECT_FALSE(SendMessageW(m_bar, TB_ISBUTTONPRESSED, 1, 0));
    ASSERT_EQ(Log().commands.size(), 1u);
    EXPECT_EQ(LOWORD(Log().commands[0]), 1);

    // A button the program presses while the mouse holds it stays pressed when a menu takes
    // the capture, until the program releases it.
    hl::AdvanceClock(1000);
    hl::MouseDown(pt.x, pt.y);
    hl::PumpUntilIdle();
    SendMessageW(m_bar, TB_PRESSBUTTON, 1, MAKELPARAM(TRUE, 0));
    SetCapture(GetParent(m_bar));
    EXPECT_TRUE(SendMessageW(m_bar, TB_ISBUTTONPRESSED, 1, 0));
    ReleaseCapture();
    hl::MouseUp(pt.x, pt.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(SendMessageW(m_bar, TB_ISBUTTONPRESSED, 1, 0));
    SendMessageW(m_bar, TB_PRESSBUTTON, 1, MAKELPARAM(FALSE, 0));
    EXPECT_EQ(Log().commands.size(), 1u);

    // A command sent to the bar (by a menu it owns) reaches its parent.
    SendMessageW(m_bar, WM_COMMAND, 4321, 0);
    ASSERT_EQ(Log().commands.size(), 2u);
    EXPECT_EQ(Log().commands[1], 4321u);

    // A parent answering NM_LDOWN keeps the button from pressing.
    Log().answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == NM_LDOWN ? TRUE : 0; };
    hl::AdvanceClock(1000);
    ClickAt(m_bar, Centre(Item(2)).x, Centre(Item(2)).y);
    EXPECT_EQ(Log().commands.size(), 2u);
}

TEST_F(ToolbarTest, ItemStageSkippingDefaultLeavesOnlyTheOwnersDrawing)
{
    const COLORREF fill = RGB(50, 50, 50);
    std::vector<std::pair<DWORD_PTR, UINT>> items;
    Log().answer = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
        items.emplace_back(cd->nmcd.dwItemSpec, cd->nmcd.uItemState);
        if (cd->nmcd.dwItemSpec != 0) return CDRF_DODEFAULT;
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(cd->nmcd.hdc, &cd->nmcd.rc, brush);
        DeleteObject(brush);
        return CDRF_SKIPDEFAULT;
    };
    InvalidateRect(m_bar, nullptr, TRUE);
    hl::PumpUntilIdle();
    ASSERT_EQ(items.size(), 3u);
    const platform::PixelBuffer shot = hl::CaptureWindow(m_bar);
    const RECT r0 = Item(0), r1 = Item(1);
    int owner = 0, other = 0;
    for (int y = r0.top; y < r0.bottom; ++y)
        for (int x = r0.left; x < r0.right; ++x) ((shot.at(x, y) & 0xFFFFFF) == 0x323232u ? owner : other)++;
    EXPECT_EQ(other, 0);
    EXPECT_GT(owner, 0);
    int text = 0;  // the second button still gets its default text
    for (int y = r1.top; y < r1.bottom; ++y)
        for (int x = r1.left; x < r1.right; ++x) text += shot.at(x, y) != shot.at(r1.left + 1, r1.top + 1);
    EXPECT_GT(text, 10);

    // The title under the pointer is hot; a pressed one is selected.
    items.clear();
    MoveTo(Centre(Item(2)));
    EXPECT_EQ(SendMessageW(m_bar, TB_GETHOTITEM, 0, 0), 2);
    SendMessageW(m_bar, TB_PRESSBUTTON, 1, MAKELPARAM(TRUE, 0));
    hl::PumpUntilIdle();
    InvalidateRect(m_bar, nullptr, TRUE);
    items.clear();
    UpdateWindow(m_bar);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].second & CDIS_HOT, CDIS_HOT);
    EXPECT_EQ(items[0].second & CDIS_HOT, 0u);
    EXPECT_EQ(items[1].second & CDIS_SELECTED, CDIS_SELECTED);

    // Leaving the bar clears the hot title.
    MoveTo(POINT { 150, 150 });
    EXPECT_EQ(SendMessageW(m_bar, TB_GETHOTITEM, 0, 0), -1);
}

TEST_F(ToolbarTest, BadInputGetsWindowsAnswers)
{
    RECT r {};
    EXPECT_FALSE(SendMessageW(m_bar, TB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&r)));
    EXPECT_FALSE(SendMessageW(m_bar, TB_GETITEMRECT, 0, 0));
    EXPECT_FALSE(SendMessageW(m_bar, TB_DELETEBUTTON, 9, 0));
    EXPECT_FALSE(SendMessageW(m_bar, TB_PRESSBUTTON, 99, MAKELPARAM(TRUE, 0)));
    EXPECT_EQ(SendMessageW(m_bar, TB_GETSTATE, 99, 0), -1);
    EXPECT_EQ(SendMessageW(m_bar, TB_ADDSTRINGW, 0, 0), -1);
    EXPECT_FALSE(SendMessageW(m_bar, TB_ADDBUTTONSW, 1, 0));
    EXPECT_EQ(SendMessageW(m_bar, TB_HITTEST, 0, 0), -1);
    EXPECT_EQ(SendMessageW(m_bar, TB_COMMANDTOINDEX, 77, 0), -1);

    // A string index past the pool gives an empty title; a huge one still lays out.
    TBBUTTON button;
    button.idCommand = 9;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_AUTOSIZE;
    button.iString = 500;
    ASSERT_TRUE(SendMessageW(m_bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)));
    std::wstring big(100000, L'W');
    button.iString = reinterpret_cast<INT_PTR>(big.c_str());
    ASSERT_TRUE(SendMessageW(m_bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)));
    EXPECT_GT(Item(4).right, Item(4).left);

    // The parent deletes every button while the press is reported.
    Log().answer = [this](NMHDR* hdr) -> LRESULT {
        if (hdr->code == NM_LDOWN)
            while (SendMessageW(m_bar, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(m_bar, TB_DELETEBUTTON, 0, 0);
        return 0;
    };
    ClickAt(m_bar, 5, 5);
    EXPECT_EQ(SendMessageW(m_bar, TB_BUTTONCOUNT, 0, 0), 0);
    EXPECT_TRUE(Log().commands.empty());
    EXPECT_EQ(ClassOf(m_bar), L"ToolbarWindow32");
}

}  // namespace
}  // namespace cctest
