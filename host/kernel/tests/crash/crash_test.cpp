// Every crash runs in a child process (a forking death test); the parent reads the report it
// left in <root>/Dump, where <root> is a fresh folder standing in for the installation.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "kernel/CrashReport.h"
#include "kernel/HPMsgCenter.h"
#include "kernel/MsgCenter.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/core/Handle.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgRecycleI;
using Veko::Kernel::CrashExitCode;
using Veko::Kernel::HPMsgCenter;
using Veko::Kernel::MsgCenter;
using Veko::Utility::Handle;

namespace {

// What a handler or recycler does when it is called.
enum class Fault { Throw, DivideByZero, NullWrite, Overflow };

volatile int g_deepestDepth = -1;  // never reached: the stack runs out first

[[gnu::noinline]] int Recurse(int depth)
{
    if (depth == g_deepestDepth) return 0;
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

// The faults are meant: the sanitizer build must let them reach the processor, not stop at them.
[[gnu::no_sanitize("undefined")]] void Commit(Fault fault)
{
    switch (fault) {
    case Fault::Throw:
        throw std::runtime_error("handler failed");
    case Fault::DivideByZero: {
#if defined(__x86_64__) || defined(__i386__)
        volatile int numerator = 7;
        volatile int zero = 0;
        volatile int result = numerator / zero;
        (void)result;
#else
        raise(SIGFPE);  // integer division does not trap on this processor
#endif
        break;
    }
    case Fault::NullWrite:
        *static_cast<volatile int*>(nullptr) = 1;
        break;
    case Fault::Overflow:
        Recurse(0);
        break;
    }
}

class FaultyHandler : public MsgHandlerI {
public:
    explicit FaultyHandler(Fault fault) : m_fault(fault) {}
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override { Commit(m_fault); }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override { Commit(m_fault); }

private:
    Fault m_fault;
};

class FaultyRecycler : public MsgRecycleI {
public:
    void Recycle(std::uint32_t, void*) override { throw std::logic_error("recycler failed"); }
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        static int counter = 0;
        m_root = fs::temp_directory_path() / ("veko_crash_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(m_root / "bin");
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
    }
    void TearDown() override
    {
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        fs::permissions(m_root / "Dump", fs::perms::owner_all, ignored);
        fs::remove_all(m_root, ignored);
    }

    fs::path Dump() const { return m_root / "Dump"; }

    // The reports in the dump folder; each must be named <program>_<14 digits>.dmp.
    std::vector<fs::path> Reports() const
    {
        std::vector<fs::path> reports;
        std::error_code error;
        if (!fs::is_directory(Dump(), error)) return reports;
        static const std::regex name(R"(kernel_crash_tests_\d{14}\.dmp)");
        for (const auto& entry : fs::directory_iterator(Dump())) {
            EXPECT_TRUE(std::regex_match(entry.path().filename().string(), name)) << entry.path();
            reports.push_back(entry.path());
        }
        return reports;
    }

    // The only report's text, after checking that it is the only one and private.
    std::string OnlyReport() const
    {
        const auto reports = Reports();
        EXPECT_EQ(reports.size(), 1u);
        if (reports.empty()) return {};
        struct stat info {};
        EXPECT_EQ(stat(reports[0].c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        std::ifstream in(reports[0]);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_root;
};

void ExpectSections(const std::string& report, bool fromSignal)
{
    EXPECT_NE(report.find("crash report of kernel_crash_tests"), std::string::npos);
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
    EXPECT_NE(report.find("maps:\n"), std::string::npos);
    EXPECT_NE(report.find("libplatform"), std::string::npos) << "the maps list the loaded libraries";
    EXPECT_EQ(report.find("registers:\n") != std::string::npos, fromSignal);
    EXPECT_EQ(report.find("signal: ") != std::string::npos, fromSignal);
}

constexpr std::uint32_t kMsg = 30001;

// Posts (or sends) one message to a centre whose only handler fails.
void DeliverTo(Fault fault, bool highPerformance, bool post)
{
    Handle<MsgHandlerI> handler(new FaultyHandler(fault));
    Handle<HPMsgCenter> hpCentre(new HPMsgCenter);
    Handle<MsgCenter> centre(new MsgCenter);
    hpCentre->Start();
    centre->Start();
    hpCentre->Register(kMsg, handler);
    centre->Register(kMsg, handler);
    if (highPerformance && post) hpCentre->PostAsync(kMsg, nullptr, Handle<MsgRecycleI>(), nullptr);
    if (highPerformance && !post) hpCentre->Send(kMsg, nullptr, Handle<MsgRecycleI>(), nullptr);
    if (!highPerformance && post) centre->Post(kMsg, Json::Value(L"body"), nullptr);
    if (!highPerformance && !post) centre->Send(kMsg, Json::Value(L"body"), nullptr);
    std::this_thread::sleep_for(10s);  // the worker ends the process long before
}

}  // namespace

TEST_F(CrashTest, AThrowingHandlerLeavesOneReportAndEndsWithTheCrashCode)
{
    struct Case {
        bool highPerformance;
        bool post;
    };
    for (const Case c : { Case { false, true }, Case { false, false }, Case { true, true }, Case { true, false } }) {
        fs::remove_all(Dump());
        EXPECT_EXIT(
            {
                Veko::Kernel::InstallCrashHandlers();
                DeliverTo(Fault::Throw, c.highPerformance, c.post);
            },
            ::testing::ExitedWithCode(CrashExitCode), "")
            << "high performance " << c.highPerformance << ", post " << c.post;
        const std::string report = OnlyReport();
        ExpectSections(report, false);
        EXPECT_NE(report.find("reason: std::runtime_error: handler failed"), std::string::npos) << report.substr(0, 400);
    }
}

TEST_F(CrashTest, AThrowingHandlerIsReportedAlsoWithoutInstalledHandlers)
{
    EXPECT_EXIT(DeliverTo(Fault::Throw, false, true), ::testing::ExitedWithCode(CrashExitCode), "");
    ExpectSections(OnlyReport(), false);
}

TEST_F(CrashTest, FaultsInAHandlerLeaveAReportAndEndByTheirSignal)
{
    struct Case {
        Fault fault;
        int signal;
        const char* line;
    };
    const Case cases[] = {
        { Fault::DivideByZero, SIGFPE, "signal: 8 (SIGFPE)" },
        { Fault::NullWrite, SIGSEGV, "signal: 11 (SIGSEGV)" },
        { Fault::Overflow, SIGSEGV, "signal: 11 (SIGSEGV)" },
    };
    for (const Case& c : cases) {
        fs::remove_all(Dump());
        EXPECT_EXIT(
            {
                Veko::Kernel::InstallCrashHandlers();
                DeliverTo(c.fault, true, true);
            },
            ::testing::KilledBySignal(c.signal), "")
            << c.line;
        const std::string report = OnlyReport();
        ExpectSections(report, true);
        EXPECT_NE(report.find(c.line), std::string::npos) << report.substr(0, 400);
        EXPECT_NE(report.find("address: 0x"), std::string::npos);
    }
}

namespace {

void RecordingBox(const std::wstring& title, const std::wstring& text, UINT type)
{
    std::size_t reports = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(platform::GetDumpFolder())) ++reports;
    std::fprintf(stderr, "box|%s|%s|%u|reports before the box: %zu\n", platform::WideToUtf8(title).c_str(),
                 platform::WideToUtf8(text).c_str(), type, reports);
}

void RecycleThroughAFaultyRecycler()
{
    Veko::Kernel::InstallCrashHandlers();
    Handle<HPMsgCenter> centre(new HPMsgCenter);
    centre->Start();
    centre->PostAsync(kMsg, nullptr, Handle<MsgRecycleI>(new FaultyRecycler), nullptr);
    std::this_thread::sleep_for(10s);
}

}  // namespace

TEST_F(CrashTest, AThrowingRecyclerShowsTheBoxAfterTheReportThenEnds)
{
    EXPECT_EXIT(
        {
            Veko::Kernel::SetCrashBoxHook(&RecordingBox);
            RecycleThroughAFaultyRecycler();
        },
        ::testing::ExitedWithCode(CrashExitCode), "box\\|提示\\|错误报告已保存至dump目录下\\|64\\|reports before the box: 1");
    EXPECT_NE(OnlyReport().find("reason: std::logic_error: recycler failed"), std::string::npos);

    fs::remove_all(Dump());
    EXPECT_EXIT(RecycleThroughAFaultyRecycler(), ::testing::ExitedWithCode(CrashExitCode),
                "提示: 错误报告已保存至dump目录下");
}

TEST_F(CrashTest, AHandlerThatThrowsShowsNoBox)
{
    EXPECT_EXIT(
        {
            Veko::Kernel::SetCrashBoxHook(&RecordingBox);
            DeliverTo(Fault::Throw, true, true);
        },
        ::testing::ExitedWithCode(CrashExitCode), "^$");
}

TEST_F(CrashTest, AnExceptionThatEscapesAThreadIsReportedAsAbort)
{
    EXPECT_EXIT(
        {
            Veko::Kernel::InstallCrashHandlers();
            std::thread([] { throw std::out_of_range("nobody catches this"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string report = OnlyReport();
    ExpectSections(report, true);
    EXPECT_NE(report.find("reason: terminate: std::out_of_range: nobody catches this"), std::string::npos);
}

namespace {

std::atomic<bool> g_secondMayCrash { false };

void LetTheSecondThreadCrash()
{
    g_secondMayCrash = true;
    timespec pause { 0, 300'000'000 };
    nanosleep(&pause, nullptr);
}

[[gnu::no_sanitize("undefined")]] void CrashAgainInsideTheReport() { *static_cast<volatile int*>(nullptr) = 2; }

}  // namespace

TEST_F(CrashTest, ASecondCrashWhileTheReportIsWrittenLeavesOneReportAndTheFirstSignal)
{
    EXPECT_EXIT(
        {
            Veko::Kernel::InstallCrashHandlers();
            Veko::Kernel::Testing::SetCrashReportProbe(&LetTheSecondThreadCrash);
            std::thread second([] {
                while (!g_secondMayCrash) std::this_thread::yield();
                Commit(Fault::NullWrite);
            });
            Commit(Fault::DivideByZero);
            second.join();
        },
        ::testing::KilledBySignal(SIGFPE), "");
    EXPECT_NE(OnlyReport().find("(SIGFPE)"), std::string::npos);

#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer runs handlers with every signal blocked: a fault inside one is fatal at once";
#endif
    fs::remove_all(Dump());
    EXPECT_EXIT(
        {
            Veko::Kernel::InstallCrashHandlers();
            Veko::Kernel::Testing::SetCrashReportProbe(&CrashAgainInsideTheReport);
            Commit(Fault::DivideByZero);
        },
        ::testing::KilledBySignal(SIGFPE), "");
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(CrashTest, WithAFileInPlaceOfTheDumpFolderTheProcessStillEndsByItsSignal)
{
    std::ofstream(Dump()) << "a file where the folder should be";
    EXPECT_EXIT(
        {
            Veko::Kernel::InstallCrashHandlers();
            Commit(Fault::NullWrite);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_TRUE(fs::is_regular_file(Dump()));
}

TEST_F(CrashTest, WithAReadOnlyDumpFolderTheProcessStillEndsByItsSignal)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    fs::create_directory(Dump());
    fs::permissions(Dump(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EXIT(
        {
            Veko::Kernel::InstallCrashHandlers();
            Commit(Fault::DivideByZero);
        },
        ::testing::KilledBySignal(SIGFPE), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CrashTest, ALibraryThatTakesSigsegvDoesNotStopTheHostsReport)
{
    EXPECT_EXIT(
        {
            Veko::Kernel::InstallCrashHandlers();
            void* library = dlopen(CRASH_FIXTURE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (!library) _exit(90);
            auto install = reinterpret_cast<void (*)()>(dlsym(library, "InstallOwnSegvHandler"));
            if (!install) _exit(91);
            install();
            if (Veko::Kernel::ReassertCrashHandlers() != 1) _exit(92);
            if (Veko::Kernel::ReassertCrashHandlers() != 0) _exit(93);
            Commit(Fault::NullWrite);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    ExpectSections(OnlyReport(), true);
}

// Only the children install handlers; this process never did.
TEST_F(CrashTest, ReassertDoesNothingBeforeTheHandlersAreInstalled) { EXPECT_EQ(Veko::Kernel::ReassertCrashHandlers(), 0); }

TEST_F(CrashTest, WriteMiniDumpCreatesTheFolderAndNamesTheReportByTheLocalTime)
{
    const fs::path folder = m_root / "deeper" / "Dump";
    // The report reads the precise clock; time() reads a coarse one that may still show the
    // second before at the turn of a second.
    const auto now = [] {
        timespec t {};
        clock_gettime(CLOCK_REALTIME, &t);
        return t.tv_sec;
    };
    const time_t before = now();
    const std::wstring path = Veko::Kernel::WriteMiniDump(folder.wstring(), nullptr);
    const time_t after = now();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), folder);

    std::vector<std::string> names;
    for (time_t t = before; t <= after; ++t) {
        tm local {};
        localtime_r(&t, &local);
        char name[64];
        strftime(name, sizeof name, "kernel_crash_tests_%Y%m%d%H%M%S.dmp", &local);
        names.push_back(name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), fs::path(path).filename().string()), names.end()) << fs::path(path);

    struct stat info {};
    ASSERT_EQ(stat(fs::path(path).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::ofstream(m_root / "blocked") << "not a folder";
    EXPECT_EQ(Veko::Kernel::WriteMiniDump((m_root / "blocked").wstring(), nullptr), L"");
    EXPECT_EQ(Veko::Kernel::WriteMiniDump(L"", nullptr), L"");
}
