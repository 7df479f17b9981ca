/*
 * Checks starting programs, waiting for their end, splitting command lines, and opening documents
 * and web addresses. The low-level spawn calls take an absolute path, while CreateProcessW also
 * looks for a bare name in the program's folder. Document opens go to a recorder, so the test can
 * read back what would have been opened. Real child processes are used, and files and folders
 * carry the test's process id to keep parallel runs apart.
 */
#include "platform/process.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codec.h"

namespace fs = std::filesystem;

namespace {

std::string Probe() { return fs::canonical("/proc/self/exe").parent_path() / "instance_probe"; }

}  // namespace

TEST(Process, SpawnRunsByAbsolutePathAndReportsTheExitCode)
{
    const std::string probe = Probe();
    // The word list includes the program's own name as its first word, as argv does.
    const int pid = platform::SpawnProcess(probe, { probe, "bad" });  // too few words: exit 2
    ASSERT_GT(pid, 0);
    int code = -1;
    ASSERT_TRUE(platform::WaitProcess(pid, INFINITE, code));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(platform::SpawnProcess("instance_probe", { "instance_probe" }), -1);  // never searched
    EXPECT_EQ(platform::SpawnProcess("/nonexistent/program", { "x" }), -1);
}

TEST(Process, CreateProcessFindsTheProgramAndWaitsOnItsHandle)
{
    const fs::path folder = fs::temp_directory_path() / ("process_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // A bare name is found in the program folder, as Windows searches it first.
    std::wstring line = L"instance_probe.exe idle \"" + folder.wstring() + L"\"";
    PROCESS_INFORMATION info;
    STARTUPINFOW startup;
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &info));
    ASSERT_TRUE(info.hProcess);
    EXPECT_GT(info.dwProcessId, 0u);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    // A running process reports STILL_ACTIVE as its code, so the call succeeds without telling
    // that the process has ended; the wait of zero below does that.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    // The code given here becomes the exit code. Ending is not immediate, so the test waits on the
    // handle before it reads the code again.
    EXPECT_TRUE(TerminateProcess(info.hProcess, 9));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 9u);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    fs::remove_all(folder);

    std::wstring missing = L"no_such_program_here -x";
    EXPECT_FALSE(CreateProcessW(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Process, CommandLineSplitsTheWindowsWay)
{
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> words;
    };
    // Backslashes count as escapes only before a quote: d\"e gives a literal quote, and two
    // backslashes before a quote give one backslash while the quote still opens a quoted part.
    // Elsewhere, as in b\c\\, they stay as written. A doubled quote inside quotes gives one quote,
    // an empty pair gives an empty word, and a blank line gives no words.
    const Case cases[] = {
        { L"UpdRunner.exe -AutoStartup", { L"UpdRunner.exe", L"-AutoStartup" } },
        { L"\"C:\\Program Files\\a.exe\" x  y", { L"C:\\Program Files\\a.exe", L"x", L"y" } },
        { L"a \"b c\" d\\\"e", { L"a", L"b c", L"d\"e" } },
        { L"a \\\\\"b c\" d", { L"a", L"\\b c", L"d" } },
        { L"a b\\c\\\\ \"\"", { L"a", L"b\\c\\\\", L"" } },
        { L"a \"x\"\"y\"", { L"a", L"x\"y" } },
        { L"   ", {} },
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(Process, DocumentsAndAddressesGoToTheRecorder)
{
    platform::RecordDocumentOpens(true);
    EXPECT_TRUE(platform::OpenDocument(L"https://example.com/a?b=1"));
    // ShellExecuteW returns a number above 32 for success and an error code of 32 or less for
    // failure.
    EXPECT_GT(static_cast<INT_PTR>(ShellExecuteW(HWND(), L"open", L"/tmp", L"", nullptr, 5)), 32);
    EXPECT_EQ(static_cast<INT_PTR>(ShellExecuteW(HWND(), L"open", L"/no/such/file.txt", L"", nullptr, 5)),
              static_cast<INT_PTR>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(static_cast<INT_PTR>(ShellExecuteW(HWND(), L"print", L"/tmp", L"", nullptr, 5)), SE_ERR_NOASSOC);
    // Never handed to the opener as an option, not even while recording.
    for (const wchar_t* option : { L"-x", L"--help", L"-scheme:address" }) {
        EXPECT_FALSE(platform::OpenDocument(option));
        EXPECT_LE(static_cast<INT_PTR>(ShellExecuteW(HWND(), L"open", option, L"", nullptr, 5)), 32);
    }
    // Just the two accepted opens are recorded, in order; the missing file, the print verb and the
    // options leave no entry. Taking the list also empties it.
    const std::vector<std::wstring> expected { L"https://example.com/a?b=1", L"/tmp" };
    EXPECT_EQ(platform::TakeRecordedOpens(), expected);
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());
    platform::RecordDocumentOpens(false);
}

TEST(Process, OnlyPlainWebAddressesCountAsWebAddresses)
{
    struct Case {
        const wchar_t* target;
        bool web;
    };
    // The scheme is matched in either case and something must follow the slashes. A space, quote,
    // tab or line break refuses the address wherever it stands, so one address cannot turn into
    // several words of a command.
    const Case cases[] = {
        { L"https://www.example.com/help?a=1&b=2", true },
        { L"HTTP://EXAMPLE.COM/", true },
        { L"http://", false },
        { L"https:", false },
        { L"file:///etc/passwd", false },
        { L"javascript:alert(1)", false },
        { L"-x", false },
        { L"", false },
        { L"/usr/bin/xterm", false },
        { L"https://a.example/ -e xterm", false },
        { L"https://a.example/\"x", false },
        { L"https://a.example/\n", false },
        { L"https://a.example/\t", false },
        { L" https://a.example/", false },
        { L"ftp://a.example/", false },
    };
    for (const auto& c : cases) EXPECT_EQ(platform::IsWebAddress(c.target), c.web) << platform::WideToUtf8(c.target);
}

TEST(Process, ADetachedChildIsCollectedWithoutAWait)
{
    const fs::path folder = fs::temp_directory_path() / ("process_detached_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path pidFile = folder / "pid";
    // The shell writes its id to a side file and then renames it. The rename makes the final name
    // appear with its content complete, so the loop below cannot read half a number.
    const std::string script = "echo $$ > '" + pidFile.string() + ".part' && mv '" + pidFile.string() + ".part' '" +
                               pidFile.string() + "'";
    ASSERT_TRUE(platform::StartDetachedProcess("/bin/sh", { "sh", "-c", script }));
    std::string pid;
    // Up to 5000 pauses of 2 ms give the child at least ten seconds to write its id.
    for (int i = 0; i < 5000 && pid.empty(); ++i) {
        if (fs::exists(pidFile)) std::getline(std::ifstream(pidFile), pid);
        if (pid.empty()) ::usleep(2000);
    }
    ASSERT_FALSE(pid.empty()) << "the child ran";
    // Once it ends, nothing of it stays: not even a zombie waiting for its parent.
    bool gone = false;
    for (int i = 0; i < 5000 && !gone; ++i) {
        // A zombie keeps its /proc entry until its parent collects it, so the entry's absence
        // proves both the end and the collection.
        gone = !fs::exists("/proc/" + pid);
        if (!gone) ::usleep(2000);
    }
    EXPECT_TRUE(gone) << "process " << pid;
    fs::remove_all(folder);

    EXPECT_FALSE(platform::StartDetachedProcess("sh", { "sh" })) << "never searched";
    EXPECT_FALSE(platform::StartDetachedProcess("/nonexistent/program", { "x" }));
}
