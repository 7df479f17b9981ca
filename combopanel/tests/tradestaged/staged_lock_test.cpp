// The trade screen lock, the trade container and the mini money bar over the staged trade
// stand-in and the staged account component, with the account tester logged in through the
// stand-in's "交易登录" to the quote simulator's trade simulator on 127.0.0.1: the real engine and
// configuration (its file, with a limit of 3), the password the login kept scrambled in the
// account's options, the stand-in's "ExitTrade" and "MoneyBar_Simple". The simulator's record of
// the account ("book tester") stays the same through a lock, an unlock and a forced exit, and
// the password is written nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../../accounts/tests/support/HoldsWithin.h"
#include "../../../accounts/tests/support/TradeSimAddress.h"
#include "StagedInstallation.h"
#include "StagedTradeAccounts.h"
#include "TradeWindows.h"
#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/trade/ContainerDlg.h"
#include "combopanel/trade/DlgLock.h"
#include "combopanel/trade/DlgMoney.h"
#include "combopanel/trade/MiniMoneyBar.h"
#include "combopanel/trade/TradeServices.h"
#include "controls/ZRCtrlsApp.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/windlg.h"
#include "sdk/codec/scramble.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/LoggerBinding.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonConvert.h"

namespace staged_lock_test {

namespace fs = std::filesystem;
namespace hl = platform::headless;
namespace Interface = Veko::Interface;
using accounttest::HoldsWithin;
using Veko::Utility::Handle;
using vktframe::trade::CContainerDlg;
using vktframe::trade::CDlgLock;
using vktframe::trade::CMiniMoneyBar;

constexpr const wchar_t* Password = L"739204";
// 2027-01-05 10:00 in exchange milliseconds.
constexpr long long Morning = 1799143200000;

std::wstring Chances(int left) { return L"您输入的密码不正确，请重新输入！[剩余" + std::to_wstring(left) + L"次机会]"; }

// The frame's instructions, which no frame is here to carry out, in the order they came, each
// with whether an account was still active then.
class FrameInstructions : public Interface::InstructProviderI {
public:
    struct Run {
        std::wstring text;
        bool trading;
    };
    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams&) override
    {
        Interface::InstructRecords records;
        for (const wchar_t* name : { L"ShowFrameCW", L"HideFrameCW", L"ShowHideFrameCWs" })
            records.push_back({ { L"Instruct", name }, { L"Name", name } });
        return std::make_shared<Interface::InstructRecords>(std::move(records));
    }
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        Interface::InstructParams texts;
        if (params.isObject())
            for (const auto& key : params.getMemberNames()) texts[key] = JsonValueText(params[key]);
        Execute(name, texts, {});
    }
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams&) override
    {
        std::wstring text = name;
        for (const auto& [key, value] : params) text += L" " + key + L"=" + value;
        const auto engine = vktframe::trade::Engine();
        runs.push_back({ text, engine && !engine->GetActiveAccount().isNull() });
        return {};
    }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const Run& run : runs) texts.push_back(run.text);
        return texts;
    }
    std::vector<Run> runs;
};

// The trade notices the real message centre delivered.
class TradeNotices : public Veko::Kernel::MsgHandler {
public:
    TradeNotices()
    {
        for (const std::uint32_t id : { 58007008u, 58007009u, 58007057u }) AddMsg(id);
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        m_seen.push_back(msgId);
    }
    int Count(std::uint32_t msgId)
    {
        std::lock_guard guard(m_lock);
        return static_cast<int>(std::count(m_seen.begin(), m_seen.end(), msgId));
    }

private:
    std::mutex m_lock;
    std::vector<std::uint32_t> m_seen;
};

class StagedLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        hl::SetUnattended(true);
        platform::ClearDialogAnswers();
        SetControlsContainer(Handle<Interface::ContainerI>(&installation.Container()));
        stagedtrade::LinkSimulatorTradeApi(installation.Root());
        StageStandIn();
        // The default skin, whose pictures the lock's buttons wear.
        fs::create_directory_symlink(fs::path(VEKO_STAGE_BIN_DIR) / "Skins", installation.Root() / "bin" / "Skins");
        ASSERT_NO_FATAL_FAILURE(
            stagedtrade::StartQuoteTradeSimulator(installation.Root(), installation.Root() / "requests.json", sim));
        Control("time " + std::to_string(Morning));
        // One order resting at the broker, which no step here may cancel.
        Control("hold on");
        Control(R"(place tester {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "130": "1", "40": "1"})");
        ASSERT_NO_FATAL_FAILURE(stagedtrade::LoadTradingAccounts(installation, entities, virtuals));
        ASSERT_TRUE(installation.Container().LoadComponent(L"VKTrade"));
        instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
        ASSERT_TRUE(instructions);
        instructions->RegisterProvider(frame, { { L"AutoUpdate", L"true" } });
        instructions->ReloadInstructs({});
        engine = vktframe::trade::Engine();
        ASSERT_TRUE(engine && vktframe::trade::Config());
        notices = Handle<TradeNotices>(new TradeNotices());
        // The system log, which the accounts' lines go to, as the host opens it but in plain text,
        // so that a look for the password means something.
        Json::Value logConfig = Veko::Logging::LocalLogConfiguration(frametest::SystemLogId, (installation.Root() / "log").wstring());
        logConfig[L"Encrypt"] = false;
        logConfig[L"Binary"] = false;
        logConfig[L"Sync"] = true;
        Interface::LoggerMgrI* const logs = Veko::Logging::LoadLoggerMgr();
        ASSERT_TRUE(logs && logs->CreateLogger(logConfig) != 0);
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 700, HWND(),
                      HMENU());
        ASSERT_NO_FATAL_FAILURE(LogIn());
    }
    void TearDown() override
    {
        platform::ClearDialogAnswers();
        if (notices) notices->RemoveAllMsgs();
        if (container && container->GetSafeHwnd()) container->DestroyWindow();
        container.reset();
        if (bar && bar->GetSafeHwnd()) bar->DestroyWindow();
        bar.reset();
        if (lock && lock->GetSafeHwnd()) lock->DestroyWindow();
        lock.reset();
        if (main.GetSafeHwnd()) main.DestroyWindow();
        hl::PumpUntilIdle();
        if (instructions) instructions->UnregisterProvider(frame, { { L"AutoUpdate", L"true" } });
        installation.Container().UnloadComponent(L"VKTrade");
        if (entities) installation.Container().UnloadComponent(L"ZRAccount");
        SetControlsContainer({});
    }

    // The staged stand-in with a configuration of the test's own: the staged file, a limit of 3.
    void StageStandIn()
    {
        const fs::path staged = fs::path(VEKO_STAGE_BIN_DIR) / "Components" / "VKTrade";
        const fs::path own = installation.Root() / "bin" / "Components" / "VKTrade";
        fs::create_directories(own);
        for (const char* file : { "libVKTrade.so", "Component.xml" }) fs::create_symlink(staged / file, own / file);
        std::ifstream in(staged / "TradeStandIn.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value document = ParseJsonText(platform::Utf8ToWide(text).c_str());
        document[L"Lock"][L"PwdErrorLimitOn"] = true;
        document[L"Lock"][L"PwdErrorLimit"] = 3;
        document[L"Lock"][L"LockOnMinimize"] = false;
        std::ofstream(own / "TradeStandIn.json") << platform::WideToUtf8(JsonToFastText(document));
    }

    // "ShowTrade" opens "交易登录"; the password typed and "登录" clicked, as the user does.
    void LogIn()
    {
        instructions->Execute(L"ShowTrade", {}, {});
        hl::PumpUntilIdle();
        const HWND login = hl::FindWindowByText(L"交易登录", L"#32770");
        ASSERT_TRUE(::IsWindow(login));
        TypeInto(login, Veko::TradeStandIn::LoginControls::Password, Password);
        ClickItem(login, Veko::TradeStandIn::LoginControls::LogIn);
        account = engine->GetActiveAccount();
        ASSERT_TRUE(account.isObject()) << platform::WideToUtf8(ItemText(login, Veko::TradeStandIn::LoginControls::Error));
        ASSERT_TRUE(Settles([&] { return !Book()[L"fund"].isNull() && !ItemText(TradeWindow(), Veko::TradeStandIn::TradeControls::Balance).empty(); }));
        // The login shows the frame's trade panel cell.
        EXPECT_EQ(frame->Texts(), (std::vector<std::wstring> { L"ShowFrameCW FrameCW=CWVKTFrame" }));
        frame->runs.clear();
    }

    static void ClickItem(HWND dialog, int id)
    {
        RECT r {};
        ::GetWindowRect(::GetDlgItem(dialog, id), &r);
        hl::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        hl::PumpUntilIdle();
    }
    static void TypeInto(HWND dialog, int id, const std::wstring& text)
    {
        ClickItem(dialog, id);
        ::SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
        hl::PressKey(VK_DELETE);
        hl::TypeText(text);
        hl::PumpUntilIdle();
    }
    static std::wstring ItemText(HWND dialog, int id)
    {
        wchar_t buffer[512] {};
        ::GetDlgItemTextW(dialog, id, buffer, 512);
        return buffer;
    }
    static HWND TradeWindow() { return hl::FindWindowByText(L"模拟交易", L"#32770"); }

    void Control(const std::string& line) { ASSERT_NO_FATAL_FAILURE(accounttest::ControlTradeSim(*sim, line)); }
    Json::Value Book() { return accounttest::TradeSimBook(*sim, "tester"); }
    // Pumps the windows and moves the market clock until the condition holds.
    bool Settles(const std::function<bool()>& condition)
    {
        return HoldsWithin([&] {
            hl::PumpUntilIdle();
            now += 500;
            accounttest::ControlTradeSim(*sim, "time " + std::to_string(now));
            hl::PumpUntilIdle();
            return condition();
        });
    }

    CDlgLock& MakeLock()
    {
        lock = std::make_unique<CDlgLock>();
        EXPECT_TRUE(lock->Create(&main));
        lock->MoveWindow(0, 0, 700, 300);
        lock->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *lock;
    }
    CMiniMoneyBar& MakeBar()
    {
        bar = std::make_unique<CMiniMoneyBar>();
        EXPECT_TRUE(bar->Create(&main));
        bar->MoveWindow(0, 600, 700, 30);
        bar->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *bar;
    }
    // Types the password and the code (the right one unless given) and presses "解锁".
    void Attempt(CDlgLock& dialog, const std::wstring& password, const wchar_t* code = nullptr)
    {
        dialog.PasswordEdit().SetSafeText(password.c_str(), 1);
        dialog.CodeEdit().SetWindowText(code ? code : dialog.Verify().GetCode());
        dialog.PasswordEdit().SetFocus();
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockUnlockId, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }
    std::wstring Status(CDlgLock& dialog) { return dialog.StatusLine().GetText().GetString(); }
    int Property(const wchar_t* name)
    {
        int value = -99;
        return engine->GetProperty(name, &value);
    }
    // The money bar's figures, as the stand-in's row shows them.
    std::vector<std::wstring> BarFigures()
    {
        const auto* window = bar && bar->Money() ? bar->Money()->Window() : nullptr;
        const HWND row = window ? window->GetHandle() : HWND();
        std::vector<std::wstring> texts;
        for (const int id : { Veko::TradeStandIn::MoneyBarControls::Balance, Veko::TradeStandIn::MoneyBarControls::Available,
                              Veko::TradeStandIn::MoneyBarControls::Margin })
            texts.push_back(ItemText(row, id));
        return texts;
    }
    std::vector<std::wstring> TradeWindowFigures()
    {
        std::vector<std::wstring> texts;
        for (const int id : { Veko::TradeStandIn::TradeControls::Balance, Veko::TradeStandIn::TradeControls::Available,
                              Veko::TradeStandIn::TradeControls::Margin })
            texts.push_back(ItemText(TradeWindow(), id));
        return texts;
    }
    // The text in UTF-8, in UTF-16LE or in the ANSI code page (the log files' own).
    static bool Holds(const std::string& bytes, const std::wstring& text)
    {
        std::string units;
        for (const wchar_t c : text) units += { char(c & 0xFF), char((c >> 8) & 0xFF) };
        for (const std::string& form : { platform::WideToUtf8(text), units, platform::WideToAnsi(text) })
            if (bytes.find(form) != std::string::npos) return true;
        return false;
    }
    // Every file under the installation's log folder, as one text.
    std::string LogFolderText()
    {
        std::string all;
        const fs::path folder = installation.Root() / "log";
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

    frametest::StagedInstallation installation { "staged_lock", { "ZRAccount", "ZRData" } };
    std::unique_ptr<simtest::SpawnedVksim> sim;
    long long now { Morning };
    Handle<Interface::EntityAccountMgrI> entities;
    Handle<Interface::VirtualAccountMgrI> virtuals;
    Handle<Interface::InstructSvcI> instructions;
    Handle<Interface::VKTEngineI> engine;
    Handle<FrameInstructions> frame { new FrameInstructions };
    Handle<TradeNotices> notices;
    Json::Value account;
    CWnd main;
    std::unique_ptr<CDlgLock> lock;
    std::unique_ptr<CMiniMoneyBar> bar;
    std::unique_ptr<CContainerDlg> container;
};

// The bar's toggle locks; three wrong passwords count down; the fourth leaves trading through the
// stand-in, which logs the account out; the broker's record never moves.
TEST_F(StagedLock, WrongPasswordsCountDownToAForcedExitThatLeavesTheBooksAsTheyWere)
{
    // A second account, made through the manager and never logged in, with a password of its own.
    Json::Value record(Json::objectValue);
    record[L"67"] = L"8";
    record[L"249"] = L"other";
    const auto other = entities->CreateEntityAccount(record, Json::Value());
    ASSERT_TRUE(other);
    other->SetOption(L"249", Json::Value(L"other"));
    other->SetOption(L"58", Json::Value(Veko::Utility::ScrambleText(L"other-pass", 10, L"other", 5)));
    const auto logged = entities->GetEntityAccount(account[L"EAccountID"]);
    ASSERT_TRUE(logged);
    const std::wstring stored = logged->GetOption(L"58").asString();
    ASSERT_FALSE(stored.empty()) << "the login keeps the scrambled password";
    ASSERT_NE(stored, Password);

    const auto log = Veko::Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    ASSERT_TRUE(log);
    log->StartOrderTrace();
    testing::internal::CaptureStderr();
    const Json::Value before = Book();
    ASSERT_EQ(before[L"orders"].size(), 1u) << "the resting order";

    CMiniMoneyBar& money = MakeBar();
    ASSERT_TRUE(Settles([&] { return !BarFigures()[0].empty() && BarFigures() == TradeWindowFigures(); }))
        << "the bar shows what \"模拟交易\" shows";
    EXPECT_EQ(BarFigures()[0], before[L"fund"][L"57"].asString()) << "no position moves the equity";
    EXPECT_EQ(BarFigures()[1], before[L"fund"][L"93"].asString()) << "the broker's 可用";
    money.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockToggleButtonId, BN_CLICKED), 0);
    EXPECT_EQ(Property(L"Lock"), 1);
    EXPECT_TRUE(engine->IsTradeLocked());
    EXPECT_FALSE(money.Money()->IsWindowVisible()) << "the figures hide at once";
    EXPECT_TRUE(HoldsWithin([&] { return notices->Count(58007008) == 1; }));

    CDlgLock& dialog = MakeLock();
    EXPECT_TRUE(dialog.PasswordEdit().IsWindowVisible()) << "the unlock face of an active account";
    for (int left = 2; left >= 0; --left) {
        Attempt(dialog, L"wrong-" + std::to_wstring(left));
        EXPECT_EQ(Status(dialog), Chances(left));
    }
    EXPECT_EQ(Property(L"UnLockFailTimes"), 3);
    EXPECT_TRUE(frame->runs.empty());
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());

    Attempt(dialog, L"wrong-again");
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"您输错密码的次数已超过系统的限制！为了保护账号的安全，交易将被强制关闭！");
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0);
    // Both hides while the account is still there, then the stand-in's leaving: no account, the
    // trade cells hidden.
    ASSERT_EQ(frame->runs.size(), 3u);
    EXPECT_EQ(frame->Texts(), (std::vector<std::wstring> { L"HideFrameCW FrameCW=CWVKTFrame", L"HideFrameCW FrameCW=VKTTradeMini",
                                                           L"ShowHideFrameCWs HideCWs=CWVKTFrame,CWMiniMoneyBar ShowCWs=" }));
    EXPECT_TRUE(frame->runs[0].trading && frame->runs[1].trading);
    EXPECT_FALSE(frame->runs[2].trading);
    EXPECT_TRUE(engine->GetActiveAccount().isNull());
    EXPECT_TRUE(engine->GetLoggedInAccounts().empty());
    EXPECT_FALSE(entities->GetEntityAccount(account[L"EAccountID"])) << "logged out";
    EXPECT_FALSE(::IsWindow(TradeWindow())) << "\"模拟交易\" closed";
    EXPECT_TRUE(HoldsWithin([&] { return notices->Count(58007057) == 1; }));
    // Shown again (the container shows it with the panel), it is the login placeholder.
    dialog.ShowWindow(SW_HIDE);
    dialog.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog.GetSafeHwnd(), vktframe::trade::LockLoginId)))
        << "the lock is the login placeholder now";
    EXPECT_FALSE(dialog.PasswordEdit().IsWindowVisible());
    EXPECT_EQ(BarFigures(), (std::vector<std::wstring> { L"", L"", L"" })) << "nobody's figures";

    // Neither a fill, nor a cancel, nor an order: the broker's record is as it was.
    Control("time " + std::to_string(now += 5000));
    EXPECT_EQ(JsonToFastText(Book()), JsonToFastText(before));

    log->StopOrderTrace();
    const fs::path trace = installation.Root() / "trace";
    fs::create_directories(trace);
    log->SaveOrderTrace(trace.wstring().c_str());
    std::string traced;
    for (const auto& entry : fs::directory_iterator(trace)) {
        std::ifstream in(entry.path(), std::ios::binary);
        traced.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string lines = LogFolderText();
    EXPECT_TRUE(Holds(lines, Chances(0))) << "the countdown's lines";
    EXPECT_TRUE(Holds(lines, L"交易解锁密码次数超限，交易被强制退出")) << "the active account's line";
    EXPECT_TRUE(Holds(lines, L"其他交易账号解锁密码次数超限，交易被强制退出")) << "the other account's line";
    for (const std::wstring& secret : { std::wstring(Password), stored, std::wstring(L"other-pass"), std::wstring(L"wrong-again") }) {
        const std::string text = platform::WideToUtf8(secret);
        EXPECT_FALSE(Holds(lines, secret)) << "log/ holds " << text;
        EXPECT_FALSE(Holds(traced, secret)) << "the trace holds " << text;
        EXPECT_FALSE(Holds(errors, secret)) << "standard error holds " << text;
    }
}

// A wrong code tries nothing; the right password unlocks, the figures come back through the real
// message centre, the container shows its panes; "退出" asks and an unattended run stays.
TEST_F(StagedLock, TheRightPasswordUnlocksAndAnUnansweredExitStaysInTrading)
{
    const Json::Value before = Book();
    CMiniMoneyBar& money = MakeBar();
    money.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockToggleButtonId, BN_CLICKED), 0);
    ASSERT_EQ(Property(L"Lock"), 1);

    container = std::make_unique<CContainerDlg>();
    ASSERT_TRUE(container->Create(&main));
    container->MoveWindow(10, 20, 800, 600);
    container->ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    CDlgLock& dialog = *container->LockDialog();
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(container->DockBar()->IsWindowVisible());
    // The lock's buttons wear the staged theme's square-cornered face, not the lock's bare ground.
    for (const UINT id : { vktframe::trade::LockUnlockId, vktframe::trade::LockCancelId, vktframe::trade::LockExitId }) {
        const platform::PixelBuffer face = hl::CaptureWindow(::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id)));
        ASSERT_FALSE(face.empty()) << id;
        std::map<std::uint32_t, int> counts;
        for (const std::uint32_t pixel : face.pixels) ++counts[pixel & 0xFFFFFF];
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(most->first, 0x466EA0u) << id << ": the face's steel blue";
        EXPECT_EQ(face.at(0, 0) & 0xFFFFFF, 0x2C4C76u) << id << ": its edge";
        EXPECT_EQ(face.at(face.width - 1, face.height - 1) & 0xFFFFFF, 0x2C4C76u) << id;
    }

    Attempt(dialog, Password, std::wstring(L"0000") == dialog.Verify().GetCode() ? L"1111" : L"0000");
    EXPECT_EQ(Property(L"Lock"), 1) << "a wrong code never checks the password";
    EXPECT_EQ(Property(L"UnLockFailTimes"), -99) << "and counts nothing";
    Attempt(dialog, L"");
    const auto refused = platform::ShownMessageBoxes();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].text, L"验证码不正确！");
    EXPECT_EQ(refused[1].text, L"请输入解锁密码！");
    EXPECT_EQ(Property(L"Lock"), 1);

    Attempt(dialog, Password);
    EXPECT_EQ(Property(L"Lock"), 0);
    EXPECT_FALSE(engine->IsTradeLocked());
    EXPECT_TRUE(HoldsWithin([&] { return notices->Count(58007009) >= 1; }));
    EXPECT_TRUE(HoldsWithin([&] {
        hl::PumpUntilIdle();
        return money.Money()->IsWindowVisible();
    })) << "the bar's figures come back on 58007009";
    container->SendMessage(vktframe::trade::TradeLockStateMsg, 0, 0);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(container->DockBar()->IsWindowVisible());
    container->SavePositionAndRelease();
    EXPECT_EQ(engine->GetWindowPos(L"TradeMainPos", L""), L"10,20,810,620");

    // "退出" asks through "ExitTrade"; nobody answers, so trading goes on.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockExitId, BN_CLICKED), 0);
    hl::PumpUntilIdle();
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text, L"确定要退出交易吗？");
    EXPECT_EQ(boxes[2].result, IDNO);
    EXPECT_FALSE(engine->GetActiveAccount().isNull());
    EXPECT_TRUE(::IsWindow(TradeWindow()));
    EXPECT_TRUE(frame->runs.empty());

    Control("time " + std::to_string(now += 5000));
    EXPECT_EQ(JsonToFastText(Book()), JsonToFastText(before));
}

// The password edit wears the shipped skin's soft-keyboard picture in the square at its right
// end, as the trade login's does: the theme names it from the program folder, not from the
// current one.
TEST_F(StagedLock, ThePasswordEditShowsTheSoftKeyboardButtonOfTheSkin)
{
    const platform::PixelBuffer picture = platform::LoadImageFile(
        (fs::path(VEKO_STAGE_BIN_DIR) / "Skins" / "Default" / "控件公共" / "软键盘-正常态.png").string());
    ASSERT_FALSE(picture.empty());
    // The key caps: light marks, each one pixel of the button's look.
    const auto light = [](std::uint32_t pixel) {
        return (pixel >> 24) > 128 && ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) > 450;
    };
    std::size_t caps = 0;
    for (const std::uint32_t pixel : picture.pixels) caps += light(pixel) ? 1 : 0;
    ASSERT_GT(caps, 10u);

    CDlgLock& dialog = MakeLock();
    const platform::PixelBuffer edit = hl::CaptureWindow(dialog.PasswordEdit().GetSafeHwnd());
    ASSERT_FALSE(edit.empty());
    std::size_t shown = 0, elsewhere = 0;
    for (int y = 0; y < edit.height; ++y)
        for (int x = 0; x < edit.width; ++x)
            (x >= edit.width - edit.height ? shown : elsewhere) += light(edit.at(x, y)) ? 1 : 0;
    EXPECT_GE(shown, caps * 3 / 4) << "no keyboard picture at the edit's right end";
    EXPECT_LE(shown, caps * 5 / 4);
    EXPECT_EQ(elsewhere, 0u);
}

}  // namespace staged_lock_test
