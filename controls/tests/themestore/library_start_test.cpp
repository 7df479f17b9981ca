/*
 * Runs the control library's class registration and its shared helpers on fixed input and compares
 * the results with literal values. The registration tests use the library's real table and, for
 * the failure path, a local list of steps that log themselves in one shared vector. That vector
 * outlives a test, so a run has to start by clearing it. The helper tests share no state, and the
 * drawing test works in a memory bitmap that it reads back pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/CustomGrid2.h"
#include "controls/CustomListBox.h"
#include "controls/ZRCtrlsApp.h"
#include "platform/afx/afxwin.h"
#include "theme/ControlClasses.h"
#include "theme/SharedHelpers.h"

namespace {

// The steps are passed as plain function pointers and can't carry a local log, so their numbers
// are collected here in call order.
std::vector<int> g_ran;

// Each N makes a separate function with its own address, so one template fills a table with steps
// that can be told apart.
template <int N>
BOOL Step()
{
    g_ran.push_back(N);
    return TRUE;
}

BOOL FailingStep()
{
    // Logged before the throw, so the log proves that the step was reached.
    g_ran.push_back(3);
    // This call never returns, which is why the function has no return statement.
    AfxThrowResourceException();
}

}  // namespace

TEST(LibraryStart, RegistersTheSevenClassesInOrderAsGlobalDoubleClickClasses)
{
    const wchar_t* const names[] = { L"MFCCustomScrollBar",  L"MFCCustomGridCtrl",   L"MFCCustomTabCtrl",
                                     L"MFCCustomListBox",    L"MFCImageButtonCtrl",  L"MFCSkinedButtonCtrl",
                                     L"MFCCustomComboBoxCtrl" };
    const auto& registrations = zrctrls::LoadTimeRegistrations();
    // Tested by address: slot 1 must be the grid and slot 3 the list box, the same positions their
    // class names have above.
    EXPECT_EQ(registrations[1], &CCustomGrid2::RegisterWindowClass);
    EXPECT_EQ(registrations[3], &CCustomListBox::RegisterWindowClass);
    // The end pointer is one past the last entry, as in any half-open range.
    zrctrls::RegisterAll(registrations.data(), registrations.data() + registrations.size());
    // A second run finds every class and changes nothing.
    zrctrls::RegisterAll(registrations.data(), registrations.data() + registrations.size());

    // Holds until the end of the test. AfxGetInstanceHandle answers for the current module state,
    // so without this line the lookup below could ask under another module's handle.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        // Runs again with this module state in force, right before the lookup under the same
        // state's instance handle.
        registrations[i]();
        WNDCLASSEXW found {};
        ASSERT_TRUE(::GetClassInfoExW(AfxGetInstanceHandle(), names[i], &found)) << i;
        // The mask keeps just the two wanted bits. Both must be set, while other style bits may
        // have any value.
        EXPECT_EQ(found.style & (CS_GLOBALCLASS | CS_DBLCLKS), UINT(CS_GLOBALCLASS | CS_DBLCLKS)) << i;
    }
}

TEST(LibraryStart, AFailedRegistrationStopsTheRestAndPassesTheException)
{
    // Drops what an earlier run in the same process may have logged.
    g_ran.clear();
    const zrctrls::ClassRegistration steps[] = { &Step<1>, &Step<2>, &FailingStep, &Step<4>, &Step<5> };
    try {
        zrctrls::RegisterAll(std::begin(steps), std::end(steps));
        // Reached only when RegisterAll returns normally, which would mean that the exception was
        // swallowed.
        ADD_FAILURE() << "the failed step's exception did not pass";
    } catch (CResourceException* error) {
        error->Delete();  // the framework's exceptions are heap objects their catcher deletes
    }
    // The 3 shows that the failing step ran, and the absence of 4 and 5 that nothing after it did.
    EXPECT_EQ(g_ran, (std::vector<int> { 1, 2, 3 }));
}

TEST(LibraryStart, FreeStaticVariableDoesNothingAnyNumberOfTimes)
{
    VKUI_FreeStaticVariable();
    VKUI_FreeStaticVariable();
    SUCCEED();
}

TEST(TradeWindowTitles, FirstRowWhoseClassNameOccursInTheText)
{
    // The "class CHideOrderDlg *" row shows that the name may stand anywhere in the text, and the
    // lower-case row that case counts. "CDlgCancelExercise" doesn't contain "CDlgExercise", so the
    // first two rows can't be confused. No match gives an empty title.
    const struct {
        const wchar_t* text;
        const wchar_t* title;
    } cases[] = {
        { L"CDlgCancelExercise", L"放弃行权下单" },
        { L"CDlgExercise", L"行权下单" },
        { L"CDlgTradeNormal", L"传统下单" },
        { L"class CHideOrderDlg *", L"委托线拖动改单" },
        { L"CDlgTradeSpeed+CDlgShortcutTrade", L"键盘下单" },
        { L"cdlgtradespeed", L"" },
        { L"", L"" },
    };
    for (const auto& c : cases) EXPECT_EQ(TradeWindowTitle(c.text), c.title) << c.text;
}

TEST(GridCellRecord, ANewRecordHoldsTheDocumentedValues)
{
    // The language accepts a const object without an initialiser only if its type supplies the
    // starting values, so those are what is read below.
    const CCustomGrid2::stu_CustomCell cell;
    EXPECT_EQ(cell.lock, 0);
    EXPECT_EQ(cell.bkColor, RGB(0, 0, 0));
    EXPECT_EQ(cell.textColor, RGB(255, 255, 255));
    EXPECT_EQ(cell.textFont.lfHeight, 95);
    EXPECT_EQ(cell.textFont.lfWeight, 400);
    EXPECT_EQ(cell.textFont.lfItalic, 0);
    EXPECT_EQ(std::wstring(cell.textFont.lfFaceName), L"宋体");
    EXPECT_EQ(cell.format, 37u);
    EXPECT_TRUE(cell.text.empty());
    EXPECT_EQ(cell.baseTextColor, RGB(0, 0, 0));
    EXPECT_FALSE(cell.fontHandle);
}

TEST(CopyWideStringTruncated, CopiesAtMostSizeLessOneAndTerminates)
{
    wchar_t buffer[8];
    // The filler shows afterwards which places were written.
    std::wmemset(buffer, L'#', 8);
    // A size of 5 leaves room for four characters and the zero at index 4, so index 5 must still
    // hold the filler. The result counts characters without the zero.
    EXPECT_EQ(CopyWideStringTruncated(buffer, 5, L"0123456789"), 4);
    EXPECT_EQ(std::wstring(buffer), L"0123");
    EXPECT_EQ(buffer[5], L'#');
    EXPECT_EQ(CopyWideStringTruncated(buffer, 5, L"abc"), 3);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // A size of 1 has room for the terminator alone.
    EXPECT_EQ(CopyWideStringTruncated(buffer, 1, L"abc"), 0);
    EXPECT_EQ(buffer[0], L'\0');

    std::wmemset(buffer, L'#', 8);
    // With no room or no source not even a terminator is written, so a caller can't rely on the
    // buffer being ended after a result of 0.
    EXPECT_EQ(CopyWideStringTruncated(buffer, 0, L"abc"), 0);
    EXPECT_EQ(CopyWideStringTruncated(buffer, -3, L"abc"), 0);
    EXPECT_EQ(CopyWideStringTruncated(buffer, 5, nullptr), 0);
    EXPECT_EQ(CopyWideStringTruncated(nullptr, 5, L"abc"), 0);
    EXPECT_EQ(buffer[0], L'#') << "nothing written";
}

TEST(ReadBarSeparatedField, FieldsTrimmedCutAndEnded)
{
    const char* text = "  120 |  |abcdefghijklmnopqrst|";
    char field[16];
    const char* next = ReadBarSeparatedField(text, field);
    EXPECT_STREQ(field, "120");
    // The bar is at index 6, after two spaces, "120" and one space, so reading goes on at index 7.
    EXPECT_EQ(next, text + 7);
    next = ReadBarSeparatedField(next, field);
    EXPECT_STREQ(field, "") << "spaces only";
    next = ReadBarSeparatedField(next, field);
    // Of the twenty letters fifteen fit beside the terminator. The rest are skipped up to the bar,
    // so the next read doesn't start inside this field.
    EXPECT_STREQ(field, "abcdefghijklmno");
    EXPECT_EQ(*next, '\0');
    // At the end of the text the field comes back empty and the pointer stays, so further calls
    // are harmless.
    const char* end = ReadBarSeparatedField(next, field);
    EXPECT_STREQ(field, "");
    EXPECT_EQ(end, next);
    EXPECT_EQ(ReadBarSeparatedField(end, field), end);
}

TEST(ReadBarSeparatedField, DoubleByteCharactersAndALoneLeadByte)
{
    // 0x81 0x7C is one character: its second byte is no separator.
    const char text[] = { 'a', char(0x81), char(0x7C), 'b', '|', 'c', 0 };
    char field[16];
    const char* next = ReadBarSeparatedField(text, field);
    EXPECT_STREQ(field, (std::string("a") + char(0x81) + char(0x7C) + "b").c_str());
    // The separator is the bar at index 4. Stopping at the 0x7C in index 2 would have returned
    // text + 3.
    EXPECT_EQ(next, text + 5);

    // Fourteen single bytes, then a character starting at the 15th byte keeps its first byte.
    std::string cut(14, 'x');
    cut += "\xD6\xD0|";
    next = ReadBarSeparatedField(cut.c_str(), field);
    EXPECT_EQ(std::string(field), std::string(14, 'x') + "\xD6");
    // The input has 14 + 2 + 1 = 17 bytes. The field is cut after 15, yet the returned pointer is
    // past the bar.
    EXPECT_EQ(next, cut.c_str() + cut.size());

    // A lead byte alone at the end: the terminating zero is not taken as its second byte.
    const char lone[] = { 'z', char(0xB0), 0, 'q', 0 };
    next = ReadBarSeparatedField(lone, field);
    EXPECT_EQ(next, lone + 2);
    EXPECT_STREQ(field, "z\xB0");
}

TEST(Md5HexString, NullEmptyAndText)
{
    // Null gives an empty string, while empty text gives the digest of zero bytes, so the two stay
    // distinguishable.
    EXPECT_EQ(Md5HexString(nullptr), "");
    EXPECT_EQ(Md5HexString(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5HexString("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(FillDownTriangle, FillsTheDownwardTriangleInGrey)
{
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no grey.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all { 0, 0, 32, 32 };
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);

    // The rectangle is 11 wide, so the point lies below its middle column, (10 + 21) / 2 = 15. In
    // row 11 the sides have nearly met, which leaves columns 10 and 20 white.
    FillDownTriangle(dc, RECT { 10, 5, 21, 12 });
    const COLORREF grey = RGB(132, 132, 132);
    EXPECT_EQ(GetPixel(dc, 15, 6), grey) << "inside, near the top edge";
    EXPECT_EQ(GetPixel(dc, 11, 5), grey);
    EXPECT_EQ(GetPixel(dc, 15, 10), grey) << "near the point at (15,12)";
    EXPECT_EQ(GetPixel(dc, 10, 11), RGB(255, 255, 255)) << "outside the slanted side";
    EXPECT_EQ(GetPixel(dc, 20, 11), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 15, 4), RGB(255, 255, 255)) << "above the top";
    EXPECT_EQ(GetPixel(dc, 15, 13), RGB(255, 255, 255)) << "below the point";

    // A bitmap can't be deleted properly while it is selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
