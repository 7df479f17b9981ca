// One picture of the Veko family on the fixture skin: an overflowing tab strip with a hot tab,
// both stand-alone bar controls and an open eight-item pop-up list with its bar.
#include "controls/VekoPopList.h"
#include "controls/VekoSBCtrl.h"
#include "controls/VekoTabCtrl.h"
#include "veko_fixture.h"

namespace {

using namespace vekotest;

class VekoGolden : public Host {};

TEST_F(VekoGolden, TabsBarsAndOpenList)
{
    host.MoveWindow(100, 100, 380, 260);
    Recorder parent;
    HBRUSH face = ::CreateSolidBrush(RGB(236, 236, 240));
    parent.Make(&host, RECT { 0, 0, 380, 260 }, 9, AfxRegisterWndClass(0, HCURSOR(), face));

    CVekoTabCtrl tab;
    ASSERT_TRUE(tab.Create(nullptr, L"", WS_VISIBLE, RECT { 10, 10, 310, 34 }, &parent, 1));
    tab.SetBorderColor(RGB(30, 90, 180), false);
    for (const wchar_t* text : { L"Buy", L"Sell", L"Orders", L"Trades", L"Positions" })
        tab.InsertItem(tab.GetItemCount(), text);
    tab.SetCurSel(1);

    CVekoHSBCtrl hbar;
    ASSERT_TRUE(hbar.Create(WS_VISIBLE, RECT { 10, 60, 250, 100 }, &parent, 2));
    SCROLLINFO info;
    info.nMin = 0;
    info.nMax = 50;
    info.nPage = 10;
    info.nPos = 20;
    hbar.SetScrollInfo(&info);
    CVekoVSBCtrl vbar;
    ASSERT_TRUE(vbar.Create(WS_VISIBLE, RECT { 330, 10, 370, 240 }, &parent, 3));
    info.nPos = 5;
    vbar.SetScrollInfo(&info);

    Recorder anchor;
    anchor.Make(&parent, RECT { 10, 120, 210, 140 }, 4);
    CVekoPopList list;
    ASSERT_TRUE(list.Create(0, RECT {}, &anchor));
    for (int i = 0; i < 8; ++i) list.AddString((L"Contract " + std::to_wstring(i + 1)).c_str());

    Move(tab, tab.m_vecItems[2].rcItem.left + 10, 10);  // the hot tab
    list.Show();
    hl::PumpUntilIdle();

    ctltest::ExpectPictureLikeGolden(VEKO_GOLDEN_DIR, HostArea(host.m_hWnd), "veko_family");

    list.DestroyWindow();
    anchor.DestroyWindow();
    parent.DestroyWindow();
    ::DeleteObject(face);
}

}  // namespace
