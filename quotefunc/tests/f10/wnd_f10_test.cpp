// The F10 page window headless, over the real base quote data service, with its cache files
// written by the test (no server) or fetched from `vksim info` as a program.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "F10Stage.h"
#include "golden_sample.h"
#include "f10/F10Files.h"
#include "f10/WF10.h"
#include "f10/WndF10.h"
#include "platform/codec.h"
#include "platform/richedit.h"
#include "platform/winmenu.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/QuoteTheme.h"
#include "support/InfoSimulator.h"
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"
#include "tables/MarketTable.h"

namespace wndf10test {

namespace hl = platform::headless;
using frametest::Handle;
using zrfunc::CWF10;
using zrfunc::CWndF10;

// A content window whose persistent data is a unit of the test's own.
class PageF10 : public CWF10 {
public:
    // Whatever number is asked for, the window gets the same unit. A test can thus set the state
    // before the window is shown and read back what the window stores in it.
    Handle<Veko::Utility::JsonDataUnit> GetPersistentDataUnit(std::int32_t) override { return unit; }
    Handle<Veko::Utility::JsonDataUnit> unit { new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue)) };
};

// Builds a title index from pairs of ID and text. The text goes in unescaped, so it must not
// contain "<" or "&".
std::string Titles(const std::vector<std::pair<int, std::string>>& titles)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Indexes>";
    for (const auto& [id, title] : titles) xml += "<Index><Title ID=\"" + std::to_string(id) + "\">" + title + "</Title></Index>";
    return xml + "</Indexes>";
}
std::string Page(const std::string& text) { return "<News><Content>" + text + "</Content></News>"; }

// GetWindowTextW also writes a terminating NUL, so the buffer is one longer than the text and is
// cut back afterwards.
std::wstring ControlText(HWND edit)
{
    const int length = ::GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Fixture that stages one market with three contracts and shows the page window over them. A test
// writes cache files with WriteCache, calls Show, then drives the window through Click or its
// commands and reads the rich-edit text and the title array. Show replaces the window of the call
// before.
class F10Window : public zrfunctest::ZRFuncStage {
protected:
    F10Window()
    {
        app.m_pMainWnd = &frame;
        CWndF10::SetRichEditLibraryForTesting(platform::Utf8ToWide(std::string(RICHEDIT_DIR) + "/RichEdit.dll"));
        // The theme is global, so the colours are set here and do not depend on what ran before;
        // the header picture relies on them.
        zrfunc::QuoteTheme.background = RGB(10, 20, 30);
        zrfunc::QuoteTheme.text = RGB(220, 220, 220);
        zrfunc::QuoteTheme.textSelected = RGB(255, 200, 0);
        // The market must exist before AddNamed, which uses the result of FindMarket without a
        // check.
        quotes.AddMarket(2000, L"上期所");
        for (const auto& [code, name] : { std::pair { L"rb2705", L"螺纹2705" }, std::pair { L"rb2710", L"螺纹2710" },
                                          std::pair { L"hc2705", L"热卷2705" } })
            AddNamed(2000, code, name);
        // The order in the block is what the neighbour cells follow: rb2705, rb2710, hc2705.
        quotes.service->GetOrCreateBlock(L"SHFE_ALL")
            ->SetStocks({ Veko::STKPTR(2000, L"rb2705"), Veko::STKPTR(2000, L"rb2710"), Veko::STKPTR(2000, L"hc2705") });
        // Sets the market map directly, without reading a settings file; the server address is not
        // touched here.
        zrfunc::F10ServerSettingsForTesting().marketMap = { { 2000, 1 } };
    }
    ~F10Window() override
    {
        // The window goes first, then its pending messages are run, and only then is the main
        // window pointer cleared.
        Drop();
        hl::PumpUntilIdle();
        app.m_pMainWnd = nullptr;
        CWndF10::SetRichEditLibraryForTesting(L"");
    }

    // As the page lets a window go: its handles to itself are released first.
    void Drop()
    {
        // PreDestroy has to come before the handle is released: as long as the window holds
        // handles to itself, letting go of this one would not free it.
        if (window) window->PreDestroy({});
        window = {};
    }
    void AddNamed(int marketId, const std::wstring& code, const std::wstring& name)
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = code;
        item.Name = name;
        // The table lock is held over both the lookup and the insertion.
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().FindMarket(marketId)->AddItem(item, Veko::DynItemData {});
    }
    std::filesystem::path Cache(const std::string& folderCode = "rb2705") const
    {
        return folder.Root() / "Data" / "2000" / "Base" / folderCode;
    }
    void WriteCache(const std::string& name, const std::string& text, const std::string& folderCode = "rb2705") const
    {
        // The scratch writer takes a path relative to its own root, so the cache path is converted
        // first.
        folder.scratch.Write(std::filesystem::relative(Cache(folderCode) / name, folder.scratch.Path()), text);
    }
    // The page shown with "ActiveStock" and "ActiveBlock", at 800 x 500.
    CWndF10& Show(const std::wstring& stock, const std::wstring& block = L"SHFE_ALL")
    {
        // Lets the earlier window go, so a reference returned by a previous Show must not be used
        // after this call.
        Drop();
        window = Handle<PageF10>(new PageF10);
        Json::Value state(Json::objectValue);
        state[L"ActiveStock"] = stock;
        state[L"ActiveBlock"] = block;
        // The state is stored before the window is shown, since showing it is what loads the
        // instrument.
        window->unit->SetData(state);
        window->Move(0, 0, 800, 500);
        window->Show(true);
        hl::PumpUntilIdle();
        return *window->PageWindow();
    }
    // A left click in the middle of a header cell: column edges `c`..`c + 1`, row `r`.
    void Click(CWndF10& page, int c, int r)
    {
        // The middle of the cell is taken from the window's own edges, so the click lands right
        // whatever the font size is.
        const int x = (page.ColumnEdges()[c] + page.ColumnEdges()[c + 1]) / 2;
        const int y = (page.RowEdges()[r] + page.RowEdges()[r + 1]) / 2;
        ::SendMessageW(page.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        hl::PumpUntilIdle();
    }

    // The application whose main window the page window's parent is.
    CWinApp app { L"f10test" };
    f10test::F10Folder folder { "f10_window" };
    zrfunctest::QuoteDataStage quotes { stage };
    // Declared last so that it is destroyed first, before the folder and the quote service it was
    // shown over.
    Handle<PageF10> window;
};

TEST_F(F10Window, ShowingThePageLoadsTheTitlesAndTheFirstPageFromTodaysCache)
{
    // Three titles but just the pages 1 and 3: the missing page 2 is needed at the end of the
    // test.
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" }, { 2, "交易规则" }, { 3, "保证金" } }));
    WriteCache("F10_1.ids", Page("螺纹钢简介"));
    WriteCache("F10_3.ids", Page("保证金 10%"));
    CWndF10& page = Show(L"(2000,rb2705)");
    ASSERT_TRUE(page.RichEdit());
    EXPECT_EQ(::GetDlgCtrlID(page.RichEdit()), 30);
    EXPECT_EQ(::GetDlgCtrlID(page.GetSafeHwnd()), 20);
    EXPECT_TRUE(::IsWindowVisible(page.GetSafeHwnd()));
    EXPECT_EQ(page.CurrentStock(), Veko::STKPTR(2000, L"rb2705"));
    EXPECT_EQ(page.Titles()[2], (zrfunc::F10Title { L"保证金", 3 }));
    // The titles sit in a fixed array, and slots beyond those in the file stay blank with ID 0.
    EXPECT_EQ(page.Titles()[3], zrfunc::F10Title {});
    EXPECT_EQ(page.CurrentTitle(), 0);
    EXPECT_EQ(ControlText(page.RichEdit()), L"螺纹钢简介");
    EXPECT_EQ(page.BlockList().size(), 3u);
    RECT text {};
    ::GetWindowRect(page.RichEdit(), &text);
    EXPECT_EQ(text.left, 10);
    // The text starts 10 pixels below the end of the second header row.
    EXPECT_EQ(text.top, page.RowEdges()[2] + 10);

    // A title click loads its page; clicking the current title does nothing; an empty title
    // cell loads the page of ID 0.
    Click(page, 4, 0);
    // Title cells begin at column 2, eight to a row, so column 4 of row 0 is title 4 - 2 = 2.
    EXPECT_EQ(page.CurrentTitle(), 2);
    EXPECT_EQ(ControlText(page.RichEdit()), L"保证金 10%");
    // With the file gone, a reload would blank the text, so unchanged text proves that the second
    // click did nothing.
    std::filesystem::remove(Cache() / "F10_3.ids");
    Click(page, 4, 0);
    EXPECT_EQ(ControlText(page.RichEdit()), L"保证金 10%") << "nothing reloaded";
    WriteCache("F10_0.ids", Page("零号"));
    Click(page, 3, 1);
    // Column 3 of row 1 is title 8 + (3 - 2) = 9. That slot is blank, so its ID 0 leads to
    // F10_0.ids.
    EXPECT_EQ(page.CurrentTitle(), 9);
    EXPECT_EQ(ControlText(page.RichEdit()), L"零号");
    // A stale page without a server shows nothing.
    Click(page, 2, 0);
    EXPECT_EQ(page.CurrentTitle(), 0);
    EXPECT_EQ(ControlText(page.RichEdit()), L"螺纹钢简介");
    Click(page, 3, 0);
    // The text is cleared, so the page of the title clicked before does not stay under the new
    // one.
    EXPECT_EQ(ControlText(page.RichEdit()), L"") << "F10_2.ids was never written";
}

TEST_F(F10Window, TheHeaderIsDrawnFromTheWidthOfOneCharacter)
{
    LOGFONTW desc {};
    // A negative height asks for a character height of 14 pixels. The zeroed structure also keeps
    // the face name terminated, as at most LF_FACESIZE - 1 characters are copied into it.
    desc.lfHeight = -14;
    desc.lfWeight = FW_NORMAL;
    std::wcsncpy(desc.lfFaceName, L"WenQuanYi Zen Hei", LF_FACESIZE - 1);
    const HFONT font = ::CreateFontIndirectW(&desc);
    zrfunc::QuoteTheme.commonFont = font;
    // Nine titles fill the first row of eight and put one in the second, so both rows appear in
    // the picture.
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" }, { 2, "交易规则" }, { 3, "保证金" }, { 4, "交割规则" },
                                       { 5, "品种资讯" }, { 6, "历史行情" }, { 7, "资料7" }, { 8, "资料8" }, { 9, "资料9" } }));
    WriteCache("F10_1.ids", Page("螺纹钢简介"));
    WriteCache("F10_2.ids", Page("交易规则"));
    CWndF10& page = Show(L"(2000,rb2705)");
    // Selects the second title, so the picture shows a current title that is not the first.
    Click(page, 3, 0);

    SIZE glyph {};
    HDC dc = ::GetDC(page.GetSafeHwnd());
    // The measuring uses the font the header is drawn with, and the old font is put back before
    // the device context is released.
    HGDIOBJ old = ::SelectObject(dc, font);
    ::GetTextExtentPoint32W(dc, L"最", 1, &glyph);
    ::SelectObject(dc, old);
    ::ReleaseDC(page.GetSafeHwnd(), dc);
    const auto& x = page.ColumnEdges();
    const auto& y = page.RowEdges();
    EXPECT_EQ(x[0], 10);
    // The widths are 9 characters for the first column, 40 for the eight title cells (5 each) and
    // 10 for the last, with gaps of 10 pixels. For a character 14 pixels wide the edges are 10,
    // 136, 146, then 706 after the titles, 716 and 856.
    EXPECT_EQ(x[1], 10 + 9 * glyph.cx);
    EXPECT_EQ(x[2], x[1] + 10);
    EXPECT_EQ(x[10], x[2] + 40 * glyph.cx);
    EXPECT_EQ(x[11], x[10] + 10);
    EXPECT_EQ(x[12], x[11] + 10 * glyph.cx);
    // A row is the character height plus 10 pixels. For a height of 17 the edges are 2, 29 and 56.
    EXPECT_EQ((std::array<int, 3> { y[0], y[1], y[2] }), (std::array<int, 3> { 2, 12 + glyph.cy, 22 + 2 * glyph.cy }));

    // The header alone: the text area below it is the rich-edit control's.
    frame.MoveWindow(0, 0, x[12] + 40, y[2] + 40);
    // A height of y[2] + 12 leaves just 2 pixels of the text area, which starts at y[2] + 10.
    window->Move(0, 0, x[12] + 20, y[2] + 12);
    hl::PumpUntilIdle();
    ::RedrawWindow(page.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    hl::PumpUntilIdle();
    const platform::PixelBuffer picture = hl::CaptureWindow(page.GetSafeHwnd());
    const std::string golden = std::string(QUOTEFUNC_F10_GOLDEN_DIR) + "/f10_header.png";
    // With this variable set the golden is written again from the window, and the comparison below
    // then runs against the new picture.
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_F10_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(page.GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
    // The theme must drop the font before it is deleted, or later drawing would use a dead handle.
    zrfunc::QuoteTheme.commonFont = nullptr;
    ::DeleteObject(font);
}

TEST_F(F10Window, TheNeighbourCellsWrapAroundTheBlock)
{
    // Each of the three contracts gets an index and a page with a text of its own, so the text
    // alone tells whose cache was read.
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" } }));
    WriteCache("F10_1.ids", Page("rb"));
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" } }), "hc2705");
    WriteCache("F10_1.ids", Page("hc"), "hc2705");
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" } }), "rb2710");
    WriteCache("F10_1.ids", Page("rb2710"), "rb2710");
    CWndF10& page = Show(L"(2000,rb2705)");
    // The first instrument's previous cell is the last one's.
    Click(page, 11, 0);
    // Column 11 holds the neighbour cells, with the previous one in row 0 and the next one in row
    // 1. From rb2705 at position 0 the step back lands on position 2, hc2705.
    EXPECT_EQ(page.CurrentStock(), Veko::STKPTR(2000, L"hc2705"));
    EXPECT_EQ(ControlText(page.RichEdit()), L"hc");
    // And the last one's next cell the first one's.
    Click(page, 11, 1);
    EXPECT_EQ(page.CurrentStock(), Veko::STKPTR(2000, L"rb2705"));

    // The two page items of the content window's menu.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 900, L"earlier");
    // The row passed in stays first and the window adds two. A menu ID is the base 500 plus the
    // row's position, giving 501 and 502, and the new items go in front of the one already in the
    // menu.
    const auto rows = window->BuildMenu(menu, 500, 0, 0, { { { L"Identity", L"x" } } });
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[1].at(L"Identity"), L"向前翻页");
    EXPECT_EQ((*rows)[2].at(L"Identity"), L"向后翻页");
    EXPECT_EQ(::GetMenuItemID(menu, 0), 501u);
    EXPECT_EQ(::GetMenuItemID(menu, 1), 502u);
    EXPECT_EQ(::GetMenuItemID(menu, 2), 900u);
    ::DestroyMenu(menu);
    // A command is recognised by the Identity text of its row. The return value is 1 when the
    // window handled it and 0 for a row it does not know.
    EXPECT_EQ(window->OnMenuCommand((*rows)[2], 0), 1);
    EXPECT_EQ(page.CurrentStock(), Veko::STKPTR(2000, L"rb2710"));
    EXPECT_EQ(ControlText(page.RichEdit()), L"rb2710") << "rb2710's own page, not rb2705's";
    EXPECT_EQ(window->OnMenuCommand((*rows)[1], 0), 1);
    EXPECT_EQ(page.CurrentStock(), Veko::STKPTR(2000, L"rb2705"));
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"other" } }, 0), 0);

    // "SaveParam" keeps the instrument shown; "ChangeStock" reads it again.
    window->DoCommand(L"SaveParam", {});
    EXPECT_EQ(window->unit->GetData()[L"ActiveStock"].asString(), L"(2000,rb2705)");
    // The new instrument is put into the stored state first, because the ChangeStock command
    // itself names none.
    Json::Value state = window->unit->GetData();
    state[L"ActiveStock"] = L"(2000,hc2705)";
    window->unit->SetData(state);
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    EXPECT_TRUE(window->Do(change).isNull());
    hl::PumpUntilIdle();
    EXPECT_EQ(page.CurrentStock(), Veko::STKPTR(2000, L"hc2705"));
    // "Linkage" takes the block it names.
    Json::Value linkage(Json::objectValue);
    linkage[L"Function"] = L"Linkage";
    linkage[L"ActivityParam"][L"Stock"] = L"(2000,rb2710)";
    linkage[L"ActivityParam"][L"Block"] = L"NO_SUCH_BLOCK";
    window->Do(linkage);
    // No messages are pumped in between, so the instrument must have changed by the time Do
    // returns.
    EXPECT_EQ(page.CurrentStock(), Veko::STKPTR(2000, L"rb2710"));
    // A block that does not exist leaves the list empty, yet the instrument named with it is still
    // shown.
    EXPECT_TRUE(page.BlockList().empty());
}

TEST_F(F10Window, AnUnknownInstrumentBecomesTheFirstOfTheFirstMarket)
{
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" } }));
    WriteCache("F10_1.ids", Page("rb"));
    CWndF10& page = Show(L"(2000,zz9999)");
    // The window writes the instrument it fell back to into the persistent state, so the unknown
    // code does not remain there.
    const std::wstring written = window->unit->GetData()[L"ActiveStock"].asString();
    EXPECT_NE(written, L"(2000,zz9999)");
    // The expected instrument is asked of the quote service and not spelled out, so the test does
    // not depend on which one comes first.
    EXPECT_EQ(written, quotes.service->ValidStockOrFirst(Veko::STKPTR(2000, L"zz9999")).ToText());
    EXPECT_EQ(page.CurrentStock().ToText(), written);
}

TEST_F(F10Window, TheTextMenuOpensOnlyOverTheTextAndExportsItsFirst102399Characters)
{
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" } }));
    WriteCache("F10_1.ids", Page("rb"));
    CWndF10& page = Show(L"(2000,rb2705)");
    ::SetWindowTextW(page.RichEdit(), std::wstring(150000, L'字').c_str());

    platform::ClearMenuChoices();
    // The point (20, 5) lies in the header, and the message is addressed to the page window, not
    // to the text control. It must be left unhandled and open no menu.
    MSG outside { page.GetSafeHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(20, 5), 0, {} };
    EXPECT_FALSE(window->PreTranslateMessage(&outside));
    EXPECT_TRUE(platform::ShownMenus().empty());

    const std::filesystem::path saved = folder.scratch.Path() / "导出.txt";
    // The menu choice and the dialog answer must be queued before the click, because the menu and
    // the save dialog take their answers from these queues as they open.
    platform::ScriptMenuChoices({ zrfunc::F10MenuSave });
    platform::ScriptDialogAnswers({ { IDOK, platform::Utf8ToWide(saved.string()) } });
    MSG inside { page.RichEdit(), WM_RBUTTONUP, 0, MAKELPARAM(30, 30), 0, {} };
    EXPECT_TRUE(window->PreTranslateMessage(&inside));
    hl::PumpUntilIdle();
    const auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 1u);
    std::vector<std::pair<UINT, std::wstring>> items;
    for (const auto& item : menus[0].items) items.emplace_back(item.id, item.text);
    // The entry with ID 0 and no text is the separator.
    EXPECT_EQ(items, (std::vector<std::pair<UINT, std::wstring>> {
                         { 32772, L"退出  ESC" }, { 0, L"" }, { 32774, L"复制" }, { 32776, L"另存为" } }));
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is in the ANSI code page, where this character takes two bytes: 2 x 102399 =
    // 204798. The exact size also rules out a terminating NUL or a byte order mark.
    EXPECT_EQ(bytes.size(), 2u * 102399u);
    EXPECT_EQ(platform::AnsiToWide(bytes), std::wstring(102399, L'字'));
    // The queued answers are global, so they are cleared for the tests that follow.
    platform::ClearMenuChoices();
    platform::ClearDialogAnswers();
}

TEST_F(F10Window, WithoutTheRichEditLibraryABoxSaysSoAndTitlesStillLoad)
{
    // Replaces the path set in the constructor with one where no file exists. It has to happen
    // before Show, which creates the page window.
    CWndF10::SetRichEditLibraryForTesting((folder.scratch.Path() / "Missing.dll").wstring());
    WriteCache("F10_tit.ids", Titles({ { 1, "合约简介" } }));
    // Queues the answer for the message box that Show brings up.
    platform::ScriptDialogAnswers({ { IDOK } });
    CWndF10& page = Show(L"(2000,rb2705)");
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, L"缺失 RichEdit.dll, 无法显示F10内容！");
    EXPECT_EQ(boxes.back().caption, L"提示");
    EXPECT_TRUE(boxes.back().type & MB_TOPMOST);
    EXPECT_FALSE(page.RichEdit());
    // The titles are kept by the window itself, so they load although there is no text control.
    EXPECT_EQ(page.Titles()[0].title, L"合约简介");
    platform::ClearDialogAnswers();
}

TEST_F(F10Window, CodesThatWouldLeaveTheDataFolderFetchNothingAndMakeNoFolder)
{
    // An address is set on purpose. Without one no fetch would be tried at all, and the test would
    // pass without the code being checked.
    zrfunc::F10ServerSettingsForTesting().address = L"127.0.0.1:1";
    for (const std::wstring& code : std::vector<std::wstring> { L"../x", L"..", L"a/b", L"a\\b", L"r\tb" }) {
        // The code is added to the market table first. An unknown one would be replaced by a valid
        // instrument, and the odd code would not reach the cache path.
        AddNamed(2000, code, L"坏");
        CWndF10& page = Show(L"(2000," + code + L")", L"");
        EXPECT_EQ(page.CurrentStock().VKCode, code) << platform::WideToUtf8(code);
        EXPECT_EQ(page.Titles()[0], zrfunc::F10Title {});
    }
    // This test writes no cache file, so a Data folder could come only from the window's own
    // loading.
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "Data")) << "no folder was made";
    EXPECT_FALSE(std::filesystem::exists(folder.scratch.Path() / "x"));
}

// ---- Against the information simulator ------------------------------------------------------

class F10WindowLive : public F10Window {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Ready());
        // Loading the settings replaces the market map that the base constructor put in and
        // supplies the server address.
        ASSERT_TRUE(zrfunc::LoadF10ServerSettings());
    }
    // Counts all requests since the simulator started, so the tests compare running totals.
    std::size_t Fetched() const { return sim.Requests().size(); }

    zrfunctest::InfoSimulator sim { folder.scratch.Path(), { "--clock", "manual" } };
};

TEST_F(F10WindowLive, TheCacheIsFetchedOncePerDayAndAFailedFetchKeepsIt)
{
    CWndF10& page = Show(L"(2000,rb2705)");
    EXPECT_EQ(page.Titles()[5].title, L"历史行情");
    EXPECT_EQ(ControlText(page.RichEdit()).rfind(L"螺纹钢2705（rb2705）合约简介", 0), 0u);
    EXPECT_EQ(Fetched(), 2u) << "the index and the first page";

    // A second show the same day fetches nothing; another contract of the variety fetches
    // its own pages once.
    Show(L"(2000,rb2705)");
    EXPECT_EQ(Fetched(), 2u);
    CWndF10& next = Show(L"(2000,rb2710)");
    EXPECT_EQ(ControlText(next.RichEdit()).rfind(L"螺纹钢2710（rb2710）合约简介", 0), 0u);
    Show(L"(2000,rb2710)");
    // The two shows of rb2710 add an index and a page once: 2 + 2 = 4.
    EXPECT_EQ(Fetched(), 4u);

    // A file of yesterday is fetched again.
    const auto index = Cache() / "F10_tit.ids";
    std::filesystem::last_write_time(index, std::filesystem::last_write_time(index) - std::chrono::hours(24));
    Show(L"(2000,rb2705)");
    // Just the index was made older. The page file is still of today, so a single request is
    // added.
    EXPECT_EQ(Fetched(), 5u);

    // A failed fetch leaves the earlier file; the stale index is then not shown.
    std::ifstream before(index, std::ios::binary);
    const std::string earlier((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    // The fetch above made the index fresh again, so it has to be aged a second time before the
    // failure is tried.
    std::filesystem::last_write_time(index, std::filesystem::last_write_time(index) - std::chrono::hours(24));
    const auto stale = std::filesystem::last_write_time(index);
    ASSERT_TRUE(sim.Tell("f10 status 500"));
    CWndF10& again = Show(L"(2000,rb2705)");
    EXPECT_EQ(again.Titles()[0], zrfunc::F10Title {});
    EXPECT_EQ(ControlText(again.RichEdit()), L"");
    // An unchanged time matters as much as unchanged bytes: a newer one would make the old index
    // count as fresh for the rest of the day.
    EXPECT_EQ(std::filesystem::last_write_time(index), stale);
    std::ifstream after(index, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), earlier);

    // Without a server address a stale file is not used, and nothing is asked.
    const std::size_t asked = Fetched();
    zrfunc::F10ServerSettingsForTesting().address.clear();
    CWndF10& offline = Show(L"(2000,rb2705)");
    EXPECT_EQ(offline.Titles()[0], zrfunc::F10Title {});
    EXPECT_EQ(Fetched(), asked);
}

TEST_F(F10WindowLive, MalformedAnswersAreRefusedAndLongOnesBounded)
{
    // The answer arrives whole and is stored, so it is the parsing that refuses it, not the fetch.
    ASSERT_TRUE(sim.Tell("f10 garbage"));
    CWndF10& page = Show(L"(2000,rb2705)");
    EXPECT_EQ(page.Titles()[0], zrfunc::F10Title {}) << "the stored garbage does not parse";

    // The stored garbage carries today's date and would be taken as fresh, so the folder is
    // removed to force a new fetch.
    std::filesystem::remove_all(Cache());
    ASSERT_TRUE(sim.Tell("f10 titles 1000"));
    ASSERT_TRUE(sim.Tell("f10 page-chars 200000"));
    CWndF10& many = Show(L"(2000,rb2705)");
    // Of a thousand titles the first sixteen are kept, and slot 15 holds the sixteenth.
    EXPECT_EQ(many.Titles()[15].title, L"资料16");
    EXPECT_EQ(many.Titles()[15].id, 16);
    const std::wstring text = ControlText(many.RichEdit());
    // The control holds the whole page; the limit of 102399 characters applies to the export, not
    // to the display.
    EXPECT_EQ(text.size(), 200000u);
    EXPECT_EQ(text.rfind(L"螺纹钢2705（rb2705）合约简介", 0), 0u);
}

}  // namespace wndf10test
