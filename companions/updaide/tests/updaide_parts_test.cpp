// The update assistant's parts in this process: the settings file, the folders it names, which
// executables are the updater, the log's lines, and the copy of an update over a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/codec.h"
#include "updaide/UpdAideLog.h"
#include "updaide/UpdateCopy.h"
#include "updaide/UpdateSettings.h"
#include "updaide/UpdaterProcesses.h"
#include "ScratchFiles.h"
#include "veko_scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using updaidetest::Read;
using updaidetest::Write;

class PartsStage : public testing::Test {
protected:
    std::wstring Settings(const std::string& bytes)
    {
        const fs::path file = root / "updatecfg.ini";
        Write(file, bytes);
        return platform::Utf8ToWide(file.string());
    }

    vekotest::ScratchFolder scratch { fs::temp_directory_path(), "updaide_parts" };
    fs::path root { scratch.Path() };
};

TEST_F(PartsStage, TheSettingsTakeTheirDefaultsAndKeepAtMost259Characters)
{
    const std::wstring missing = platform::Utf8ToWide((root / "none.ini").string());
    const updaide::UpdateSettings defaults = updaide::LoadUpdateSettings(missing);
    EXPECT_EQ(defaults.clientFolder, L".\\");
    EXPECT_EQ(defaults.tempFolder, L".\\updatefiles");
    EXPECT_EQ(defaults.updaterName, L"UpdRunner");
    EXPECT_EQ(updaide::ReadStartMode(missing), 0);

    const std::string longValue(300, 'x');
    const updaide::UpdateSettings cut = updaide::LoadUpdateSettings(
        Settings("[UPDATE_CLI_APP]\r\nUpdateCliApp=" + longValue + "\r\n[CLI_ROOTPATH]\r\nUpdateCliRoot=\r\n"));
    EXPECT_EQ(cut.updaterName, std::wstring(259, L'x'));
    EXPECT_EQ(cut.clientFolder, L"") << "present and empty is not the default";
    EXPECT_EQ(cut.tempFolder, L".\\updatefiles");
}

TEST_F(PartsStage, TheSettingsFileIsReadByTheIniLayersRulesWhateverItHolds)
{
    const std::wstring body = L"[START_MODE]\r\nStartMode=2\r\n[UPDATE_TEMP_DIR]\r\nUpdateTempDir=.\\更新\r\n"
                              L"[update_cli_app]\r\nupdatecliapp = \"Upd Runner\"\r\n";
    std::string utf16 = "\xFF\xFE" + platform::WideToUtf16LE(body);
    const struct {
        const char* what;
        std::string bytes;
        int startMode;
        const wchar_t* temp;
        const wchar_t* app;
    } cases[] = {
        { "UTF-16 with a byte-order mark", utf16, 2, L".\\更新", L"Upd Runner" },
        { "GBK", platform::WideToGbk(body), 2, L".\\更新", L"Upd Runner" },
        { "UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + platform::WideToUtf8(body), 2, L".\\更新", L"Upd Runner" },
        { "no INI", std::string("\x00\x01\x02[=]\n==\xFF\xFE\xFD", 12), 0, L".\\updatefiles", L"UpdRunner" },
        { "start mode not a number", "[START_MODE]\nStartMode=two\n", 0, L".\\updatefiles", L"UpdRunner" },
    };
    for (const auto& c : cases) {
        const std::wstring file = Settings(c.bytes);
        EXPECT_EQ(updaide::ReadStartMode(file), c.startMode) << c.what;
        const updaide::UpdateSettings settings = updaide::LoadUpdateSettings(file);
        EXPECT_EQ(settings.tempFolder, c.temp) << c.what;
        EXPECT_EQ(settings.updaterName, c.app) << c.what;
    }
}

TEST_F(PartsStage, AConfiguredFolderResolvesAgainstTheProgramFolderUnlessItIsAbsolute)
{
    const std::wstring base = platform::Utf8ToWide(root.string());
    EXPECT_EQ(updaide::ResolveFolder(base, L".\\"), root);
    EXPECT_EQ(updaide::ResolveFolder(base, L".\\updatefiles"), root / "updatefiles");
    EXPECT_EQ(updaide::ResolveFolder(base, L"sub\\deeper"), root / "sub" / "deeper");
    EXPECT_EQ(updaide::ResolveFolder(base, L"/opt/veko"), fs::path("/opt/veko"));
}

TEST(UpdaterMatch, OnlyTheUpdaterFileOfTheFolderItselfMatches)
{
    const fs::path folder = "/inst/APP";
    const struct {
        const char* executable;
        const wchar_t* name;
        bool matches;
    } cases[] = {
        { "/inst/APP/UpdRunner", L"UpdRunner", true },
        { "/inst/app/UPDRUNNER", L"updrunner", true },
        { "/inst/APP/UpdRunner", L"updrunner.exe", true },
        { "/inst/APP/UpdRunner", L"UPDRUNNER.EXE", true },
        { "/inst/APP/UpdRunner.exe", L"updrunner.exe", true },
        { "/inst/APP/UpdRunner (deleted)", L"UpdRunner", true },
        { "/inst/APP2/UpdRunner", L"UpdRunner", false },
        { "/inst/APP/sub/UpdRunner", L"UpdRunner", false },
        { "/inst/APP/UpdRunner2", L"UpdRunner", false },
        { "/inst/APP/MyUpdRunner", L"UpdRunner", false },
        { "/inst/APP/Veko", L"", false },
        { "/inst/APP/UpdRunner", L"", false },
        { "/inst/APP/sub/UpdRunner", L"sub/UpdRunner", false },
        { "/inst/APP/更新器ä", L"更新器ä", true },
        { "/inst/APP/更新器ä", L"更新器Ä", false },
        { "", L"UpdRunner", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(updaide::IsUpdaterPath(c.executable, folder, c.name), c.matches) << c.executable << " / " << c.name;
    EXPECT_FALSE(updaide::IsUpdaterPath("/INST/APP/UpdRunner", "/inst/Äpp", L"UpdRunner"));
    EXPECT_TRUE(updaide::IsUpdaterPath("/inst/Äpp/UpdRunner", "/inst/Äpp", L"UpdRunner"));
    EXPECT_FALSE(updaide::IsUpdaterPath("/inst/äpp/UpdRunner", "/inst/Äpp", L"UpdRunner"));
}

TEST_F(PartsStage, TheLogTakesTheLinesOfFailedDeletionsInItsForm)
{
    const fs::path log = root / "log" / "UpdAide.log";
    updaide::CLog::Instance().SetFileForTesting(log);
    Write(root / "bin" / "rdErr.log", "x");
    updaide::DeleteUpdateLogs(root / "bin");
    EXPECT_FALSE(fs::exists(root / "bin" / "rdErr.log")) << "the one there is deleted";
    const std::string lines = Read(log);
    updaide::CLog::Instance().SetFileForTesting({});
    ASSERT_FALSE(lines.empty());
    const std::string first = lines.substr(0, lines.find('\n') + 1);
    ASSERT_EQ(first.size(), std::string("01-02 03:04:05ERROR  del process log file FAILED!\n").size());
    EXPECT_EQ(first.substr(2, 1), "-");
    EXPECT_EQ(first.substr(5, 1), " ");
    EXPECT_EQ(first.substr(14), "ERROR  del process log file FAILED!\n");
    EXPECT_NE(lines.find("ERROR  del update info file FAILED!\n"), std::string::npos);
    EXPECT_EQ(lines.find("rdErr"), std::string::npos);
    EXPECT_EQ(updaide::CLog::FormatEntry(updaide::CLog::Warning, "w").substr(14), "WARNING  w\n");
    EXPECT_EQ(updaide::CLog::FormatEntry(updaide::CLog::Hint, "h").substr(14), "HINT  h\n");
}

TEST_F(PartsStage, TheCopyReplacesFilesWholeMakesFoldersAndCopiesLinksAsLinks)
{
    const fs::path update = root / "update";
    const fs::path target = root / "target";
    Write(update / "a.txt", "new a");
    Write(update / "nested" / "deeper" / "b.txt", "new b");
    fs::create_directories(update / "empty");
    fs::create_symlink("../../outside.txt", update / "nested" / "link");
    Write(root / "outside.txt", "outside");
    Write(target / "a.txt", "old a");
    ::chmod((target / "a.txt").c_str(), 0444);
    Write(target / "kept.txt", "kept");
    // A folder stands where the update has a file: that entry fails, the others go on.
    Write(update / "clash", "file");
    fs::create_directories(target / "clash" / "inside");

    EXPECT_EQ(updaide::CopyUpdate(update, target), 1);
    EXPECT_EQ(Read(target / "a.txt"), "new a") << "a read-only target is replaced";
    EXPECT_EQ(Read(target / "nested" / "deeper" / "b.txt"), "new b");
    EXPECT_TRUE(fs::is_directory(target / "empty"));
    EXPECT_EQ(Read(target / "kept.txt"), "kept");
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(target / "nested" / "link")));
    EXPECT_EQ(fs::read_symlink(target / "nested" / "link"), fs::path("../../outside.txt"));
    EXPECT_EQ(Read(root / "outside.txt"), "outside") << "never followed";
    EXPECT_TRUE(fs::is_directory(target / "clash" / "inside"));
    for (const auto& entry : fs::recursive_directory_iterator(target))
        EXPECT_NE(entry.path().extension(), ".new") << entry.path() << " left behind";

    Write(root / "lone.bin", "lone");
    EXPECT_EQ(updaide::CopyUpdate(root / "lone.bin", target / "made" / "here"), 0);
    EXPECT_EQ(Read(target / "made" / "here" / "lone.bin"), "lone") << "a lone file goes into the folder, made";
}

TEST_F(PartsStage, AnUpdateFolderContainsItselfAndWhatLiesBelowIt)
{
    fs::create_directories(root / "bin" / "updatefiles");
    EXPECT_TRUE(updaide::Contains(root / "bin", root / "bin"));
    EXPECT_TRUE(updaide::Contains(root, root / "bin" / "updatefiles"));
    EXPECT_TRUE(updaide::Contains(root / "bin" / "..", root / "bin"));
    EXPECT_FALSE(updaide::Contains(root / "bin" / "updatefiles", root / "bin"));
    EXPECT_FALSE(updaide::Contains(root / "bi", root / "bin"));
    EXPECT_FALSE(updaide::Contains(root / "bin2", root / "bin"));
}

TEST_F(PartsStage, AFolderThatCannotBeRemovedLeavesItsErrorInRdErr)
{
    // The kernel's own folders can be removed by nobody.
    updaide::RemoveUpdateFolder("/proc/self/task", root);
    EXPECT_FALSE(Read(root / "rdErr.log").empty());
    EXPECT_TRUE(fs::exists("/proc/self/task"));

    fs::create_directories(root / "gone" / "inner");
    updaide::RemoveUpdateFolder(root / "gone", root / "gone-logs");
    EXPECT_FALSE(fs::exists(root / "gone"));
    EXPECT_FALSE(fs::exists(root / "gone-logs" / "rdErr.log")) << "no error, no rdErr.log";
}

}  // namespace
