// The K-line content window's function commands, its notices from the normal centre, the page's
// "TransferMsg", and the chart's element messages that answer through an address or toggle a
// state; the chart's posts are recorded by a content window standing in for the page's cell.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "RecordingServices.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineMessages.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "sdk/component/AlarmMgrI.h"
#include "platform/codec.h"
#include "sdk/json/json_helpers.h"
#include "testing/RecordingContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_window_commands_test {

using infopaneltest::PanelStage;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// The instrument shared by most tests: market 2000, code rb2705. Its text form is "(2000,rb2705)",
// the shape in which the chart and the data units hand instruments around as text.
const STKPTR Rb(2000, L"rb2705");

// One recorded post. The defaulted comparison covers the three values, so a whole vector of
// expected posts can be compared at once, order and count included.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// Builds one real window with its real chart, but points the chart's content window at a recorder.
// What the chart posts therefore ends in the recorder, and a test reads it back through Posts().
// Tests that need the window itself to answer put it back into m_contentWindow first.
class KLineWindowCommands : public testing::Test {
protected:
    KLineWindowCommands()
    {
        stage.quotes->Add(Rb, 1, 0);
        // The two data units must exist before the window, because the window's parameters name
        // them by the ids returned here.
        persistent = stage.AddUnit();
        transient = stage.AddUnit();
        window = Handle<CWKLineSingle>(new CWKLineSingle(
            { { L"PersistentDataID", persistent }, { L"TransientDataID", transient } }, L"KLineChart"));
        chart = window->m_chart;
        // The recorder takes the place of the window after construction, so posts made while the
        // window was being built are not in the record.
        chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(recorder.get());
    }
    ~KLineWindowCommands() override
    {
        // Whatever is still queued is delivered while the recorder is still the chart's content
        // window.
        platform::headless::PumpUntilIdle();
        // The chart gets its real window back before it is torn down. Some tests have already
        // called PreDestroy themselves; the window then has no chart left, hence the check, and
        // the PreDestroy below runs a second time on the same window.
        if (window->m_chart) window->m_chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
        window->PreDestroy({});
        platform::headless::PumpUntilIdle();
    }
    // What the chart posted and sent since the last call.
    std::vector<Posted> Posts()
    {
        // Posts travel through the message queue, so the queue is run empty before the recorder is
        // read; otherwise a post could show up in the following call's result.
        platform::headless::PumpUntilIdle();
        const auto calls = recorder->Calls();
        std::vector<Posted> out;
        // The recorder's list keeps growing; only the entries from seen onwards are new. With 3
        // calls seen and 5 recorded, entries 3 and 4 are returned and seen becomes 5.
        for (std::size_t i = seen; i < calls.size(); ++i) out.push_back({ calls[i].message, calls[i].wParam, calls[i].lParam });
        seen = calls.size();
        return out;
    }
    Json::Value Do(const Json::Value& input) { return window->Do(input); }
    // Builds the object a page sends: "Function" selects the command and the members are its
    // arguments. Being static, it needs no fixture state and can fill the case tables.
    static Json::Value Command(const wchar_t* function, std::initializer_list<std::pair<const wchar_t*, Json::Value>> members = {})
    {
        Json::Value input(Json::objectValue);
        input[L"Function"] = function;
        for (const auto& [key, value] : members) input[key] = value;
        return input;
    }
    // Reads the unit's data anew on each call, so a check after a command sees what that command
    // wrote.
    Json::Value Unit(const std::wstring& name) { return stage.Unit(name)->GetData(); }

    // The declaration order matters: members are destroyed in reverse, so the window goes first,
    // then the recorder, and the stage with its services last.
    PanelStage stage;
    std::wstring persistent;
    std::wstring transient;
    Handle<chartstest::RecordingContentWindow> recorder { new chartstest::RecordingContentWindow };
    Handle<CWKLineSingle> window;
    CKLineWindowSingleGraph* chart { nullptr };
    std::size_t seen { 0 };
};

// Runs each command and checks two things: the direct answer is null, and exactly the listed
// messages were posted. Commands that answer directly or change the chart without a post follow
// after the table.
TEST_F(KLineWindowCommands, FunctionCommandsPostTheirElementMessages)
{
    struct Case {
        Json::Value input;
        std::vector<Posted> posts;
    };
    // Argument texts are compared with their case. "Backward" gives the cycle direction 0 while
    // "backward" gives 1, the same as no direction. For ExcludeRight "BackWard" gives 2, but
    // "Backward" falls back to 0, the value without a direction. For ChangeCoordSystem wParam
    // comes from CoordSystem and lParam from CoordType, so Logarithmic with GoldenSection posts 2
    // and 5, and a missing CoordSystem counts as 0.
    const Case cases[] = {
        { Command(L"ZoomIn"), { { 10035, 1, 0 } } },
        { Command(L"KLineZoomOut"), { { 10035, 0, 0 } } },
        { Command(L"ShowOlvpIndex"), { { 10043, 0, 0 } } },
        { Command(L"ClearOlvpIndex"), { { 10048, 0, 0 } } },
        { Command(L"CirculateKLineCycle", { { L"Direction", L"Backward" } }), { { 10045, 0, 0 } } },
        { Command(L"CirculateKLineCycle", { { L"Direction", L"backward" } }), { { 10045, 1, 0 } } },
        { Command(L"CirculateKLineCycle"), { { 10045, 1, 0 } } },
        { Command(L"ExcludeRight", { { L"ExcludeDirection", L"Forward" } }), { { 10036, 1, 0 } } },
        { Command(L"ExcludeRight", { { L"ExcludeDirection", L"BackWard" } }), { { 10036, 2, 0 } } },
        { Command(L"ExcludeRight", { { L"ExcludeDirection", L"Backward" } }), { { 10036, 0, 0 } } },
        { Command(L"ExcludeRight"), { { 10036, 0, 0 } } },
        { Command(L"IntervalStatistics"), { { 10034, 0, 0 } } },
        { Command(L"DeleteOlvpStocks"), { { 10046, 0, 0 } } },
        { Command(L"AddOlvpStocks"), { { 10021, 0, 0 } } },
        { Command(L"ChangeViewCnt", { { L"ViewNum", 4 } }), { { 10022, 4, 0 } } },
        { Command(L"MouseDragKLine"), { { 10033, 0, 0 } } },
        { Command(L"ChangeCoordSystem", { { L"CoordType", L"Percentage" } }), { { 10030, 0, 2 } } },
        { Command(L"ChangeCoordSystem", { { L"CoordSystem", L"Logarithmic" }, { L"CoordType", L"GoldenSection" } }),
          { { 10030, 2, 5 } } },
        { Command(L"ChangeCoordSystem", { { L"CoordSystem", L"ordinary" }, { L"CoordType", L"Equal" } }),
          { { 10030, 0, 3 } } },
        { Command(L"HelpFunc"), { { 20086, 0, 0 } } },
        { Command(L"ModifyFunc"), { { 20087, 0, 0 } } },
        { Command(L"ModifyIndexParam"), { { 20088, 0, 0 } } },
        { Command(L"DownChangeIndex"), { { 20091, 0, 0 } } },
        { Command(L"UpChangeIndex"), { { 20092, 0, 0 } } },
        { Command(L"ShowItemInfo"), { { 1037, 0, 0 } } },
        // Without the content-window service no window is active.
        { Command(L"ReverseAllCoord"), {} },
        { Command(L"NoSuchFunction"), {} },
    };
    // Posts() empties the record at the end of each round, so a stray message is blamed on the
    // command that caused it; the command's own text is printed on failure.
    for (const Case& c : cases) {
        EXPECT_TRUE(Do(c.input).isNull()) << platform::WideToUtf8(JsonValueToString(c.input));
        EXPECT_EQ(Posts(), c.posts) << platform::WideToUtf8(JsonValueToString(c.input));
    }
    // This command answers at once with an object instead of posting. The size check pins that the
    // answer holds nothing besides the index.
    const Json::Value index = Do(Command(L"GetActiveGraphIdx"));
    ASSERT_TRUE(index.isObject());
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index[L"SubGraphIdx"].asInt(), 0);

    // Starting from 3 shows that the command replaces the stored scope even by a smaller one:
    // RepaintTop gives 1, and without a PaintMode the scope becomes 17.
    chart->m_paintScope = 3;
    Do(Command(L"KLineRepaint", { { L"PaintMode", L"RepaintTop" } }));
    EXPECT_EQ(chart->m_paintScope, 1);
    Do(Command(L"KLineRepaint"));
    EXPECT_EQ(chart->m_paintScope, 17);
}

// The steps build on each other: each command starts from the cycle and the unit contents left by
// the one before, so their order cannot be changed freely.
TEST_F(KLineWindowCommands, CycleAndIndicatorCommandsWriteThePagesDataUnits)
{
    // The interval stays the number it was given as, while the text "1" for Assigned can be read
    // back as the integer 1. GetCurrentCycle below answers with the same two persistent values.
    Do(Command(L"ChangeCycle", { { L"Cycle", L"KLine_AnyMin" }, { L"Interval", 7 }, { L"Assigned", L"1" } }));
    EXPECT_EQ(Unit(persistent)[L"CurrentCycle"].asString(), L"KLine_AnyMin");
    EXPECT_EQ(Unit(persistent)[L"Interval"], Json::Value(7)) << "copied as given";
    EXPECT_EQ(Unit(transient)[L"Assigned"].asInt(), 1);
    EXPECT_EQ(Posts(), (std::vector<Posted> { { 10020, 0, 0 } }));
    const Json::Value current = Do(Command(L"GetCurrentCycle"));
    EXPECT_EQ(current[L"CurrentCycle"].asString(), L"KLine_AnyMin");
    EXPECT_EQ(current[L"Interval"], Json::Value(7));

    // With Cycle2 the cycle and its interval go straight into the chart's fields. The missing
    // Cycle clears CurrentCycle instead of leaving KLine_AnyMin there, the missing Assigned
    // returns to 0, and the message now carries wParam 1.
    Do(Command(L"ChangeCycle", { { L"Cycle2", L"KLine_Min" }, { L"Interval", L"1" }, { L"Immediate", true } }));
    EXPECT_EQ(chart->m_cycle, L"KLine_Min");
    EXPECT_EQ(chart->m_cycleParam, L"1");
    EXPECT_TRUE(Unit(persistent)[L"CurrentCycle"].isNull()) << "no Cycle given";
    EXPECT_EQ(Unit(transient)[L"Assigned"].asInt(), 0);
    EXPECT_EQ(Posts(), (std::vector<Posted> { { 10020, 1, 0 } }));

    // Coming from "SearchResult" sets Replace, and a missing SubGraphIdx is stored as -1. The
    // overlap does not go into a unit check here; it shows as wParam 1 of the posted message.
    Do(Command(L"ChangeTechIndex", { { L"Identity", L"MACD" }, { L"InstructFrom", L"SearchResult" }, { L"Overlap", L"true" } }));
    EXPECT_EQ(Unit(transient)[L"IndexToChange"].asString(), L"MACD");
    EXPECT_TRUE(Unit(transient)[L"Replace"].asBool());
    EXPECT_EQ(Unit(transient)[L"SubGraphIdx"].asInt(), -1);
    EXPECT_EQ(Posts(), (std::vector<Posted> { { 10024, 1, 0 } }));
    // Overlap is a JSON boolean this time, so wParam is 0 although the value is true. The sub
    // graph index 2 overwrites the -1 of the call before.
    Do(Command(L"ChangeTechIndex", { { L"Identity", L"KDJ" }, { L"SubGraphIdx", 2 }, { L"Overlap", true } }));
    EXPECT_FALSE(Unit(transient)[L"Replace"].asBool());
    EXPECT_EQ(Unit(transient)[L"SubGraphIdx"].asInt(), 2);
    EXPECT_EQ(Posts(), (std::vector<Posted> { { 10024, 0, 0 } })) << "only the text \"true\" overlaps";

    // "LinkageChangeCycle" follows the other chart's cycle, never its instrument.
    chart->m_dataKey.Stock = Rb;
    // Without any member the command keeps the current cycle, KLine_Min from the Cycle2 step
    // above, instead of emptying it.
    Do(Command(L"LinkageChangeCycle"));
    EXPECT_EQ(chart->m_cycle, L"KLine_Min");
    // The linked instrument hc2705 differs from the chart's rb2705 on purpose: the cycle must
    // change to the day while the chart's instrument stays.
    Do(Command(L"LinkageChangeCycle", { { L"Stock", L"(2000,hc2705)" }, { L"Cycle", L"KLine_Day" }, { L"CycleParam", L"1" } }));
    EXPECT_EQ(chart->m_cycle, L"KLine_Day");
    EXPECT_EQ(chart->m_dataKey.Stock, Rb);
}

// A window built without unit ids has nowhere to read or write its state. Asking for the cycle
// answers null and changing the indicator posts nothing, but changing the cycle still posts its
// message.
TEST_F(KLineWindowCommands, WithoutDataUnitsOnlyTheCyclesMessageIsPosted)
{
    // This is a second window beside the fixture's. Its chart is pointed at the same recorder, so
    // Posts() collects from both.
    const Handle<CWKLineSingle> bare(new CWKLineSingle({}, L"KLineChart"));
    bare->m_chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(recorder.get());
    EXPECT_TRUE(bare->Do(Command(L"GetCurrentCycle")).isNull());
    bare->Do(Command(L"ChangeTechIndex", { { L"Identity", L"MACD" } }));
    EXPECT_TRUE(Posts().empty());
    bare->Do(Command(L"ChangeCycle", { { L"Cycle", L"KLine_Min" } }));
    EXPECT_EQ(Posts(), (std::vector<Posted> { { 10020, 0, 0 } }));
    // The same order as in the fixture's destructor: the real window goes back into the chart
    // before PreDestroy.
    bare->m_chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(bare.get());
    bare->PreDestroy({});
}

// A refresh drops the series of the main instrument first and then those of the overlaid ones, and
// the expected vectors fix that order.
TEST_F(KLineWindowCommands, RefreshDataDropsTheCachedSeriesTheSecondsFromTheTicks)
{
    const STKPTR hc(2000, L"hc2705");
    chart->m_overlayStocks = { hc };
    // Builds the key text from instrument and type alone, leaving the other fields at their
    // defaults. It matches the chart's text only if the chart's key has defaults there too.
    const auto key = [](const STKPTR& stock, const wchar_t* type) {
        Veko::DataKey k;
        k.Stock = stock;
        k.DataType = type;
        return k.ToText();
    };
    // For KLine_Day the day series itself is dropped. Seconds bars are made from the ticks, so for
    // KLine_5Second the dropped type is "Tick" and no key with the seconds type appears.
    for (const auto& [cycle, dropped] : { std::pair { L"KLine_Day", L"KLine_Day" }, { L"KLine_5Second", L"Tick" } }) {
        stage.quotes->dropped.clear();
        // A fresh key removes what the round before left in the other fields, which would
        // otherwise become part of the key text.
        chart->m_dataKey = Veko::DataKey();
        chart->m_dataKey.Stock = Rb;
        chart->m_dataKey.DataType = cycle;
        EXPECT_TRUE(Do(Command(L"RefreshData")).isNull());
        EXPECT_EQ(stage.quotes->dropped, (std::vector<std::wstring> { key(Rb, dropped), key(hc, dropped) }))
            << platform::WideToUtf8(cycle);
    }
}

TEST_F(KLineWindowCommands, NoticesOfTheNormalCentreBecomeElementMessages)
{
    const std::uint32_t notices[] = { 10000315, 58007169, 58007170, 10000874, 10000859, 58007160,
                                      10000880, 10000855, 58007159, 10000304, 10000303, 10000311,
                                      10000863, 10000875, 58007053, 58007026, 10000869 };
    // Exactly one listener per notice, the fixture's window. The assertion also makes the access
    // to element 0 in deliver valid.
    for (const std::uint32_t notice : notices) ASSERT_EQ(stage.normal->registered[notice].size(), 1u) << notice;
    EXPECT_EQ(stage.highPerformance->registered[30007].size(), 1u);
    // Calls the registered listener directly, as the centre would, and returns what the chart
    // posted because of it.
    const auto deliver = [&](std::uint32_t notice, const Json::Value& body) {
        stage.normal->registered[notice][0]->OnVekoNotify(notice, body, Json::Value());
        return Posts();
    };
    struct Case {
        std::uint32_t notice;
        Json::Value body;
        std::vector<Posted> posts;
    };
    Json::Value panelShown(Json::objectValue);
    // PanelShow becomes the wParam of 10052: true gives 1, and an object without the member gives
    // 0.
    panelShown[L"PanelShow"] = true;
    // Different notices may end in the same message, as 58007160 and 10000880 both do in 10053.
    // Notice 10000869 posts nothing, because its answer goes out on the normal centre and is
    // checked further down.
    const Case cases[] = {
        { 10000874, Json::Value(), { { 10051, 0, 0 } } },
        { 10000859, Json::Value(Json::objectValue), { { 10052, 0, 0 } } },
        { 10000859, panelShown, { { 10052, 1, 0 } } },
        { 58007160, Json::Value(), { { 10053, 0, 0 } } },
        { 10000880, Json::Value(), { { 10053, 0, 0 } } },
        { 58007159, Json::Value(), { { 10055, 0, 0 } } },
        { 10000303, Json::Value(), { { 10056, 0, 0 } } },
        { 10000863, Json::Value(), { { 10058, 0, 0 } } },
        { 58007026, Json::Value(), { { 1124, 0, 0 } } },
        { 10000869, Json::Value(), {} },
    };
    for (const Case& c : cases) EXPECT_EQ(deliver(c.notice, c.body), c.posts) << c.notice;

    // A strategy's id travels as a text of the string table, numbers included.
    Json::Value strategy(Json::objectValue);
    // The id is a number here, yet the text found in the table is "42", so the receiver can treat
    // every id as text.
    strategy[L"StgyId"] = 42;
    for (const auto& [notice, message] : { std::pair { 10000315u, 10037u }, { 58007169u, 10038u }, { 58007170u, 10039u } }) {
        const auto posts = deliver(notice, strategy);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].message, message);
        EXPECT_EQ(stage.container->GetString(static_cast<std::int32_t>(posts[0].lParam)), L"42");
        // lParam is an id in the string table and the receiver has to remove the text. The
        // recorder does not do that, so the test does it after reading.
        stage.container->RemoveString(static_cast<std::int32_t>(posts[0].lParam));
    }

    // The reversal state is answered on the normal centre.
    const auto states = [&] {
        // Collects the State texts of all 10000868 calls so far. The centre's list is not cleared
        // between the checks, so the result grows.
        std::vector<std::wstring> out;
        for (const auto& call : stage.normal->calls)
            if (call.msgId == 10000868) out.push_back(call.payload[L"State"].asString());
        return out;
    };
    // This "Close" is the answer to the 10000869 case in the table above. After the flag is set, a
    // second delivery adds "Open" behind it.
    EXPECT_EQ(states(), (std::vector<std::wstring> { L"Close" }));
    chart->m_reverseCoord = true;
    deliver(10000869, Json::Value());
    EXPECT_EQ(states(), (std::vector<std::wstring> { L"Close", L"Open" }));

    // Gone, the window is registered nowhere.
    chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
    // PreDestroy has to take the window off the centre for every notice in the list; a listener
    // left behind would be called after the window is gone.
    window->PreDestroy({});
    for (const std::uint32_t notice : notices) EXPECT_TRUE(stage.normal->registered[notice].empty()) << notice;
}

// The page sends numbers as text, and one of them is used as an address. The chart therefore gets
// the message only while a flight object announces exactly that address.
TEST_F(KLineWindowCommands, TransferMsgHandsOnOnlyALinkageRecordInFlight)
{
    chart->SetVisible(true);
    KLineCrosshairLink record;
    // The names shift on the way: "WPARAM" holds the message number and "LPARAM" the address, but
    // in the resulting post the address is the wParam and lParam is 0.
    const auto transfer = [&](const std::wstring& message, std::uintptr_t address) {
        window->DoCommand(L"TransferMsg", { { L"WPARAM", message }, { L"LPARAM", std::to_wstring(address) } });
        return Posts();
    };
    const auto address = reinterpret_cast<std::uintptr_t>(&record);
    EXPECT_TRUE(transfer(L"1526", address).empty()) << "not being sent";
    {
        // The record counts as in flight for as long as this object lives. It ends with the block,
        // before the record itself goes, and the last check confirms that the address is then no
        // longer known.
        const KLineCrosshairLinkFlight flight(&record);
        EXPECT_EQ(transfer(L"1526", address), (std::vector<Posted> { { 1526, address, 0 } }));
        // Messages that write through wParam, other addresses and texts that are no numbers.
        for (const wchar_t* message : { L"1039", L"1525", L"2524", L"10057", L"11061", L"12001", L"1526x", L"" })
            EXPECT_TRUE(transfer(message, address).empty()) << platform::WideToUtf8(message);
        // Only the record's start address matches; one 8 bytes further on is refused, even though
        // a flight is under way.
        EXPECT_TRUE(transfer(L"1526", address + 8).empty());
        // Sent without the helper, which can only pass on a number as the address. A text that is
        // no number and missing members both lead to no post.
        window->DoCommand(L"TransferMsg", { { L"WPARAM", L"1526" }, { L"LPARAM", L"abc" } });
        window->DoCommand(L"TransferMsg", {});
        EXPECT_TRUE(Posts().empty());
        // The flight is still open here, so the empty result comes from the hidden chart alone.
        chart->SetVisible(false);
        EXPECT_TRUE(transfer(L"1526", address).empty()) << "a hidden chart";
    }
    EXPECT_FALSE(IsKLineCrosshairLinkInFlight(address));
}

// Calls the chart's OnMsg directly, without queue or recorder. Several messages carry the address
// of a caller's variable, whose type has to fit the message: bool, Json::Value, wstring, STKPTR or
// int.
TEST_F(KLineWindowCommands, ElementMessagesAnswerThroughTheirAddressesAndToggleTheirStates)
{
    chart->m_dataKey.Stock = Rb;
    chart->m_priceDecimals = 2;
    chart->m_showDrawingDetails = true;
    chart->m_itemInfoVisible = true;
    bool flag = false;
    EXPECT_EQ(chart->OnMsg(1039, nullptr, reinterpret_cast<WPARAM>(&flag), 0), 1);
    EXPECT_TRUE(flag);
    // Reset between the two messages, so that the second true cannot be left over from the first.
    flag = false;
    chart->OnMsg(1525, nullptr, reinterpret_cast<WPARAM>(&flag), 0);
    EXPECT_TRUE(flag);
    Json::Value deci(Json::objectValue);
    chart->OnMsg(2524, nullptr, reinterpret_cast<WPARAM>(&deci), 0);
    EXPECT_EQ(deci[L"Deci"].asInt(), 2);
    std::wstring text;
    chart->OnMsg(10057, nullptr, reinterpret_cast<WPARAM>(&text), 0);
    EXPECT_EQ(text, L"(2000,rb2705)");
    STKPTR stock;
    chart->OnMsg(11061, nullptr, reinterpret_cast<WPARAM>(&stock), 0);
    EXPECT_EQ(stock, Rb);
    // -1 is a value the answer does not use here, which shows that nothing was written with wParam
    // 0. This message takes its address in lParam, unlike those above.
    int dayCycle = -1;
    chart->OnMsg(12001, nullptr, 0, reinterpret_cast<LPARAM>(&dayCycle));
    EXPECT_EQ(dayCycle, -1) << "only with wParam 1";
    chart->OnMsg(12001, nullptr, 1, reinterpret_cast<LPARAM>(&dayCycle));
    EXPECT_EQ(dayCycle, 1);
    // Null addresses are left alone.
    for (const UINT message : { 1039u, 1525u, 1526u, 2524u, 10057u, 11061u, 12001u })
        EXPECT_EQ(chart->OnMsg(message, nullptr, message == 12001 ? 1 : 0, 0), 1) << message;

    chart->OnMsg(1038, nullptr, 0, 0);
    EXPECT_FALSE(chart->m_showDrawingDetails);
    // Each message flips its state, so sending it twice must end where it began; the single 1041
    // afterwards leaves the drawings hidden.
    for (const UINT message : { 1041u, 1042u }) {
        chart->OnMsg(message, nullptr, 0, 0);
        chart->OnMsg(message, nullptr, 0, 0);
    }
    EXPECT_FALSE(chart->m_hideDrawings);
    EXPECT_FALSE(chart->m_hideMainIndexes);
    chart->OnMsg(1041, nullptr, 0, 0);
    EXPECT_TRUE(chart->m_hideDrawings);
    // The message that notice 10000859 posts: its wParam 1 is stored as the shown state of the
    // panel.
    chart->OnMsg(10052, nullptr, 1, 0);
    EXPECT_TRUE(chart->m_drawPanelShown);

    // Half a page of 25 slots is 12 bars either way.
    chart->m_view.m_barSlots = 25;
    chart->m_view.m_totalBars = 200;
    chart->m_view.m_shownBarCount = 25;
    chart->m_view.m_firstBar = 100;
    // 1046 goes back, 100 - 12 = 88, and 1047 forward again to 100. The start lies far from 0 and
    // from the last page at 200 - 25 = 175, so no end of the data limits the move.
    chart->OnMsg(1046, nullptr, 0, 0);
    EXPECT_EQ(chart->m_view.m_firstBar, 88);
    chart->OnMsg(1047, nullptr, 0, 0);
    EXPECT_EQ(chart->m_view.m_firstBar, 100);

    // The indicator bar's notice moves a common indicator; a null record is left alone.
    chart->m_defaultSubIndexes = { L"MACD", L"KDJ", L"RSI" };
    // The entry at index 0 is moved with the value 2. MACD ends between KDJ and RSI, at index 1,
    // since taking it out shifts the later entries down by one.
    IndexBarNotify moved {};
    moved.header.code = 3039;
    moved.index = 0;
    moved.value = 2;
    EXPECT_EQ(chart->OnMsg(78, nullptr, 0, reinterpret_cast<LPARAM>(&moved)), 1);
    EXPECT_EQ(chart->m_defaultSubIndexes, (std::vector<std::wstring> { L"KDJ", L"MACD", L"RSI" }));
    // The record's address stands in wParam now and lParam is null. The list stays as it is,
    // because the record is read from lParam.
    EXPECT_EQ(chart->OnMsg(78, nullptr, reinterpret_cast<WPARAM>(&moved), 0), 1);
    EXPECT_EQ(chart->m_defaultSubIndexes, (std::vector<std::wstring> { L"KDJ", L"MACD", L"RSI" }));

    // A message in neither table does nothing and answers 1.
    EXPECT_EQ(chart->OnMsg(10054, nullptr, 0, 0), 1);
    // The answer 1 is therefore no sign that a message was handled.
    EXPECT_EQ(chart->OnMsg(99999, nullptr, 7, 7), 1);
}

// A time service whose instrument trades through midnight: workdays are the calendar days.
class NightTime : public frametest::ManualTimeSvc {
public:
    // Answers the same for any instrument; a test changes it in mid-run through the public flag.
    bool CrossesMidnight(const STKPTR&) override { return crosses; }
    VirDate NextWorkday(const STKPTR&, const VirDate& date) override
    {
        VirDate next = date;
        next.NextDay();
        return next;
    }
    VirDate PrevWorkday(const STKPTR&, const VirDate& date) override
    {
        VirDate previous = date;
        previous.PrevDay();
        return previous;
    }
    bool crosses { true };
};

// The second argument gives the direction: true turns a minute bar's time into the date to look
// for in a day chart, false turns a day bar into the moment to look for in a minute chart.
TEST_F(KLineWindowCommands, LinkageTimesMoveOnlyEveningBarsToTheNextWorkday)
{
    // Night session 21:00 to 02:30 (next day), then 9:00 to 15:00.
    const STKPTR au(2000, L"au2706");
    // Starts and ends are minutes of the day, paired by position. The night session's end is 26 *
    // 60 + 30 = 1590, above 1440, which is how an end after midnight is written.
    stage.quotes->Item(au, 1, { 21 * 60, 9 * 60 }, { 26 * 60 + 30, 15 * 60 });
    chart->m_dataKey.Stock = au;
    EXPECT_EQ(chart->LinkageTime(VirDate(2026, 12, 29, 21, 5, 0), true), VirDate(2026, 12, 29, 21, 5, 0))
        << "without the time service the bar's own time";
    const Handle<NightTime> time(new NightTime);
    stage.registry->RegisterAPI(time);
    struct Case {
        VirDate bar;
        bool forDayCharts;
        VirDate expected;
    };
    // 21:05 and 23:59 on the 29th belong to the trading day of the 30th and move on by one. 1:30
    // and 2:30 already carry the date of the 30th; moving them too would give the 31st.
    const Case cases[] = {
        { VirDate(2026, 12, 29, 21, 5, 0), true, VirDate(2026, 12, 30) },
        { VirDate(2026, 12, 29, 23, 59, 0), true, VirDate(2026, 12, 30) },
        { VirDate(2026, 12, 30, 1, 30, 0), true, VirDate(2026, 12, 30) },
        { VirDate(2026, 12, 30, 2, 30, 0), true, VirDate(2026, 12, 30) },
        { VirDate(2026, 12, 30, 10, 15, 0), true, VirDate(2026, 12, 30) },
        // A day bar is looked for at the first session's start, on the workday before.
        { VirDate(2026, 12, 30), false, VirDate(2026, 12, 29, 21, 0, 0) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(chart->LinkageTime(c.bar, c.forDayCharts), c.expected)
            << c.bar.Year << "-" << c.bar.Month << "-" << c.bar.Day << " " << c.bar.Hour << ":" << c.bar.Minute;
    // Without a night session the day chart looks for the bar's own date.
    time->crosses = false;
    EXPECT_EQ(chart->LinkageTime(VirDate(2026, 12, 29, 21, 5, 0), true), VirDate(2026, 12, 29));
    EXPECT_EQ(chart->LinkageTime(VirDate(2026, 12, 29, 10, 15, 0), true), VirDate(2026, 12, 29));
    // The first session still starts at 21:00, but without crossing midnight it is looked for on
    // the day bar's own date instead of the workday before.
    EXPECT_EQ(chart->LinkageTime(VirDate(2026, 12, 30), false), VirDate(2026, 12, 30, 21, 0, 0));
    stage.registry->UnregisterAPI(time);
}

// ApplyChartSettings returns the resulting paint scope. A scope set to 5 beforehand tells "left
// alone" apart from 17, the scope for everything.
TEST_F(KLineWindowCommands, ChartSettingsRepaintWhatChanged)
{
    // A reference to settings shared by the whole process, so they are copied first and restored
    // at the end. The test uses EXPECT throughout; a failing ASSERT would return before the
    // restoring line.
    QuoteSettings& settings = GetUIPropertyMgr()->settings;
    const QuoteSettings saved = settings;
    settings.showOrderLines = true;
    // This first call brings the chart in line with the settings, so that the next one finds no
    // difference.
    chart->ApplyChartSettings(1);
    chart->m_paintScope = 5;
    EXPECT_EQ(chart->ApplyChartSettings(1), 5) << "nothing changed";
    settings.showOrderLines = false;
    EXPECT_EQ(chart->ApplyChartSettings(1), 17) << "without order lines always everything";
    settings.showOrderLines = true;

    // The today-only flag on an hour cycle is only stored.
    chart->m_cycle = L"KLine_Hour";
    chart->m_paintScope = 5;
    // Flipped instead of set, so that it is a change whatever value was saved. The hour cycle
    // stores it and keeps scope 5; the second flip, on KLine_5Min, repaints everything.
    settings.todayMinutesOnly = !settings.todayMinutesOnly;
    EXPECT_EQ(chart->ApplyChartSettings(1), 5);
    EXPECT_EQ(chart->m_todayOnlyMinutes != 0, settings.todayMinutesOnly);
    chart->m_cycle = L"KLine_5Min";
    settings.todayMinutesOnly = !settings.todayMinutesOnly;
    EXPECT_EQ(chart->ApplyChartSettings(1), 17);

    // The empty entry between the two commas is skipped, leaving three indicators and no blank
    // one.
    settings.commonSwitchIndicators = L"MACD,,KDJ,RSI";
    chart->ApplyChartSettings(1);
    EXPECT_EQ(chart->m_switchIndexes, (std::vector<std::wstring> { L"MACD", L"KDJ", L"RSI" }));

    // Both axes hidden: the value axes go, whatever the right-axis flag says.
    settings.hidePriceAxis = true;
    settings.showRightAxis = true;
    chart->m_paintScope = 5;
    EXPECT_EQ(chart->ApplyChartSettings(1), 17);
    EXPECT_EQ(chart->m_showLeftAxis, 0);
    EXPECT_EQ(chart->m_showRightAxis, 0);
    settings = saved;
}

// Both the cycle and its interval count: KLine_AnyMin passes with 45 and fails with 60, a full
// hour. With the flag off, even KLine_Min is no such view.
TEST_F(KLineWindowCommands, TodayOnlyMinuteViewsAreTheMinuteCyclesBelowAnHour)
{
    chart->m_todayOnlyMinutes = 1;
    const struct {
        const wchar_t* cycle;
        const wchar_t* interval;
        bool today;
    } cases[] = {
        { L"KLine_Min", L"1", true },     { L"KLine_30Min", L"1", true },  { L"KLine_AnyMin", L"45", true },
        { L"KLine_AnyMin", L"60", false }, { L"KLine_Hour", L"1", false }, { L"KLine_5Second", L"1", false },
        { L"KLine_Day", L"1", false },
    };
    for (const auto& c : cases) {
        chart->m_cycle = c.cycle;
        chart->m_cycleParam = c.interval;
        EXPECT_EQ(chart->IsTodayOnlyMinuteView(), c.today) << platform::WideToUtf8(c.cycle);
    }
    chart->m_todayOnlyMinutes = 0;
    chart->m_cycle = L"KLine_Min";
    EXPECT_FALSE(chart->IsTodayOnlyMinuteView());
}

TEST_F(KLineWindowCommands, AReinitialisedMarketReResolvesTheInstrumentInItsBlock)
{
    // The real window takes over from the recorder here, since the chart has to reach the page's
    // data units through it.
    chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
    chart->Initialize();
    chart->SetStock(Rb);
    chart->m_activeBlock = L"MARKET_2000";
    // Another market's notice answers 0 and does not even ask for a default instrument, which the
    // counter shows.
    EXPECT_EQ(chart->OnMarketReinit(3000, 0), 0) << "not our market";
    EXPECT_EQ(stage.advance->defaultsAsked, 0);
    EXPECT_EQ(chart->OnMarketReinit(2000, 0), 1);
    EXPECT_EQ(stage.advance->defaultsAsked, 1);
    // rb2705 gives way to the default instrument, and both it and the unchanged block are written
    // to the persistent unit.
    EXPECT_EQ(chart->m_dataKey.Stock, stage.advance->defaultStock);
    EXPECT_EQ(Unit(persistent)[L"ActiveStock"].asString(), L"(2000,au2702)");
    EXPECT_EQ(Unit(persistent)[L"ActiveBlock"].asString(), L"MARKET_2000");
}

TEST_F(KLineWindowCommands, TextsPostedToAGoneWindowAreFreedOnTheWay)
{
    // The chart's posts carry the agent's release step: without a window to run them on, the
    // string-table texts and the answer text are freed.
    chart->m_contentWindow = {};
    // These six messages carry a string-table id in lParam. An empty text for the id after the
    // post shows that the entry was removed.
    for (const UINT message : { 1025u, 1026u, 1036u, 10037u, 10038u, 10039u }) {
        const std::int32_t id = stage.container->AddString(L"late");
        chart->PostMsg(message, 0, id);
        EXPECT_TRUE(stage.container->GetString(id).empty()) << message;
    }
    // The answer's text is in wParam; lParam is not the receiver's to free.
    std::wstring notOnTheHeap(L"stays");
    // The wParam text is on the heap and passes to the receiver. The lParam points to a local
    // variable; deleting it would be undefined behaviour, so the release step may free the first
    // alone.
    chart->PostMsg(1029, reinterpret_cast<WPARAM>(new std::wstring(L"late")), reinterpret_cast<LPARAM>(&notOnTheHeap));
    EXPECT_EQ(notOnTheHeap, L"stays");
    // A stale id or one that names no key is dropped.
    chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
    // The id was not handed out by this test's container, so no key text is found; the message
    // still answers 1 and loads no bars.
    EXPECT_EQ(window->OnMsg(1026, 0, 987654), 1);
    EXPECT_EQ(chart->m_view.m_totalBars, 0);
}

TEST_F(KLineWindowCommands, TheContextMenuKeepsThePagesRowsAndTheHostWindowTakesTheFocus)
{
    // Checks the window first with its chart and then without it, because the same calls must work
    // in both states.
    const CWKLineSingle::MenuRows rows { { { L"Identity", L"Copy" } } };
    EXPECT_FALSE(window->BuildMenu(HMENU(), 100, 0, 0, rows)) << "no menu";
    const HMENU menu = CreatePopupMenu();
    // The result can be empty, as for the null menu above, so it is asserted before it is
    // dereferenced.
    const auto built = window->BuildMenu(menu, 100, 0, 0, rows);
    ASSERT_TRUE(built);
    // The page's rows stay first; the chart's main menu follows them.
    ASSERT_GT(built->size(), rows.size());
    EXPECT_EQ(built->front(), rows[0]);
    EXPECT_EQ(window->OnMenuCommand(rows[0], 0), 0);
    // The host window is found through the parent, so this has to come before the focus calls.
    window->SetParent(stage.host.hwnd);
    window->FocusHostWindow();
    EXPECT_EQ(GetFocus(), stage.host.hwnd);
    window->ActivateHostWindow();
    EXPECT_EQ(GetActiveWindow(), stage.host.hwnd);

    chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
    // After this the window has no chart: the menu consists of the page's rows alone, and the
    // command and focus calls still have to return normally.
    window->PreDestroy({});
    const auto copy = window->BuildMenu(menu, 100, 0, 0, rows);
    ASSERT_TRUE(copy) << "without chart the page's rows as they are";
    EXPECT_EQ(*copy, rows);
    EXPECT_EQ(window->OnMenuCommand(rows[0], 0), 0);
    window->FocusHostWindow();
    DestroyMenu(menu);
}

// Counts the temporary alarm lines asked for; nothing else is used here.
class AlarmLineCounter : public TradeLineMgrI {
public:
    void Lock() override {}
    void Unlock() override {}
    std::wstring GetCurrentLineId() override { return {}; }
    CTradeLineI* GetCurrentLineEntry() override { return nullptr; }
    bool IsDragging() override { return false; }
    bool HasLines() override { return false; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int&, int, int) override { return 0; }
    int OnRButtonUp() override { return 0; }
    void SelectLine() override {}
    int OnMenuCommand(POINT, Json::Value&) override { return 0; }
    void BuildContextMenu(const std::wstring&) override {}
    bool RebuildLines(const Veko::DataKey&) override
    {
        ++rebuilds;
        return false;
    }
    void DrawLines(HDC, POINT, int, const RECT&, double, double) override {}
    void DrawPriceLabels(HDC, const RECT&, int, double, double) override {}
    std::wstring AddTempAlarmLine() override
    {
        ++alarmLines;
        return L"temp";
    }
    void ReloadSettings() override {}
    void ResetSettingsFlag() override {}
    // The two counters are public so that the test can read them through its own pointer while the
    // chart uses the object.
    int alarmLines { 0 };
    int rebuilds { 0 };
};

// One object serves as both the registered service and the alarm interface. Its switch is
// permanently on, so that a missing alarm line cannot be put down to the switch.
class AlarmsOn : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmMgrI {
public:
    AlarmsOn() : ServiceInterface(L"Veko.Platform.Service.AlarmMgr", 1) {}
    bool IsAlarmOn() override { return true; }
    void SetAlarmSwitch(bool) override {}
    Json::Value GetAlarms(int) override { return {}; }
    int ResumeAlarm(const Json::Value&, int) override { return 0; }
    void AddAlarm(const Json::Value&, int) override {}
    int DeleteAlarm(const Json::Value&, int) override { return 0; }
    int PauseAlarm(const Json::Value&, int) override { return 0; }
    Json::Value GetAlarm(const Json::Value&, int) override { return {}; }
};

TEST_F(KLineWindowCommands, AnAlarmLineIsPlacedOnlyWithTradeLines)
{
    // The alarm manager is kept once found (so a second registration changes nothing).
    const Handle<AlarmsOn> alarms(new AlarmsOn);
    stage.registry->RegisterAPI(alarms);
    // Alarms are on at this point, so the missing trade lines alone stop the message.
    EXPECT_EQ(chart->OnMsg(1031, nullptr, 0, 0), 1) << "no trade lines: nothing";
    auto* lines = new AlarmLineCounter;
    chart->m_tradeLines = lines;
    chart->OnMsg(1031, nullptr, 0, 0);
    EXPECT_EQ(lines->alarmLines, 1);

    // The trade-line notices rebuild the lines of a valid instrument only.
    chart->OnMsg(1124, nullptr, 0, 0);
    // The trade lines exist by now but the chart's instrument is still unset, so the notice
    // rebuilds nothing. Once it is set, the five messages give one rebuild each.
    EXPECT_EQ(lines->rebuilds, 0);
    chart->m_dataKey.Stock = Rb;
    for (const UINT message : { 1124u, 10051u, 10053u, 10055u, 10056u }) chart->OnMsg(message, nullptr, 0, 0);
    EXPECT_EQ(lines->rebuilds, 5);
    // A null rectangle lifts any confinement of the cursor, which would otherwise outlast this
    // test.
    ClipCursor(nullptr);
}

TEST_F(KLineWindowCommands, AMultiWindowMemberOpensAsAFullKLinePage)
{
    const Handle<frametest::RecordingInstructSvc> instructions(new frametest::RecordingInstructSvc);
    stage.registry->RegisterAPI(instructions);
    // The fixture's window was built without a WndType, so it is not a member and no instruction
    // may be issued.
    chart->OnMsg(1528, nullptr, 0, 0);
    EXPECT_TRUE(instructions->executed.empty()) << "only a member of a combined window";
    window->PreDestroy({});
    // The WndType "MultiStock" makes this window a member; apart from that parameter it is built
    // like one without data units.
    const Handle<CWKLineSingle> member(new CWKLineSingle({ { L"WndType", L"MultiStock" } }, L"KLineChart"));
    member->m_chart->OnMsg(1528, nullptr, 0, 0);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ChangeCurCW");
    EXPECT_EQ(instructions->executed[0].params,
              (Veko::Interface::InstructParams { { L"NewType", L"VekoKLine" }, { L"DBOP", L"DBOP_ESC" } }));
    // The member is torn down before the instruction service is unregistered, so the service is
    // still there during the teardown.
    member->PreDestroy({});
    stage.registry->UnregisterAPI(instructions);
}

}  // namespace kline_window_commands_test

