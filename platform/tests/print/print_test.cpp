// Printing headless: the scripted print dialog, printer DCs and their PDF documents, read
// back with poppler's pdftoppm and pdftotext.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/afx/afxdlgs.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/commdlg.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/wingdi.h"

// Drives the Win32 print calls without a printer and checks the PDF files they write. A test
// scripts the dialog's answer, gets a printer DC from PrintDlgW, and brackets its drawing with
// StartDocW, StartPage, EndPage and EndDoc. The finished PDF is then turned into pixels or text by
// a poppler tool and measured. The fixture gives each test a folder of its own and owns the DC,
// and the dialog script is shared by the whole process, so it is cleared before and after each
// test. The last test needs no printer and checks StretchDIBits on a memory bitmap.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a poppler tool; false when it is missing or fails.
bool RunTool(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array has to end with a null pointer. The others point into the strings of
    // `argv`, which outlive the call.
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    // A missing program may show up as an error from the spawn or as a child that exits with 127,
    // depending on the C library. Both end in false.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        platform::ClearDialogAnswers();
        // The process id and the test's name keep runs side by side out of each other's folders.
        // The test CjkTextComesOutAsText in process 1234 gets print_1234_CjkTextComesOutAsText.
        m_root = fs::temp_directory_path() /
                 ("print_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        // The DC goes before the folder it prints into.
        if (m_dc) DeleteDC(m_dc);
        platform::headless::PumpUntilIdle();
        platform::ClearDialogAnswers();
        std::error_code error;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not end the test run.
        fs::remove_all(m_root, error);
    }

    // A printer DC from the scripted dialog, printing to `file` in the test folder.
    HDC Printer(const std::string& file, SIZE paper = {}, bool landscape = false)
    {
        platform::ScriptDialogAnswers({ { IDOK, Wide(m_root / file), 0, paper, landscape } });
        PRINTDLGW pd;
        pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. Callers check the handle themselves.
        EXPECT_TRUE(PrintDlgW(&pd));
        if (m_dc) DeleteDC(m_dc);
        m_dc = pd.hDC;
        return m_dc;
    }

    static std::wstring Wide(const fs::path& p) { return platform::Utf8ToWide(p.string()); }

    // The files the folder holds, temporary ones included.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_root)) names.push_back(e.path().filename().string());
        // Directory order is unspecified. Sorting makes the list comparable and puts the rendered
        // pages in page order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The PDF's pages rendered at `dpi`.
    std::vector<platform::PixelBuffer> Render(const std::string& pdf, int dpi)
    {
        const std::string prefix = (m_root / "page").string();
        if (!RunTool({ "pdftoppm", "-r", std::to_string(dpi), "-png", (m_root / pdf).string(), prefix })) return {};
        std::vector<platform::PixelBuffer> pages;
        for (const auto& name : Files())
            if (name.rfind("page-", 0) == 0) pages.push_back(platform::LoadImageFile((m_root / name).string()));
        // Files() returns a finished list, so deleting here does not disturb a directory walk. The
        // "page-" prefix, with its dash, spares a document called page.pdf.
        for (const auto& name : Files())
            if (name.rfind("page-", 0) == 0) fs::remove(m_root / name);
        return pages;
    }

    // Returns the document's text as UTF-8, or an empty string when the tool fails. The text file
    // is removed so that it does not show up in Files().
    std::string Text(const std::string& pdf)
    {
        const std::string out = (m_root / "text.txt").string();
        if (!RunTool({ "pdftotext", (m_root / pdf).string(), out })) return {};
        std::ifstream in(out);
        std::stringstream all;
        all << in.rdbuf();
        fs::remove(out);
        return all.str();
    }

    fs::path m_root;
    // Owned by the fixture: whatever is stored here is deleted in TearDown.
    HDC m_dc;
};

// The bounding box of the pixels near `colour` (0xRRGGBB).
RECT BoxOf(const platform::PixelBuffer& image, std::uint32_t colour)
{
    RECT box { image.width, image.height, -1, -1 };
    auto near = [&](std::uint32_t p) {
        // Compares the three colour bytes one by one and ignores the top byte. A difference of up
        // to 40 passes, which allows for blended edges: for a wanted 0xFF, 0xD7 is near and 0xD6
        // is not.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 40) return false;
        return true;
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (near(image.at(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// A 300 x 200 bottom-up 24-bit DIB: red, with a blue square of 100 at (100, 50) from the top.
std::vector<BYTE> SampleDib(BITMAPINFO& info)
{
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 300;
    info.bmiHeader.biHeight = 200;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // 300 pixels of 3 bytes. DIB rows are padded to a multiple of 4 and 900 already is one, so no
    // padding is needed.
    const int rowBytes = 900;
    std::vector<BYTE> bits(static_cast<size_t>(rowBytes) * 200);
    for (int row = 0; row < 200; ++row) {
        // A positive height means the last image row is stored first: row 0 in memory is y = 199.
        const int y = 199 - row;
        for (int x = 0; x < 300; ++x) {
            BYTE* p = &bits[static_cast<size_t>(row) * rowBytes + x * 3];
            const bool blue = x >= 100 && x < 200 && y >= 50 && y < 150;
            // Bytes are stored in the order blue, green, red.
            p[0] = blue ? 255 : 0;
            p[1] = 0;
            p[2] = blue ? 0 : 255;
        }
    }
    return bits;
}

TEST_F(PrintTest, BitmapStretchedToThePageWidthLandsWhereTheCallsPutIt)
{
    HDC dc = Printer("page.pdf");
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    // A4 is 210 x 297 mm: 210 / 25.4 * 600 = 4960.6, rounded to 4961, and 297 mm gives 7016. The
    // printable area equals the whole sheet and the offsets are 0, so page coordinates start at
    // the paper's corner.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4961);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 7016);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4961);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 7016);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 0);

    DOCINFOW doc;
    doc.lpszDocName = L"QRCX Print Document";
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // The page desktop's way: scaled to the width, centred vertically.
    const int width = GetDeviceCaps(dc, HORZRES), height = width * 200 / 300;
    // With a width of 4961 the height is 3307, which leaves (7016 - 3307) / 2 = 1854 above the
    // picture.
    const int top = (GetDeviceCaps(dc, VERTRES) - height) / 2;
    BITMAPINFO info {};
    std::vector<BYTE> bits = SampleDib(info);
    // The result is the number of source rows used, not the height on the page.
    EXPECT_EQ(StretchDIBits(dc, 0, top, width, height, 0, 0, 300, 200, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 200);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    // Nothing but the finished document may remain, so a leftover temporary file would fail here.
    EXPECT_EQ(Files(), std::vector<std::string> { "page.pdf" });

    // Rendered at the DC's own resolution, so one pixel is one device unit and the boxes can be
    // compared directly with the drawing coordinates.
    auto pages = Render("page.pdf", 600);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 4961);
    EXPECT_EQ(pages[0].height, 7016);
    const RECT red = BoxOf(pages[0], 0xFF0000);
    EXPECT_NEAR(red.left, 0, 2);
    EXPECT_NEAR(red.right, width, 2);
    EXPECT_NEAR(red.top, top, 2);
    EXPECT_NEAR(red.bottom, top + height, 2);
    // The DIB's top rows are at the top: its blue square sits a quarter of the way down.
    const double k = width / 300.0;
    // The scale is 4961 / 300 = 16.54, so the square should start near x = 1654 and y = 1854 + 827
    // = 2681. A picture drawn upside down would look the same here only because the square is
    // centred, so its top and bottom alone do not tell the row order.
    const RECT blue = BoxOf(pages[0], 0x0000FF);
    EXPECT_NEAR(blue.left, 100 * k, 2);
    EXPECT_NEAR(blue.right, 200 * k, 2);
    EXPECT_NEAR(blue.top, top + 50 * k, 2);
    EXPECT_NEAR(blue.bottom, top + 150 * k, 2);
}

TEST_F(PrintTest, PagesCountAndAnAbortedDocumentLeavesNoFile)
{
    HDC dc = Printer("two.pdf");
    ASSERT_TRUE(dc);
    DOCINFOW doc;
    doc.lpszDocName = L"two";
    ASSERT_GT(StartDocW(dc, &doc), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        RECT r { 100, 100, 1000, 1000 };
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    auto pages = Render("two.pdf", 72);
    ASSERT_EQ(pages.size(), 2u);
    // The tool rounds a part of a pixel up, so a page 595.28 points wide is 596 pixels at 72 dpi.
    EXPECT_EQ(pages[1].width, 596);  // 595.28 points
    EXPECT_EQ(pages[1].height, 842);

    // The same DC prints again; aborted after its first page, nothing is left.
    std::wstring output = Wide(m_root / "aborted.pdf");
    // An output path given here takes the place of the one from the dialog. `output` must live
    // until StartDocW has read it.
    doc.lpszOutput = output.c_str();
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // Aborts with one page finished and a second still open. The file list below then shows
    // neither the document nor a temporary file, and two.pdf is untouched.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(Files(), std::vector<std::string> { "two.pdf" });
}

TEST_F(PrintTest, CancelledOrUnscriptedDialogAnswersFalseAndMakesNoDc)
{
    // The second pass scripts nothing and the first has used up its answer, so the dialog finds
    // none and behaves as if cancelled.
    for (bool scripted : { true, false }) {
        if (scripted) platform::ScriptDialogAnswers({ { IDCANCEL } });
        PRINTDLGW pd;
        pd.Flags = PD_RETURNDC;
        EXPECT_FALSE(PrintDlgW(&pd));
        // Error 0 is what tells a cancelled dialog from a failed one, since PrintDlgW returns
        // FALSE for both. The wrong structure size below does set an error.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_FALSE(pd.hDC);
    }
    EXPECT_TRUE(Files().empty());
    PRINTDLGW small;
    small.lStructSize = 8;
    EXPECT_FALSE(PrintDlgW(&small));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(PrintTest, CjkTextComesOutAsText)
{
    HDC dc = Printer("text.pdf");
    ASSERT_TRUE(dc);
    DOCINFOW doc;
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // A negative height is the size of the characters themselves. 12 points at 600 dots per inch
    // are 12 * 600 / 72 = 100 units.
    HFONT font = CreateFontW(-12 * GetDeviceCaps(dc, LOGPIXELSY) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0,
                             0, 0, L"宋体");
    auto old = SelectObject(dc, font);
    const std::wstring text = L"上证指数 涨跌幅";
    EXPECT_TRUE(TextOutW(dc, 600, 600, text.c_str(), static_cast<int>(text.size())));
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    const std::string found = Text("text.pdf");
    // The two words are looked up one at a time, so the test does not depend on how the tool
    // writes the gap between them.
    EXPECT_NE(found.find(platform::WideToUtf8(L"上证指数")), std::string::npos) << found;
    EXPECT_NE(found.find(platform::WideToUtf8(L"涨跌幅")), std::string::npos) << found;
}

TEST_F(PrintTest, PaperAndOrientationSetTheDeviceCaps)
{
    struct Case {
        // In tenths of a millimetre: 1000 is 100 mm, and 100 / 25.4 * 600 = 2362 dots. Landscape
        // keeps the paper's portrait figures and swaps only the resulting sides.
        SIZE paper;
        bool landscape;
        int width, height;  // at 600 dots per inch
    };
    const Case cases[] = {
        { {}, false, 4961, 7016 },            // A4 by default
        { { 2100, 2970 }, true, 7016, 4961 }, // A4 landscape
        { { 2970, 4200 }, false, 7016, 9921 },// A3
        { { 2159, 2794 }, false, 5100, 6600 },// Letter
        { { 1000, 1500 }, false, 2362, 3543 },// a paper the list lacks
    };
    for (const Case& c : cases) {
        HDC dc = Printer("caps.pdf", c.paper, c.landscape);
        ASSERT_TRUE(dc);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.width) << c.paper.cx;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height) << c.paper.cx;
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
        // Turns dots back into whole millimetres, rounded: 4961 * 254 / 600 = 2100 tenths, and
        // (2100 + 5) / 10 = 210.
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), (c.width * 254 / 600 + 5) / 10);
    }
    // The PDF page follows the orientation.
    HDC dc = Printer("landscape.pdf", { 2100, 2970 }, true);
    DOCINFOW doc;
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);  // ends the open page too
    auto pages = Render("landscape.pdf", 72);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 842);
    EXPECT_EQ(pages[0].height, 596);
}

TEST_F(PrintTest, DialogOffersPageNumbersAndSelectionOnlyWhenAllowed)
{
    for (DWORD flags : { DWORD(0), PD_NOPAGENUMS, PD_NOSELECTION, PD_NOPAGENUMS | PD_NOSELECTION }) {
        // `seen` tells a disabled control from a dialog that never came up, since the other two
        // are false in both cases.
        bool seen = false, pages = false, selection = false;
        const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
            // The spy gets messages of other windows too. Only a dialog being initialised that
            // holds the page-range control counts.
            if (r.message != WM_INITDIALOG || !GetDlgItem(r.hwnd, kPrintDialogPagesId)) return;
            seen = true;
            pages = IsWindowEnabled(GetDlgItem(r.hwnd, kPrintDialogPagesId));
            selection = IsWindowEnabled(GetDlgItem(r.hwnd, kPrintDialogSelectionId));
        });
        platform::ScriptDialogAnswers({ { IDOK, Wide(m_root / "flags.pdf") } });
        PRINTDLGW pd;
        pd.Flags = flags;
        EXPECT_TRUE(PrintDlgW(&pd));
        // The spy refers to locals of this pass, so it has to go before they do.
        platform::headless::RemoveMessageSpy(spy);
        EXPECT_TRUE(seen);
        EXPECT_EQ(pages, !(flags & PD_NOPAGENUMS)) << flags;
        EXPECT_EQ(selection, !(flags & PD_NOSELECTION)) << flags;
        EXPECT_FALSE(pd.hDC);  // no DC asked for
        // The answer picks neither a page range nor a selection, which means the whole document.
        // PD_PRINTTOFILE is set in the flags that come back, though the caller did not pass it.
        EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), 0u);
        EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    }
}

TEST_F(PrintTest, FrameworkDialogHandsOverThePrinterDc)
{
    platform::ScriptDialogAnswers({ { IDOK, Wide(m_root / "framework.pdf") } });
    CPrintDialog dialog(FALSE, PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The caller has to delete this DC. Storing it in m_dc leaves that to TearDown.
    m_dc = dialog.GetPrinterDC();
    ASSERT_TRUE(m_dc);
    EXPECT_EQ(GetDeviceCaps(m_dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_TRUE(dialog.PrintAll());
    EXPECT_TRUE(dialog.PrintToFile());

    platform::ScriptDialogAnswers({ { IDCANCEL } });
    CPrintDialog cancelled(FALSE, PD_RETURNDC);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_FALSE(cancelled.GetPrinterDC());
}

TEST_F(PrintTest, BadJobsFailAsWindowsDoesAndLeaveNoFile)
{
    // A paper with a side of zero makes no DC.
    platform::ScriptDialogAnswers({ { IDOK, Wide(m_root / "zero.pdf"), 0, { 2100, 0 } } });
    PRINTDLGW pd;
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_CREATEICFAILURE);
    EXPECT_FALSE(pd.hDC);

    HDC dc = Printer("bad.pdf");
    ASSERT_TRUE(dc);
    // A DC without a document refuses each of these calls, and they leave it usable: the same DC
    // prints further down.
    EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    EXPECT_EQ(StartDocW(dc, nullptr), SP_ERROR);

    // Folders that cannot be written: missing, or a file in the way.
    std::ofstream(m_root / "plain") << "x";
    for (const char* output : { "missing/out.pdf", "plain/out.pdf" }) {
        std::wstring path = Wide(m_root / output);
        DOCINFOW doc;
        doc.lpszOutput = path.c_str();
        EXPECT_EQ(StartDocW(dc, &doc), SP_ERROR) << output;
        // A StartDocW that failed leaves no document open, so a page cannot start either.
        EXPECT_EQ(StartPage(dc), SP_ERROR);
    }

    DOCINFOW doc;
    // No output is named here, so the document goes to the dialog's path, bad.pdf. It also shows
    // that the two failures above did not spoil the DC.
    ASSERT_GT(StartDocW(dc, &doc), 0);
    EXPECT_EQ(StartDocW(dc, &doc), SP_ERROR);  // one document at a time
    EXPECT_EQ(EndPage(dc), SP_ERROR);          // no page started
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    // A bitmap larger than the page is cut at its edges; the printer is never a source.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP big = CreateCompatibleBitmap(dc, 6000, 8000);
    auto old = SelectObject(memory, big);
    PatBlt(memory, 0, 0, 6000, 8000, BLACKNESS);
    // Placed at (-200, -200), the bitmap reaches to (5800, 7800) and so covers the whole 4961 x
    // 7016 page, with something to cut off on all four sides.
    EXPECT_TRUE(BitBlt(dc, -200, -200, 6000, 8000, memory, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(memory, 0, 0, 10, 10, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 10, 10), CLR_INVALID);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(big);
    DeleteDC(memory);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);

    // After EndDoc the DC draws nowhere and its pages are refused.
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    RECT r { 0, 0, 100, 100 };
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Files(), (std::vector<std::string> { "bad.pdf", "plain" }));
    auto pages = Render("bad.pdf", 36);
    ASSERT_EQ(pages.size(), 1u);
    // Half of 595.28 is 297.64, rounded up to 298.
    EXPECT_EQ(pages[0].width, 298);
    EXPECT_EQ(pages[0].at(100, 100), 0xFF000000u);

    // Not a printer.
    HDC screen = GetDC(HWND());
    EXPECT_EQ(StartDocW(screen, &doc), SP_ERROR);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    ReleaseDC(HWND(), screen);
}

// Draws a 2 x 2 DIB onto a 4 x 2 bitmap, so each source pixel covers two columns. The one lit
// pixel has to colour (0, 0) and (1, 0) and nothing else. Reading the rows in the wrong order
// would light (0, 1) instead.
TEST(StretchDibTest, ReadsDibFormatsInBothRowOrders)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 4, 2);
    auto old = SelectObject(memory, bitmap);
    struct Case {
        WORD bits;
        bool topDown;
    };
    for (Case c : { Case { 24, false }, Case { 24, true }, Case { 32, false }, Case { 8, true }, Case { 1, false } }) {
        // BITMAPINFO has room for a single palette entry, so this layout puts a full table of 256
        // behind the header. Entry 0 stays zero, which is black.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info {};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = 2;
        // A negative height marks an image whose top row is stored first.
        info.header.biHeight = c.topDown ? -2 : 2;
        info.header.biBitCount = c.bits;
        info.colours[1] = { 255, 0, 0, 0 };  // blue
        // Only the top row's first pixel is lit (blue), the rest is black.
        std::vector<BYTE> bits(8 * 2, 0);
        // Rows are rounded up to whole 32-bit units: 24 bits give (48 + 31) / 32 * 4 = 8 bytes, 8
        // bits and 1 bit give 4. The largest is 8, which is why 16 bytes are enough for two rows.
        const int rowBytes = ((2 * c.bits + 31) / 32) * 4;
        auto setFirst = [&](int imageRow) {  // the image row's first pixel lit
            // In a bottom-up image the top row is stored last, so image row 0 is stored row 1.
            BYTE* row = &bits[static_cast<size_t>(c.topDown ? imageRow : 1 - imageRow) * rowBytes];
            // The highest bit is the leftmost pixel. For 1 and 8 bits the value is a palette
            // index, for 24 and 32 bits the first byte is the blue part itself.
            if (c.bits == 1) row[0] = 0x80;
            else if (c.bits == 8) row[0] = 1;
            else row[0] = 255;  // blue
        };
        setFirst(0);
        const int lines = StretchDIBits(memory, 0, 0, 4, 2, 0, 0, 2, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                                        DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(lines, 2) << c.bits;
        EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 255)) << c.bits << c.topDown;
        EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0, 0, 255)) << c.bits << c.topDown;
        EXPECT_EQ(GetPixel(memory, 0, 1), RGB(0, 0, 0)) << c.bits << c.topDown;
        EXPECT_EQ(GetPixel(memory, 3, 0), RGB(0, 0, 0)) << c.bits << c.topDown;
    }
    BITMAPINFO bad {};
    bad.bmiHeader.biWidth = 2;
    bad.bmiHeader.biHeight = 2;
    // 7 is not a bit depth a DIB can have, and a refused call reports 0 rows.
    bad.bmiHeader.biBitCount = 7;
    BYTE some[64] {};
    EXPECT_EQ(StretchDIBits(memory, 0, 0, 2, 2, 0, 0, 2, 2, some, &bad, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(memory, 0, 0, 2, 2, 0, 0, 2, 2, nullptr, &bad, DIB_RGB_COLORS, SRCCOPY), 0);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

}  // namespace
