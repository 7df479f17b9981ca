// The beep and the outside programs: the tone's frequency and length through the sound
// player's recording sink, programs as the recording stand-in writes what it was started with,
// documents through the opener's recorder, and the calculator looked up on PATH.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "InstructFixture.h"
#include "manage/instruct/LaunchCommand.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/windlg.h"

namespace program_instruct_test {

using namespace managetest;

class ProgramInstructions : public InstructTest {
protected:
    void SetUp() override
    {
        InstructTest::SetUp();
        folder = ManageInstallation::Get().Root() / "programs" / "我的 程序";
        fs::remove_all(folder.parent_path());
        log = folder.parent_path() / "started.log";
        recorder = folder / "recorder";
        WriteRecordingProgram(recorder, log);
        platform::RecordDocumentOpens(true);
        platform::ClearDialogAnswers();
    }
    void TearDown() override
    {
        platform::RecordDocumentOpens(false);
        platform::ClearDialogAnswers();
        fs::remove_all(folder.parent_path());
        InstructTest::TearDown();
    }

    // The beep's record: the instruction runs on a thread of its own, which the tone blocks
    // until the virtual clock has moved its length on.
    platform::PlayedSound Beeped(const InstructParams& params)
    {
        std::atomic<bool> done { false };
        std::thread caller([&] {
            Run(L"Beep", params);
            done = true;
        });
        std::vector<platform::PlayedSound> played;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (played.empty() && std::chrono::steady_clock::now() < until) {
            if (platform::IsSoundPlaying()) platform::AdvanceVirtualClock(500);
            for (auto& sound : platform::TakePlayedSounds()) played.push_back(sound);
            std::this_thread::sleep_for(1ms);
        }
        caller.join();
        EXPECT_TRUE(done.load());
        return played.size() == 1 ? played[0] : platform::PlayedSound {};
    }

    // Every line the recorders wrote but that of the recorder started once more after them.
    std::vector<std::string> StartedLines()
    {
        Run(L"CallEXE", { { L"Command", L"\"" + Wide(recorder) + L"\" last" } });
        return LinesBeforeMark(log, "[last]");
    }

    fs::path folder;
    fs::path log;
    fs::path recorder;
};

TEST_F(ProgramInstructions, BeepSoundsItsToneAndBoundsWhatItIsGiven)
{
    platform::UseVirtualClock(true, platform::NowMs());
    platform::UseRecordingSoundSink(true);
    const struct {
        const wchar_t* frequency;  // null: not given
        const wchar_t* duration;
        unsigned hertz;
        std::uint64_t ms;
    } cases[] = {
        { nullptr, nullptr, 2000, 1000 },
        { L"0", L"0", 2000, 1000 },
        { L"440", L"250", 440, 250 },
        { L"abc", L"abc", 2000, 1000 },
        { L"-1", L"-1", 37, 0 },
        { L"2147483647", L"2147483647", 32767, 5000 },
        { L"12", L"70000", 37, 5000 },
    };
    for (const auto& c : cases) {
        InstructParams params;
        if (c.frequency) params[L"Fequency"] = c.frequency;
        if (c.duration) params[L"Duration"] = c.duration;
        const platform::PlayedSound sound = Beeped(params);
        EXPECT_EQ(sound.frequency, c.hertz) << platform::WideToUtf8(c.frequency ? c.frequency : L"none");
        EXPECT_EQ(sound.durationMs, c.ms) << platform::WideToUtf8(c.duration ? c.duration : L"none");
        EXPECT_TRUE(sound.completed);
    }
    platform::UseRecordingSoundSink(false);
    platform::UseVirtualClock(false);
}

TEST_F(ProgramInstructions, CallExeStartsAProgramWithItsOwnArgumentsAndOpensADocument)
{
    // A quoted path with a blank: the program, given each parameter as one argument.
    const struct {
        std::wstring command;
        std::string received;
    } programs[] = {
        { L"\"" + Wide(recorder) + L"\" one", "[one]" },
        { L"'" + Wide(recorder) + L"'  \"a b\"  c\\\"d  ", "[a b][c\"d]" },
        { L"\"" + Wide(recorder) + L"\"", "" },
    };
    for (const auto& c : programs) {
        const std::size_t before = ReadLines(log).size();
        EXPECT_TRUE(Run(L"CallEXE", { { L"Command", c.command } }).isNull());
        const auto lines = WaitForLines(log, before + 1);
        ASSERT_EQ(lines.size(), before + 1) << platform::WideToUtf8(c.command);
        EXPECT_EQ(lines.back(), c.received);
    }
    EXPECT_EQ(zrmanage::LaunchCommand(L"\"" + Wide(recorder) + L"\" x"), zrmanage::Launched::Program);
    EXPECT_EQ(WaitForLines(log, 4), (std::vector<std::string> { "[one]", "[a b][c\"d]", "", "[x]" }));
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());
    fs::remove(log);

    // One word that is no program: the document as it stands. A document with parameters is
    // opened without them.
    const fs::path document = folder.parent_path() / "说明.txt";
    std::ofstream(document) << "text";
    Run(L"CallEXE", { { L"Command", Wide(document) } });
    Run(L"CallEXE", { { L"Command", L"https://www.veko-terminal.example/help" } });
    Run(L"CallEXE", { { L"Command", L"\"" + Wide(document) + L"\" -p" } });
    EXPECT_EQ(platform::TakeRecordedOpens(),
              (std::vector<std::wstring> { Wide(document), L"https://www.veko-terminal.example/help", Wide(document) }));
    EXPECT_TRUE(StartedLines().empty()) << "documents start no program";
}

TEST_F(ProgramInstructions, CallExeNeitherStartsNorOpensWhatItCannotTrust)
{
    // Programs that a bad command would reach, were it taken as it reads.
    WriteRecordingProgram(ManageInstallation::Get().Root() / "bin" / "--help", log);
    WriteRecordingProgram(ManageInstallation::Get().Root() / "bin" / "-rf", log);
    const fs::path outside = ManageInstallation::Get().Root() / "outside";
    WriteRecordingProgram(outside, log);
    const std::wstring quoted = L"\"" + Wide(recorder) + L"\"";
    const std::wstring commands[] = {
        L"",
        L"   ",
        L"\"",
        L"\"" + Wide(recorder) + L" one",
        quoted + L" 'two",
        L"--help",
        L"-rf /",
        L"../outside",
        L"../bin/../outside x",
        L"\"" + Wide(folder / ".." / ".." / "outside") + L"\"",
        L"bin\\..\\..\\outside",
        std::wstring(32 * 1024, L'a'),
        L"\"" + Wide(recorder) + std::wstring(L"\0x\"", 3),
        L"no-such-program-or-document",
    };
    for (const std::wstring& command : commands) {
        EXPECT_TRUE(Run(L"CallEXE", { { L"Command", command } }).isNull());
        EXPECT_EQ(zrmanage::LaunchCommand(command), zrmanage::Launched::Nothing) << platform::WideToUtf8(command.substr(0, 80));
    }
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());
    EXPECT_TRUE(StartedLines().empty());
    fs::remove(ManageInstallation::Get().Root() / "bin" / "--help");
    fs::remove(ManageInstallation::Get().Root() / "bin" / "-rf");
    fs::remove(outside);
}

TEST_F(ProgramInstructions, TheCalculatorIsTheFirstOnePathHasOrANotice)
{
    const char* const savedPath = std::getenv("PATH");
    const std::string path = savedPath ? savedPath : "";
    const fs::path calculators = folder.parent_path() / "calculators";
    WriteRecordingProgram(calculators / "kcalc", log);
    WriteRecordingProgram(calculators / "xcalc", folder.parent_path() / "xcalc.log");
    setenv("PATH", calculators.c_str(), 1);
    EXPECT_TRUE(Run(L"CallSystemCalculator").isNull());
    EXPECT_EQ(WaitForLines(log, 1), (std::vector<std::string> { "" })) << "kcalc, before xcalc";
    fs::remove(log);
    // A command made for Windows that names its calculator: the same, without the parameters.
    Run(L"CallEXE", { { L"Command", L"CALC.EXE /x" } });
    EXPECT_EQ(WaitForLines(log, 1), (std::vector<std::string> { "" }));
    fs::remove(log);

    // None to be found: the user is told which were tried, over the main window.
    setenv("PATH", (folder.parent_path() / "empty").c_str(), 1);
    platform::ScriptDialogAnswers({ { IDOK } });
    Run(L"CallSystemCalculator");
    setenv("PATH", path.c_str(), 1);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"提示");
    EXPECT_EQ(boxes[0].text, zrmanage::NoCalculatorText);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_FALSE(fs::exists(folder.parent_path() / "xcalc.log"));
}

}  // namespace program_instruct_test
