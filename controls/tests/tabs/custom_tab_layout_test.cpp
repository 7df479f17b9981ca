// The first-generation tab strip's layout, tab types, sub-row and sheet operations.
#include "custom_tab_fixture.h"

namespace {

using customtabtest::hl::PumpUntilIdle;
using customtabtest::ProbeTab;
using customtabtest::Strip;

// Measures with the font the strip was given, so expected widths follow whatever face the system
// supplies instead of being fixed numbers.
int TextWidth(CFont& font, const std::wstring& text)
{
    const HDC dc = ::GetDC(HWND());
    const auto old = ::SelectObject(dc, HFONT(font));
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(HWND(), dc);
    return size.cx;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

TEST_F(Strip, SheetWidthsFollowTheFixedWidthOrTheCaptionWithSlantOrPadding)
{
    AddSheets({ L"短", L"一个很长的名字" });
    const int caption = TextWidth(font, L"一个很长的名字");
    ASSERT_GT(caption, 0);
    struct Case {
        const char* name;
        int fixed;
        int slant;
        int padding;
        int expected;
    };
    // A positive fixed width wins over everything. Otherwise the caption is measured and gets the
    // slant on both sides (2 x 12 = 24), or the padding on both sides (2 x 10 = 20) when the slant
    // is zero. A fixed width of 0 measures just as -1 does.
    const Case cases[] = {
        { "fixed width", 80, 12, 10, 80 },
        { "slant pads the caption", -1, 12, 10, caption + 24 },
        { "padding without slant", -1, 0, 10, caption + 20 },
        { "zero fixed width measures", 0, 0, 3, caption + 6 },
    };
    for (const Case& c : cases) {
        tab.SetUDDelta(c.slant);
        tab.SetPadding(c.padding);
        tab.SetTabSheetWidth(c.fixed);  // the one setter that lays out
        EXPECT_EQ(tab.m_sheets[1].width, c.expected) << c.name;
        EXPECT_EQ(Width(tab.m_sheets[1].rect), c.expected) << c.name;
        // With a fixed width the short caption gets the same width as the long one.
        if (c.fixed > 0) {
            EXPECT_EQ(tab.m_sheets[0].width, c.fixed) << c.name;
        }
    }
}

TEST_F(Strip, DockingSidePlacesSheetsAndTheAddButton)
{
    tab.SetTabSheetPartition(2);
    tab.SetBottomHeight(3);
    tab.ShowAddButton(1);
    tab.SetTabSheetWidth(50);
    AddSheets({ L"A", L"B" });
    // Docked down (the default): a partition between sheets, the band above them.
    EXPECT_EQ(tab.m_sheets[1].rect.left, 52);
    // The band of 3 lies on top, so the sheets fill 3 to 24 of the 24-high strip.
    EXPECT_EQ(tab.m_sheets[0].rect.top, 3);
    EXPECT_EQ(tab.m_sheets[0].rect.bottom, 24);
    // The button is 24 wide and sits at the right edge, 300 - 24 = 276, although the sheets end at
    // 102.
    EXPECT_EQ(tab.m_addButton, (RECT { 276, 4, 300, 24 }));

    tab.SetDockDown(0);
    // SetDockDown does not lay out by itself here; setting the same width again does.
    tab.SetTabSheetWidth(50);
    // The band has moved below the sheets, which leaves 24 - 3 = 21 for their height.
    EXPECT_EQ(tab.m_sheets[0].rect, (RECT { 0, 0, 50, 21 }));
    EXPECT_EQ(tab.m_sheets[1].rect.left, 50);  // sheets abut
    // Docked this way the button follows the last sheet, at 2 x 50 = 100, instead of keeping to
    // the right edge.
    EXPECT_EQ(tab.m_addButton, (RECT { 100, 1, 124, 21 }));
    EXPECT_TRUE(::IsRectEmpty(&tab.m_ellipsis));
}

TEST_F(Strip, OverflowingHorizontalRowIsClippedNotScrolled)
{
    tab.SetTabSheetWidth(80);
    AddSheets({ L"A", L"B", L"C", L"D", L"E" });
    EXPECT_EQ(tab.GetBeginTab(), 0);
    EXPECT_EQ(tab.m_tabArea, (RECT { 0, 0, 300, 24 }));
    // Five sheets of 80 need 400 in a 300-wide strip. The last one is simply placed past the edge,
    // and the first visible sheet stays 0.
    EXPECT_EQ(tab.m_sheets[4].rect.right, 400);
    EXPECT_EQ(tab.GetTotalWidth(), 400);
    // Sheets 3 and 4 remain from index 3 on: 2 x 80 = 160.
    EXPECT_EQ(tab.GetWidthFromTab(3, false), 160);
}

TEST_F(Strip, SheetTypeReservesTheLabelArea)
{
    tab.SetTabSheetWidth(50);
    AddSheets({ L"A" });
    EXPECT_EQ(tab.m_sheets[0].rect.left, 0);
    tab.SetSheetType(1);
    EXPECT_EQ(tab.m_sheets[0].rect.left, 0);  // stored only
    tab.SetTabSheetWidth(50);
    // Once laid out again, a sheet type of 1 starts the sheets 60 further right, leaving that
    // space for the label.
    EXPECT_EQ(tab.m_sheets[0].rect.left, 60);
    EXPECT_EQ(tab.m_sheets[0].rect.top, 1);
    EXPECT_EQ(tab.GetSheetType(), 1);
}

TEST_F(Strip, ChangeTabTypeByNameMapsTheFirstCharacter)
{
    static std::vector<UINT> codes;
    // The vector is static, so it would otherwise keep its entries if the test ran again in the
    // same process.
    codes.clear();
    tab.SetCallBack(&codes, [](void* data, UINT id, UINT code, WPARAM, LPARAM) {
        EXPECT_EQ(id, 1113u);
        if (code == CCustomTab::CTN_TYPECHANGED) static_cast<std::vector<UINT>*>(data)->push_back(code);
    });
    AddSheets({ L"A", L"B" });
    struct Case {
        const wchar_t* name;
        int type;
    };
    const Case cases[] = { { L"传统", 1 }, { L"常规", 2 }, { L"层级", 3 }, { L"其他", 0 }, { L"", 0 } };
    for (const Case& c : cases) {
        // The sub-sheets are added anew in each round; without that, a type that drops them could
        // not be told from one that found none.
        tab.AddSubTabSheets({ L"x", L"y" }, { L"1", L"2" }, {});
        tab.ChangeTabType(c.name);
        EXPECT_EQ(tab.GetSheetType(), c.type);
        EXPECT_EQ(tab.m_subRow, 0);
        // Only the layered type keeps its sub-sheets.
        EXPECT_EQ(tab.GetSubTabSheetCount(), c.type == 3 ? 2 : 0);
    }
    // One report per call, even when the type stays the same: the last two cases both give 0 and
    // both are counted. The callback and the parent's message each carry the change.
    EXPECT_EQ(codes.size(), 5u);
    EXPECT_EQ(parent.Sent(CCustomTab::TypeChangedMsg).size(), 5u);
}

// The test object plays the strip's host as well, reporting a horizontal bar at 110 to 250. The
// strip is 44 high, which is the usual 24 plus a sub-row of 20.
class SubRowStrip : public Strip, public CustomTabHost {
protected:
    SubRowStrip() : Strip(20, RECT { 10, 10, 310, 54 }) {}

    bool ShowsHorizontalBar() const override { return true; }
    RECT HorizontalBarRect() const override { return RECT { 110, 0, 250, 12 }; }
    int ScrollBarWidth() const override { return 12; }
    void ScrollBarBlockPosChanged(CCustomScrollBar*, int, int position) override { positions.push_back(position); }
    void ScrollBarClicked(CCustomScrollBar*, int, int) override {}

    bool BarShown() const { return ::IsWindowVisible(tab.m_subRowBar->m_hWnd) != FALSE; }

    std::vector<int> positions;
};

TEST_F(SubRowStrip, SubRowBarFollowsTheHostsBarAndHidesWithoutSubSheets)
{
    ASSERT_TRUE(tab.m_subRowBar && tab.m_subRowBar->m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(tab.m_subRowBar->m_hWnd), 1991);
    tab.AddSubTabSheets({ L"x", L"y" }, { L"1", L"2" }, {});
    EXPECT_FALSE(BarShown());  // no host: the parent is never taken for a grid

    tab.SetHost(this);
    // The sub-sheets are added again because that call works out the sub-row and its bar; the
    // earlier call ran without a host.
    tab.AddSubTabSheets({ L"x", L"y" }, { L"1", L"2" }, {});
    EXPECT_EQ(tab.m_subRow, 20);
    ASSERT_TRUE(BarShown());
    RECT bar;
    ::GetWindowRect(tab.m_subRowBar->m_hWnd, &bar);
    ::MapWindowPoints(HWND(), tab.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    // The host's bar is given in the parent's coordinates and the strip starts at x = 10, so 110
    // to 250 becomes 100 to 240. Its height of 12 is centred in the 20-high sub-row: (20 - 12) / 2
    // = 4, hence 4 to 16.
    EXPECT_EQ(bar, (RECT { 100, 4, 240, 16 }));

    tab.AddSubTabSheets({}, {}, {});
    // An empty list folds the sub-row away as well as hiding the bar.
    EXPECT_EQ(tab.m_subRow, 0);
    EXPECT_FALSE(BarShown());
}

TEST_F(SubRowStrip, SubSheetsTakeTheirDataAndShorterDataReadsEmpty)
{
    // A stale active index beyond the three sheets about to be added; adding them must bring it
    // back to 0.
    tab.m_ActiveTabSheet2 = 5;
    // Three names but one data string and one attribute map: missing data reads as empty, while
    // the attributes go to every sub-sheet.
    tab.AddSubTabSheets({ L"一", L"二", L"三" }, { L"d1" }, { { L"k", L"v" } });
    ASSERT_EQ(tab.GetSubTabSheetCount(), 3);
    EXPECT_EQ(tab.m_SubTabSheets[0].data, L"d1");
    EXPECT_EQ(tab.m_SubTabSheets[2].data, L"");
    EXPECT_EQ(tab.m_SubTabSheets[2].attributes.at(L"k"), L"v");
    EXPECT_EQ(tab.GetActiveTabSheet2(), 0);
    // Laid out along the sub-row from the left.
    EXPECT_EQ(tab.m_SubTabSheets[0].rect.left, 0);
    EXPECT_EQ(tab.m_SubTabSheets[1].rect.left, tab.m_SubTabSheets[0].rect.right);
    EXPECT_EQ(tab.m_SubTabSheets[0].rect.top, 1);
    EXPECT_EQ(tab.m_SubTabSheets[0].rect.bottom, 21);
}

TEST_F(Strip, SheetOperationsKeepTheActiveSheetAndIgnoreBadIndexes)
{
    AddSheets({ L"A", L"B", L"C" });
    tab.SetActiveTabSheet(2, false);
    // Removing a sheet before the active one shifts the index from 2 to 1, so C stays active.
    tab.DelTab(0);
    EXPECT_EQ(tab.GetActiveTabSheet(), 1);
    EXPECT_EQ(Names(), L"BC");
    // This removes the active sheet itself. No neighbour takes over, and the index becomes -1.
    tab.DelTab(1);
    EXPECT_EQ(tab.GetActiveTabSheet(), -1);
    tab.DelTab(7);
    tab.DelTab(-1);
    EXPECT_EQ(Names(), L"B");

    // The strip now holds B, C and D, so index 1 is C and index 3 is the first one past the end.
    AddSheets({ L"C", L"D" });
    EXPECT_EQ(tab.GetTabSheetRect(5), (RECT { -1, -1, -1, -1 }));
    RECT r;
    EXPECT_FALSE(tab.GetItemRect(3, r));
    ASSERT_TRUE(tab.GetItemRect(1, r));
    const RECT screen = tab.GetTabSheetRect(1);
    // The offset of 110 is the host's screen position of 100 plus the strip's 10 within the
    // parent. GetItemRect is in client coordinates, GetTabSheetRect in screen coordinates.
    EXPECT_EQ(screen.left, r.left + 110);
    EXPECT_EQ(screen.top, r.top + 110);

    std::wstring text;
    EXPECT_EQ(tab.GetTabSheetName(3, text), 0);
    EXPECT_EQ(tab.GetTabSheetData(1, text), 1);
    EXPECT_EQ(text, L"data C");
    EXPECT_EQ(tab.SetTabSheetName(1, L"新"), 1);
    EXPECT_EQ(tab.SetTabSheetName(9, L"x"), 0);
    // No sub-sheets were added, so this finds the renamed sheet of the main row. The whole name
    // has to match, as the trailing space shows.
    EXPECT_TRUE(tab.HasSubTab(std::wstring(L"新")));
    EXPECT_FALSE(tab.HasSubTab(std::wstring(L"新 ")));

    tab.ClearTab();
    EXPECT_EQ(tab.GetTabSheetCount(), 0);
    EXPECT_EQ(tab.GetActiveTabSheet(), -1);
}

// The target is a gap counted before the sheet is taken out, from 0 to the sheet count. Moving B
// from 1 to gap 3 puts it before D; its removal shifts the gap down, so it ends at index 2. Gaps 1
// and 2 both touch B itself and give -1, as do indexes out of range.
TEST_F(Strip, MoveTabSheetFollowsTheInsertionRules)
{
    struct Case {
        int from;
        int to;
        int result;
        const wchar_t* order;
    };
    const Case cases[] = {
        { 1, 3, 2, L"ACBD" }, { 2, 0, 0, L"CABD" }, { 0, 4, 3, L"BCDA" }, { 1, 1, -1, L"ABCD" },
        { 1, 2, -1, L"ABCD" }, { -1, 2, -1, L"ABCD" }, { 4, 0, -1, L"ABCD" }, { 0, 5, -1, L"ABCD" },
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh ABCD, since a successful move changes the order.
        tab.ClearTab();
        AddSheets({ L"A", L"B", L"C", L"D" });
        EXPECT_EQ(tab.MoveTabSheet(c.from, c.to), c.result) << c.from << "->" << c.to;
        EXPECT_EQ(Names(), c.order) << c.from << "->" << c.to;
    }
    tab.ClearTab();
    EXPECT_EQ(tab.MoveTabSheet(0, 1), -1);
}

// Both setters write the same m_freeFont, so the later call wins whichever of the two it is.
TEST_F(Strip, FreeAndLeftTextFontsAreOneSetting)
{
    CFont other;
    customtabtest::MakeFont(other, -20);
    tab.SetFreeTextFont(&other);
    EXPECT_EQ(tab.m_freeFont, &other);
    tab.SetLeftTextFont(&font);
    EXPECT_EQ(tab.m_freeFont, &font);
    tab.SetFreeTextFont(&other);
    EXPECT_EQ(tab.m_freeFont, &other);
}

TEST_F(Strip, PaintersOnlyChangeWithAnOwnerAndAFunction)
{
    // Painters are plain function pointers, so the lambda captures nothing and receives the CDC as
    // a void pointer that it must cast back.
    static const auto red = [](void*, void*, void* dc, int l, int t, int r, int b) {
        const RECT box { l, t, r, b };
        CBrush brush(RGB(255, 0, 0));
        static_cast<CDC*>(dc)->FillRect(&box, &brush);
    };
    static const auto green = [](void*, void*, void* dc, int l, int t, int r, int b) {
        const RECT box { l, t, r, b };
        CBrush brush(RGB(0, 255, 0));
        static_cast<CDC*>(dc)->FillRect(&box, &brush);
    };
    tab.SetDrawBKCallbackFun(Parent(), red);
    tab.ReDraw(FALSE);
    // The strip has no sheets, so this point shows the background painter's work alone.
    EXPECT_EQ(PixelAt(200, 12), RGB(255, 0, 0));
    // Each call lacks one half of the pair, and each must be ignored as a whole. Had the first
    // stored its function despite the null owner, the pixel below would turn green.
    tab.SetDrawBKCallbackFun(nullptr, green);
    tab.SetDrawBKCallbackFun(Parent(), nullptr);
    tab.ReDraw(FALSE);
    EXPECT_EQ(PixelAt(200, 12), RGB(255, 0, 0));
}

TEST(CustomTabCreation, BuiltInPaintersReplaceEarlierOnesWhenTheWindowIsMade)
{
    CCustomTab::RegisterWindowClass();
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU());
    ProbeTab tab(false);
    const auto mine = [](void*, void*, void*, int, int, int, int) {};
    // Set before the window exists, this painter takes effect and is then replaced during Create.
    // A caller who wants its own painter has to set it after creation.
    tab.SetDrawBKCallbackFun(&host, mine);
    // The unary plus turns the lambda into a function pointer so that the two can be compared.
    EXPECT_EQ(tab.m_drawBKFn, +mine);
    ASSERT_TRUE(tab.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 200, 24 }, &host, 7));
    EXPECT_NE(tab.m_drawBKFn, +mine);
    EXPECT_NE(tab.m_drawSheetFn, nullptr);
    host.DestroyWindow();
    PumpUntilIdle();
}

TEST(CustomTabCreation, SubclassingRunsTheSameSetUp)
{
    CCustomTab::RegisterWindowClass();
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU());
    // The window is made by class name with no C++ object behind it, as a dialog template would
    // do, and is attached afterwards. The class must be registered first.
    const HWND control = ::CreateWindowExW(0, L"MFCCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 24,
                                           host.m_hWnd, HMENU(), HINSTANCE(), nullptr);
    ProbeTab tab(false);
    ASSERT_TRUE(tab.SubclassWindow(control));
    EXPECT_NE(tab.m_drawSheetFn, nullptr);
    // The painters and the sub-row bar must exist after attaching, just as after Create.
    ASSERT_TRUE(tab.m_subRowBar && tab.m_subRowBar->m_hWnd);
    tab.SetTabSheetWidth(40);
    tab.AddTabSheet(L"A", L"", {});
    EXPECT_EQ(tab.m_sheets[0].rect, (RECT { 0, 0, 40, 24 }));
    host.DestroyWindow();
    PumpUntilIdle();
}

TEST(CustomTabBadInput, EmptyClientUnsetFontsAndManySheetsAreHandled)
{
    CCustomTab::RegisterWindowClass();
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, HWND(), HMENU());
    {
        ProbeTab empty(false);  // no fonts ever set: the DC's own measures
        // An empty rectangle gives a client area of zero size, so layout, activation and painting
        // all run with no room.
        ASSERT_TRUE(empty.Create(L"", WS_CHILD | WS_VISIBLE, RECT {}, &host, 1));
        empty.AddTabSheet(L"名字", L"", {});
        empty.SetActiveTabSheet(0, true);
        PumpUntilIdle();
        EXPECT_GT(empty.m_sheets[0].width, 20);
    }
    ProbeTab many(false);
    ASSERT_TRUE(many.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 400, 24 }, &host, 2));
    for (int i = 0; i < 1000; ++i) many.AddTabSheet(L"行情" + std::to_wstring(i), L"", {});
    PumpUntilIdle();
    EXPECT_EQ(many.GetTabSheetCount(), 1000);
    // Positions must keep growing up to the last sheet, far past the 400-wide window, and not be
    // held at its edge.
    EXPECT_GT(many.m_sheets[999].rect.left, many.m_sheets[998].rect.left);
    many.SetSheetType(4);  // an unknown type paints an empty label
    many.ReDraw(TRUE);
    PumpUntilIdle();
    host.DestroyWindow();
    PumpUntilIdle();
}

}  // namespace

namespace {

// A column 40 wide and 100 high with an arrow area of 60, which leaves room for 40 of sheets, so
// four sheets overflow.
class VerticalStrip : public testing::Test {
protected:
    VerticalStrip()
    {
        CCustomTab::RegisterWindowClass();
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, HWND(), HMENU());
        parent.Create(AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 200, 200 }, &host, 50);
        customtabtest::MakeFont(font);
        tab.SetActiveTextFont(&font);
        tab.SetArrowSize(RECT { 0, 0, 40, 60 });
        EXPECT_TRUE(tab.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 40, 100 }, &parent, 9));
        for (const wchar_t* name : { L"甲乙", L"丙丁", L"戊己", L"庚辛" }) tab.AddTabSheet(name, L"", {});
        PumpUntilIdle();
    }
    ~VerticalStrip() override
    {
        host.DestroyWindow();
        PumpUntilIdle();
    }
    void Press(int x, int y)
    {
        POINT p { x, y };
        ::ClientToScreen(tab.m_hWnd, &p);
        customtabtest::hl::Click(p.x, p.y);
        PumpUntilIdle();
        // Lets a full second pass so that a repeated press at the same spot is not taken for a
        // double click.
        customtabtest::hl::AdvanceClock(1000);
    }

    CWnd host;
    customtabtest::Recorder parent;
    CFont font;
    ProbeTab tab { true };
};

TEST_F(VerticalStrip, AnOverflowingColumnShowsArrowsThatScrollIt)
{
    // The length of a sheet along the column. It becomes 0 when the font measures nothing, and the
    // assertion below then stops the test with a clear cause.
    const int extent = TextWidth(font, L"而") > 0 ? tab.m_sheets[0].width : 0;
    ASSERT_GT(extent, 20);
    EXPECT_EQ(tab.m_sheets[1].rect, (RECT { 0, extent, 40, 2 * extent }));
    // The arrows take the last 60 of the 100-high column, so the sheets end at 40.
    EXPECT_EQ(tab.m_tabArea.bottom, 40);
    EXPECT_EQ(customtabtest::hl::CaptureWindow(tab.m_hWnd).at(20, 60) & 0xFFFFFFu, 0x868999u);  // first arrow

    // The arrow painter cannot capture, so it reports through a static; -1 means it has not been
    // called.
    static int state = -1;
    // The arrow area runs from 40 to 100 and is split in half: y = 85 falls in the lower arrow, y
    // = 50 in the upper one.
    Press(20, 85);  // second arrow
    EXPECT_EQ(tab.GetBeginTab(), 1);
    // Scrolling by one sheet puts sheet 1 at the top of the column.
    EXPECT_EQ(tab.m_sheets[1].rect.top, 0);
    EXPECT_EQ(parent.Of(CCustomTab::CTN_BEGINCHANGED).size(), 1u);
    tab.SetDrawArrowCallbackFun([](HDC, RECT area, bool vertical, void* s) {
        EXPECT_TRUE(vertical);
        // The area has its own origin: its bottom is 60, the height of the arrows, and not 100 as
        // in the strip.
        EXPECT_EQ(area.bottom, 60);
        state = *static_cast<int*>(s);
    });
    tab.ReDraw(FALSE);
    PumpUntilIdle();
    EXPECT_EQ(state, 1);  // more sheets follow
    Press(20, 50);  // first arrow
    EXPECT_EQ(tab.GetBeginTab(), 0);
    EXPECT_EQ(parent.Of(CCustomTab::CTN_BEGINCHANGED).size(), 2u);
    PumpUntilIdle();
    // Scrolling repainted the arrows without a call to ReDraw, and the painter was given 0 now
    // that the column is back at its start.
    EXPECT_EQ(state, 0);
    Press(20, 50);  // already at the start
    // A press that cannot scroll further sends no notification, so the count stays at 2.
    EXPECT_EQ(parent.Of(CCustomTab::CTN_BEGINCHANGED).size(), 2u);
}

}  // namespace

namespace {

TEST_F(Strip, TheExtensionAreaFollowsTheSheetsAndIsPaintedByItsOwner)
{
    // Statics again, because the drawing callback captures nothing; the test reads them once the
    // paint has run.
    static RECT painted {};
    static void* owner = nullptr;
    tab.EnableExtendFunc(true);
    tab.SetExtendFuncAreaSize(SIZE { 30, 10 });
    tab.SetExtendFuncDrawCallBack([](void* o, void* dc, RECT area) {
        owner = o;
        painted = area;
        EXPECT_NE(SafeHdc(static_cast<CDC*>(dc)), HDC());
    });
    tab.SetTabSheetWidth(50);
    AddSheets({ L"A", L"B" });
    tab.ReDraw(FALSE);
    PumpUntilIdle();
    // Two sheets of 50 end at 100 and the area starts 2 after them, so 30 of width gives 102 to
    // 132. Its height of 10 is centred in the 24-high strip: (24 - 10) / 2 = 7, hence 7 to 17.
    EXPECT_EQ(painted, (RECT { 102, 7, 132, 17 }));
    // The owner arrives as a CWnd pointer turned into a void pointer. A callback must cast it back
    // to CWnd first, since a derived pointer need not hold the same address.
    EXPECT_EQ(owner, static_cast<void*>(static_cast<CWnd*>(&tab)));
}

}  // namespace
