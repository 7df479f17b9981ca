// What the price and profit-loss popups add to the landed ones: the mode message, the labels'
// underlines, and the list's width and exact look-up.
#include "controls/TradePopups.h"
#include "platform/image.h"
#include "quantity_fixture.h"
#include "sdk/ui/FixedMessages.h"

namespace quantitytest {
namespace {

// Counts the pixels of colour 0x818181 on one row just under a label. The capture starts at the
// dialog's outer corner, frame included, while control rectangles are in screen coordinates, so
// each position goes to client coordinates first and then gets the frame offset dx, dy.
int GreyUnderlinePixels(HWND dialog, int labelId)
{
    // Paints still waiting must land before the capture, or the row would be read without its
    // line.
    hl::PumpUntilIdle();
    const platform::PixelBuffer picture = hl::CaptureWindow(dialog);
    RECT r;
    ::GetWindowRect(::GetDlgItem(dialog, labelId), &r);
    POINT origin { 0, 0 };
    ::ClientToScreen(dialog, &origin);
    RECT wr;
    ::GetWindowRect(dialog, &wr);
    const int dx = origin.x - wr.left, dy = origin.y - wr.top;
    // The row is two below the label's bottom: with the window's top at 10 and the label's bottom
    // at 50 on screen, y is 42 in the picture.
    const int y = r.bottom - origin.y + 2 + dy;
    int count = 0;
    for (int x = r.left - origin.x + dx; x < r.right - origin.x + dx - 2 && x < picture.width; ++x)
        if (y < picture.height && (picture.at(x, y) & 0xFFFFFF) == 0x818181) ++count;
    return count;
}

TEST_F(QuantityTest, ChoosingPricePostsFalseDisablesTheOffsetsAndTheLabelsAreUnderlined)
{
    Owner owner;
    CDlgProfitLoss panel;
    panel.m_hNotifyWnd = owner.m_hWnd;
    ASSERT_TRUE(panel.Create(CDlgProfitLoss::TemplateId, &owner));
    panel.SetMode(true);
    panel.ShowWindow(SW_SHOWNOACTIVATE);
    // The centre records every call, so clearing it after Create and SetMode leaves just what the
    // press causes.
    stage.centre->calls.clear();
    // Press sends the command without changing any check state, so both buttons are set by hand
    // first.
    panel.CheckDlgButton(CDlgProfitLoss::TicksId, BST_UNCHECKED);
    panel.CheckDlgButton(CDlgProfitLoss::PriceId, BST_CHECKED);
    Press(panel.m_hWnd, CDlgProfitLoss::PriceId);
    for (int id = 3000; id < 3008; ++id) EXPECT_FALSE(panel.GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_FALSE(panel.GetDlgItem(CDlgProfitLoss::EditLinkId)->IsWindowEnabled());
    int posts = 0;
    for (const auto& call : stage.centre->calls) {
        // Calls with other ids are skipped; exactly one must carry this id, with a bool payload of
        // false.
        if (call.msgId != MsgStopPriceModeChanged) continue;
        ++posts;
        EXPECT_TRUE(call.payload.isBool());
        EXPECT_FALSE(call.payload.asBool());
    }
    EXPECT_EQ(posts, 1);
    panel.SetMode(false);
    EXPECT_EQ(posts, 1) << "SetMode posts nothing";
    EXPECT_GT(GreyUnderlinePixels(panel.m_hWnd, CDlgProfitLoss::SettingLinkId), 10);
    EXPECT_GT(GreyUnderlinePixels(panel.m_hWnd, CDlgProfitLoss::EditLinkId), 10);
    SavePicture(panel.m_hWnd, "profit_loss");
    panel.DestroyWindow();
}

TEST_F(QuantityTest, TheFirstGenerationPadUnderlinesItsSettingLabelOnlyWhenItShows)
{
    Owner owner;
    for (const bool shown : { true, false }) {
        CDlgNum pad;
        // The flag is set before Create, and each value gets a pad of its own, so no state is left
        // from the first round.
        pad.m_bShowSetting = shown;
        ASSERT_TRUE(pad.Create(CDlgNum::TemplateId, &owner));
        pad.ShowWindow(SW_SHOWNOACTIVATE);
        if (shown) {
            EXPECT_GT(GreyUnderlinePixels(pad.m_hWnd, CDlgNum::SettingLinkId), 10);
            SavePicture(pad.m_hWnd, "number_pad1");
        } else {
            EXPECT_EQ(GreyUnderlinePixels(pad.m_hWnd, CDlgNum::SettingLinkId), 0);
        }
        pad.DestroyWindow();
    }
}

TEST_F(QuantityTest, ThePriceListFindsExactTextsAndWidensForAWideText)
{
    Owner owner;
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &owner, 3));
    CPriceDlg2 list;
    ASSERT_TRUE(list.Create(CPriceDlg2::TemplateId, &owner));
    list.m_pOwnerEdit = &edit;
    list.SetPriceList({ L"对手价", L"Last" });
    EXPECT_EQ(list.FindPrice(L"Last"), 1);
    // The text differs from the stored one by case alone, so -1 shows that the look-up is
    // case-sensitive.
    EXPECT_EQ(list.FindPrice(L"LAST"), -1);
    // Two short texts give 126, which is 120 plus the same 6 that the wide text gets below.
    EXPECT_EQ(list.GetWidth(), 126);
    const std::wstring wide(40, L'M');
    list.SetPriceList({ L"1", wide });
    HWND box = ::GetDlgItem(list.m_hWnd, CPriceDlg2::ListId);
    HDC dc = ::GetDC(box);
    const HFONT font(static_cast<std::uint32_t>(::SendMessageW(box, WM_GETFONT, 0, 0)));
    // A fresh DC holds the system font, so the list box's own font is selected for measuring and
    // the old one put back before release.
    HGDIOBJ old {};
    if (font) old = ::SelectObject(dc, font);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(box, dc);
    // Without this the wide text might not pass the 120 floor, and the next check would prove
    // nothing about widening.
    ASSERT_GT(size.cx, 120);
    EXPECT_EQ(list.GetWidth(), size.cx + 6);
    list.ShowWindow(SW_SHOWNOACTIVATE);
    SavePicture(list.m_hWnd, "price_list2");
    list.DestroyWindow();
}

}  // namespace
}  // namespace quantitytest
