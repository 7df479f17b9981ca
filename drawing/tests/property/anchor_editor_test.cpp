// The anchor editor: one row of pickers and a price box per anchor with its ids and places, the
// prices cleaned and shown in the chart's decimals, date-times snapped to the nearest bar when the
// focus leaves a row's pickers (the note under that row only), what ApplyAnchors writes back and
// when it leaves an anchor alone, scrolling within the range, and anchors the pickers cannot show.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PropertyFixture.h"
#include "drawing/property/DrawPropertyUspoint.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"

namespace {

using namespace propertytest;
using Veko::Interface::UsrPoint;

// Members go in reverse order of declaration, so the editor is destroyed before the implementation
// and transform handed to it, and the base class destroys the host window only after that. Keep
// the editor declared last.
class AnchorEditor : public PropertyTest {
protected:
    // The anchors, transform and decimals are all in place before Create, so the rows can be built
    // from them. A test may call this again: the implementation and editor are replaced while the
    // host and the bars stay. The ASSERT leaves only this helper, not the calling test.
    void Open(const std::vector<UsrPoint>& anchors, int decimals = 2, bool withTransform = true)
    {
        impl = std::make_shared<AnchoredImpl>();
        impl->SetAnchors(anchors);
        editor = std::make_unique<CDrawPropertyUspoint>();
        editor->SetEntityImpl(impl);
        if (withTransform) editor->SetCoordTrans(bars);
        editor->SetDecimals(decimals);
        ASSERT_TRUE(editor->Create(&host));
        editor->SetWindowPos(nullptr, 0, 0, 500, 430, SWP_NOZORDER);
        editor->ShowWindow(SW_SHOW);
        Pump();
    }
    // The index is not checked, so a test calls this only for rows it opened. The ids in the row
    // lead to the windows through Control.
    const CDrawPropertyUspoint::RowControls& Row(size_t i) { return editor->Rows()[i]; }
    CWnd* Price(size_t i) { return editor->Control(Row(i).price); }
    CDateTimeCtrl* Date(size_t i) { return static_cast<CDateTimeCtrl*>(editor->Control(Row(i).date)); }
    CDateTimeCtrl* Time(size_t i) { return static_cast<CDateTimeCtrl*>(editor->Control(Row(i).time)); }
    // Reads the note's own style bit, so the answer does not depend on whether its parents are
    // visible.
    bool NoteShown(size_t i) { return (editor->Control(Row(i).note)->GetStyle() & WS_VISIBLE) != 0; }
    SYSTEMTIME Read(CDateTimeCtrl* picker)
    {
        SYSTEMTIME value {};
        EXPECT_EQ(picker->GetTime(&value), GDT_VALID);
        return value;
    }
    // Starts from what the picker holds, so the fields other than hour and minute survive. The
    // focus does not move here; snapping has to be brought about by a later FocusOn.
    void SetTime(size_t row, int hour, int minute)
    {
        SYSTEMTIME value = Read(Time(row));
        value.wHour = static_cast<WORD>(hour);
        value.wMinute = static_cast<WORD>(minute);
        Time(row)->SetTime(&value);
    }

    Handle<HourlyBars> bars { new HourlyBars };
    std::shared_ptr<AnchoredImpl> impl;
    std::unique_ptr<CDrawPropertyUspoint> editor;
};

TEST_F(AnchorEditor, TwoAnchorsGiveTwoRowsFortyPixelsApartFromOneCounter)
{
    Open({ At(2024, 3, 5, 10, 0, 0, 12.5), At(2024, 3, 6, 14, 0, 0, 3071) });
    ASSERT_EQ(editor->Rows().size(), 2u);
    // Each id is its kind's base plus a counter that runs on over the rows: dates from 5000, notes
    // 5600, times 5500, prices 3500. The first row uses 1 to 4, so the second row's note is 5600 +
    // 6.
    const int ids[2][4] = { { 5001, 5602, 5503, 3504 }, { 5005, 5606, 5507, 3508 } };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(i).date, ids[i][0]);
        EXPECT_EQ(Row(i).note, ids[i][1]);
        EXPECT_EQ(Row(i).time, ids[i][2]);
        EXPECT_EQ(Row(i).price, ids[i][3]);
        // A row is 40 high: 20 for the pickers and price box, 20 for the note beneath them.
        const int top = 40 * static_cast<int>(i);
        EXPECT_EQ(Placed(Date(i)), CRect(40, top, 150, top + 20));
        EXPECT_EQ(Placed(editor->Control(Row(i).note)), CRect(40, top + 20, 180, top + 40));
        EXPECT_EQ(Placed(Time(i)), CRect(150, top, 230, top + 20));
        EXPECT_EQ(Placed(Price(i)), CRect(250, top, 330, top + 20));
        EXPECT_FALSE(NoteShown(i));
        EXPECT_EQ(Text(editor->Control(Row(i).note)), L"调整为最近有效时间");
    }
    EXPECT_EQ(Text(Price(0)), L"12.50");
    EXPECT_EQ(Text(Price(1)), L"3071.00");
    // The day is read from one picker and the hour from the other; together they make up the
    // anchor's date-time.
    const SYSTEMTIME date = Read(Date(1)), time = Read(Time(1));
    EXPECT_EQ(date.wYear, 2024);
    EXPECT_EQ(date.wMonth, 3);
    EXPECT_EQ(date.wDay, 6);
    EXPECT_EQ(time.wHour, 14);
    EXPECT_FALSE(editor->ScrollBar());
    EXPECT_FALSE(editor->ApplyAnchors());
}

TEST_F(AnchorEditor, PricesAreCleanedAndShownInTheChartsDecimalsWhenTheFocusMoves)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
    };
    // Letters, the sign and every point but the last are dropped: "1a2.3.4" becomes 123.4, not
    // 12.34. Text with no digit left reads as 0.
    const std::vector<Case> cases { { L"1a2.3.4", L"123.40" }, { L"-3", L"3.00" }, { L"abc", L"0.00" },
                                    { L"7", L"7.00" } };
    Open({ At(2024, 3, 5, 10, 0, 0, 12.5), At(2024, 3, 5, 11, 0, 0, 1) });
    for (const Case& c : cases) {
        FocusOn(Price(0));
        Price(0)->SetWindowText(c.typed);
        EXPECT_EQ(Text(Price(0)), c.typed) << "not while the focus stays";
        // The cleaning hangs on the focus move seen by the pump, so replacing the text alone
        // leaves it as typed.
        FocusOn(Date(1));
        EXPECT_EQ(Text(Price(0)), c.shown) << c.typed;
    }
    // Another chart's decimals.
    Open({ At(2024, 3, 5, 10, 0, 0, 12.6) }, 0);
    // 12.6 at 0 decimals is rounded, not cut, and has no point.
    EXPECT_EQ(Text(Price(0)), L"13");
}

TEST_F(AnchorEditor, ADateTimeBetweenBarsSnapsToTheNearestOnceTheFocusLeavesItsPickers)
{
    Open({ At(2024, 3, 5, 10, 0, 0, 12.5), At(2024, 3, 5, 11, 0, 0, 13) });
    FocusOn(Date(0));
    SetTime(0, 10, 40);
    // From the date picker to the time picker of the same row is not a departure, so a user can
    // set both before anything snaps.
    FocusOn(Time(0));
    EXPECT_EQ(Read(Time(0)).wMinute, 40) << "still within the row's pickers";
    EXPECT_FALSE(NoteShown(0));

    // The price box belongs to the row but not to its pickers, so going there counts as leaving.
    // 10:40 has 30 minutes or more, so HourlyBars answers 11:00.
    FocusOn(Price(0));
    EXPECT_EQ(Read(Time(0)).wHour, 11);
    EXPECT_EQ(Read(Time(0)).wMinute, 0);
    EXPECT_EQ(Read(Date(0)).wDay, 5);
    EXPECT_TRUE(NoteShown(0));
    EXPECT_FALSE(NoteShown(1)) << "a bar's own time shows none";

    // The second row snaps next: its note shows and the first row's goes.
    SetTime(1, 13, 10);
    // The time was set while the focus was elsewhere. The focus must enter the row's pickers and
    // leave them again for the snap to happen; 13:10 goes down to 13:00.
    FocusOn(Date(1));
    FocusOn(Price(1));
    EXPECT_EQ(Read(Time(1)).wHour, 13);
    EXPECT_EQ(Read(Time(1)).wMinute, 0);
    EXPECT_FALSE(NoteShown(0));
    EXPECT_TRUE(NoteShown(1));

    EXPECT_TRUE(editor->ApplyAnchors());
    const auto& anchors = impl->GetAnchors();
    EXPECT_EQ(anchors[0].user.DateTime, VirDate(2024, 3, 5, 11, 0, 0));
    EXPECT_EQ(anchors[1].user.DateTime, VirDate(2024, 3, 5, 13, 0, 0));
    EXPECT_EQ(anchors[0].bar, gePoint(-1, -1)) << "placed again from its date-time and price";
}

TEST_F(AnchorEditor, WithoutATransformNothingSnaps)
{
    // With no transform there are no bars to ask, and the typed 10:40 is kept and applied as it
    // is.
    Open({ At(2024, 3, 5, 10, 0, 0, 12.5) }, 2, false);
    FocusOn(Date(0));
    SetTime(0, 10, 40);
    FocusOn(Price(0));
    EXPECT_EQ(Read(Time(0)).wMinute, 40);
    EXPECT_FALSE(NoteShown(0));
    EXPECT_TRUE(editor->ApplyAnchors());
    EXPECT_EQ(impl->GetAnchors()[0].user.DateTime, VirDate(2024, 3, 5, 10, 40, 0));
}

TEST_F(AnchorEditor, ApplyWritesAnAnchorOnlyWhenItsPriceMovedBy1e12OrMore)
{
    struct Case {
        const wchar_t* typed;
        bool changed;
        double price;
    };
    // The stored price is 12.5. The first text differs by 1e-13, under the limit, and the second
    // by 1e-11, over it.
    const std::vector<Case> cases { { L"12.5000000000001", false, 12.5 },
                                    { L"12.50000000001", true, 12.50000000001 },
                                    { L"12.50", false, 12.5 },
                                    { L"13", true, 13 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open({ At(2024, 3, 5, 10, 0, 0, 12.5), At(2024, 3, 5, 11, 0, 0, 20) });
        // No focus move follows, on purpose: it would reformat the box to two decimals and the
        // tiny differences would be lost before ApplyAnchors reads them.
        Price(0)->SetWindowText(c.typed);
        EXPECT_EQ(editor->ApplyAnchors(), c.changed);
        EXPECT_DOUBLE_EQ(impl->GetAnchors()[0].user.Price, c.price);
        // AnchoredImpl places every anchor at (3, 4), so that value shows an anchor was left alone
        // and (-1, -1) that it was written.
        EXPECT_EQ(impl->GetAnchors()[0].bar, c.changed ? gePoint(-1, -1) : gePoint(3, 4));
        EXPECT_EQ(impl->GetAnchors()[1].bar, gePoint(3, 4)) << "the other anchor stays placed";
    }
}

TEST_F(AnchorEditor, AnchorsTheRowsCannotShowAreKeptAsStoredUntilTheUserChangesThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // More decimals than the chart's, a month 13, a year 0, a trading-view hour and a NaN price.
    Open({ At(2024, 3, 5, 10, 0, 0, 12.3456), At(2024, 13, 5, 10, 0, 0, 5), At(0, 1, 1, 0, 0, 0, 6),
           At(2024, 3, 5, 25, 0, 0, 7), At(2024, 3, 5, 10, 0, 0, nan) });
    // A copy, since ApplyAnchors works on the implementation's own anchors.
    const std::vector<geAnchor> before = impl->GetAnchors();
    // The shown 12.35 is 0.0044 away from the stored 12.3456, far more than 1e-12, yet applying
    // must not write it: rounding for display is not a change by the user.
    EXPECT_EQ(Text(Price(0)), L"12.35");
    FocusOn(Price(0));
    FocusOn(Price(4));
    EXPECT_FALSE(editor->ApplyAnchors());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(impl->GetAnchors()[i].user.DateTime, before[i].user.DateTime) << i;
        EXPECT_EQ(impl->GetAnchors()[i].bar, before[i].bar) << i;
    }
    // Checked apart from the loop because NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(impl->GetAnchors()[4].user.Price));

    // Ten thousand typed digits read as no finite number: the box and the price stay.
    Price(3)->SetWindowText(std::wstring(10000, L'9').c_str());
    FocusOn(Price(2));
    EXPECT_EQ(Text(Price(3)).size(), 10000u);
    EXPECT_FALSE(editor->ApplyAnchors());
    EXPECT_EQ(impl->GetAnchors()[3].user.Price, 7);
    // A typed price on a row whose date the pickers cannot show is written with the stored date.
    Price(1)->SetWindowText(L"8");
    EXPECT_TRUE(editor->ApplyAnchors());
    EXPECT_EQ(impl->GetAnchors()[1].user.Price, 8);
    EXPECT_EQ(impl->GetAnchors()[1].user.DateTime, VirDate(2024, 13, 5, 10, 0, 0));
}

TEST_F(AnchorEditor, SevenAnchorsScrollOverThirtyPixelsAndTopSetsOne)
{
    std::vector<UsrPoint> anchors;
    for (int i = 0; i < 7; ++i) anchors.push_back(At(2024, 3, 5, 9 + i, 0, 0, 10 + i));
    Open(anchors);
    CScrollBar* bar = editor->ScrollBar();
    ASSERT_TRUE(bar);
    int low = -1, high = -1;
    bar->GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    // Seven rows of 40 make 280, less the 250 shown.
    EXPECT_EQ(high, 30);
    struct Step {
        UINT code;
        int position;
    };
    // A line is 20 pixels. The second step down would reach 40 and stops at 30; the second step up
    // would reach -10 and stops at 0.
    const std::vector<Step> steps { { SB_LINEDOWN, 20 }, { SB_LINEDOWN, 30 }, { SB_PAGEDOWN, 30 },
                                    { SB_LINEUP, 10 },   { SB_LINEUP, 0 },    { SB_TOP, 1 } };
    for (const Step& step : steps) {
        // Sent to the editor with the bar's handle, as a scroll bar control notifies its parent.
        editor->SendMessage(WM_VSCROLL, MAKEWPARAM(step.code, 0), static_cast<LPARAM>(bar->m_hWnd.value));
        EXPECT_EQ(bar->GetScrollPos(), step.position) << step.code;
        EXPECT_EQ(Placed(Price(0)).top, -step.position);
        // The last row starts at 6 * 40 = 240 and its note 20 below; both shift by the scroll
        // position.
        EXPECT_EQ(Placed(Date(6)).top, 240 - step.position);
        EXPECT_EQ(Placed(editor->Control(Row(6).note)).top, 260 - step.position) << "the note stays under its row";
    }
}

}  // namespace
