/*
 * Checks the framework's value types and small services without creating a window: rectangles,
 * strings, run-time classes, exceptions, collections and command updating. Several tests are
 * tables of inputs and expected results walked by one loop, where the failure message names the
 * row. The small classes declared between the tests give the run-time class and message map macros
 * something to work on. Tests share no changing data, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/afx/afxwin.h"

namespace {

// ---- CRect ----
struct RectCase {
    // Shown through SCOPED_TRACE when a check of this row fails.
    const char* name;
    RECT a;
    RECT b;
    RECT intersection;
    BOOL intersects;
    RECT unionRect;
};

TEST(AfxRect, IntersectionAndUnionFollowTheWindowRules)
{
    // Right and bottom sides are exclusive, so 0..10 and 10..20 share no pixel and do not
    // intersect, yet their union still spans 0..20. An empty operand adds nothing to a union, even
    // when it lies far outside.
    const RectCase cases[] = {
        { "overlap", { 0, 0, 10, 10 }, { 5, 5, 20, 20 }, { 5, 5, 10, 10 }, TRUE, { 0, 0, 20, 20 } },
        { "touching edges do not intersect", { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, {}, FALSE, { 0, 0, 20, 10 } },
        { "contained", { 0, 0, 10, 10 }, { 2, 2, 4, 4 }, { 2, 2, 4, 4 }, TRUE, { 0, 0, 10, 10 } },
        { "empty one is ignored by union", { 0, 0, 10, 10 }, { 50, 50, 50, 60 }, {}, FALSE, { 0, 0, 10, 10 } },
        { "both empty", { 5, 5, 5, 5 }, { 1, 1, 0, 0 }, {}, FALSE, {} },
        { "unnormalised counts as empty", { 10, 10, 0, 0 }, { 0, 0, 5, 5 }, {}, FALSE, { 0, 0, 5, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRect r;
        // On a FALSE result the target is not left alone: it becomes the all-zero rectangle, which
        // the next line checks.
        EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.intersects);
        EXPECT_EQ(r, CRect(c.intersection));
        // The operators have to agree with the same expected values, so they cannot drift from the
        // member functions.
        EXPECT_EQ(CRect(c.a) & c.b, CRect(c.intersection));
        EXPECT_EQ(CRect(c.a) | c.b, CRect(c.unionRect));
    }
}

TEST(AfxRect, NormalisationSwapsReversedSides)
{
    // Each axis is put right separately: the first row swaps both, the second only top and bottom,
    // the third only left and right, and the last is already in order.
    const struct {
        RECT in;
        RECT out;
    } cases[] = {
        { { 10, 20, 0, 5 }, { 0, 5, 10, 20 } },
        { { 0, 20, 10, 5 }, { 0, 5, 10, 20 } },
        { { 10, 0, 0, 5 }, { 0, 0, 10, 5 } },
        { { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
    };
    for (const auto& c : cases) {
        CRect r(c.in);
        r.NormalizeRect();
        EXPECT_EQ(r, CRect(c.out));
    }
}

TEST(AfxRect, PtInRectIncludesTopLeftButNotBottomRight)
{
    const CRect r(10, 10, 20, 20);
    const struct {
        POINT p;
        BOOL inside;
    } cases[] = {
        { { 10, 10 }, TRUE }, { { 19, 19 }, TRUE }, { { 20, 15 }, FALSE },
        { { 15, 20 }, FALSE }, { { 9, 15 }, FALSE }, { { 15, 15 }, TRUE },
    };
    for (const auto& c : cases) EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;
    // Without normalising, a point would need x of at least 10 and below 0, so a reversed
    // rectangle contains nothing.
    EXPECT_FALSE(CRect(10, 10, 0, 0).PtInRect(CPoint(5, 5)));
}

TEST(AfxRect, OperatorsOffsetInflateAndDeflate)
{
    CRect r(0, 0, 10, 20);
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 10));
    // -3 / 2 is -1 in C++; a halving by shift would give -2.
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));  // rounds toward zero
    EXPECT_EQ(r + CPoint(5, 5), CRect(5, 5, 15, 25));
    // Sides move outward: left and right by 2, top and bottom by 3, so the size grows by 4 and 6.
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(-2, -3, 12, 23));
    // Four arguments are one amount per side, in the order left, top, right, bottom: -2+1, -3+2,
    // 12-3 and 23-4 give (-1,-1,9,19).
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(-1, -1, 9, 19));
    // Moving keeps the size, here 10 by 20.
    r.MoveToXY(100, 200);
    EXPECT_EQ(r, CRect(100, 200, 110, 220));
    // TopLeft() gives a reference into the rectangle. Writing through it moves that corner alone,
    // so the size changes, unlike with MoveToXY.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 110, 220));
    EXPECT_EQ(CPoint(5, 7) - CPoint(1, 2), CSize(4, 5));
    EXPECT_EQ(CPoint(5, 7) + CSize(1, 1), CPoint(6, 8));
}

TEST(AfxRect, SubtractRectCutsOnlyWholeSides)
{
    CRect r;
    // The cut spans the full width, so what remains is still a rectangle: rows 0 to 4 go and 4 to
    // 10 stay.
    EXPECT_TRUE(r.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 4)));
    EXPECT_EQ(r, CRect(0, 4, 10, 10));
    // A hole in the middle would leave a shape that no single rectangle can describe, so the first
    // operand comes back whole.
    EXPECT_TRUE(r.SubtractRect(CRect(0, 0, 10, 10), CRect(2, 2, 4, 4)));
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    // Nothing is left, which gives FALSE and clears the old contents of r.
    EXPECT_FALSE(r.SubtractRect(CRect(0, 0, 10, 10), CRect(-1, -1, 11, 11)));
    EXPECT_TRUE(r.IsRectNull());
}

// ---- CString ----
TEST(AfxString, FormatReadsWideFormatsTheWindowsWay)
{
    CString s;
    // In a wide Windows format %s takes a wide string, whereas the standard C functions read it as
    // a narrow one. Handing the format on unchanged would garble this text.
    s.Format(L"加载 %s %d\r\n", L"行情", 42);
    EXPECT_EQ(s, L"加载 行情 42\r\n");
    // 1 << 40 is 1099511627776 and does not fit in 32 bits, so a truncated argument would show.
    // %05.1f pads 3.1 with zeros to five characters.
    s.Format(L"%I64d|%05.1f|%c", static_cast<long long>(1) << 40, 3.14159, L'x');
    EXPECT_EQ(s, L"1099511627776|003.1|x");
    // %S is the opposite of %s, here a narrow string in a wide format. The text already in s is
    // kept.
    s.AppendFormat(L"%S", "narrow");
    EXPECT_EQ(s, L"1099511627776|003.1|xnarrow");
}

TEST(AfxString, SearchAndSlicingClampOutOfRangeArguments)
{
    // The capital C stands at 0 and 4, "Exercise" starts at 10 and the last e is at 17, the end of
    // the 18 characters.
    const CString s(L"CDlgCancelExercise");
    EXPECT_EQ(s.Find(L"Exercise"), 10);
    EXPECT_EQ(s.Find(L'C', 1), 4);
    EXPECT_EQ(s.Find(L'C', 100), -1);
    EXPECT_EQ(s.Find(L"Nope"), -1);
    EXPECT_EQ(s.ReverseFind(L'e'), 17);
    EXPECT_EQ(s.Mid(4, 6), L"Cancel");
    // A negative start counts as 0 and the length stays 4. Too large a start gives an empty
    // string, too large a length the whole one.
    EXPECT_EQ(s.Mid(-5, 4), L"CDlg");
    EXPECT_EQ(s.Mid(40), L"");
    EXPECT_EQ(s.Left(100), s);
    EXPECT_EQ(s.Right(8), L"Exercise");
    EXPECT_EQ(s.Right(-1), L"");
}

TEST(AfxString, TrimCaseReplaceAndCompare)
{
    CString s(L"  \tHello World \r\n");
    // Without an argument all white space goes from both ends, tab and line break included, while
    // the inner space stays.
    s.Trim();
    EXPECT_EQ(s, L"Hello World");
    CString t(L"xxabcxx");
    t.Trim(L'x');
    EXPECT_EQ(t, L"abc");
    EXPECT_EQ(CString(L"MiXeD").MakeUpper(), L"MIXED");
    EXPECT_EQ(CString(L"MiXeD").MakeLower(), L"mixed");
    CString r(L"a.b.c");
    // The result is the number of replacements. Two dots become two colons each, which is why
    // Remove counts four below.
    EXPECT_EQ(r.Replace(L".", L"::"), 2);
    EXPECT_EQ(r, L"a::b::c");
    EXPECT_EQ(r.Remove(L':'), 4);
    // The expected value is exactly -1, not merely some negative number.
    EXPECT_EQ(CString(L"abc").Compare(L"abd"), -1);
    EXPECT_EQ(CString(L"ABC").CompareNoCase(L"abc"), 0);
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    EXPECT_TRUE(CString(L"x") == L"x");
    EXPECT_TRUE(L"x" != CString(L"y"));
}

TEST(AfxString, BufferAccessAndTokens)
{
    CString s;
    wcscpy(s.GetBuffer(10), L"abc");
    // Writing through the raw buffer does not update the length; ReleaseBuffer measures it up to
    // the terminator and has to come before any other use of the string.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);
    CString list(L"10|20||30");
    int pos = 0;
    std::vector<std::wstring> tokens;
    // The call that finds no further token sets pos to -1, so pos is tested after each call and
    // before the token is stored. The empty field between the two bars is skipped.
    for (CString tok = list.Tokenize(L"|", pos); pos != -1; tok = list.Tokenize(L"|", pos)) tokens.push_back(tok.GetString());
    EXPECT_EQ(tokens, (std::vector<std::wstring> { L"10", L"20", L"30" }));
    EXPECT_EQ(CString("GBK"), L"GBK");
}

// ---- Run-time classes ----
class CBaseThing : public CObject {
    // Also registers a factory for the class, which CreateObject needs; the two classes below use
    // the plain macro and go without.
    DECLARE_DYNCREATE(CBaseThing)
};
IMPLEMENT_DYNCREATE(CBaseThing, CObject)

class CDerivedThing : public CBaseThing {
    DECLARE_DYNAMIC(CDerivedThing)
};
// The second name is the base that IsKindOf goes on to, so it has to match the C++ base class.
IMPLEMENT_DYNAMIC(CDerivedThing, CBaseThing)

class CSiblingThing : public CObject {
    DECLARE_DYNAMIC(CSiblingThing)
};
IMPLEMENT_DYNAMIC(CSiblingThing, CObject)

TEST(AfxRuntimeClass, IsKindOfAnswersForTheClassAndItsBasesOnly)
{
    CDerivedThing derived;
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CDerivedThing)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CBaseThing)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(derived.IsKindOf(RUNTIME_CLASS(CSiblingThing)));
    CBaseThing base;
    // The walk goes from a class to its bases and not back down.
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CDerivedThing)));
    CSiblingThing sibling;
    EXPECT_FALSE(sibling.IsKindOf(RUNTIME_CLASS(CBaseThing)));
    EXPECT_STREQ(derived.GetRuntimeClass()->m_lpszClassName, "CDerivedThing");
    EXPECT_EQ(&CDerivedThing::classCDerivedThing, RUNTIME_CLASS(CDerivedThing));

    // The caller owns the new object.
    CObject* made = RUNTIME_CLASS(CBaseThing)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CBaseThing)));
    delete made;
    // Declared without the factory, so the answer is null and not an object of the base class.
    EXPECT_EQ(RUNTIME_CLASS(CDerivedThing)->CreateObject(), nullptr);

    CWnd wnd;
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CWinApp)));
}

TEST(AfxException, ResourceExceptionIsThrownAsAPointer)
{
    try {
        AfxThrowResourceException();
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CResourceException)));
        wchar_t text[8];
        // Eight elements leave room for seven characters and the terminator, so the message must
        // be cut without failing the call.
        EXPECT_TRUE(e->GetErrorMessage(text, 8));
        EXPECT_EQ(std::wcslen(text), 7u);  // cut to the buffer
        e->Delete();
        // Leaves here once the checks are done, so FAIL is reached only when nothing was thrown.
        return;
    }
    FAIL() << "no exception";
}

// ---- Collections ----
TEST(AfxCollections, ListsWalkByPositionAndKeepOrder)
{
    CStringList lines;
    lines.AddTail(L"b");
    lines.AddHead(L"a");
    // The position names the entry and not an index, so it can serve as the anchor for inserting
    // "c" before "d".
    POSITION c = lines.AddTail(L"d");
    lines.InsertBefore(c, L"c");
    std::wstring joined;
    // GetNext returns the entry at p and then moves p on; p becomes null after the last one, which
    // ends the loop.
    for (POSITION p = lines.GetHeadPosition(); p;) joined += lines.GetNext(p).GetString();
    EXPECT_EQ(joined, L"abcd");
    EXPECT_EQ(lines.GetCount(), 4);
    EXPECT_EQ(lines.Find(L"c") != nullptr, true);
    EXPECT_EQ(lines.Find(L"zz"), nullptr);
    // Index 1 is "b". What remains is a, c, d, so taking both ends off leaves "c" as the head.
    lines.RemoveAt(lines.FindIndex(1));
    EXPECT_EQ(lines.RemoveHead(), L"a");
    EXPECT_EQ(lines.RemoveTail(), L"d");
    EXPECT_EQ(lines.GetHead(), L"c");
    EXPECT_EQ(lines.FindIndex(5), nullptr);

    // The list holds bare pointers: x and y are local variables, so removing entries must not try
    // to free what they point to.
    CPtrList ptrs;
    int x = 0, y = 0;
    ptrs.AddTail(&x);
    ptrs.AddTail(&y);
    POSITION p = ptrs.Find(&y);
    ASSERT_NE(p, nullptr);
    ptrs.RemoveAt(p);
    EXPECT_EQ(ptrs.GetCount(), 1);
    EXPECT_EQ(ptrs.GetHead(), &x);
    ptrs.RemoveAll();
    EXPECT_TRUE(ptrs.IsEmpty());
    EXPECT_EQ(ptrs.GetHeadPosition(), nullptr);
}

TEST(AfxCollections, MapLooksUpReplacesAndWalksEveryEntry)
{
    CMap<HWND, HWND, HWND, HWND> map;
    map.SetAt(HWND(1u), HWND(10u));
    map[HWND(2u)] = HWND(20u);
    // Setting a known key replaces its value and adds no entry, hence the count of two in the walk
    // below.
    map.SetAt(HWND(1u), HWND(11u));
    HWND found;
    EXPECT_TRUE(map.Lookup(HWND(1u), found));
    EXPECT_EQ(found, HWND(11u));
    EXPECT_FALSE(map.Lookup(HWND(3u), found));
    int seen = 0;
    for (POSITION p = map.GetStartPosition(); p;) {
        HWND k, v;
        map.GetNextAssoc(p, k, v);
        // The walk promises no order, so each pair is checked by itself: 11 / 10 is 1 and 20 / 10
        // is 2.
        EXPECT_EQ(v.value / 10, k.value);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(map.RemoveKey(HWND(2u)));
    EXPECT_FALSE(map.RemoveKey(HWND(2u)));
    EXPECT_EQ(map.GetCount(), 1);
}

// ---- Command update ----
class CUpdateTarget : public CCmdTarget {
public:
    // False by default, so a disabled result for command 100 can be traced to the update handler
    // and not to the presence of OnThing.
    bool m_enable { false };
    void OnUpdateThing(CCmdUI* ui) { ui->Enable(m_enable); }
    void OnThing() {}
    void OnOther() {}
    DECLARE_MESSAGE_MAP()
};
// Command 100 has both an update and a command entry, 200 only a command entry, and 300 none: the
// three cases the test walks through.
BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(100, OnUpdateThing)
    ON_COMMAND(100, OnThing)
    ON_COMMAND(200, OnOther)
END_MESSAGE_MAP()

class CRecordingCmdUI : public CCmdUI {
public:
    // Starts at a value that neither state uses, so a check also fails if Enable is not called at
    // all.
    int enabled { -1 };
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        enabled = on;
    }
};

TEST(AfxCmdUI, UpdateHandlersDecideAndCommandsWithoutOneFollowTheirHandler)
{
    CUpdateTarget target;
    CRecordingCmdUI ui;
    ui.m_nID = 100;
    // The result tells whether an update handler was found. The TRUE asks for commands without any
    // handler to be disabled, which matters for 300.
    EXPECT_TRUE(ui.DoUpdate(&target, TRUE));
    EXPECT_EQ(ui.enabled, 0);
    ui.m_nID = 200;  // no update handler: enabled because a command handler exists
    EXPECT_FALSE(ui.DoUpdate(&target, TRUE));
    EXPECT_EQ(ui.enabled, 1);
    ui.m_nID = 300;
    EXPECT_FALSE(ui.DoUpdate(&target, TRUE));
    EXPECT_EQ(ui.enabled, 0);
}

}  // namespace
