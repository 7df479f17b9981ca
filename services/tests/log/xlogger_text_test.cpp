#include <gtest/gtest.h>

#include <regex>

#include "LogTestSupport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/codec/md5.h"

using namespace logtest;
using Veko::Log::XLogger;

namespace {

std::string FileOf(std::uint32_t date, const std::string& name = "VekoApp", int index = 0,
                   const std::string& extension = ".log")
{
    return name + "_" + std::to_string(date) + (index ? "_" + std::to_string(index) : "") + extension;
}

}  // namespace

TEST(XLoggerText, LineCarriesTimeIdsModuleLevelTagAndTextInGbk)
{
    ScratchFolder folder;
    Json::Value configuration = Config(folder);
    configuration[L"Level"] = 10;
    {
        XLogger logger(configuration);
        ASSERT_EQ(logger.Open(), 0);
        logger.Write(10, 1, L"VekoApp", L"进程启动", L"not in text lines");
        logger.Write(11, 1, L"VekoApp", L"above the level", L"");
        logger.Close();
    }
    const std::string bytes = ReadBytes(folder.Path() / FileOf(TodayDate()));
    // "进程启动" in GBK, then CR LF.
    EXPECT_NE(bytes.find("\xBD\xF8\xB3\xCC\xC6\xF4\xB6\xAF\r\n"), std::string::npos);
    const std::wstring text = platform::GbkToWide(bytes);
    const std::wregex line(LR"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3} [0-9a-f]+\.[0-9a-f]+ VekoApp L10 T1 \[ 进程启动\r\n$)");
    EXPECT_TRUE(std::regex_match(text, line)) << platform::WideToUtf8(text);
}

TEST(XLoggerText, StampIsLocalTimeInCLocaleFormWithMilliseconds)
{
    ScratchFolder folder;
    ClockedLogger logger(Config(folder), LocalMs(2021, 5, 17, 9, 3, 7, 45));
    Veko::Log::LogRecord record;
    record.time = LocalMs(2021, 5, 17, 9, 3, 7, 45);
    record.processId = 0x1a2c;
    record.threadId = 0x3f04;
    record.level = 10;
    record.tag = 1;
    record.module = L"VekoApp";
    record.text = L"msg";
    EXPECT_EQ(logger.FormatLine(record), L"05/17/21 09:03:07.045 1a2c.3f04 VekoApp L10 T1 [ msg");
}

TEST(XLoggerText, LevelFilterPassesLevelsUpToTheConfiguredOne)
{
    struct Case {
        int configured;
        unsigned char written;
        bool kept;
    };
    const Case cases[] = { { 255, 10, true }, { 5, 10, false }, { 5, 5, true }, { 0, 0, true }, { 0, 1, false } };
    for (const Case& c : cases) {
        ScratchFolder folder;
        Json::Value configuration = Config(folder);
        configuration[L"Level"] = c.configured;
        {
            ClockedLogger logger(configuration);
            logger.Open();
            logger.Write(c.written, 0, L"M", L"x", L"");
        }
        const auto lines = ReadLines(folder.Path() / FileOf(20261217));
        EXPECT_EQ(lines.size(), c.kept ? 1u : 0u) << c.configured << " " << int(c.written);
    }
}

TEST(XLoggerText, ConfiguredLevelAboveOneByteMeansEverything)
{
    ScratchFolder folder;
    Json::Value configuration = Config(folder);
    configuration[L"Level"] = 300;
    EXPECT_EQ(XLogger(configuration).GetLevel(), 255);
    configuration[L"Level"] = -4;
    EXPECT_EQ(XLogger(configuration).GetLevel(), 0);
}

TEST(XLoggerText, VerifyPrefixIsMd5OfTheRestsUtf16Bytes)
{
    ScratchFolder folder;
    Json::Value configuration = Config(folder);
    configuration[L"Verify"] = true;
    {
        ClockedLogger logger(configuration);
        logger.Open();
        logger.Write(3, 7, L"模块", L"校验 text", L"");
    }
    const auto lines = ReadLines(folder.Path() / FileOf(20261217));
    ASSERT_EQ(lines.size(), 1u);
    const std::wstring& line = lines[0];
    ASSERT_GT(line.size(), 33u);
    ASSERT_EQ(line[32], L' ');
    const std::wstring rest = line.substr(33);
    EXPECT_NE(rest.find(L" 模块 L3 T7 [ 校验 text"), std::wstring::npos);
    const std::string bytes = platform::WideToUtf16LE(rest);
    const std::string digest = Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(platform::WideToUtf8(line.substr(0, 32)), digest);
}

TEST(XLoggerText, CharacterOutsideGbkBecomesQuestionMark)
{
    ScratchFolder folder;
    {
        ClockedLogger logger(Config(folder));
        logger.Open();
        logger.Write(1, 1, L"M", L"a\U0001F600b", L"");
        logger.Write(1, 1, L"M", L"next", L"");
    }
    const auto lines = ReadLines(folder.Path() / FileOf(20261217));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), L"a?b");
}

TEST(XLoggerText, RecordsOfTwoDaysGoToTwoDailyFiles)
{
    ScratchFolder folder;
    {
        ClockedLogger logger(Config(folder), LocalMs(2026, 12, 17, 23, 59, 58));
        logger.Open();
        logger.Write(1, 1, L"M", L"one", L"");
        logger.Write(1, 1, L"M", L"two", L"");
        logger.m_now = LocalMs(2026, 12, 18, 0, 0, 1);
        logger.Write(1, 1, L"M", L"three", L"");
    }
    EXPECT_EQ(folder.Files(), (std::vector<std::string> { FileOf(20261217), FileOf(20261218) }));
    EXPECT_EQ(ReadLines(folder.Path() / FileOf(20261217)).size(), 2u);
    EXPECT_EQ(ReadLines(folder.Path() / FileOf(20261218)).size(), 1u);
}

TEST(XLoggerText, EmptyNameAndEncryptWithoutBinaryShapeTheFileName)
{
    ScratchFolder folder;
    Json::Value configuration = Config(folder, L"");
    configuration[L"Encrypt"] = true;
    {
        ClockedLogger logger(configuration);
        logger.Open();
        logger.Write(1, 1, L"M", L"plain line", L"");
    }
    EXPECT_EQ(folder.Files(), (std::vector<std::string> { "_20261217.vkl" }));
    const auto lines = ReadLines(folder.Path() / "_20261217.vkl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L" M L1 T1 [ plain line"), std::wstring::npos);
}

TEST(XLoggerText, EachRunWithoutMergeOpensTheNextIndexAndMergeAppends)
{
    ScratchFolder folder;
    for (int run = 0; run < 3; ++run) {
        ClockedLogger logger(Config(folder));
        logger.Open();
        logger.Write(1, 1, L"M", L"run", L"");
    }
    EXPECT_EQ(folder.Files(), (std::vector<std::string> { FileOf(20261217), FileOf(20261217, "VekoApp", 1),
                                                          FileOf(20261217, "VekoApp", 2) }));
    Json::Value merged = Config(folder);
    merged[L"Merge"] = true;
    {
        ClockedLogger logger(merged);
        logger.Open();
        logger.Write(1, 1, L"M", L"merged", L"");
    }
    EXPECT_EQ(folder.Files().size(), 3u);
    EXPECT_EQ(ReadLines(folder.Path() / FileOf(20261217, "VekoApp", 2)).size(), 2u);
}

TEST(XLoggerText, MillionCharacterMessageIsWrittenWhole)
{
    ScratchFolder folder;
    const std::wstring big(1000000, L'字');
    {
        ClockedLogger logger(Config(folder));
        logger.Open();
        logger.Write(1, 1, L"M", big, big);
    }
    const auto lines = ReadLines(folder.Path() / FileOf(20261217));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - big.size()), big);
}

TEST(XLoggerText, DefaultFolderIsTheInstallationsLogFolder)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"Name"] = L"VekoApp";
    const XLogger logger(configuration);
    EXPECT_EQ(logger.MakeFileName(20261217, 0), platform::GetLogFolder() + L"/VekoApp_20261217.log");
    EXPECT_EQ(logger.MakeFileName(20261217, 2), platform::GetLogFolder() + L"/VekoApp_20261217_2.log");
}
