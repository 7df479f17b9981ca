/*
 * Checks how loggers are created, numbered, written to and closed, first on managers local to each
 * test, then through the exported functions. The exports share one manager for the whole process,
 * so their tests use different ids and close what they create. Files are read after the close,
 * when the accepted lines have been written.
 */
#include <gtest/gtest.h>

#include <regex>

#include "LogTestSupport.h"
#include "log/LoggerExports.h"
#include "log/LoggerMgr.h"

using namespace logtest;
using Veko::Log::LoggerMgr;

TEST(LoggerMgr, FreeIdsRunFrom2000002To4999999SkippingIdsInUse)
{
    ScratchFolder folder;
    LoggerMgr manager;
    // Giving out an id does not reserve it: it counts as in use only once a logger is created with
    // it, as happens below.
    EXPECT_EQ(manager.NewLogId(), 2000002);
    Json::Value configuration = Config(folder);
    configuration[L"Id"] = 2000003;
    ASSERT_EQ(manager.CreateLogger(configuration), 2000003);
    configuration[L"Id"] = 2000002;
    configuration[L"Name"] = L"Second";
    ASSERT_EQ(manager.CreateLogger(configuration), 2000002);
    // The search goes on from the last id given, 2000002, and steps over 2000003, which now has a
    // logger.
    EXPECT_EQ(manager.NewLogId(), 2000004);

    int id = 0;
    // One call for each id from 2000005 to the end of the range, so the last call must return
    // 4999999.
    for (int i = 2000005; i <= 4999999; ++i) id = manager.NewLogId();
    // The next call starts again at the beginning, and 2000004 is free because no logger was ever
    // created with it.
    EXPECT_EQ(id, 4999999);
    // Round the end: 2000002 and 2000003 are taken.
    EXPECT_EQ(manager.NewLogId(), 2000004);
}

TEST(LoggerMgr, SecondCreateOfAnIdKeepsTheFirstLogger)
{
    ScratchFolder first;
    ScratchFolder second;
    LoggerMgr manager;
    Json::Value configuration = Config(first);
    configuration[L"Id"] = 5;
    EXPECT_EQ(manager.CreateLogger(configuration), 5);
    configuration[L"Path"] = second.Wide();
    // Returns the id as if it had succeeded, but the new path is ignored: the line below lands in
    // the first folder and the second stays empty.
    EXPECT_EQ(manager.CreateLogger(configuration), 5);
    manager.Write(5, 1, 1, L"M", L"text", L"");
    manager.CloseLogger(5);
    EXPECT_EQ(first.Files().size(), 1u);
    EXPECT_TRUE(second.Files().empty());
}

TEST(LoggerMgr, ConfigurationsThatMakeNoLogger)
{
    ScratchFolder folder;
    LoggerMgr manager;
    Json::Value remote = Config(folder);
    remote[L"Id"] = 1000001;
    remote[L"Local"] = false;
    remote[L"PublicKey"] = folder.Wide() + L"/missing.dat";  // a remote logger without its key
    Json::Value noId = Config(folder);
    noId.removeMember(L"Id");
    Json::Value zeroId = Config(folder);
    zeroId[L"Id"] = 0;
    Json::Value textId = Config(folder);
    textId[L"Id"] = L"7";
    // Zero is the failure result, which is why an Id of 0 is refused. A text Id is not converted
    // to a number, and a configuration that is no object is refused too.
    for (const Json::Value& configuration : { remote, noId, zeroId, textId, Json::Value(), Json::Value(3) })
        EXPECT_EQ(manager.CreateLogger(configuration), 0) << platform::WideToUtf8(configuration.toFastString());
    EXPECT_EQ(manager.GetLevel(1000001), 0);
    // A refused configuration must not leave an empty log file behind either.
    EXPECT_TRUE(folder.Files().empty());
}

TEST(LoggerMgr, UnknownIdsAndRepeatedClosesDoNothing)
{
    ScratchFolder folder;
    LoggerMgr manager;
    manager.Write(42, 1, 1, L"M", L"nowhere", L"");
    manager.CloseLogger(42);
    EXPECT_EQ(manager.GetLevel(42), 0);
    ASSERT_EQ(manager.CreateLogger(Config(folder)), 1000);
    manager.CloseLogger(1000);
    manager.CloseLogger(1000);
    manager.Write(1000, 1, 1, L"M", L"after close", L"");
    // The file exists although no line was written, since creating the logger already opens it;
    // the write after the close added nothing.
    EXPECT_EQ(ReadLines(folder.Path() / folder.Files()[0]).size(), 0u);
}

// The exports work on the process's manager; each test uses ids of its own.
TEST(LoggerExports, LogOutWritesOneGbkLineAndHonoursTheLevel)
{
    ScratchFolder folder;
    ASSERT_EQ(CreateLogger(1000, folder.Wide().c_str(), L"VekoApp", true, false, false, false, true, false, 10, 10, 100),
              1000);
    LogOut(1000, 10, 1, L"VekoApp", L"进程启动", nullptr);
    LogOut(1000, 11, 1, L"VekoApp", L"too detailed", nullptr);
    // A null text drops the line even when extra text is given and the level would pass.
    LogOut(1000, 10, 1, L"VekoApp", nullptr, L"no text, no line");
    CloseLogger(1000);
    const std::string name = "VekoApp_" + std::to_string(TodayDate()) + ".log";
    const std::wstring text = platform::GbkToWide(ReadBytes(folder.Path() / name));
    // The whole file has to match, so this also proves that the two other calls wrote nothing and
    // that the line ends in CR LF.
    const std::wregex line(LR"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3} [0-9a-f]+\.[0-9a-f]+ VekoApp L10 T1 \[ 进程启动\r\n$)");
    EXPECT_TRUE(std::regex_match(text, line)) << platform::WideToUtf8(text);
}

TEST(LoggerExports, LevelsAreClampedToOneByteAndNullTextsAreEmpty)
{
    ScratchFolder folder;
    // Level 300 is held as 255. The null name becomes empty, so the file name begins with the
    // underscore before the date.
    ASSERT_EQ(CreateLogger(7001, folder.Wide().c_str(), nullptr, true, false, false, false, true, false, 300, 10, 100), 7001);
    EXPECT_EQ(GetLogLevel(7001), 255);
    // 1000 is clamped to 255 before it is compared with the logger's level, so the line is written
    // and not refused as too detailed.
    LogOut(7001, 1000, 5, nullptr, L"loud", nullptr);
    // A negative level becomes 0 and passes.
    LogOut(7001, -3, 6, L"M", L"quiet", L"x");
    CloseLogger(7001);
    EXPECT_EQ(GetLogLevel(7001), 0);
    ASSERT_EQ(folder.Files().size(), 1u);
    EXPECT_EQ(folder.Files()[0], "_" + std::to_string(TodayDate()) + ".log");
    const auto lines = ReadLines(folder.Path() / folder.Files()[0]);
    ASSERT_EQ(lines.size(), 2u);
    // Two spaces before L255: the module name between them is empty.
    EXPECT_NE(lines[0].find(L"  L255 T5 [ loud"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L" M L0 T6 [ quiet"), std::wstring::npos);
}

TEST(LoggerExports, GetLoggerMgrIsTheManagerTheOtherExportsUse)
{
    ScratchFolder folder;
    Veko::Interface::LoggerMgrI* manager = GetLoggerMgr();
    ASSERT_EQ(manager, GetLoggerMgr());
    ASSERT_EQ(CreateLogger(7002, folder.Wide().c_str(), L"X", true, false, false, false, true, false, 9, 10, 100), 7002);
    EXPECT_EQ(manager->GetLevel(7002), 9);
    // Only the range can be checked, because earlier calls in the same process may have moved the
    // shared manager's next id.
    const int id = GetLogID();
    EXPECT_GE(id, 2000002);
    EXPECT_LE(id, 4999999);
    manager->CloseLogger(7002);
    // Closed through the manager, gone for the export: the level of an id without a logger is 0.
    EXPECT_EQ(GetLogLevel(7002), 0);
}
