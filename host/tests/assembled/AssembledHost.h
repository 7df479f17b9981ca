// The staged installation end to end, the fixture: the quote simulator on 127.0.0.1 with a
// manual clock and a test account, and the host program Veko started headless in a scratch tree
// built from the staged one (program, shipped component list and components, Cfg) plus a probe
// component that plays the main frame and answers what the running components see (see probe/).
//
// Every wait polls against a generous deadline; every child is killed when the test ends.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../StagedPrograms.h"
#include "log/LogRecord.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "veko_scratch_folder.h"

namespace assembledhost {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Facts = std::map<std::string, std::string>;

inline const fs::path Stage = ASSEMBLED_STAGE;
inline const char* const User = "tester";
inline const char* const Password = "739204";
inline const int Market = 2000;
inline const char* const Code = "au2706";

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The texts of a log file: a plain one as it is; an enciphered one (".vkl") record by record,
// each deciphered with the log writer's key (head: 0xAA, sequence, kind, body length).
inline std::string LogTexts(const fs::path& file)
{
    const std::string bytes = ReadFile(file);
    if (file.extension() != ".vkl") return bytes;
    const Veko::Log::LogCipherKey key = Veko::Log::LogCipherKey::BuiltIn();
    std::string plain;
    for (std::size_t at = 0; at + 10 <= bytes.size();) {
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<std::uint8_t>(bytes[at + 6 + i]);
        if (length < 1 || at + 10 + length > bytes.size()) break;
        const std::string body = bytes.substr(at + 11, length - 1);
        std::string text(body.size(), '\0');
        int written = 0;
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data());
        EVP_CIPHER_CTX_set_padding(context, 0);
        EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(text.data()), &written,
                          reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
        EVP_CIPHER_CTX_free(context);
        plain += text;
        at += 10 + length;
    }
    return plain;
}

// A text as the log writes it in UTF-16 (ASCII only).
inline std::string Utf16(const std::string& ascii)
{
    std::string wide;
    for (const char c : ascii) wide += std::string { c, '\0' };
    return wide;
}

inline bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A child process with its standard input on a pipe and its output in a file, in a process
// group of its own, which ends with it: a display server and a program under xvfb-run too.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, const fs::path& output)
        : m_output(output)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        ::fcntl(pipeFds[1], F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> args = arguments;
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = environment;
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[0]);
        m_input = pipeFds[1];
    }
    ~Child() { Kill(); }

    pid_t Pid() const { return m_pid; }
    bool Running() const { return m_pid > 0; }
    std::string Output() const { return ReadFile(m_output); }
    void Say(const std::string& line)
    {
        if (m_input >= 0) [[maybe_unused]] auto written = ::write(m_input, (line + "\n").data(), line.size() + 1);
    }
    // The exit code, or nothing when the child did not end in time.
    std::optional<int> Wait(std::chrono::seconds limit)
    {
        std::optional<int> code;
        Eventually([&] {
            int status = 0;
            if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_pid = -1;
            return true;
        }, limit);
        return code;
    }
    void Kill()
    {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
        if (m_pid <= 0) return;
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid { -1 };
    int m_input { -1 };
    fs::path m_output;
};

class AssembledTerminal : public testing::Test {
protected:
    AssembledTerminal()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Another copy of this program may run the same test in this working directory at once:
        // the two would read each other's commands and answers in one folder.
        m_folder = std::make_unique<vekotest::ScratchFolder>(fs::current_path() / "assembled", name);
        m_base = m_folder->Path();
        if (m_base.empty()) throw std::runtime_error("no scratch folder for " + name);
        fs::create_directories(m_base / "run");
        fs::permissions(m_base / "run", fs::perms::owner_all, fs::perm_options::replace);
        m_day = m_model.GetCalendar().IsTradingDay(20261110) ? 20261110 : m_model.GetCalendar().NextTradingDay(20261110);
        m_nextDay = m_model.GetCalendar().NextTradingDay(m_day);
    }
    ~AssembledTerminal() override
    {
        // The children end before their folder goes; a copy's own folder stays only after a failure.
        m_host.reset();
        m_notice.reset();
        m_push.reset();
        m_quote.reset();
    }

    // The scratch installation: the staged programs (`LinkStagedPrograms`), the staged Cfg
    // copied, the shipped component
    // list with the probe added as the last component (or, with `realFrame`, the staged frame
    // component in the probe's place).
    void MakeTree(bool withData, bool realFrame = false)
    {
        const fs::path bin = Root() / "bin";
        fs::create_directories(bin / "Components" / "AssembledProbe");
        fs::create_directories(Root() / "log");
        fs::create_directories(Root() / "Dump");
        fs::copy(Stage / "Cfg", Root() / "Cfg", fs::copy_options::recursive);
        hosttest::LinkStagedPrograms(Stage / "bin", bin);
        const fs::path components = Stage / "bin" / "Components";
        fs::create_symlink(components / "libZRSvc.so", bin / "Components" / "libZRSvc.so");
        fs::create_symlink(components / "ZRCom", bin / "Components" / "ZRCom");
        fs::create_symlink(components / "ZRData", bin / "Components" / "ZRData");
        fs::create_symlink(components / "ZRManage", bin / "Components" / "ZRManage");
        // The strategy platform's built-in SmartOrder and Reorder.
        fs::create_symlink(components / "libAutoOrderStgy.so", bin / "Components" / "libAutoOrderStgy.so");
        fs::create_symlink(components / "ZRLogin", bin / "Components" / "ZRLogin");
        fs::create_symlink(components / "ZRAccount", bin / "Components" / "ZRAccount");
        fs::create_symlink(components / "ZRCloud", bin / "Components" / "ZRCloud");
        fs::create_symlink(components / "ZRFunc", bin / "Components" / "ZRFunc");
        fs::create_symlink(components / "ZRGraph", bin / "Components" / "ZRGraph");
        fs::create_symlink(components / "LineKit", bin / "Components" / "LineKit");
        fs::create_symlink(components / "VKTFrame", bin / "Components" / "VKTFrame");
        fs::create_symlink(components / "ZRTools", bin / "Components" / "ZRTools");
        fs::create_symlink(ASSEMBLED_PROBE, bin / "Components" / "AssembledProbe" / "libAssembledProbe.so");
        fs::create_symlink(components / "ZRFrame", bin / "Components" / "ZRFrame");
        fs::create_symlink(components / "VKTrade", bin / "Components" / "VKTrade");

        std::istringstream shipped(ReadFile(components / "ComponentList.xml"));
        std::string list;
        for (std::string line; std::getline(shipped, line);) {
            if (!withData && line.find("Identity=\"DataMgr\"") != std::string::npos) continue;
            // The frame, shipped last, or the probe in its place.
            if (line.find("Identity=\"ZRFrame\"") != std::string::npos) continue;
            if (line.find("</VekoComponents>") != std::string::npos)
                list += realFrame ? "    <VekoComponent Identity=\"ZRFrame\" FileName=\"ZRFrame.dll\" "
                                    "Dir=\"ZRFrame\"><Name>ZRFrame</Name></VekoComponent>\n"
                                  : "    <VekoComponent Identity=\"AssembledProbe\" FileName=\"AssembledProbe.dll\" "
                                    "Dir=\"AssembledProbe\"><Name>AssembledProbe</Name></VekoComponent>\n";
            list += line + "\n";
        }
        WriteFile(bin / "Components" / "AssembledList.xml", list);

        // The account that the quote component's connect instruction reads, private to its owner.
        const fs::path account = m_base / "config" / "veko" / "QuoteTestAccount.ini";
        WriteFile(account, std::string("[TestAccount]\nUsername=") + User + "\nPassword=" + Password + "\nBrokerID=0\n");
        fs::permissions(account, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }

    // The copy of the shipped catalogue with its first `from` made `to` (its file replaced: the
    // staged one may be linked).
    void ChangeCatalogue(const std::string& from, const std::string& to)
    {
        const fs::path catalogue = Root() / "Cfg" / "Strategy" / "stgyCfg.json";
        std::string text = ReadFile(catalogue);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        fs::remove(catalogue);
        WriteFile(catalogue, text);
    }
    // A script of the test's own in bin/script (the first search folder, here a folder of the
    // test's own) and its catalogue items, a JSON list, in a group "测试" of a copy of the shipped
    // catalogue. After `MakeTree`.
    void AddTestScript(const std::string& file, const std::string& script, const std::string& items)
    {
        const fs::path folder = Root() / "bin" / "script";
        if (fs::is_symlink(folder)) fs::remove(folder);
        fs::create_directories(folder);
        WriteFile(folder / file, script);
        const std::string groups = "\"StgyGroupList\": [";
        ChangeCatalogue(groups, groups + "\n    { \"GroupName\": \"测试\", \"StgyItems\": " + items + " },");
    }

    fs::path Root() const { return m_base / "root"; }
    std::string Mark() const { return "VEKO_ASSEMBLED_DIR=" + m_base.string(); }

    // Processes that carry the host's mark.
    std::vector<std::string> Marked() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string environment = ReadFile(entry.path() / "environ");
            if (environment.find(Mark() + '\0') != std::string::npos || environment.ends_with(Mark()))
                found.push_back(name + " " + ReadFile(entry.path() / "cmdline"));
        }
        return found;
    }

    // The host's marks its processes: whatever still carries it after the end was left behind.
    std::vector<std::string> Environment(bool host) const
    {
        std::vector<std::string> env {
            "HOME=" + m_base.string(),
            "XDG_CONFIG_HOME=" + (m_base / "config").string(),
            "XDG_DATA_HOME=" + (m_base / "data").string(),
            "XDG_RUNTIME_DIR=" + (m_base / "run").string(),
            "PATH=/usr/bin:/bin",
            "VEKO_HEADLESS=1",
            // The copied program finds the staged libraries there.
            "LD_LIBRARY_PATH=" + (Stage / "bin").string(),
        };
        if (host) {
            env.push_back(Mark());
            env.push_back("VEKO_ASSEMBLED_PARENT=" + std::to_string(::getpid()));
        }
        if (const char* zone = std::getenv("TZ")) env.push_back(std::string("TZ=") + zone);
        return env;
    }

    // The quote simulator on a port of its own, writing the terminal's server files into the
    // scratch tree; its clock stands still at `startMs` until the test moves it.
    void StartQuote(std::int64_t startMs, const std::string& portFile = "quote.port")
    {
        fs::remove(m_base / portFile);
        std::vector<std::string> arguments {
            ASSEMBLED_VKSIM, "quote", "--port", std::to_string(m_quotePort), "--push-port", std::to_string(m_pushPort),
            "--port-file", (m_base / portFile).string(), "--push-port-file", (m_base / "push.port").string(), "--clock",
            "manual", "--install-root", Root().string(), "--force", "--account",
            std::string(User) + ":" + Password + m_accountKind, "--pump-ms", "200", "--parent-pid",
            std::to_string(::getpid()) };
        arguments.insert(arguments.end(), m_quoteExtra.begin(), m_quoteExtra.end());
        m_quote = std::make_unique<Child>(arguments, Environment(false),
                                          m_base / ("quote" + std::to_string(++m_quoteRuns) + ".txt"));
        ASSERT_TRUE(m_quote->Running());
        ASSERT_TRUE(Eventually([&] { return fs::exists(m_base / portFile) && fs::file_size(m_base / portFile) > 0; }, 60s))
            << m_quote->Output();
        SetClock(startMs);
    }
    void SetClock(std::int64_t ms)
    {
        const std::string line = "time " + std::to_string(ms);
        m_quote->Say(line);
        ASSERT_TRUE(Eventually([&] { return m_quote->Output().find("DONE " + line) != std::string::npos; }, 60s))
            << m_quote->Output();
    }

    // `vksim push` or `vksim notice` on a port of its own; its port.
    int StartScenarioServer(const std::string& kind, std::unique_ptr<Child>& child)
    {
        const fs::path portFile = m_base / (kind + ".server.port");
        child = std::make_unique<Child>(
            std::vector<std::string> { ASSEMBLED_VKSIM, kind, "--port", "0", "--port-file", portFile.string(),
                                       "--parent-pid", std::to_string(::getpid()) },
            Environment(false), m_base / (kind + ".txt"));
        EXPECT_TRUE(child->Running());
        EXPECT_TRUE(Eventually([&] { return fs::exists(portFile) && fs::file_size(portFile) > 0; }, 60s))
            << child->Output();
        return std::atoi(ReadFile(portFile).c_str());
    }

    // The probe plays the frame, not the login dialog: the login is skipped unless asked for.
    void StartHost(bool login = false)
    {
        std::vector<std::string> arguments { (Root() / "bin" / "Veko").string(), "--List=AssembledList.xml" };
        if (!login) arguments.push_back("--NoLogin");
        // A new probe reads its commands from the first line: an earlier host's are gone.
        fs::remove(m_base / "commands.txt");
        fs::remove(m_base / "results.txt");
        m_commands = 0;
        m_host = std::make_unique<Child>(arguments, Environment(true), m_base / "host.txt");
        ASSERT_TRUE(m_host->Running());
    }

    // Sends a command to the probe and waits for its answer.
    Facts Ask(const std::string& command, std::chrono::seconds limit = 120s)
    {
        const std::string number = std::to_string(++m_commands);
        std::ofstream(m_base / "commands.txt", std::ios::app) << number << " " << command << "\n";
        Facts facts;
        Eventually([&] {
            std::istringstream lines(ReadFile(m_base / "results.txt"));
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind(number + " ", 0) != 0) continue;
                std::istringstream items(line.substr(number.size() + 1));
                for (std::string item; std::getline(items, item, ';');) {
                    const auto equals = item.find('=');
                    if (equals != std::string::npos) facts[item.substr(0, equals)] = item.substr(equals + 1);
                }
                return true;
            }
            return false;
        }, limit);
        EXPECT_FALSE(facts.empty()) << "no answer to " << command << "\n" << m_host->Output();
        return facts;
    }
    // Asks for the state until it satisfies `ready`; the last state either way.
    Facts StateWhen(const std::function<bool(Facts&)>& ready, std::chrono::seconds limit = 180s)
    {
        Facts facts;
        const std::string command = "state " + std::to_string(Market) + " " + Code;
        const bool met = Eventually([&] {
            facts = Ask(command);
            return !facts.empty() && ready(facts);
        }, limit);
        EXPECT_TRUE(met) << Describe(facts);
        return facts;
    }

    // The search service's first answer to "rb2705", once the index has the instrument.
    bool FindsRb2705()
    {
        Facts found;
        const bool met = Eventually([&] {
            found = Ask("search rb2705");
            return found["first"] == "rb2705";
        }, 120s);
        EXPECT_EQ(found["market"], "2000") << Describe(found);
        EXPECT_EQ(found["score"], "0") << Describe(found);
        EXPECT_EQ(found["name"], "螺纹钢2705") << Describe(found);
        return met;
    }

    static std::string Describe(const Facts& facts)
    {
        std::string text;
        for (const auto& [key, value] : facts) text += key + "=" + value + " ";
        return text;
    }

    // The instrument's sessions as the simulator trades them, in minutes of the trading day.
    std::pair<std::string, std::string> SimSessions() const
    {
        const auto contract = m_model.GetUniverse().FindContract(Code);
        std::string begins, ends;
        for (const auto& s : contract->variety->group.sessions) {
            begins += (begins.empty() ? "" : ",") + std::to_string(sim::market::HhmmToMinutes(s.begin));
            ends += (ends.empty() ? "" : ",") + std::to_string(sim::market::HhmmToMinutes(s.end));
        }
        return { begins, ends };
    }
    // Trading minutes of the sessions before a minute of the trading day.
    int MinutesBefore(int minute) const
    {
        int sum = 0;
        for (const auto& s : m_model.GetUniverse().FindContract(Code)->variety->group.sessions) {
            const int begin = sim::market::HhmmToMinutes(s.begin), end = sim::market::HhmmToMinutes(s.end);
            if (minute >= end) sum += end - begin;
            else if (minute > begin) sum += minute - begin;
        }
        return sum;
    }
    // The model's last tick at or before the time.
    sim::market::Tick TickAt(int tradingDay, std::int64_t ms)
    {
        sim::market::Tick last {};
        for (const auto& tick : m_model.Ticks(Code, tradingDay))
            if (tick.timeMs <= ms) last = tick;
        return last;
    }

    // The host ends as a frame's end makes it: exit code 1, no child left, no password in its logs.
    void QuitHost()
    {
        Ask("quit", 30s);
        EndHost();
    }
    void EndHost()
    {
        const auto code = m_host->Wait(120s);
        ASSERT_TRUE(code.has_value()) << m_host->Output();
        EXPECT_EQ(*code, 1) << m_host->Output();
        std::vector<std::string> left;
        Eventually([&] { return (left = Marked()).empty(); }, 30s);
        EXPECT_TRUE(left.empty()) << left.front();
        // The reader reads what the host wrote: its records name the program.
        int logs = 0;
        for (const auto& entry : fs::recursive_directory_iterator(Root() / "log")) {
            if (!entry.is_regular_file()) continue;
            const std::string texts = LogTexts(entry.path());
            logs += texts.find(Utf16("VekoApp")) != std::string::npos ? 1 : 0;
            EXPECT_EQ(texts.find(Password), std::string::npos) << entry.path();
            EXPECT_EQ(texts.find(Utf16(Password)), std::string::npos) << entry.path();
        }
        EXPECT_GT(logs, 0);
        EXPECT_EQ(m_host->Output().find(Password), std::string::npos);
    }
    // Whether one of the host's logs holds the text.
    bool Logged(const std::wstring& text) const
    {
        const std::string wide = platform::WideToUtf16LE(text);
        for (const auto& entry : fs::recursive_directory_iterator(Root() / "log"))
            if (entry.is_regular_file() && LogTexts(entry.path()).find(wide) != std::string::npos) return true;
        return false;
    }

    fs::path m_base;
    // The quote simulator's further arguments and the account's kind (":8") for its trade
    // simulator.
    std::vector<std::string> m_quoteExtra;
    std::string m_accountKind;
    sim::market::MarketModel m_model { sim::market::DefaultUniverse(), 7 };
    int m_day { 0 };
    int m_nextDay { 0 };
    int m_quotePort { 0 };
    int m_pushPort { 0 };
    int m_quoteRuns { 0 };
    int m_commands { 0 };
    std::unique_ptr<Child> m_quote;
    std::unique_ptr<Child> m_push;
    std::unique_ptr<Child> m_notice;
    std::unique_ptr<Child> m_host;
    // The test's folder, held until the children above have ended.
    std::unique_ptr<vekotest::ScratchFolder> m_folder;
};

inline bool Is(const Facts& facts, const std::string& key, const std::string& value)
{
    const auto found = facts.find(key);
    return found != facts.end() && found->second == value;
}

// Minute of the day of the market time the probe reported ("yyyymmdd hhmmss").
inline int MinuteOfDay(Facts& facts)
{
    const std::string& time = facts["time"];
    const auto blank = time.find(' ');
    if (blank == std::string::npos) return -1;
    const int hhmmss = std::atoi(time.c_str() + blank + 1);
    return hhmmss / 10000 * 60 + hhmmss / 100 % 100;
}

inline int Number(const Facts& facts, const std::string& key)
{
    const auto found = facts.find(key);
    return found == facts.end() ? -1 : std::atoi(found->second.c_str());
}

// The stored instances of a strategy, as the probe's "strategies" lists them: index by index.
inline std::vector<int> Of(Facts& facts, const std::string& name)
{
    std::vector<int> found;
    for (int i = 0; i < Number(facts, "count"); ++i)
        if (facts["name" + std::to_string(i)] == name) found.push_back(i);
    return found;
}
// One instance of the strategy, and it runs.
inline bool RunsOne(Facts& facts, const std::string& name)
{
    const auto found = Of(facts, name);
    return found.size() == 1 && Is(facts, "running" + std::to_string(found[0]), "1");
}

}  // namespace assembledhost
