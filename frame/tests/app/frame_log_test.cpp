#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "frame/app/FrameLog.h"

namespace {

using frametest::LogLine;
using frametest::RecordingLoggerMgr;

TEST(FrameLog, LinesGoToTheSystemLogUnderTheFramesModule)
{
    RecordingLoggerMgr manager;
    SetFrameLoggerMgr(&manager);
    WriteFrameLog(FrameLogWarning, L"网页|x|");
    SetFrameLoggerMgr(nullptr);
    WriteFrameLog(FrameLogInfo, L"dropped");
    ASSERT_EQ(manager.lines.size(), 1u);
    const LogLine& line = manager.lines[0];
    EXPECT_EQ(line.id, 1000);
    EXPECT_EQ(line.level, 40);
    EXPECT_EQ(line.tag, 12);
    EXPECT_EQ(line.module, L"行情框架组件");
    EXPECT_EQ(line.text, L"网页|x|");
    EXPECT_EQ(line.extra, L"");
}

TEST(FrameLog, WithoutZRSvcInTheProgramFolderNoLoggerIsKept)
{
    frametest::InstallRoot root("frame_log");
    RecordingLoggerMgr stale;
    SetFrameLoggerMgr(&stale);
    OpenFrameLogger();
    EXPECT_EQ(GetFrameLoggerMgr(), nullptr);
    WriteFrameLog(FrameLogError, L"nowhere");
    EXPECT_TRUE(stale.lines.empty());
}

}  // namespace
