/*
 * Runs the log service and the order trace against real files in scratch folders, then reads the
 * files back. Log lines go in through the service and come out once their logger is closed; trace
 * nodes are held in memory, collected between start and stop, and reach a file per kind when the
 * trace is saved. The fixture supplies the trace's clock, so the expected times are exact. Loggers
 * and trace belong to one fixture, so no test sees another's state.
 */
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "log/LogService.h"
#include "log/LoggerMgr.h"
#include "log/OrderTrace.h"
#include "sdk/core/Handle.h"

using namespace logtest;
using Veko::Interface::OrderTraceInfo;
using Veko::Log::LoggerMgr;
using Veko::Log::LogService;
using Veko::Log::OrderTrace;

namespace {

// A trace whose clock the test moves.
struct TraceFixture {
    // The trace reads this through its clock lambda, which captures the fixture's address. The
    // service is built from the manager and the trace, so both are declared before it and
    // destroyed after it.
    std::int64_t now { 0 };
    OrderTrace trace { [this] { return now; } };
    LoggerMgr manager;
    LogService service { manager, trace };

    // The clock is set before the call, because the node is stamped with the time at which it is
    // added.
    void Node(int kind, int newRound, int node, std::int64_t at)
    {
        now = at;
        service.AddOrderTraceNode(kind, newRound, node);
    }
};

}  // namespace

TEST(LogService, WriteToSystemLogUsesTheLoggersLevelAndIdAsTag)
{
    ScratchFolder folder;
    TraceFixture f;
    ASSERT_EQ(f.service.CreateLogger(Config(folder)), 1000);
    Json::Value own = Config(folder, L"Own");
    own[L"Id"] = 7;
    own[L"Level"] = 33;
    ASSERT_EQ(f.service.CreateLogger(own), 7);
    EXPECT_EQ(f.service.GetLogLevel(7), 33);

    // Goes to logger 1000's file, not logger 7's; id 7 supplies only the level 33 and the tag T7.
    // An id without a logger is still written, with level 0.
    f.service.WriteToSystemLog(7, L"via system", L"extra", L"Conn");
    f.service.WriteToSystemLog(99, L"unknown id", L"", L"Conn");
    f.service.WriteLog(7, 1, 2, L"Own", L"own line", L"");
    f.service.CloseLogger(7);
    f.service.CloseLogger(1000);

    // Read only after both loggers are closed, so no accepted line is still waiting to be written.
    const auto lines = ReadLines(folder.Path() / ("VekoApp_" + std::to_string(TodayDate()) + ".log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(L" Conn L33 T7 [ via system"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L" Conn L0 T99 [ unknown id"), std::wstring::npos);
    EXPECT_EQ(ReadLines(folder.Path() / ("Own_" + std::to_string(TodayDate()) + ".log")).size(), 1u);
}

TEST(LogService, NameAndPropertiesAndFreeIds)
{
    TraceFixture f;
    EXPECT_EQ(f.service.GetName(), L"Veko.Platform.Service.Log");
    EXPECT_EQ(f.service.GetFullName(), L"Veko.Platform.Service.Log.1");
    const auto properties = f.service.GetProperties();
    EXPECT_EQ(properties.at(L"Name"), L"日志服务");
    EXPECT_EQ(properties.at(L"Description"), L"提供系统及第三方的日志读写及管理服务。");
    // The first id a fresh manager gives out.
    EXPECT_EQ(f.service.NewLogId(), 2000002);
    Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> asService(new LogService(f.manager, f.trace));
    EXPECT_TRUE(Veko::Utility::Handle<Veko::Interface::LogServiceI>::DynamicCast(asService));
}

TEST(OrderTrace, OrderKindIsSavedWithLegendUnitLineAndRows)
{
    ScratchFolder folder;
    TraceFixture f;
    f.service.StartOrderTrace();
    const std::int64_t start = 723250000;  // 00:12:03.250
    // A non-zero second argument begins a new row; the two nodes after this one join its row.
    f.Node(10, 1, 0, start);
    f.Node(10, 0, 1, start + 1830);
    // Each later node is saved as the time since the node before it, not since the row began: 4333
    // after the start is written as 2503.
    f.Node(10, 0, 2, start + 1830 + 2503);
    // Two days and five seconds: the day count appears as 2d, and the zero milliseconds are left
    // out.
    f.Node(10, 1, 0, 2 * 86400000000LL + 5000000);
    // A clock that steps back gives a negative difference, here -10, and is not clamped to zero.
    f.Node(10, 0, 1, 2 * 86400000000LL + 5000000 - 10);
    f.service.StopOrderTrace();
    // Comes after the stop, so it must leave no (9) in the last row, while what was collected
    // earlier can still be saved.
    f.Node(10, 0, 9, 1);
    f.service.SaveOrderTrace(folder.Wide().c_str());

    const auto lines = ReadLines(folder.Path() / "Data_10.csv");
    // One heading, nine legend lines (0) to (8), the unit line, an empty line and two rows make
    // 14.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], L"节点说明:");
    EXPECT_EQ(lines[1], L"(0)发生时间: 下单按钮点击时间。");
    EXPECT_EQ(lines[9], L"(8)下单应答处理: 收到交易中间件下单应答后处理所花费的时间。");
    EXPECT_EQ(lines[10], L"计时单位：us（微秒）");
    EXPECT_EQ(lines[11], L"");
    EXPECT_EQ(lines[12], L"(0)00:12:03.250, (1)1830, (2)2503");
    EXPECT_EQ(lines[13], L"(0)2d 00:00:05, (1)-10");
    // No line end after the last row; the legend is GBK.
    const std::string bytes = ReadBytes(folder.Path() / "Data_10.csv");
    EXPECT_EQ(bytes.substr(bytes.size() - 8), ", (1)-10");
    EXPECT_EQ(bytes.substr(0, 8), "\xBD\xDA\xB5\xE3\xCB\xB5\xC3\xF7");
}

TEST(OrderTrace, AnnotationsMarkTheLastNodeWithItsContract)
{
    ScratchFolder folder;
    TraceFixture f;
    OrderTraceInfo info;
    f.service.AddOrderTraceRecord(3, info);  // nothing collected yet: ignored
    f.service.StartOrderTrace();
    f.service.AddOrderTraceRecord(3, info);  // no node of the kind: ignored
    f.Node(3, 0, 0, 1000000);
    info.marker = 0;
    info.contract = L"IF2612";
    f.service.AddOrderTraceRecord(3, info);
    // A second annotation on the same node replaces the first, so IF2612 does not appear in the
    // file.
    info.contract = L"螺纹2605";
    f.service.AddOrderTraceRecord(3, info);
    f.Node(3, 0, 1, 1000500);
    info.contract = L"au2612";
    f.service.AddOrderTraceRecord(3, info);
    f.Node(3, 0, 2, 1000700);
    // Saved as 00:00:00.001: 1500 us is cut to whole milliseconds, not rounded up.
    f.Node(12, 5, 0, 1500);
    f.service.SaveOrderTrace(folder.Wide().c_str());

    // Names compare as text, so 12 comes before 3. The save also works while the trace is still
    // collecting.
    EXPECT_EQ(folder.Files(), (std::vector<std::string> { "Data_12.csv", "Data_3.csv" }));
    // An annotation stands before its own node, and node 2, which has none, gets no (S). These two
    // kinds are saved as rows alone, without legend or unit line.
    EXPECT_EQ(ReadLines(folder.Path() / "Data_3.csv"),
              (std::vector<std::wstring> { L"(S)螺纹2605, (0)00:00:01, (S)au2612, (1)500, (2)200" }));
    EXPECT_EQ(ReadLines(folder.Path() / "Data_12.csv"), (std::vector<std::wstring> { L"(0)00:00:00.001" }));
}

TEST(OrderTrace, SavingTwiceRewritesAndStartClearsEverything)
{
    ScratchFolder folder;
    // The folder does not exist yet, so saving has to create it, with a space and non-ASCII
    // characters in its name.
    const fs::path nested = folder.Path() / "trace 跟踪";
    const std::wstring nestedWide = platform::Utf8ToWide(nested.string());
    TraceFixture f;
    f.service.StartOrderTrace();
    f.Node(0, 0, 0, 0);
    f.Node(0, 1, 1, 2000000);
    f.service.SaveOrderTrace(nestedWide.c_str());
    // Had the second save appended, the file would hold more than the 13 lines expected below.
    f.service.SaveOrderTrace(nestedWide.c_str());
    const auto lines = ReadLines(nested / "Data_0.csv");
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], L"(S)数据所属合约。");
    EXPECT_EQ(lines[11], L"(0)00:00:00");
    // The first node of a row is written as a time of day whatever its number, here (1).
    EXPECT_EQ(lines[12], L"(1)00:00:02");

    f.service.StartOrderTrace();
    f.Node(11, 1, 4, 0);
    // Removes the earlier Data_0.csv, so that finding one after the next save would mean the
    // restart had kept the old nodes.
    fs::remove_all(nested);
    f.service.SaveOrderTrace(nestedWide.c_str());
    EXPECT_EQ(fs::exists(nested / "Data_0.csv"), false);
    const auto engine = ReadLines(nested / "Data_11.csv");
    ASSERT_EQ(engine.size(), 13u);
    EXPECT_EQ(engine[12], L"(4)00:00:00");
}

// There is nothing to compare here: the test passes when a folder that can't be created, a null
// folder and the reserved call all return without throwing or crashing.
TEST(OrderTrace, UnwritableFolderIsSkipped)
{
    TraceFixture f;
    f.service.StartOrderTrace();
    f.Node(10, 0, 0, 0);
    f.service.SaveOrderTrace(L"/proc/veko-no-such/trace");
    f.service.SaveOrderTrace(nullptr);
    f.service.Reserved9(15, Json::Value(), L"text", L"detail", L"ZRAccount2");
}

// The service hands a made line to the logger of its id; without that logger nothing is made.
TEST(LogService, AMadeLineReachesItsLoggerAndIsMadeOnlyThere)
{
    ScratchFolder folder;
    TraceFixture f;
    Json::Value own = Config(folder, L"Own");
    own[L"Id"] = 7;
    own[L"Level"] = 40;
    ASSERT_EQ(f.service.CreateLogger(own), 7);
    int made = 0;
    // Counts its calls, which shows whether the service ran it at all, not merely whether a line
    // was written.
    const auto maker = [&made](std::wstring& text, std::wstring&) {
        text = L"made line";
        ++made;
    };
    f.service.WriteLogMade(7, 40, 14, L"Own", maker);
    f.service.WriteLogMade(99, 40, 14, L"Own", maker);
    f.service.WriteLogMade(7, 41, 14, L"Own", maker);
    f.service.CloseLogger(7);
    // Neither the unknown id 99 nor level 41 on a logger of level 40 ran the maker.
    EXPECT_EQ(made, 1);
    const auto lines = ReadLines(folder.Path() / ("Own_" + std::to_string(TodayDate()) + ".log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L" Own L40 T14 [ made line"), std::wstring::npos);
}
