// Links: the three sources of a link in order, the visited colour, the underline while
// hovering, the hand cursor, the plain-label mode and self-deletion. Document opens are
// recorded, never started.
#include <gtest/gtest.h>

#include <string>

#include "controls/VkStaticLink.h"
#include "label_fixture.h"
#include "platform/afx/afxres.h"
#include "platform/process.h"
#include "platform/wincaret.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace link_test {

namespace {

using namespace labeltest;

constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
constexpr COLORREF Unvisited = RGB(0, 0, 255);
constexpr COLORREF Visited = RGB(128, 0, 128);
constexpr RECT Box { 0, 0, 160, 24 };
constexpr POINT Inside { 20, 12 };

// Inherits the constructors too, so a test can pass a link directly and still read the protected
// colour, hover state and kept link.
class Link : public CVkStaticLink {
public:
    using CVkStaticLink::CVkStaticLink;
    using CVkStaticLink::m_currentColor;
    using CVkStaticLink::m_hovering;
    using CVkStaticLink::m_link;
};

// Recording is on for the whole of each test, so a click never starts a program. Opens hands over
// what was recorded and empties the list, so each call returns only the opens since the one
// before.
class Recording : public ::testing::Test {
protected:
    void SetUp() override { platform::RecordDocumentOpens(true); }
    void TearDown() override { platform::RecordDocumentOpens(false); }
    static std::vector<std::wstring> Opens() { return platform::TakeRecordedOpens(); }
};

void ClickAt(POINT p)
{
    hl::Click(p.x, p.y);
    hl::PumpUntilIdle();
}

// The second round runs after the clock has moved on, so work that waits for time to pass is done
// before the test looks.
void HoverAt(POINT p)
{
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
    hl::AdvanceClock(10);
    hl::PumpUntilIdle();
}

using Links = Recording;

TEST_F(Links, AnEmptyLinkOpensTheWindowTextAndKeepsItThenShowsTheVisitedColour)
{
    AnsweringHost host(300, 80);
    Link link;
    ASSERT_TRUE(link.Create(L"https://x", Visible, Box, &host, 7));
    EXPECT_GT(CountOf(Shot(link), Unvisited), 0);
    ClickAt(Inside);
    EXPECT_EQ(Opens(), (std::vector<std::wstring> { L"https://x" }));
    // The window text was used because no link had been given, and it is now kept as the link.
    // That is why the changed window text further down has no effect.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(link.m_link)), L"https://x");
    const platform::PixelBuffer shot = Shot(link);
    EXPECT_GT(CountOf(shot, Visited), 0);
    EXPECT_EQ(CountOf(shot, Unvisited), 0);

    ::SetWindowTextW(link, L"https://other");
    hl::AdvanceClock(1000);  // a click, not a double click
    ClickAt(Inside);
    EXPECT_EQ(Opens(), (std::vector<std::wstring> { L"https://x" })) << "the kept link comes first";

    // Setting the colours also drops the visited state, even though the link has been opened
    // before.
    link.SetTextColor(RGB(0, 120, 0), RGB(120, 0, 0));
    EXPECT_EQ(link.m_currentColor, RGB(0, 120, 0)) << "the unvisited colour shows again";
}

TEST_F(Links, TheStringResourceOfTheControlIdIsTheLastSource)
{
    // Registered under the id the control gets below. The window text starts with a dash and is
    // refused, so the resource is the only source left.
    AfxGetStaticResources().AddString(4242, L"https://from.resource");
    AnsweringHost host(300, 80);
    Link link;
    ASSERT_TRUE(link.Create(L"-not-an-address", Visible, Box, &host, 4242));
    ClickAt(Inside);
    EXPECT_EQ(Opens(), (std::vector<std::wstring> { L"https://from.resource" }));
    EXPECT_EQ(link.m_currentColor, Visited);
}

TEST_F(Links, ADashedOrEmptyWindowTextOpensNothing)
{
    AnsweringHost host(300, 80);
    // A leading dash is refused even with a colon later in the text, and the empty text offers
    // nothing. The colour staying unvisited shows that a failed open does not count as a visit.
    for (const wchar_t* text : { L"-x", L"--help", L"-x:y", L"" }) {
        Link link;
        ASSERT_TRUE(link.Create(text, Visible, Box, &host, 9));
        ClickAt(Inside);
        EXPECT_TRUE(Opens().empty());
        EXPECT_EQ(link.m_currentColor, Unvisited);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(link.m_link)), L"") << "no string resource 9";
        // Clears the place and the id for the next round, which creates its window at the same
        // spot.
        link.DestroyWindow();
    }
}

TEST_F(Links, OddLinkTextsReachTheOpenerAsOneWholeArgument)
{
    AnsweringHost host(300, 80);
    // Blanks, quotes and a line break could split or end an argument, and the long text could
    // overrun a fixed buffer. Each must come back as one entry, unchanged.
    const std::wstring odd[] = { L"https://x/a b", L"https://x/\"quoted\"", L"https://x/line\r\nbreak",
                                 L"https://x/" + std::wstring(10000, L'a') };
    for (const std::wstring& target : odd) {
        Link link(target.c_str());
        ASSERT_TRUE(link.Create(L"text", Visible, Box, &host, 9));
        ClickAt(Inside);
        EXPECT_EQ(Opens(), (std::vector<std::wstring> { target }));
        link.DestroyWindow();
    }
}

TEST_F(Links, ASubclassedDialogItemOpensTheLinkItWasGiven)
{
    AnsweringHost host(300, 80);
    // For a child window the menu argument is the control id, by which SubclassDlgItem finds the
    // item below.
    const HWND item = ::CreateWindowExW(0, L"Static", L"Report", Visible, 0, 0, 160, 24, host, HMENU(31), HINSTANCE(), nullptr);
    ASSERT_TRUE(item);
    Link link;
    ASSERT_TRUE(link.SubclassDlgItem(31, &host, L"https://given"));
    ClickAt(Inside);
    EXPECT_EQ(Opens(), (std::vector<std::wstring> { L"https://given" }));
    EXPECT_EQ(link.m_currentColor, Visited);
}

TEST_F(Links, MultilineLinksBreakAtWordsOthersStayOnOneLine)
{
    AnsweringHost host(300, 120);
    Link single, multiline;
    ASSERT_TRUE(single.Create(L"first second third", Visible, RECT { 0, 0, 60, 50 }, &host, 1));
    ASSERT_TRUE(multiline.Create(L"first second third", Visible, RECT { 100, 0, 160, 50 }, &host, 2));
    multiline.EnableMultiline(TRUE);
    multiline.Invalidate(TRUE);
    // The 8 extra rows make sure that a whole further line was drawn, and not just a letter
    // reaching a little lower.
    EXPECT_GT(InkRows(Shot(multiline), RGB(255, 255, 255)), InkRows(Shot(single), RGB(255, 255, 255)) + 8);
}

TEST_F(Links, NavigateOnAnEmptyLinkReturnsNullWithoutTheShell)
{
    CHyperlink empty;
    EXPECT_EQ(empty.Navigate(), HINSTANCE());
    CHyperlink none(nullptr);
    EXPECT_EQ(none.Navigate(), HINSTANCE());
    EXPECT_TRUE(Opens().empty());

    CHyperlink address(L"https://y");
    CHyperlink copy(address);
    // A result above 32 means success, as with ShellExecute; 32 or less is a failure.
    EXPECT_GT(static_cast<INT_PTR>(copy.Navigate()), 32);
    copy = L"-y";
    EXPECT_LE(static_cast<INT_PTR>(copy.Navigate()), 32);
    copy = address;
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(copy)), L"https://y");
    // One entry for the three objects above: only the copy opened its address, the refused text
    // left no record, and assigning the address back opens nothing.
    EXPECT_EQ(Opens(), (std::vector<std::wstring> { L"https://y" }));
}

TEST_F(Links, HoveringUnderlinesPlainStylesOnlyAndShowsTheHand)
{
    AnsweringHost host(300, 80);
    Link plain, noPrefix;
    ASSERT_TRUE(plain.Create(L"Underlined", Visible, Box, &host, 1));
    ASSERT_TRUE(noPrefix.Create(L"Underlined", Visible | SS_NOPREFIX, RECT { 0, 40, 160, 64 }, &host, 2));
    // The picture without an underline that the later shots are compared with. Both links have the
    // same size and text, so one picture serves for both.
    const platform::PixelBuffer still = Shot(plain);
    EXPECT_EQ(Shot(noPrefix).pixels, still.pixels);

    HoverAt(Inside);
    EXPECT_EQ(plain.m_hovering, 1);
    EXPECT_NE(Shot(plain).pixels, still.pixels) << "underlined";
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_HAND));
    EXPECT_EQ(GetCursor(), CVkStaticLink::g_hCursorLink);

    // Lies in the second link, whose rows are 40 to 63, so one move leaves the first link and
    // enters the other.
    HoverAt(POINT { 20, 52 });
    EXPECT_EQ(plain.m_hovering, 0) << "left";
    EXPECT_EQ(Shot(plain).pixels, still.pixels);
    EXPECT_EQ(noPrefix.m_hovering, 1);
    EXPECT_EQ(Shot(noPrefix).pixels, still.pixels) << "never underlined";
}

TEST_F(Links, APlainLabelKeepsTheCursorAndOpensNothing)
{
    AnsweringHost host(300, 80);
    Link link(L"https://z");
    ASSERT_TRUE(link.Create(L"Plain", Visible, Box, &host, 1));
    link.SetNoLink(TRUE);
    const platform::PixelBuffer still = Shot(link);
    // A cursor that hovering would not set by itself, so any change made by the label would show.
    const HCURSOR waiting = LoadCursorW(HINSTANCE(), IDC_WAIT);
    SetCursor(waiting);
    HoverAt(Inside);
    EXPECT_EQ(GetCursor(), waiting);
    EXPECT_EQ(Shot(link).pixels, still.pixels) << "never underlined";
    ClickAt(Inside);
    EXPECT_TRUE(Opens().empty());
    EXPECT_EQ(link.m_currentColor, Unvisited);
}

TEST_F(Links, ALinkMadeToDeleteItselfGoesWithItsWindow)
{
    // Passes the flag for self-deletion and reports its destructor through a reference, because
    // the object can no longer be asked once it is gone.
    struct Tracked : CVkStaticLink {
        Tracked(bool& gone) : CVkStaticLink(nullptr, 1), m_gone(gone) {}
        ~Tracked() override { m_gone = true; }
        bool& m_gone;
    };
    AnsweringHost host(300, 80);
    bool gone = false;
    // Must not be deleted here: destroying the window frees the object, and the pointer is not to
    // be used after that.
    auto* link = new Tracked(gone);
    ASSERT_TRUE(link->Create(L"x", Visible, Box, &host, 1));
    link->DestroyWindow();
    EXPECT_TRUE(gone);

    Link stays;
    ASSERT_TRUE(stays.Create(L"x", Visible, Box, &host, 2));
    stays.DestroyWindow();
    EXPECT_EQ(stays.m_currentColor, Unvisited) << "without the flag the object outlives its window";
}

TEST_F(Links, GoldenHoveredAndVisitedLinks)
{
    AnsweringHost host(180, 60);
    Link hovered, visited;
    ASSERT_TRUE(hovered.Create(L"Open the report", Visible, RECT { 0, 0, 180, 24 }, &host, 1));
    ASSERT_TRUE(visited.Create(L"https://visited", Visible | SS_CENTER, RECT { 0, 30, 180, 54 }, &host, 2));
    hovered.SetBackColor(RGB(250, 250, 235));
    // The click comes before the hover so that the pointer ends on the first link. The picture
    // then shows one link underlined and the other in its visited colour without the pointer on
    // it.
    ClickAt(POINT { 60, 42 });
    HoverAt(POINT { 20, 12 });
    EXPECT_EQ(Opens().size(), 1u);
    wintest::ExpectWindowLikeGolden(host, "links.png");
}

}  // namespace

}  // namespace link_test
