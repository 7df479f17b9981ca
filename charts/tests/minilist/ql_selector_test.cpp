/*
 * Drives the selector strip above the mini quotation list through the list's wrapper and checks
 * its items, painting, clicks, hover and menu descriptions. A click enters at OnLButtonDown in
 * host coordinates, is matched to an item of the strip and usually posts a message; once the queue
 * has run, the list has its new source and the selector its new current key. Tests therefore go in
 * a fixed order: Init, SetSource, Show, then the mouse, because items have no place before they
 * are painted. The quotes, options and service registry belong to a world that outlives a test, so
 * SetUp resets them and a test that removes a service puts it back.
 */
#include <gtest/gtest.h>

#include "charts/menu/MenuWnd.h"
#include "minilist_world.h"
#include "platform/gdiplus.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace ql_selector_test {

using namespace minilist_world;
using Veko::STKPTR;

using Veko::Interface::InstructParams;

// The host window counts the window messages 10000 it is sent.
int g_qlSelectorExpandMessages = 0;

// Counts in a global because a window procedure has no access to the fixture; SetUp sets it back
// to 0. The message still goes on to the default handling.
LRESULT QLSelectorTestHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 10000) ++g_qlSelectorExpandMessages;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Creates a fresh host window for a test. The window class stays registered for the life of the
// process, so it is registered the first time and found again afterwards.
HWND MakeQLSelectorHost()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    if (!GetClassInfoExW(instance, L"QLSelectorTestHost", &existing)) {
        WNDCLASSEXW wc {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = QLSelectorTestHostProc;
        wc.hInstance = instance;
        wc.lpszClassName = L"QLSelectorTestHost";
        RegisterClassExW(&wc);
    }
    // A popup style without a border makes the client area as large as the window, 240 by 300, the
    // size Show() gives the list. It is visible because the hover test reads pixels from its
    // device context.
    HWND hwnd = CreateWindowExW(0, L"QLSelectorTestHost", L"host", WS_POPUP | WS_VISIBLE, 50, 50, 240, 300, HWND(),
                                HMENU(), instance, nullptr);
    // Runs the messages caused by the creation now, so they do not mix with those of the test.
    platform::headless::PumpUntilIdle();
    return hwnd;
}

// Fixture that puts a list in a host window of its own, with a recorder as the instruction
// service. Tests look at the selector's members directly and also at what reaches the host, the
// recorder and the message target.
class QLSelectorTest : public testing::Test {
protected:
    void SetUp() override
    {
        quotes().Reset();
        TheWorld().advance->refPrices.clear();
        // Options set by an earlier test, such as the market caption, would otherwise change the
        // items that Init creates.
        TheWorld().stage.options->tree = Json::Value(Json::objectValue);
        TheWorld().stage.stage.registry->RegisterAPI(instructions);
        g_qlSelectorExpandMessages = 0;
        wrap.SetOwner(&owner);
        owner.target->wrap = &wrap;
        wrap.Attach(host);
        std::vector<STKPTR> stocks;
        for (int i = 0; i < 3; ++i) {
            const STKPTR stock(2000, L"rb270" + std::to_wstring(i));
            quotes().Instrument(stock, L"螺纹" + std::to_wstring(i));
            // Loading ALL_Market takes its three instruments from here and not from the blocks
            // below.
            quotes().marketStocks[2000].push_back(stock);
            stocks.push_back(stock);
        }
        // B1 has three instruments and B2 one, so the number of stocks shows whether a block was
        // really loaded.
        quotes().AddBlock(L"B1", L"黑色", stocks);
        quotes().AddBlock(L"B2", L"有色", { stocks[0] });
    }
    void TearDown() override
    {
        // The wrapper is taken down while its host window still exists; the window goes
        // afterwards.
        wrap.OnDestroyElement();
        TheWorld().stage.stage.registry->UnregisterAPI(instructions);
        DestroyWindow(host);
        platform::headless::PumpUntilIdle();
    }

    static MiniQuotes& quotes() { return *TheWorld().quotes; }
    CMiniQuotationList& list() { return wrap.List(); }
    CQLSelector& selector() { return wrap.List().m_selector; }

    // Finds an item by key. A function that returns a reference cannot use ASSERT, so a missing
    // key is recorded as a failure and the first item is returned in its place.
    const SelectorStripItem& Item(const std::wstring& key)
    {
        const int index = selector().FindItem(key);
        EXPECT_GE(index, 0) << "no item " << std::string(key.begin(), key.end());
        return *selector().m_strip.m_items.at(static_cast<std::size_t>(index < 0 ? 0 : index));
    }
    // The items as key and caption.
    std::vector<std::wstring> Items()
    {
        // Entries such as "report:展开" in the order of the strip's items, which for the
        // right-aligned ones runs from the right edge to the left.
        std::vector<std::wstring> items;
        for (const auto& item : selector().m_strip.m_items) items.push_back(item->key + L":" + item->text);
        return items;
    }
    // Lays the list out and paints it, so the strip has placed its items.
    void Show()
    {
        wrap.SetPos(0, 0, 240, 300);
        wrap.Paint(HDC(), nullptr);
    }
    // A click at the point of the list, through the wrapper; the posted messages are run.
    void ClickAt(POINT at)
    {
        // The point is a copy, so callers may pass list coordinates and use theirs again
        // afterwards.
        list().PointToHost(&at);
        wrap.OnLButtonDown(0, at);
        platform::headless::PumpUntilIdle();
    }
    static POINT Centre(const RECT& rect) { return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 }; }
    // Counts exact matches in the list's memory device context. That suits solid fills and lines;
    // for text use CountInk. The right and bottom edges are excluded, as usual for a RECT.
    int CountColor(const RECT& rect, COLORREF color)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) count += GetPixel(list().MemDC(), x, y) == color;
        return count;
    }
    // Text pixels mostly of the colour: anti-aliased text blends it with the strip's background,
    // so a pixel counts when it lies near the line between the two, over halfway.
    int CountInk(HDC dc, const RECT& rect, COLORREF color)
    {
        // Colours are handled as offsets from the strip's background, so the background is the
        // origin and the wanted colour a vector from it. The colour must differ from StripBack, or
        // the length below is 0 and nothing is counted.
        const double cr = GetRValue(color) - GetRValue(StripBack), cg = GetGValue(color) - GetGValue(StripBack),
                     cb = GetBValue(color) - GetBValue(StripBack);
        // The squared length, which spares a root both in the projection and in the comparison of
        // distances.
        const double length = cr * cr + cg * cg + cb * cb;
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                const double pr = GetRValue(pixel) - GetRValue(StripBack), pg = GetGValue(pixel) - GetGValue(StripBack),
                             pb = GetBValue(pixel) - GetBValue(StripBack);
                // t tells how far the pixel lies along the way from the background, at 0, to the
                // full colour, at 1.
                const double t = (pr * cr + pg * cg + pb * cb) / length;
                const double er = pr - t * cr, eg = pg - t * cg, eb = pb - t * cb;
                // The rest must stay within about 22% of the colour's length. With a colour offset
                // of (100, 0, 0) the limit is 500: a pixel at (60, 10, 0) has t 0.6 and a rest of
                // 100 and counts, one at (60, 30, 0) has a rest of 900 and does not.
                count += t > 0.5 && er * er + eg * eg + eb * eb < 0.05 * length;
            }
        return count;
    }

    World& world = TheWorld();
    // Created during construction, ahead of wrap, which takes the handle; TearDown destroys it.
    HWND host = MakeQLSelectorHost();
    RecordingOwner owner;
    CMiniQuotationListWrap wrap { host };
    // Records the instructions it is given, so a test can ask by name what was sent. It is
    // registered in SetUp and taken out again in TearDown.
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
};

// Runs Init on one selector again and again with different persistent data, so it also shows that
// Init replaces the items instead of adding to them.
TEST_F(QLSelectorTest, TheSelectorTypeChoosesBetweenTheBlockAndTheMarketItem)
{
    // A null data means no persistent window at all, a null marketCaption that the option is left
    // unset.
    struct Case {
        const char* name;
        Json::Value data;
        Json::Value marketCaption;
        std::int32_t type;
        std::vector<std::wstring> items;
    };
    Json::Value market(Json::objectValue), other(Json::objectValue), number(Json::objectValue);
    market[L"QLSelectorType"] = L"SelectorMarket";
    other[L"QLSelectorType"] = L"SelectorBlock";
    // The number equals the market type's own value of 1, yet it is not taken: the type has to be
    // given as text.
    number[L"QLSelectorType"] = 1;
    const std::vector<std::wstring> ordinary { L"report:展开", L"custom:自选", L"recent:", L"block:" };
    const Case cases[] = {
        { "no persistent data", Json::Value(), Json::Value(), 0, ordinary },
        { "another type", other, Json::Value(), 0, ordinary },
        { "a type that is no text", number, Json::Value(), 0, ordinary },
        { "market, option unset", market, Json::Value(), 1,
          { L"report:展开", L"custom:自选", L"recent:", L"market:外盘市场" } },
        { "market, option set", market, Json::Value(L"国内期货"), 1,
          { L"report:展开", L"custom:自选", L"recent:", L"market:国内期货" } },
        { "market, option no text", market, Json::Value(3), 1,
          { L"report:展开", L"custom:自选", L"recent:", L"market:外盘市场" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the caption of the case before, or "option no text" could pass or fail on the
        // value left by "option set".
        TheWorld().stage.options->tree = Json::Value(Json::objectValue);
        if (!c.marketCaption.isNull()) TheWorld().stage.Quote(L"行情列表市场类型", c.marketCaption);
        Veko::Utility::Handle<PersistentWindow> window(new PersistentWindow(c.data));
        // A value well away from 20000, so the check below proves that Init sets the counter back.
        selector().m_nextMenuId = 20100;
        selector().Init(c.data.isNull() ? nullptr : window.get());
        EXPECT_EQ(selector().m_type, c.type);
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(selector().m_nextMenuId, 20000);
    }
    // Without the option service a market selector has no market item.
    TheWorld().stage.stage.registry->UnregisterAPI(TheWorld().stage.options);
    // The option service is missing just while the selector is set up and is back before the
    // checks, so a failure cannot leave the shared registry without it.
    MakeMarketSelector(selector());
    TheWorld().stage.stage.registry->RegisterAPI(TheWorld().stage.options);
    EXPECT_EQ(selector().m_type, 1);
    // The type is still the market one. It is the item that drops out, as its caption could not be
    // asked for.
    EXPECT_EQ(Items(), (std::vector<std::wstring> { L"report:展开", L"custom:自选", L"recent:" }));
}

// Checks the geometry first and then the pixels, since the rectangles used for counting come from
// the painted items.
TEST_F(QLSelectorTest, PaintFillsTheStripDrawsTheBottomLineAndTheCaptions)
{
    selector().Init(nullptr);
    list().SetSource(L"B1");
    Show();
    const RECT strip = *selector().GetRect();
    ASSERT_GT(strip.bottom - strip.top, 4);
    // The items' area ends one pixel above the selector's bottom, which keeps the last row free
    // for the boundary line.
    EXPECT_EQ(selector().m_strip.m_rect.bottom, strip.bottom - 1);
    const RECT line { strip.left, strip.bottom - 1, strip.right, strip.bottom };
    // The line has to cover the full width, so the count must equal the width exactly.
    EXPECT_EQ(CountColor(line, Boundary), strip.right - strip.left);

    // Items from the right: 展开, 自选, then the block caption reaching to the left edge.
    const SelectorStripItem& report = Item(L"report");
    const SelectorStripItem& custom = Item(L"custom");
    const SelectorStripItem& block = Item(L"block");
    EXPECT_EQ(report.rect.right, strip.right);
    EXPECT_EQ(custom.rect.right, report.rect.left);
    // The block item joins the custom item directly, although the recent item stands between them
    // in the list: with its empty caption it takes up no room.
    EXPECT_EQ(block.rect.right, custom.rect.left);
    EXPECT_EQ(block.rect.left, 0);
    // Anti-aliasing varies, so a few pixels of ink are enough as proof and no exact number is
    // expected.
    EXPECT_GT(CountInk(list().MemDC(), report.rect, TabText), 3);
    EXPECT_GT(CountInk(list().MemDC(), block.rect, SelectedText), 3);
    // The block item is the current one, so its caption is drawn in the selected colour and not in
    // the plain one as well.
    EXPECT_EQ(CountInk(list().MemDC(), block.rect, TabText), 0);

    // The right inset moves the right-aligned items leftwards.
    selector().m_strip.m_rightMargin = 19;
    // The margin takes effect when the strip is laid out during painting, so the list is painted
    // again before the rectangle is read.
    wrap.Paint(HDC(), nullptr);
    EXPECT_EQ(Item(L"report").rect.right, strip.right - 19);

    // A hidden list draws no selector.
    wrap.OnMsg(QLMsg::ShowHide, nullptr, 0, 0);
    EXPECT_FALSE(selector().Paint(list().MemDC(), nullptr));
}

// Expanding reaches out in two ways, a window message to the host and an instruction to the
// service. The list itself keeps its block.
TEST_F(QLSelectorTest, ExpandSendsTheHostMessageAndAsksForAQuoteReport)
{
    selector().Init(nullptr);
    list().SetSource(L"B1");
    Show();
    ClickAt(Centre(Item(L"report").rect));
    // The wrapper's own click message and the selector's.
    EXPECT_EQ(g_qlSelectorExpandMessages, 2);
    const auto changes = instructions->Named(L"ChangeCurCW");
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].params, (InstructParams { { L"NewType", L"VekoReport" } }));
    // The expand item becomes current although no other source was loaded.
    EXPECT_EQ(selector().CurrentKey(), L"report");
    EXPECT_EQ(list().SourceId(), L"B1");

    // Without the instruction service only the message goes.
    TheWorld().stage.stage.registry->UnregisterAPI(instructions);
    // Two more window messages bring the count from 2 to 4, while the recorder stays at the one
    // instruction from the first click.
    ClickAt(Centre(Item(L"report").rect));
    TheWorld().stage.stage.registry->RegisterAPI(instructions);
    EXPECT_EQ(g_qlSelectorExpandMessages, 4);
    EXPECT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u);
}

// The block item has two parts. Its caption loads the pending block again, its picture opens the
// menu; without a picture the whole item acts as the caption.
TEST_F(QLSelectorTest, TheBlockCaptionReselectsThePendingBlockAndTheTriangleDoesNot)
{
    selector().Init(nullptr);
    list().SetSource(L"B2");
    // Moves the list off B2 so that loading it again can be seen: three instruments before the
    // click, one after it.
    list().SetSource(L"ALL_Market");
    ASSERT_EQ(selector().CurrentKey(), L"block");
    // The ordinary selector has no market item: the block stays current, its caption kept.
    EXPECT_EQ(selector().BlockCaption(), L"有色");
    EXPECT_EQ(selector().m_pendingBlockId, L"B2");
    Show();
    ClickAt(Centre(Item(L"block").rect));
    EXPECT_EQ(list().SourceId(), L"B2");
    EXPECT_EQ(list().Stocks().size(), 1u);

    // With its picture, a click right of the picture's left edge is the triangle's: no
    // re-selection; left of it still re-selects.
    Gdiplus::Bitmap triangle(7, 5);
    // The strip keeps a pointer to this local bitmap, which is why the last line of the test sets
    // it back to null.
    selector().m_strip.m_items[static_cast<std::size_t>(selector().FindItem(L"block"))]->picture = &triangle;
    list().SetSource(L"ALL_Market");
    // Painting with the picture gives pictureLeft its value, from which the click points below are
    // taken.
    wrap.Paint(HDC(), nullptr);
    const SelectorStripItem& block = Item(L"block");
    // The two checks make sure that the picture lies inside the item with room to its left, so the
    // points at +3 and -3 fall on either side of its edge.
    ASSERT_GT(block.pictureLeft, block.rect.left);
    ASSERT_LT(block.pictureLeft + 7, block.rect.right);
    // Leaves an empty record, so that a message posted by the triangle or by closing the menu
    // would show up.
    owner.target->messages.clear();
    ClickAt({ block.pictureLeft + 3, Centre(block.rect).y });
    EXPECT_EQ(list().SourceId(), L"ALL_Market");
    EXPECT_TRUE(owner.target->messages.empty());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &selector().Popup()) << "the triangle opens the block menu";
    CMenuWnd::CloseActiveMenu();
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(owner.target->messages.empty()) << "closed without a choice";
    // Three pixels left of the picture is still caption, and B2 is loaded as before.
    ClickAt({ block.pictureLeft - 3, Centre(block.rect).y });
    EXPECT_EQ(list().SourceId(), L"B2");
    selector().m_strip.m_items[static_cast<std::size_t>(selector().FindItem(L"block"))]->picture = nullptr;
}

TEST_F(QLSelectorTest, TheMarketItemLoadsAllMarketsAfterABlock)
{
    MakeMarketSelector(selector());
    list().SetSource(L"B1");
    // Set by hand to something other than ALL_Market, so that the click can be seen to change it.
    selector().m_pendingBlockId = L"B1";
    Show();
    const POINT at = Centre(Item(L"market").rect);
    POINT hostAt = at;
    list().PointToHost(&hostAt);
    // Not handled by the list: the click goes on.
    EXPECT_EQ(wrap.OnLButtonDown(0, hostAt), 0);
    // The pending id changes during the click itself. The list loads later, when the posted
    // message is run, which is why the source is checked after the pump.
    EXPECT_EQ(selector().m_pendingBlockId, L"ALL_Market");
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(list().SourceId(), L"ALL_Market");
    // All three instruments come from the market's own list, not from block B1, which happens to
    // hold the same ones.
    EXPECT_EQ(list().Stocks().size(), 3u);
    EXPECT_EQ(selector().CurrentKey(), L"market");
    // A click outside every item does nothing.
    owner.target->messages.clear();
    ClickAt({ 5, 200 });
    EXPECT_TRUE(owner.target->messages.empty());
}

// A hover is drawn straight to the host window, without waiting for a paint message; no queue is
// run between the mouse move and the pixel count.
TEST_F(QLSelectorTest, HoverMarksTheItemAndRedrawsItOnTheHostWindow)
{
    selector().Init(nullptr);
    list().SetSource(L"B1");
    Show();
    // A copy, so both counts use the same area even if the strip places its items again.
    const RECT custom = Item(L"custom").rect;
    POINT at = Centre(custom);
    list().PointToHost(&at);
    wrap.OnMouseMove(0, at);
    EXPECT_EQ(selector().m_strip.m_hover, selector().FindItem(L"custom"));
    // The pixels are read from the host's device context, so the rectangle has to be in host
    // coordinates like the mouse point.
    RECT onHost = custom;
    list().RectToHost(&onHost);
    HDC dc = GetDC(host);
    EXPECT_GT(CountInk(dc, onHost, HoverText), 3);
    // Leaving the strip ends the hover and draws the item plain again.
    POINT below { 5, 200 };
    list().PointToHost(&below);
    wrap.OnMouseMove(0, below);
    // -1 means that no item is under the cursor.
    EXPECT_EQ(selector().m_strip.m_hover, -1);
    EXPECT_EQ(CountInk(dc, onHost, HoverText), 0);
    EXPECT_GT(CountInk(dc, onHost, TabText), 3);
    ReleaseDC(host, dc);
}

// The first click on the custom item builds the description of the custom blocks and looks in it
// for 我的自选. The description is then kept for later clicks.
TEST_F(QLSelectorTest, CustomShowsMyFavouritesThroughTheCustomBlockList)
{
    selector().Init(nullptr);
    quotes().AddBlock(L"CUSTOM_BLOCK_ID_3", L"我的自选", { STKPTR(2000, L"rb2701") });
    quotes().AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", L"最近浏览", { STKPTR(2000, L"rb2700") });
    quotes().AddBlock(L"CUSTOM_Special_1", L"特别", {});
    quotes().AddBlock(L"CUSTOM_BLOCK_ID_4", L"空板块", {});
    // The favourites come after other usable blocks, so picking the first entry would load the
    // wrong one. The last id has no block behind it.
    quotes().categories[L"自定义板块"] = { L"CUSTOM_BLOCK_RECENT_VIEW", L"CUSTOM_Special_1", L"CUSTOM_BLOCK_ID_4",
                                         L"CUSTOM_BLOCK_ID_3", L"NO_SUCH_BLOCK" };
    list().SetSource(L"B1");
    Show();
    ClickAt(Centre(Item(L"custom").rect));
    EXPECT_EQ(list().SourceId(), L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(selector().CurrentKey(), L"custom");
    ASSERT_EQ(list().Stocks().size(), 1u);

    // The list: its caption's id binds no block, the empty "Special" block and a missing one are
    // left out, the empty plain one is kept.
    const Json::Value& menu = selector().m_customMenu;
    EXPECT_EQ(menu[L"Name"].asString(), L"自定义板块");
    // Ids are stored as text in the description and turned into numbers for the look-up. The
    // caption is numbered before its entries.
    EXPECT_EQ(menu[L"id"].asString(), L"20001");
    EXPECT_EQ(selector().MenuBlockId(20001), L"");
    std::vector<std::wstring> entries;
    for (const Json::Value& entry : menu[L"Menu"])
        entries.push_back(entry[L"Name"].asString() + L"@" + entry[L"id"].asString() + L"=" +
                          selector().MenuBlockId(std::stoi(entry[L"id"].asString())));
    // Skipped blocks use up no id: the "Special" one lies between 20002 and 20003 and leaves no
    // gap. Unlike in the popup, 最近浏览 stays in this list.
    EXPECT_EQ(entries, (std::vector<std::wstring> { L"最近浏览@20002=CUSTOM_BLOCK_RECENT_VIEW",
                                                    L"空板块@20003=CUSTOM_BLOCK_ID_4", L"我的自选@20004=CUSTOM_BLOCK_ID_3" }));

    // Built once: another click hands out no new ids.
    list().SetSource(L"B1");
    ClickAt(Centre(Item(L"custom").rect));
    EXPECT_EQ(list().SourceId(), L"CUSTOM_BLOCK_ID_3");
    // The counter still stands at the last id of the first build, so the second click used the
    // kept description.
    EXPECT_EQ(selector().m_nextMenuId, 20004);
}

// A custom block exists but not the favourites. The click must not fall back to the other block,
// nor post a message that would empty the source.
TEST_F(QLSelectorTest, CustomWithoutMyFavouritesDoesNothing)
{
    selector().Init(nullptr);
    quotes().AddBlock(L"CUSTOM_BLOCK_ID_4", L"其他", { STKPTR(2000, L"rb2700") });
    quotes().categories[L"自定义板块"] = { L"CUSTOM_BLOCK_ID_4" };
    list().SetSource(L"B1");
    Show();
    // Drops what SetSource and Show may have sent, so the record covers the click alone.
    owner.target->messages.clear();
    ClickAt(Centre(Item(L"custom").rect));
    EXPECT_EQ(list().SourceId(), L"B1");
    EXPECT_TRUE(owner.target->messages.empty());
}

// MakeMenuItem takes a caption and a block id. Both "Splitter" and "--" as captions make a
// separator, whose block id is dropped, so the second real entry follows on with 20002.
TEST_F(QLSelectorTest, MenuItemsSeparatorsTakeNoIdAndBlocksAreRemembered)
{
    selector().Init(nullptr);
    const Json::Value first = selector().MakeMenuItem(L"黑色", L"B1");
    const Json::Value splitter = selector().MakeMenuItem(L"Splitter", L"X");
    const Json::Value dashes = selector().MakeMenuItem(L"--", L"Y");
    const Json::Value second = selector().MakeMenuItem(L"有色", L"B2");
    EXPECT_EQ(first[L"id"].asString(), L"20001");
    EXPECT_EQ(first[L"Call"].asString(), L"ChangeBlock");
    EXPECT_EQ(second[L"id"].asString(), L"20002");
    for (const Json::Value* separator : { &splitter, &dashes }) {
        EXPECT_EQ((*separator)[L"Type"].asString(), L"Splitter");
        EXPECT_FALSE(separator->isMember(L"id"));
    }
    EXPECT_EQ(selector().MenuBlockId(20001), L"B1");
    EXPECT_EQ(selector().MenuBlockId(20002), L"B2");
    // X and Y were not stored, which leaves the bindings of the two real entries.
    EXPECT_EQ(selector().m_menuBlockIds.size(), 2u);
}

// The market tree arrives as a flat run of events; the down and up events place the nodes between
// them under the branch before. The walk here includes a separator event without data and a leaf
// whose data cannot be parsed.
TEST_F(QLSelectorTest, SystemBlockListTakesTheMarketTreesTwoLevels)
{
    selector().Init(nullptr);
    using Event = std::map<std::wstring, std::wstring>;
    quotes().marketWalk = {
        Event { { L"Function", L"OnBranchNode" }, { L"JsonData", L"{\"Name\": \"期货\"}" } },
        Event { { L"Function", L"OnDownLevel" } },
        Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"黑色\", \"BlockID\": \"B1\"}" } },
        Event { { L"Function", L"OnSplitterNode" } },
        Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"not json" } },
        Event { { L"Function", L"OnUpLevel" } },
        Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"--\"}" } },
        Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"有色\", \"BlockID\": \"B2\"}" } },
    };
    const Json::Value list = selector().BuildBlockList(L"", L"", L"系统板块");
    EXPECT_EQ(list[L"Name"].asString(), L"系统板块");
    // The caption of this list carries no id, unlike that of the custom list, so the first node of
    // the tree gets 20001.
    EXPECT_FALSE(list.isMember(L"id"));
    const auto describe = [this](const Json::Value& entry) {
        // Separators have no id and give an empty text here. std::stoi throws on that, so the
        // look-up is left out for them.
        const std::wstring id = entry[L"id"].asString();
        return entry[L"Name"].asString() + L"@" + id + L"=" + (id.empty() ? L"" : selector().MenuBlockId(std::stoi(id)));
    };
    std::vector<std::wstring> top, children;
    for (const Json::Value& entry : list[L"Menu"]) top.push_back(describe(entry));
    for (const Json::Value& entry : list[L"Menu"][0][L"Menu"]) children.push_back(describe(entry));
    // 有色 has 20004 and not 20002, because the children of 期货 are numbered before the walk returns
    // to the top level.
    EXPECT_EQ(top, (std::vector<std::wstring> { L"期货@20001=", L"--@=", L"有色@20004=B2" }));
    // The leaf with unreadable data still becomes an entry and uses 20003, with an empty name and
    // no block bound to it.
    EXPECT_EQ(children, (std::vector<std::wstring> { L"黑色@20002=B1", L"Splitter@=", L"@20003=" }));
}

}  // namespace ql_selector_test
