// The combined window's active stock: ChangeStock, the block it is found in, the shared stock
// list, the linkage activity, previous and next stock and the cycle linkage.
#include "combo_world.h"
#include "sdk/data/StockListUnit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_stock_test {

using namespace combo_world;
using Veko::STKPTR;

// Market 1 and a one-letter code, so D's text form is "(1,D)"; the tests write that form out in
// their expected data.
inline const STKPTR A(1, L"A"), B(1, L"B"), C(1, L"C"), D(1, L"D"), E(1, L"E");

// An inner window that refuses previous and next stock.
class RefusingWindow : public Veko::Kernel::ContentWindow {
public:
    // Only the question "EnableNextStock" is answered with "Disable"; any other command gets an
    // empty text, so the window refuses stepping and nothing else.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap&) override
    {
        return std::make_shared<std::wstring>(command == L"EnableNextStock" ? L"Disable" : L"");
    }
};

class ComboStockTest : public ComboTest {
protected:
    // The order given here fixes the indexes the tests expect: A stands at 0, C at 2 and E at 4.
    ComboStockTest() { world.quotes->AddBlock(L"B5", { A, B, C, D, E }); }
    // The preferred blocks belong to the property manager and not to this fixture, so a test that
    // sets them would change the block search of the tests after it unless they are cleared here.
    ~ComboStockTest() override { GetUIPropertyMgr()->settings.preferredBlocks.clear(); }

    // An empty stock or block leaves its key out of the command altogether, so Command(L"") names
    // neither and Command(L"", L"B5") names only the block.
    static Json::Value Command(const std::wstring& stock, const std::wstring& block = L"")
    {
        Json::Value command(Json::objectValue);
        command[L"Function"] = L"ChangeStock";
        if (!stock.empty()) command[L"Stock"] = stock;
        if (!block.empty()) command[L"Block"] = block;
        return command;
    }
    // The ChangeStock commands a window got through Do.
    std::vector<Json::Value> StockCommands(const ContentWindowHandle& window)
    {
        std::vector<Json::Value> commands;
        // Do carries other functions too, so the calls are narrowed by their "Function" value; the
        // order of sending is kept, and back() is the latest change.
        for (const WindowCall& call : CallsOf(CallsOfWindow(window), L"Do"))
            if (call.json[L"Function"].asString() == L"ChangeStock") commands.push_back(call.json);
        return commands;
    }
    // A window showing a stock of the five-stock block, with its list.
    CWWndCombo& OnFiveStockBlock(const STKPTR& stock)
    {
        CWWndCombo& window = MakeFull();
        // Two changes are made on purpose: this one makes B5 active, and after the next, which
        // names no block, the window holds the five stocks of B5 with the wanted one active.
        window.ChangeStock(Command(A.ToText(), L"B5"), false);
        window.ChangeStock(Command(stock.ToText()), false);
        // The set-up itself links and may give notices; both records are emptied so that a test
        // counts only what its own steps cause.
        world.activities->calls.clear();
        world.instructions->executed.clear();
        return window;
    }
};

TEST_F(ComboStockTest, StockOfTheActiveBlockKeepsItAndLinksOnlyRealChanges)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    window.ChangeStock(Command(A.ToText(), L"B5"), false);
    // The change to A was linked as well; without this the count of one below would not belong to
    // D alone.
    world.activities->calls.clear();

    window.ChangeStock(Command(D.ToText()), false);
    EXPECT_EQ(window.m_activeBlock, L"B5");
    EXPECT_EQ(window.m_activeStock, D);
    ASSERT_EQ(window.m_stockList.size(), 5u) << "the block's stocks";
    // D is the fourth of A, B, C, D, E, and the index counts from 0.
    EXPECT_EQ(window.m_activeStockIndex, 3);
    const Json::Value data = persistent->GetData();
    EXPECT_EQ(data[L"ActiveStock"].asString(), L"(1,D)");
    EXPECT_EQ(data[L"ActiveBlock"].asString(), L"B5");
    EXPECT_EQ(data[L"ActiveStockIndex"].asInt(), 3);
    // "Stocks" holds a key and not the stocks themselves; ReadStockListUnit follows the key to the
    // registered list.
    EXPECT_EQ(ReadStockListUnit(transient->GetData()[L"Stocks"]).size(), 5u) << "shared with the cell's windows";
    const auto activities = Activities();
    ASSERT_EQ(activities.size(), 1u);
    EXPECT_EQ(Text(activities[0]),
              "{\"ActivityParam\":{\"Block\":\"B5\",\"InChildFrame\":false,\"SourceType\":\"VekoKLine\",\"Stock\":\"(1,D)\"},"
              "\"Function\":\"Linkage\",\"Type\":\"Stock\"}\n");
    // The linkage names the combined window itself as its source, not the inner window that shows
    // the stock. The cast gives the interface pointer that the recorded handle holds.
    EXPECT_EQ(world.activities->calls.back().window.get(), static_cast<Veko::Interface::ContentWindowI*>(&window));

    // The inner windows already got commands from the earlier changes, so the repeat is measured
    // as a difference and not as a total.
    const std::size_t leftBefore = StockCommands(window.m_leftTopWindow).size();
    const std::size_t rightBefore = StockCommands(window.m_rightWindow).size();
    window.ChangeStock(Command(D.ToText()), false);
    EXPECT_TRUE(Activities().size() == 1u) << "the same stock again links nothing";
    // Repeating D is still forwarded to both inner windows; only the linkage activity depends on a
    // real change.
    EXPECT_EQ(StockCommands(window.m_leftTopWindow).size(), leftBefore + 1);
    EXPECT_EQ(StockCommands(window.m_rightWindow).size(), rightBefore + 1);
    EXPECT_EQ(StockCommands(window.m_rightWindow).back()[L"Stock"].asString(), L"(1,D)");

    // A change that came by linkage is not sent back.
    window.ChangeStock(Command(E.ToText()), true);
    EXPECT_EQ(window.m_activeStock, E);
    EXPECT_EQ(Activities().size(), 1u);
}

TEST_F(ComboStockTest, StockOutsideTheActiveBlockFindsItsBlock)
{
    // All four are of market 2 and none is in B5, so the active block cannot be kept and each must
    // be looked up.
    const STKPTR preferredStock(2, L"P"), system(2, L"S"), any(2, L"Y"), nowhere(2, L"N");
    world.quotes->AddBlock(L"PREF", { preferredStock });
    // "MISSING" is never added to the quotes, so the search has to pass over an unknown block and
    // go on to "PREF".
    GetUIPropertyMgr()->settings.preferredBlocks = { L"MISSING", L"PREF" };
    // This stock has an entry in both maps; getting "SYS" and not "ANY-S" is what shows the order
    // of the two lookups.
    world.advance->systemBlocks[system] = L"SYS";
    world.advance->anyBlocks[system] = L"ANY-S";
    world.advance->anyBlocks[any] = L"ANY";
    world.advance->resolvedBlock = L"RESOLVED";
    struct Case {
        STKPTR stock;
        const wchar_t* block;
        // How often the default resolution is expected to run; 0 shows that an earlier step
        // already found the block.
        int resolutions;
    };
    const Case cases[] = {
        { preferredStock, L"PREF", 0 },  // the first priority block that exists and holds it
        { system, L"SYS", 0 },           // its own block, system blocks first
        { any, L"ANY", 0 },
        { nowhere, L"RESOLVED", 1 },     // the default resolution
    };
    for (const Case& c : cases) {
        Units(L"{}");
        CWWndCombo& window = MakeFull();
        // Each round starts on B5, so that the next command, which names no block, really has to
        // leave the active one.
        window.ChangeStock(Command(A.ToText(), L"B5"), false);
        window.ChangeStock(Command(c.stock.ToText()), false);
        EXPECT_EQ(window.m_activeBlock, c.block) << platform::WideToUtf8(c.stock.ToText());
        EXPECT_EQ(window.m_activeStock, c.stock);
        EXPECT_EQ(world.advance->resolutions, c.resolutions);
        // The counter lives in the world and outlasts the window, so it is set back before the
        // next case.
        world.advance->resolutions = 0;
        window.PreDestroy({});
    }
}

TEST_F(ComboStockTest, DefaultStocksWhenTheCommandLeavesThemOpen)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    // A block without a stock shows its first one.
    window.ChangeStock(Command(L"", L"B5"), false);
    EXPECT_EQ(window.m_activeStock, A);

    // A stock that does not parse takes the default path: the configured block.
    world.stage.options->SetQuoteOption(L"内容窗口.K线/走势/闪电图.默认初始化品种版块", L"B5");
    window.ChangeStock(Command(L"garbage"), false);
    EXPECT_EQ(window.m_activeBlock, L"B5");
    EXPECT_EQ(window.m_activeStock, A);
    // The resolver was not asked: the configured block exists, and its first stock was enough.
    EXPECT_EQ(world.advance->resolutions, 0);

    // Without such a block the quote data resolves one.
    world.stage.options->SetQuoteOption(L"内容窗口.K线/走势/闪电图.默认初始化品种版块", L"NOBLOCK");
    // C is not the first stock of B5, so seeing it below proves that the resolver's stock was
    // taken and not the block's first one, which would be A.
    world.advance->resolved = C;
    world.advance->resolvedBlock = L"B5";
    window.ChangeStock(Command(L""), false);
    EXPECT_EQ(world.advance->resolutions, 1);
    EXPECT_EQ(window.m_activeStock, C);
}

TEST_F(ComboStockTest, WithoutGetDefaultOnlyTheListFollows)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    window.ChangeStock(Command(B.ToText(), L"B5"), false);
    // A copy of the whole unit, compared as text further down, so that a change to any saved key
    // would show and not only one to the stock or block.
    const Json::Value before = persistent->GetData();
    world.activities->calls.clear();
    // Both the stock and the block differ from what the window shows, so either one being taken
    // over would be noticed.
    Json::Value command = Command(E.ToText(), L"OTHER");
    command[L"GetDefaultStk"] = false;
    window.ChangeStock(command, false);
    EXPECT_EQ(window.m_activeStock, B);
    EXPECT_EQ(window.m_activeBlock, L"B5");
    EXPECT_EQ(Text(persistent->GetData()), Text(before));
    EXPECT_TRUE(Activities().empty());
    ASSERT_TRUE(window.m_pQuotationList);
    EXPECT_EQ(window.m_pQuotationList->List().SourceId(), L"B5") << "the list shows the active block";
    EXPECT_EQ(StockCommands(window.m_leftTopWindow).back()[L"GetDefaultStk"], Json::Value(false)) << "still forwarded";
}

TEST_F(ComboStockTest, OptionGroupShowsTheUnderlying)
{
    const STKPTR option(9, L"OPT"), underlying(9, L"UND");
    // The option world maps the option to its underlying; the command below still names the
    // option.
    world.options->subjects[option] = underlying;
    for (const int group : { 1001, 1002 }) {
        Units(L"{}");
        CWWndCombo& window = MakeFull();
        // The group has to be set before the change, because it decides the stock that becomes
        // active: group 1001 turns OPT into UND, while 1002 keeps OPT.
        window.m_linkageGroup = group;
        window.ChangeStock(Command(option.ToText(), L"B5"), false);
        EXPECT_EQ(window.m_activeStock, group == 1001 ? underlying : option) << group;
        window.PreDestroy({});
    }
}

TEST_F(ComboStockTest, SharedStockListIsTakenAndReplaced)
{
    // The list is registered as a service and its key returned. D stands at 1 in C, D, E but at 3
    // in B5, so the index tells which of the two lists is in use.
    const std::wstring given = SaveStockListUnit({ C, D, E });
    world.quotes->AddBlock(L"TWO", { A, B });
    Units(L"{}", L"{\"Stocks\": \"" + given + L"\"}");
    CWWndCombo& window = MakeFull();
    window.ChangeStock(Command(D.ToText(), L"B5"), false);
    EXPECT_EQ(window.m_stockList, (std::vector<STKPTR> { C, D, E })) << "another window's list";
    EXPECT_EQ(window.m_activeStockIndex, 1);

    // Moving to another block gives up the list that was handed in. A new list is registered under
    // a key of its own, and B stands at 1 in it.
    window.ChangeStock(Command(B.ToText(), L"TWO"), false);
    EXPECT_EQ(window.m_stockList, (std::vector<STKPTR> { A, B }));
    EXPECT_EQ(window.m_activeStockIndex, 1);
    const Json::Value key = transient->GetData()[L"Stocks"];
    EXPECT_EQ(ReadStockListUnit(key), (std::vector<STKPTR> { A, B }));
    EXPECT_FALSE(world.stage.stage.container->GetService(given)) << "the replaced list is unregistered at once";
    window.PreDestroy({});
    // The window's own list goes with PreDestroy, so the key is read into a local before that
    // call.
    EXPECT_FALSE(world.stage.stage.container->GetService(key.asString()));

    // Lists of no form: none taken, a stock outside any list stands at -1.
    for (const wchar_t* stocks : { L"12", L"\"unknown\"", L"[1, 2]", L"\"\"" }) {
        // The rounds build units such as {"Stocks": 12, "StockList": null}: a number, a key nobody
        // registered, an array and an empty text, each beside a null "StockList".
        Units(L"{}", std::wstring(L"{\"Stocks\": ") + stocks + L", \"StockList\": null}");
        CWWndCombo& other = MakeFull();
        // D is in B5, yet this first change does not fill the list from the block, which is why
        // the index is -1 and not 3.
        other.ChangeStock(Command(D.ToText(), L"B5"), false);
        EXPECT_TRUE(other.m_stockList.empty()) << platform::WideToUtf8(stocks);
        EXPECT_EQ(other.m_activeStockIndex, -1);
        other.PreDestroy({});
    }
    // "StockList" objects come before any key; a stock not in it stands last.
    Units(L"{}", L"{\"StockList\": [{\"MarketID\": 1, \"VKCode\": \"b\"}, {\"MarketID\": 1, \"VKCode\": \"C\"}]}");
    CWWndCombo& listed = MakeFull();
    listed.ChangeStock(Command(B.ToText(), L"B5"), false);
    EXPECT_EQ(listed.m_activeStockIndex, 0) << "codes compare ignoring case";
    // E is in B5 but not in the two listed stocks, so it gets the last index, 2 - 1 = 1, where an
    // empty list would give -1.
    listed.ChangeStock(Command(E.ToText(), L"B5"), false);
    EXPECT_EQ(listed.m_activeStockIndex, 1);
}

TEST_F(ComboStockTest, PreviousAndNextWrapWithANotice)
{
    Units(L"{}");
    CWWndCombo& window = OnFiveStockBlock(A);
    ASSERT_EQ(window.m_activeStockIndex, 0);
    // Going back from index 0 wraps to 5 - 1 = 4, which is E, and the notice says that the last
    // stock was reached.
    window.GoPrevNextStock(false);
    EXPECT_EQ(window.m_activeStockIndex, 4);
    EXPECT_EQ(window.m_activeStock, E);
    EXPECT_EQ(Notices(), std::vector<std::wstring> { L"回到最后一个品种！" });
    // A step reaches the inner windows as an ordinary ChangeStock command, with the block filled
    // in and "SubscribeNow" set.
    const Json::Value sent = StockCommands(window.m_leftTopWindow).back();
    EXPECT_EQ(sent[L"Block"].asString(), L"B5");
    EXPECT_EQ(sent[L"SubscribeNow"], Json::Value(true));
    EXPECT_EQ(Activities().size(), 1u);

    // The notice of the first wrap is dropped, so that the next check sees only the one for
    // wrapping forward from 4 to 0.
    world.instructions->executed.clear();
    window.GoPrevNextStock(true);
    EXPECT_EQ(window.m_activeStockIndex, 0);
    EXPECT_EQ(window.m_activeStock, A);
    EXPECT_EQ(Notices(), std::vector<std::wstring> { L"回到第一个品种！" });
    // From 0 to 1 nothing wraps, so the count of notices stays at one.
    window.GoPrevNextStock(true);
    EXPECT_EQ(window.m_activeStock, B);
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(ComboStockTest, StepsThatCannotBeTaken)
{
    Units(L"{}");
    CWWndCombo& window = OnFiveStockBlock(C);
    // The window answers "Disable" only to "EnableNextStock", and yet both directions are refused
    // below: the step back asks the same question as the step forward.
    window.m_rightWindow = ContentWindowHandle(new RefusingWindow);
    window.GoPrevNextStock(true);
    window.GoPrevNextStock(false);
    EXPECT_EQ(window.m_activeStock, C) << "an inner window refused";
    EXPECT_TRUE(Activities().empty());
    // The refusing window is taken out so that it cannot be the cause of what the following steps
    // do.
    window.m_rightWindow = ContentWindowHandle();

    // StepStock obeys this flag by itself, without any inner window having to refuse.
    window.m_changeStockEnabled = false;
    window.StepStock(1);
    EXPECT_EQ(window.m_activeStock, C);
    window.m_changeStockEnabled = true;

    // An empty list with no block to take one from.
    window.m_stockList.clear();
    // With the block name left in place the empty list would be filled from it, as the last part
    // of this test shows.
    window.m_activeBlock.clear();
    window.m_activeStockIndex = 0;
    // With no stocks the last index is 0 - 1 = -1, so the step back wraps there with its notice.
    // The step forward then goes to 0 with the other notice, and the active stock stays C
    // throughout.
    window.StepStock(-1);
    EXPECT_EQ(window.m_activeStockIndex, -1);
    window.StepStock(1);
    EXPECT_EQ(window.m_activeStockIndex, 0);
    EXPECT_EQ(Notices(), (std::vector<std::wstring> { L"回到最后一个品种！", L"回到第一个品种！" }));
    EXPECT_EQ(window.m_activeStock, C);

    // An empty list with the active block takes the block's stocks.
    window.m_activeBlock = L"B5";
    // The index is kept while the list is filled from B5, so the step goes from 2 to 3, which is
    // D.
    window.m_activeStockIndex = 2;
    window.StepStock(1);
    EXPECT_EQ(window.m_activeStock, D);
}

TEST_F(ComboStockTest, APageOpenedOnItsSavedStockStepsFromThatStock)
{
    // The first NewParam of a cell: its block's list is not loaded yet.
    Units(L"{\"ActiveBlock\": \"B5\", \"ActiveStock\": \"(1,C)\"}");
    CWWndCombo& window = MakeFull();
    // NewParam takes the block and stock from the persistent unit; no ChangeStock command is sent
    // by the test.
    window.DoCommand(L"NewParam", {});
    ASSERT_EQ(window.m_activeStock, C);
    window.StepStock(1);
    EXPECT_EQ(window.m_activeStock, D) << "the next of the saved stock, not the block's first";
    // From D at 3 two steps back pass C at 2 and end on B at 1.
    window.StepStock(-1);
    window.StepStock(-1);
    EXPECT_EQ(window.m_activeStock, B);

    // A stock the block does not hold keeps the old rule.
    Units(L"{\"ActiveBlock\": \"B5\", \"ActiveStock\": \"(1,Z)\"}");
    CWWndCombo& outside = MakeFull();
    outside.DoCommand(L"NewParam", {});
    // Brings back the state before any list is loaded. B5 does not hold Z, so the step counts from
    // -1 to 0 and shows A.
    outside.m_stockList.clear();
    outside.m_activeStockIndex = -1;
    outside.StepStock(1);
    EXPECT_EQ(outside.m_activeStock, A);
}

TEST_F(ComboStockTest, ReportPagesStepInTheReport)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params(L"VekoReport"));
    ASSERT_TRUE(window.m_leftTopWindow);
    EXPECT_FALSE(window.m_rightWindow);
    // An index that either step would change if the window moved through its own list; it must
    // still be 2 at the end.
    window.m_activeStockIndex = 2;
    window.GoPrevNextStock(true);
    window.GoPrevNextStock(false);
    // On a report page the step becomes a "NextStock" or "PrevStock" command to the left window,
    // which leaves the choice of the stock to the report.
    const auto calls = CallsOf(CallsOfWindow(window.m_leftTopWindow), L"Do");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Text(calls[0].json), "{\"Function\":\"NextStock\"}\n");
    EXPECT_EQ(Text(calls[1].json), "{\"Function\":\"PrevStock\"}\n");
    EXPECT_EQ(window.m_activeStockIndex, 2);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ComboStockTest, CycleLinkageReachesOnlyKLineCharts)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    // The given object is passed on with its "Cycle" value, and "Function" is added to it.
    window.ForwardCycleChange(Parse(L"{\"Cycle\": \"Day\"}"));
    const auto left = CallsOf(CallsOfWindow(window.m_leftTopWindow), L"Do");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Text(left[0].json), "{\"Cycle\":\"Day\",\"Function\":\"LinkageChangeCycle\"}\n");
    EXPECT_TRUE(CallsOf(CallsOfWindow(window.m_rightWindow), L"Do").empty());
}

TEST_F(ComboStockTest, SavedListSortIsTakenWhileTheFirstRowIsPending)
{
    Units(L"{\"QLSortType\": \"ST_NOWPRICE\", \"Ascending\": true}");
    CWWndCombo& window = MakeFull();
    ASSERT_TRUE(window.m_pQuotationList);
    CMiniQuotationList& list = window.m_pQuotationList->List();
    // The saved sort is left alone here although the unit holds one, because no first row is being
    // waited for.
    window.ChangeStock(Command(A.ToText(), L"B5"), false);
    EXPECT_FALSE(list.m_sortPending) << "no first row pending";
    // From here on a first row is pending, so the next change takes the saved sort: "ST_NOWPRICE"
    // becomes column 1, and the saved true becomes 1.
    window.m_pQuotationList->StartFirstRowTimer(300);
    window.ChangeStock(Command(B.ToText(), L"B5"), false);
    EXPECT_TRUE(list.m_sortPending);
    EXPECT_EQ(list.m_sortColumn, 1);
    EXPECT_EQ(list.m_ascending, 1);
}

}  // namespace combo_stock_test
