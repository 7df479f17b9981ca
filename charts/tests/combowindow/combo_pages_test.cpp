// The combined window's page types: what each one lays out, its level, the change of page
// type, and the page parameters written into the persistent data.
#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_pages_test {

using namespace combo_world;

// The library kit gets an empty script for four inner window types, so the layouts that need them
// can be created. "F10" and "TickWindow" are left out here, and RefusedChangesLeaveThePage depends
// on that to make a page change fail.
class ComboPagesTest : public ComboTest {
protected:
    ComboPagesTest()
    {
        for (const wchar_t* type : { L"TrendChart", L"KLineF1Chart", L"OptionTReportChart", L"OptionStrategy" })
            world.library->Kit().SetScript(type, {});
    }
    // An empty handle gives "none", so a missing window shows up as a readable mismatch and is not
    // dereferenced. The wide type name is converted because gtest prints narrow strings directly.
    static std::string TypeOf(const ContentWindowHandle& window)
    {
        return window ? platform::WideToUtf8(window->GetType()) : std::string("none");
    }
};

TEST_F(ComboPagesTest, AcceptedPageTypes)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params());
    // These names are matched exactly. The second loop shows the limits: "vekokline" differs only
    // in case and is refused, as are the empty text and "KLineChart", which is the type of an
    // inner window and not of a page.
    for (const wchar_t* type : { L"VekoTrend", L"VekoTick", L"VekoKLine", L"VekoReport", L"VekoOptionTReport",
                                 L"VekoTransactionDetail", L"VekoPriceVolumeDetail", L"VekoKLineF1", L"VekoItemInfo",
                                 L"VekoBasicInfo", L"VekoOptionStrategy" })
        EXPECT_TRUE(window.IsType(type)) << platform::WideToUtf8(type);
    // "MiniQuotatioList" is refused here although SwitchLayout accepts it in TheListPage, so
    // IsType must not be used to decide whether a layout exists.
    for (const wchar_t* type : { L"VekoArbCalendarSpreadReport", L"MiniQuotatioList", L"vekokline", L"", L"KLineChart" })
        EXPECT_FALSE(window.IsType(type)) << platform::WideToUtf8(type);
}

TEST_F(ComboPagesTest, ConstructionLaysOutThePageType)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params(L"VekoKLine"));
    EXPECT_EQ(TypeOf(window.m_leftTopWindow), "KLineChart");
    EXPECT_EQ(TypeOf(window.m_rightWindow), "ItemInfo");
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    EXPECT_EQ(window.GetType(), L"VekoKLine");
    // Construction alone already posts 10000008 once, with a null value. Tests that count this
    // message after a later change therefore clear the centre's calls first.
    EXPECT_EQ(Posts(10000008).size(), 1u);
    EXPECT_TRUE(Posts(10000008)[0].isNull());
}

TEST_F(ComboPagesTest, DetailPagesBelongToTheirCharts)
{
    Units(L"{}");
    CWWndCombo& kline = Make(Params(L"VekoKLine"));
    // The requested name is not the resulting one: a transaction detail asked for from a K-line
    // page becomes that chart's own detail page, VekoKLineF1.
    EXPECT_TRUE(kline.ApplyPageType({}, L"VekoTransactionDetail"));
    EXPECT_EQ(kline.m_pageType, L"VekoKLineF1");
    EXPECT_EQ(TypeOf(kline.m_leftTopWindow), "KLineF1Chart");

    // The number of windows created so far is kept to show that the second request builds nothing.
    // It still returns true, so a caller can't tell from the result whether the layout was
    // rebuilt.
    const std::size_t made = world.windows->creations.size();
    EXPECT_TRUE(kline.ApplyPageType({}, L"VekoTransactionDetail")) << "already there";
    EXPECT_EQ(kline.m_pageType, L"VekoKLineF1");
    EXPECT_EQ(world.windows->creations.size(), made);

    CWWndCombo& report = Make(Params(L"VekoReport"));
    // A report page has no detail page of its own, so ApplyPageType refuses before touching the
    // layout, and both the page type and the left-top window stay.
    EXPECT_FALSE(report.ApplyPageType({}, L"VekoTransactionDetail"));
    EXPECT_EQ(report.m_pageType, L"VekoReport");
    EXPECT_EQ(TypeOf(report.m_leftTopWindow), "ReportChart");

    // The layout alone falls back to the chart's page.
    EXPECT_TRUE(report.SwitchLayout({}, L"VekoTransactionDetail"));
    // SwitchLayout does not refuse as ApplyPageType does. From VekoReport the same request ends at
    // VekoTrend, and m_pageType, GetType and the inner windows all have to agree on the page
    // reached.
    EXPECT_EQ(report.m_pageType, L"VekoTrend");
    EXPECT_EQ(report.GetType(), L"VekoTrend");
    EXPECT_EQ(TypeOf(report.m_leftTopWindow), "TrendChart");
    EXPECT_EQ(TypeOf(report.m_rightWindow), "ItemInfo");
    // The page is VekoTrend at this point, so the K-line detail has no K-line page to belong to
    // and the request lands on VekoKLine.
    EXPECT_TRUE(report.SwitchLayout({}, L"VekoKLineF1")) << "not from a K-line page: the K-line page";
    EXPECT_EQ(report.m_pageType, L"VekoKLine");
}

TEST_F(ComboPagesTest, LevelsFromTheTableTheConfigurationAndTheCell)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params(L"VekoReport"));
    // The level without any override: 2 for VekoReport, then 1 for VekoOptionTReport and 0 for
    // VekoKLine below. It is handed on to the inner windows and so has to be set again whenever
    // they are replaced.
    EXPECT_EQ(window.GetLinkGroup(), 2);
    EXPECT_EQ(window.m_leftTopWindow->GetLinkGroup(), 2) << "the inner windows get it";
    EXPECT_TRUE(window.ApplyPageType({}, L"VekoOptionTReport"));
    EXPECT_EQ(window.GetLinkGroup(), 1);
    EXPECT_TRUE(window.ApplyPageType({}, L"VekoKLine"));
    EXPECT_EQ(window.GetLinkGroup(), 0);
    // An entry in m_cwLevels takes the place of the built-in value for that page type: VekoReport
    // gives 7 from here on where it gave 2 above.
    window.m_cwLevels[L"VekoReport"] = 7;
    EXPECT_TRUE(window.ApplyPageType({}, L"VekoReport"));
    EXPECT_EQ(window.GetLinkGroup(), 7);
    // A level in the cell's persistent data applies to whatever page type comes next:
    // VekoOptionTReport gives 4 here instead of its 1.
    persistent->SetData(Parse(L"{\"CWLevel\": 4}"));
    EXPECT_TRUE(window.ApplyPageType({}, L"VekoOptionTReport"));
    EXPECT_EQ(window.GetLinkGroup(), 4);
    // The same number as text is not converted. The level then falls back to the one for the page
    // type, which for VekoReport is still the 7 set above.
    persistent->SetData(Parse(L"{\"CWLevel\": \"4\"}"));
    EXPECT_TRUE(window.ApplyPageType({}, L"VekoReport"));
    EXPECT_EQ(window.GetLinkGroup(), 7) << "no int: the default";
}

TEST_F(ComboPagesTest, RefusedChangesLeaveThePage)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params(L"VekoKLine"));
    // The handle is kept to compare identity. If a refused change rebuilt the same layout, the
    // type names would still match, but this pointer would differ.
    const ContentWindowHandle left = window.m_leftTopWindow;
    // Without this the message posted by the construction would still be on record and the check
    // for no posts after the loop would fail.
    world.stage.stage.centre->calls.clear();
    // The four cases fail for different reasons: VekoBasicInfo and VekoTick are accepted page
    // types whose inner window can't be created, the other two are no page types. In all four the
    // old page must survive, so creation has to succeed before anything is replaced.
    for (const wchar_t* type : { L"VekoBasicInfo", L"Unknown", L"", L"VekoTick" }) {
        EXPECT_FALSE(window.ApplyPageType({}, type)) << platform::WideToUtf8(type);  // "F10", "TickWindow" unknown
        EXPECT_EQ(window.m_pageType, L"VekoKLine");
        EXPECT_EQ(window.GetType(), L"VekoKLine");
        EXPECT_EQ(window.m_leftTopWindow.get(), left.get());
    }
    EXPECT_TRUE(Posts(10000008).empty());

    // With m_enableChangeCW off, even a valid page type is refused. m_maximized overrides that
    // lock, which is why the same call succeeds two lines later without the flag being restored.
    window.m_enableChangeCW = false;
    EXPECT_FALSE(window.ApplyPageType({}, L"VekoReport"));
    window.m_maximized = true;
    EXPECT_TRUE(window.ApplyPageType({}, L"VekoReport")) << "a maximised cell may change";
}

TEST_F(ComboPagesTest, ParametersThatReachTheInnerWindows)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params(L"VekoReport"));
    // Cycle and DBOP are both given empty on purpose, since the two follow different rules: the
    // first is passed on as it is, the second is dropped when empty. An inner window can thus tell
    // an empty Cycle from an absent one.
    EXPECT_TRUE(window.ApplyPageType({ { L"Cycle", L"" },
                                       { L"Interval", L"5" },
                                       { L"DBOP", L"" },
                                       { L"ShowQList", L"" },
                                       { L"InChildFrame", L"1" },
                                       { L"Other", L"x" } },
                                     L"VekoKLine"));
    // The parameters are read from the latest creation record, so they are what a new inner window
    // was made with and not what it was told afterwards.
    const TextMap& made = world.windows->creations.back().params;
    EXPECT_EQ(made.count(L"Cycle"), 1u) << "copied also when empty";
    EXPECT_EQ(made.at(L"Interval"), L"5");
    EXPECT_EQ(made.count(L"DBOP"), 0u) << "only when not empty";
    // ShowQList is used by the combined window itself and not passed on. It ends in
    // m_quotationListAllowed, where the empty text given here leaves the list allowed and "false"
    // in the next change forbids it.
    EXPECT_EQ(made.count(L"ShowQList"), 0u);
    EXPECT_EQ(made.count(L"Other"), 0u);
    EXPECT_TRUE(window.m_quotationListAllowed);
    EXPECT_TRUE(window.ApplyPageType({ { L"ShowQList", L"false" } }, L"VekoReport"));
    EXPECT_FALSE(window.m_quotationListAllowed);
}

TEST_F(ComboPagesTest, AChangeRelinksAndReloads)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params(L"VekoReport"));
    // The parent is set before the page change, so the test can see whether the newly created
    // inner windows are given it too.
    window.SetParent(page.GetSafeHwnd());
    window.m_linkageGroup = 1003;
    world.activities->calls.clear();
    EXPECT_TRUE(window.ApplyPageType({}, L"VekoKLine"));
    // Only the end of the record is compared, because the change may cause other calls earlier. If
    // fewer calls were recorded than expected, the unsigned subtraction wraps and substr throws
    // std::out_of_range, which also fails the test.
    const std::string order = world.activities->Order();
    EXPECT_EQ(order.substr(order.size() - std::string("RemoveAcceptor RemoveAcceptor RemoveAcceptor AddAcceptor:1003 "
                                                      "AddAcceptor:1003 AddAcceptor:1003")
                                              .size()),
              "RemoveAcceptor RemoveAcceptor RemoveAcceptor AddAcceptor:1003 AddAcceptor:1003 AddAcceptor:1003");
    // The combined window registers itself last, after its inner windows. The cast yields the
    // address of the interface base, which is the form in which the window is recorded.
    EXPECT_EQ(world.activities->calls.back().window.get(), static_cast<Veko::Interface::ContentWindowI*>(&window));
    const auto left = CallsOfWindow(window.m_leftTopWindow);
    // One reload and no more: the new left-top window has to read the page's data after the
    // change, but a second NewParam would make it do the work twice.
    EXPECT_EQ(CallsOf(left, L"DoCommand", L"NewParam").size(), 1u);
    ASSERT_FALSE(CallsOf(left, L"SetParent").empty());
    EXPECT_EQ(CallsOf(left, L"SetParent").back().numbers, std::vector<long> { static_cast<long>(page.GetSafeHwnd().value) });
    EXPECT_TRUE(window.IsShown());
}

TEST_F(ComboPagesTest, TheListPage)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params(L"VekoKLine"));
    world.stage.stage.centre->calls.clear();
    // The list page is reached by SwitchLayout, not ApplyPageType. It sets m_showQuotationList as
    // a side effect, has level 0 and is announced with a single 10000008 like other pages.
    EXPECT_TRUE(window.SwitchLayout({}, L"MiniQuotatioList"));
    EXPECT_TRUE(window.m_showQuotationList);
    EXPECT_EQ(window.m_pageType, L"MiniQuotatioList");
    EXPECT_EQ(window.GetType(), L"MiniQuotatioList");
    EXPECT_EQ(window.GetLinkGroup(), 0);
    EXPECT_EQ(Posts(10000008).size(), 1u);
}

TEST_F(ComboPagesTest, PageChangeParameters)
{
    // Old values are stored for stock, blocks and group, so that a value that was replaced can be
    // told from one that was kept because the parameters did not mention it.
    Units(L"{\"ActiveStock\": \"(1,OLD)\", \"Blocks\": [{\"BlockID\": \"old\"}], \"LinkageGroup\": 1003}");
    CWWndCombo& window = Make(Params(L"VekoReport"));
    window.m_linkageGroup = 1003;
    // Set to false so that a reset by an absent EnableChangeStock would show. ReapplyParams does
    // reset it in that case, so the two paths must not be merged without care.
    window.m_changeStockEnabled = false;
    // The block text is cut at the commas and empty pieces are kept: "a,,b" gives three entries,
    // the middle one with an empty BlockID.
    EXPECT_TRUE(window.ApplyPageType({ { L"Blocks", L"a,,b" }, { L"ActiveBlock", L"a" }, { L"InterruptLinkage", L"True" } },
                                     L"VekoKLine"));
    Json::Value data = persistent->GetData();
    EXPECT_EQ(Text(data[L"Blocks"]), "[{\"BlockID\":\"a\"},{\"BlockID\":\"\"},{\"BlockID\":\"b\"}]\n");
    EXPECT_EQ(data[L"ActiveBlock"].asString(), L"a");
    EXPECT_EQ(data[L"ActiveStock"].asString(), L"(1,OLD)") << "not given: kept";
    // Interrupting moves the cell from group 1003 to 1002, and the new number is written to the
    // persistent data as well, so that a later NewParam does not bring the old group back.
    EXPECT_EQ(window.m_linkageGroup, 1002) << "interrupted, ignoring case";
    EXPECT_EQ(data[L"LinkageGroup"].asInt(), 1002);
    EXPECT_FALSE(window.m_changeStockEnabled) << "absent: as it was";

    EXPECT_TRUE(window.ApplyPageType({ { L"EnableChangeStock", L"TRUE" }, { L"ActiveStock", L"(1,NEW)" } }, L"VekoReport"));
    EXPECT_TRUE(window.m_changeStockEnabled);
    EXPECT_EQ(persistent->GetData()[L"ActiveStock"].asString(), L"(1,NEW)");
    // When the parameter is present, anything that does not read as true in some case switches the
    // flag off: "TRUE" set it above, "yes" clears it.
    EXPECT_TRUE(window.ApplyPageType({ { L"EnableChangeStock", L"yes" } }, L"VekoKLine"));
    EXPECT_FALSE(window.m_changeStockEnabled);
}

TEST_F(ComboPagesTest, ReappliedParameters)
{
    Units(L"{\"ActiveStock\": \"(1,OLD)\"}");
    TextMap params = Params(L"VekoKLine");
    // The group comes from the construction parameters here, as text, and the window holds it as
    // the number 1003.
    params[L"LinkageGroup"] = L"1003";
    CWWndCombo& window = Make(params);
    window.m_changeStockEnabled = false;
    world.activities->calls.clear();
    // Three inputs that are not taken as given: a lower-case "true" does not interrupt, a Cycle
    // without "Assigned" is not stored, and a number for ActiveBlock is written as an empty text.
    window.ReapplyParams(Parse(L"{\"InterruptLinkage\": \"true\", \"Cycle\": \"Day\", \"ActiveBlock\": 5}"));
    Json::Value data = persistent->GetData();
    EXPECT_EQ(window.m_linkageGroup, 1003) << "only \"TRUE\" interrupts here";
    EXPECT_TRUE(world.activities->calls.empty());
    EXPECT_TRUE(window.m_changeStockEnabled) << "absent: set";
    EXPECT_FALSE(data.isMember(L"CurrentCycle")) << "no \"Assigned\"";
    EXPECT_EQ(data[L"ActiveBlock"].asString(), L"") << "no text: empty";
    EXPECT_EQ(CallsOf(CallsOfWindow(window.m_leftTopWindow), L"DoCommand", L"NewParam").size(), 1u);

    // With "Assigned" present the cycle is stored, but under another name: Cycle becomes
    // CurrentCycle, while Interval keeps its own. Blocks takes the comma form, so "x,y" gives two
    // entries.
    window.ReapplyParams(Parse(L"{\"InterruptLinkage\": \"TRUE\", \"Assigned\": {\"x\": 1}, \"Cycle\": \"Day\","
                               L" \"Interval\": 3, \"EnableChangeStock\": \"false\", \"Blocks\": \"x,y\"}"));
    data = persistent->GetData();
    EXPECT_EQ(window.m_linkageGroup, 1002);
    EXPECT_EQ(data[L"LinkageGroup"].asInt(), 1002);
    // The calls were cleared before the first ReapplyParams, which made none, so this is the
    // complete record of the interruption: everything leaves the old group before anything joins
    // 1002.
    EXPECT_EQ(world.activities->Order(),
              "RemoveAcceptor RemoveAcceptor RemoveAcceptor AddAcceptor:1002 AddAcceptor:1002 AddAcceptor:1002");
    EXPECT_FALSE(window.m_changeStockEnabled);
    EXPECT_EQ(Text(data[L"Assigned"]), "{\"x\":1}\n");
    EXPECT_EQ(data[L"CurrentCycle"].asString(), L"Day");
    EXPECT_EQ(data[L"Interval"].asInt(), 3);
    EXPECT_EQ(data[L"Blocks"].size(), 2u);
    EXPECT_EQ(data[L"ActiveStock"].asString(), L"(1,OLD)");

    const std::wstring blocks = L"[{\"BlockID\": \"B1\"}, {\"BlockID\": \"B2\"}]";
    // The object is built by hand because its members hold JSON as text. Going through Parse would
    // need the inner quotes escaped.
    Json::Value given(Json::objectValue);
    given[L"ReInitMultiBlocks"] = blocks;
    given[L"ReInitBlocks"] = L"[{\"BlockID\": \"R1\"}]";
    window.ReapplyParams(given);
    data = persistent->GetData();
    EXPECT_EQ(data[L"ReInitMultiBlocks"].asString(), blocks) << "stored unchanged";
    // Re-initialising drops the stored stock, since it belonged to the old blocks, and makes the
    // first block of the list active. With both lists given that is B1, not R1.
    EXPECT_FALSE(data.isMember(L"ActiveStock"));
    EXPECT_EQ(data[L"ActiveBlock"].asString(), L"B1") << "the multi-block list wins";

    // No block list, as the desktop's view menu sends "null" for an entry without one, or a
    // text that is no JSON: the texts are kept and the page keeps its stock and block.
    for (const wchar_t* none : { L"null\n", L"not json [" }) {
        // The data is set anew in each round, because the re-initialisation above removed
        // ActiveStock and a kept value could not be seen otherwise.
        persistent->SetData(Parse(L"{\"ActiveStock\": \"(1,OLD)\", \"ActiveBlock\": \"X\"}"));
        Json::Value texts(Json::objectValue);
        texts[L"ReInitBlocks"] = none;
        texts[L"ReInitMultiBlocks"] = none;
        window.ReapplyParams(texts);
        data = persistent->GetData();
        EXPECT_EQ(data[L"ReInitBlocks"].asString(), none);
        EXPECT_EQ(data[L"ActiveBlock"].asString(), L"X");
        EXPECT_EQ(data[L"ActiveStock"].asString(), L"(1,OLD)");
    }
    // An empty list re-initialises without a block.
    window.ReapplyParams(Parse(L"{\"ReInitBlocks\": \"[]\"}"));
    // The text "[]" differs from "null" in the loop above: it parses as a list, so the page is
    // re-initialised. ActiveBlock changes from X to an empty text and ActiveStock is removed.
    data = persistent->GetData();
    EXPECT_EQ(data[L"ActiveBlock"].asString(), L"");
    EXPECT_FALSE(data.isMember(L"ActiveStock"));

    // Without persistent data only the reload is left.
    world.stage.stage.container->UnregisterService(persistentId);
    // A new window is made because the persistent data was unregistered just before, and this one
    // has to start without it.
    CWWndCombo& bare = Make(Params(L"VekoKLine"));
    bare.m_changeStockEnabled = false;
    bare.ReapplyParams(Parse(L"{\"EnableChangeStock\": \"true\"}"));
    // Even a flag that lives in the window itself is not updated when there is no persistent data,
    // so the parameter is ignored and the inner windows are still reloaded once.
    EXPECT_FALSE(bare.m_changeStockEnabled);
    EXPECT_EQ(CallsOf(CallsOfWindow(bare.m_leftTopWindow), L"DoCommand", L"NewParam").size(), 1u);
}

}  // namespace combo_pages_test
