// The pop-ups the number fields drop down: lists, widths, choices and what they tell.
#include "controls/TradePopups.h"
#include "inputs_fixture.h"

namespace inputtest {
namespace {

TEST(PriceListTest, FindIsExactAndWidthHasALeast)
{
    Host host;
    CEdit owner;
    ASSERT_TRUE(owner.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &host, 3));
    CDlgPrice list;
    // Texts may be given before the window exists; the calls further down replace them while it is
    // open.
    list.SetStrings({ L"Ask", L"Bid" });
    ASSERT_TRUE(list.Create(CDlgPrice::TemplateId, &host));
    list.m_pOwnerEdit = &owner;
    EXPECT_EQ(list.FindPrice(L"Bid"), 1);
    // The case must match, and a text that is not in the list gives -1, not 0, which is a valid
    // row.
    EXPECT_EQ(list.FindPrice(L"bid"), -1);
    EXPECT_EQ(list.GetWidth(), 126);
    list.SetStrings({ std::wstring(60, L'W') });
    // Short texts get the least width of 126, while sixty wide letters need more, so the width
    // follows the longest text only above that limit.
    EXPECT_GT(list.GetWidth(), 126);
    // A count of 1 shows that the new texts replaced the two old ones.
    EXPECT_EQ(list.GetDlgItem(CDlgPrice::ListId)->SendMessage(LB_GETCOUNT), 1);
    list.SetStrings({});
    EXPECT_EQ(list.FindPrice(L"Ask"), -1);
}

TEST(PriceListTest, TimerHidesWhenCursorIsElsewhere)
{
    Host host;
    CEdit owner;
    ASSERT_TRUE(owner.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &host, 3));
    CPriceDlg2 list;
    ASSERT_TRUE(list.Create(CPriceDlg2::TemplateId, &host));
    list.m_pOwnerEdit = &owner;
    list.SetPriceList({ L"Ask" });
    list.ShowWindow(SW_SHOWNOACTIVATE);
    // (20, 20) lies in the owner field, which spans (10, 10) to (100, 30), so the list must stay
    // open while the cursor rests there.
    platform::headless::MouseMove(20, 20);
    platform::headless::PumpUntilIdle();
    // The clock is moved by hand to make the timer due, and the pump then delivers it; no real
    // time passes.
    platform::headless::AdvanceClock(1000);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(list.IsWindowVisible());
    // This point lies far from the field, so the next timer is expected to hide the list.
    platform::headless::MouseMove(390, 290);
    platform::headless::PumpUntilIdle();
    platform::headless::AdvanceClock(1000);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(list.IsWindowVisible());
    list.DestroyWindow();
}

TEST(ProfitLossPanelTest, ModeEnablesOffsetsAndLinksNotify)
{
    Host host;
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &host, 3));
    CDlgProfitLoss panel;
    panel.m_pTarget = &target;
    panel.m_hNotifyWnd = host.m_hWnd;
    // Set before Create, and the keys show these texts as soon as the panel exists. Ids start at
    // 3000, so 3007 shows the eighth.
    panel.m_vecNum = { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8" };
    ASSERT_TRUE(panel.Create(CDlgProfitLoss::TemplateId, &host));
    CString text;
    panel.GetDlgItemText(3007, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"8");
    panel.SetMode(false);
    EXPECT_FALSE(panel.GetDlgItem(3000)->IsWindowEnabled());
    EXPECT_EQ(panel.IsDlgButtonChecked(CDlgProfitLoss::PriceId), static_cast<UINT>(BST_CHECKED));
    // The offset keys were disabled by the other mode, so they are switched on again before one is
    // pressed.
    panel.SetMode(true);
    EXPECT_TRUE(panel.GetDlgItem(3000)->IsWindowEnabled());
    // Id 3002 is the third key, which writes its text, 3, into the target.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(3002, BN_CLICKED), 0);
    EXPECT_EQ(TextOf(target.m_hWnd), L"3");
    // The two links are static controls, so their clicks arrive as STN_CLICKED. Each must reach
    // the notify window as its own message, exactly once.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProfitLoss::SettingLinkId, STN_CLICKED), 0);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProfitLoss::EditLinkId, STN_CLICKED), 0);
    EXPECT_EQ(host.Count(ProfitLossSettingMsg), 1);
    EXPECT_EQ(host.Count(ProfitLossEditMsg), 1);
    panel.DestroyWindow();
}

TEST(NumberPadTest, SecondGenerationKeyWritesAndTellsOwnerItCloses)
{
    Host host;
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &host, 3));
    CNumDlg2 pad;
    pad.m_pTargetEdit = &target;
    pad.m_pOwner = &host;
    // Only the left and top values matter to this check; the rectangle itself has no size.
    pad.m_rcPos = { 40, 50, 0, 0 };
    ASSERT_TRUE(pad.Create(CNumDlg2::TemplateId, &host));
    CRect r;
    pad.GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(40, 50));
    pad.SendMessage(WM_COMMAND, MAKEWPARAM(3004, BN_CLICKED), 0);
    // Pumped before the count, so a closing message that is posted rather than sent is also seen.
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(TextOf(target.m_hWnd), L"10");
    EXPECT_EQ(host.Count(NumPadClosedMsg2), 1);
    pad.DestroyWindow();
}

TEST(NumberPadTest, FirstGenerationTakesNineNumbersAndSettingLinkNotifies)
{
    Host host;
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &host, 3));
    CDlgNum pad;
    pad.m_pTarget = &target;
    pad.m_hNotifyWnd = host.m_hWnd;
    // One number short of the nine keys, so the last key, 3008, has none and keeps the text from
    // its template.
    pad.m_vecNum = { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8" };
    ASSERT_TRUE(pad.Create(CDlgNum::TemplateId, &host));
    CString text;
    pad.GetDlgItemText(3008, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"200") << "eight numbers leave the template's";
    pad.m_vecNum.push_back(L"9");
    // Adding to the vector does not change the keys; the texts have to be applied again. With nine
    // numbers the last key now shows 9.
    pad.ApplyNumTexts();
    pad.GetDlgItemText(3008, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"9");
    pad.ShowWindow(SW_SHOWNOACTIVATE);
    // Id 3001 is the second key. It writes 2 and, unlike the setting link, is expected to hide the
    // pad.
    pad.SendMessage(WM_COMMAND, MAKEWPARAM(3001, BN_CLICKED), 0);
    EXPECT_EQ(TextOf(target.m_hWnd), L"2");
    EXPECT_FALSE(pad.IsWindowVisible());
    pad.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNum::SettingLinkId, STN_CLICKED), 0);
    EXPECT_EQ(host.Count(NumPadSettingMsg), 1);
    pad.DestroyWindow();
}

}  // namespace
}  // namespace inputtest
