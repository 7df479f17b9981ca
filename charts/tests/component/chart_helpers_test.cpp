// The chart helpers: rounding to the tick, the quote rights and the order-book depth they allow,
// a contract's tick from the trading side or the code table, its last price, the cloud and trade
// gates with their prompts, and the instruction short cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <limits>

#include "testing/NullAdvanceData.h"
#include "../../../controls/tests/account_fakes.h"
#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "../../../quotecom/tests/support/base_data_service.h"
#include "TradeStandIn.h"
#include "charts/component/ChartHelpers.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/quote/Block.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "sdk/util/ItemData.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace chart_helpers_test {

using Veko::Utility::Handle;

// The instruction service, recording what ExecuteJson gets; a hook runs on each.
class JsonInstructSvc : public frametest::RecordingInstructSvc {
public:
    // Name and parameters of each call in the order they came, copied so that they outlive the
    // call.
    std::vector<std::pair<std::wstring, Json::Value>> jsonCalls;
    // Lets a test play the effect of an instruction, such as a login made in the window it opens.
    // It runs after the call is recorded and before ExecuteJson returns.
    std::function<void(const std::wstring&)> onJson;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        jsonCalls.push_back({ name, params });
        if (onJson) onJson(name);
    }
};

// A cloud service whose binding is whatever the test sets; an empty one means that the account is
// not bound. It counts the questions, so a test can show that none was asked.
class BindingCloud : public cloudtest::CloudServiceDouble {
public:
    std::wstring binding;
    int bindingAsks { 0 };
    std::wstring GetBindingIDOfAccount(const Json::Value&) override
    {
        ++bindingAsks;
        return binding;
    }
};

// The cloud service is kept once found, so one object serves every test.
BindingCloud& SharedCloud()
{
    // The static handle keeps its reference until the process ends, so taking the service out of a
    // registry does not destroy it. Its state therefore passes from test to test and has to be
    // reset.
    static Handle<BindingCloud> cloud(new BindingCloud);
    return *cloud;
}

// Only the switch has a state here; the other methods return zero or null or do nothing.
class SwitchAlarms : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmMgrI {
public:
    SwitchAlarms() : ServiceInterface(L"Veko.Platform.Service.AlarmMgr", 1) {}
    bool on { true };
    bool IsAlarmOn() override { return on; }
    void SetAlarmSwitch(bool value) override { on = value; }
    Json::Value GetAlarms(int) override { return {}; }
    int ResumeAlarm(const Json::Value&, int) override { return 0; }
    void AddAlarm(const Json::Value&, int) override {}
    int DeleteAlarm(const Json::Value&, int) override { return 0; }
    int PauseAlarm(const Json::Value&, int) override { return 0; }
    Json::Value GetAlarm(const Json::Value&, int) override { return {}; }
};

// Kept once found, as the cloud service.
SwitchAlarms& SharedAlarms()
{
    static Handle<SwitchAlarms> alarms(new SwitchAlarms);
    return *alarms;
}

// Serves base items and quotes out of two maps that a test may change between calls.
class QuoteTable : public quotetest::NullBaseQuoteDataSvc {
public:
    std::map<std::wstring, Veko::BaseItemData> items;
    std::map<std::wstring, Veko::DynItemData> quotes;
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        // Only the code is looked up, not the market, so keys of two markets with the same code
        // would find the same item.
        const auto found = items.find(key.VKCode);
        // Each call returns a fresh copy: a later change to the map is seen by the next call, not
        // through an item already handed out.
        return found == items.end() ? nullptr : std::make_shared<Veko::BaseItemData>(found->second);
    }
    std::int32_t CopyQuote(const Veko::STKPTR& key, void* dst, std::uint32_t len) override
    {
        const auto found = quotes.find(key.VKCode);
        // An unknown code or a buffer that is too short gives 0 and leaves the buffer untouched.
        // Otherwise the result is the number of bytes copied.
        if (found == quotes.end() || len < sizeof(Veko::DynItemData)) return 0;
        std::memcpy(dst, &found->second, sizeof(Veko::DynItemData));
        return sizeof(Veko::DynItemData);
    }
};

class FavouritesTable : public QuoteTable {
public:
    // Empty until a test sets it, which stands for a data service that has no block to give.
    Handle<Veko::Block> favourites;
    BlockHandle GetFavouritesBlock() override { return favourites; }
};

// Present only: the self-selected block test asks whether it is there.
// Present, answering nothing.
class AdvancePresence : public chartstest::NullAdvanceData {};

// An account that answers the ContractInfo query with info and any other query with null. Info may
// be changed while the account is registered, and the next query sees it.
class ContractAccount : public accounttest::FakeAccount {
public:
    using FakeAccount::FakeAccount;
    Json::Value info;
    Json::Value GetData(const Json::Value& type, const Json::Value&) override
    {
        return type.asString() == L"ContractInfo" ? info : Json::Value();
    }
};

// Gives each test its own program folder on disk and puts the shared cloud service back to logged
// out and unbound. The alarm switch is not reset here; the test that uses it sets it.
class ChartHelpers : public testing::Test {
protected:
    ChartHelpers()
    {
        // The scripted answers belong to the process, not to the fixture, so they are cleared both
        // before and after each test.
        platform::ClearDialogAnswers();
        std::filesystem::create_directories(m_root / "bin");
        std::filesystem::create_directories(m_root / "Cfg");
        // The program folder is bin, while the settings files lie in Cfg beside it; both folders
        // must exist under the same root.
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        SharedCloud().loggedIn = false;
        SharedCloud().binding.clear();
        SharedCloud().bindingAsks = 0;
    }
    ~ChartHelpers() override
    {
        platform::ClearDialogAnswers();
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        // The overload with an error code does not throw when the folder cannot be removed; an
        // exception leaving a destructor would end the process.
        std::filesystem::remove_all(m_root, ignored);
    }
    // Replaces the rights as a whole, so a later call in the same test starts afresh.
    void Rights(const Json::Value& rights) { stage.container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/RB", rights); }
    void MarketBits(const std::string& lines)
    {
        // Each call rewrites the file, with a byte order mark before the section. The temporary
        // stream closes at the end of the statement, so the text is on disk before a helper reads
        // it.
        std::ofstream(m_root / "Cfg" / "wpmktbits.ini", std::ios::binary) << "\xEF\xBB\xBF[BITMAP]\n" << lines;
    }

    // The process number keeps test programs that run side by side out of each other's folders.
    std::filesystem::path m_root { std::filesystem::temp_directory_path() / ("chart_helpers_" + std::to_string(::getpid())) };
    chartstest::GraphStage stage;
};

TEST_F(ChartHelpers, RoundToTickGoesAwayFromZeroAndLeavesWhatCannotBeRounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double price, tick, expected;
    };
    // 10.125 at 0.25 is 40.5 steps, which goes to 41 and gives 10.25; the negative price mirrors
    // it. 10.1 is 40.4 steps and goes to 40. A zero, negative or NaN tick leaves the price alone,
    // and so does 1e300 / 1e-300, which overflows a double.
    const Case cases[] = {
        { 10.125, 0.25, 10.25 }, { -10.125, 0.25, -10.25 }, { 0, 0.25, 0 },    { 10.1, 0.25, 10.0 },
        { 3.0e10, 1.0, 3.0e10 },  // beyond 32 bits of steps
        { 10.125, 0, 10.125 },   { 10.125, -0.25, 10.125 }, { 1e300, 1e-300, 1e300 }, { 5.0, nan, 5.0 },
    };
    for (const Case& c : cases) {
        double price = c.price;
        zrgraph::RoundToTick(price, c.tick);
        EXPECT_DOUBLE_EQ(price, c.expected) << c.price << " at " << c.tick;
    }
    // An infinite price has no finite number of steps and must come back as it was.
    double infinite = inf;
    zrgraph::RoundToTick(infinite, 0.5);
    EXPECT_EQ(infinite, inf);
}

// The price is first put on the tick and then on the decimals, and either part is skipped when its
// argument cannot be used.
TEST_F(ChartHelpers, ADrawLineOrdersPriceIsOnTheTickAtTheDecimals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double price, tick;
        int decimals;
        double expected;
    };
    // 3399.26 at 0.2 is 16996.3 steps, so 16996 steps give 3399.2. 3397.6 at 5 is 679.52 steps, so
    // 680 give 3400. In 123456.785 at 0.01 the half step goes up.
    const Case cases[] = {
        { 3399.26, 1, 0, 3399 },      { 3399.26, 0.2, 1, 3399.2 }, { 3397.6, 5, 0, 3400 },
        { 3399.26, 0, 1, 3399.3 },    // no tick: only the decimals
        { 3399.26, 0.2, -1, 3399.2 }, // no decimals: only the tick, as close as a double holds
        { 123456.785, 0.01, 2, 123456.79 }, { nan, 1, 0, nan },
    };
    for (const Case& c : cases) {
        const double price = zrgraph::DrawOrderPrice(c.price, c.tick, c.decimals);
        // NaN is unequal to itself, so it has to be tested for instead of compared.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(price));
            continue;
        }
        EXPECT_NEAR(price, c.expected, 1e-9) << c.price << " at " << c.tick << ", " << c.decimals;
        // Multiplying steps by a tick such as 0.2 can leave an error in the last binary digits.
        // Printing and reading the price back must give exactly the same double, so this
        // comparison allows no tolerance.
        if (c.decimals >= 0) {
            wchar_t text[64];
            std::swprintf(text, 64, L"%.*f", c.decimals, price);
            EXPECT_EQ(std::wcstod(text, nullptr), price) << "the printed price is the price";
        }
    }
}

// Bit n lies in element (n - 1) / 8 at place (n - 1) % 8, counted from the lowest: bit 8 is the
// top of the first element and bit 9 the bottom of the second.
TEST_F(ChartHelpers, RightsBitsCountFromOneInBytesOfTheArray)
{
    Rights(Json::Value());
    EXPECT_FALSE(zrgraph::HasQuoteRightBit(1)) << "no rights";
    Json::Value rights(Json::arrayValue);
    rights.append(0x81);  // bits 1 and 8
    rights.append(0x01);  // bit 9
    Rights(rights);
    EXPECT_TRUE(zrgraph::HasQuoteRightBit(1));
    EXPECT_TRUE(zrgraph::HasQuoteRightBit(8));
    EXPECT_TRUE(zrgraph::HasQuoteRightBit(9));
    EXPECT_TRUE(zrgraph::HasQuoteRightBit(0)) << "bit 7 of the first element";
    EXPECT_FALSE(zrgraph::HasQuoteRightBit(2));
    EXPECT_FALSE(zrgraph::HasQuoteRightBit(10));
    EXPECT_FALSE(zrgraph::HasQuoteRightBit(17)) << "no third element";
    // Both ends of the integer range must give a plain no. Subtracting one from the smallest value
    // would overflow an int, so that value needs care in the helper.
    EXPECT_FALSE(zrgraph::HasQuoteRightBit(std::numeric_limits<int>::max()));
    EXPECT_FALSE(zrgraph::HasQuoteRightBit(std::numeric_limits<int>::min()));

    Json::Value texts(Json::arrayValue);
    // Read as a number, 255 would have all eight bits set, so a no here shows that the text was
    // not converted.
    texts.append(L"255");
    Rights(texts);
    EXPECT_FALSE(zrgraph::HasQuoteRightBit(1)) << "a text is no rights byte";
}

// The first argument picks a line of the file, and the digits after its two letters name the
// rights bit. With that bit held, the third argument decides the depth; otherwise the second
// argument is the result, but at least 1.
TEST_F(ChartHelpers, LevelCountsFollowTheMarketsRightsBitAndTheKind)
{
    MarketBits("1=ab9\n2=ab99999999999\n3=x\n");
    Json::Value rights(Json::arrayValue);
    rights.append(0);
    rights.append(1);  // bit 9
    Rights(rights);
    // Market 7 has no line, so the given count is returned, with 0 raised to 1.
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(7, 0, 0), 1);
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(7, 3, 0), 3);
    // "ab9" leads to bit 9, which the rights hold. The kinds 0 to 3 then give 10, 1, 5 and 10,
    // whatever the given count.
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(1, 1, 0), 10);
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(1, 1, 1), 1);
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(1, 1, 2), 5);
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(1, 1, 3), 10);
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(2, 2, 0), 2) << "a bit beyond the rights";
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(3, 2, 3), 2) << "too short";
    // The bit is still held and kind 2 would give 5, so the 4 shows that the file is looked for
    // again on this call.
    std::filesystem::remove(m_root / "Cfg" / "wpmktbits.ini");
    EXPECT_EQ(zrgraph::GetQuoteLevelCount(1, 4, 2), 4) << "no file";
}

// Builds up the sources step by step: first the code table alone, then an active trading account
// whose contract information goes before the table.
TEST_F(ChartHelpers, TheTickComesFromTheTradingSideElseTheCodeTable)
{
    const Veko::STKPTR key(3, L"AU");
    const auto table = stage.Add<QuoteTable>();
    Veko::BaseItemData item;
    item.Deci = 2;
    item.PriceRate = 100;
    table->items[L"AU"] = item;
    // Two decimals give 0.01. With Deci at 0 the result below is 0 although PriceRate is still
    // 100, so the rate alone makes no tick.
    EXPECT_DOUBLE_EQ(zrgraph::GetContractPriceTick(key), 0.01);
    table->items[L"AU"].Deci = 0;
    EXPECT_DOUBLE_EQ(zrgraph::GetContractPriceTick(key), 0);
    // PriceMovement gives the tick by itself, even with no decimals.
    table->items[L"AU"].PriceMovement = 0.2;
    EXPECT_DOUBLE_EQ(zrgraph::GetContractPriceTick(key), 0.2);
    EXPECT_DOUBLE_EQ(zrgraph::GetContractPriceTick(Veko::STKPTR(3, L"none")), 0);

    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    const auto accounts = stage.Add<accounttest::FakeAccountMgr>();
    Json::Value active(Json::objectValue);
    // The engine names A1 as the active account and the account added below has the same ID, which
    // is what links the two.
    active[L"EAccountID"] = L"A1";
    engine->SetActiveAccount(active);
    const Handle<ContractAccount> account(new ContractAccount(Json::Value(L"A1"), Json::Value()));
    // The list gets a handle to the same object, so later changes through account reach the
    // helper.
    accounts->accounts.push_back(Handle<accounttest::FakeAccount>(account));
    account->info[L"245"] = L"0.5";
    EXPECT_DOUBLE_EQ(zrgraph::GetContractPriceTick(key), 0.5);
    account->info = Json::Value(Json::objectValue);
    // A number in place of the text is not read as 5, and the table's 0.2 is not used either:
    // contract information that is present but lacks the text gives 1.
    account->info[L"245"] = 5;
    EXPECT_DOUBLE_EQ(zrgraph::GetContractPriceTick(key), 1.0) << "no text 245";
    account->info = Json::Value();
    EXPECT_DOUBLE_EQ(zrgraph::GetContractPriceTick(key), 0.2) << "no contract information";
}

// Prices are stored as whole numbers and divided by PriceRate: 51234 / 100 is 512.34.
TEST_F(ChartHelpers, TheLastPriceFallsBackToThePreviousSettlement)
{
    const Veko::STKPTR key(3, L"AU");
    EXPECT_EQ(zrgraph::GetContractLastPrice(key), 0) << "no service";
    const auto table = stage.Add<QuoteTable>();
    Veko::BaseItemData item;
    item.PriceRate = 100;
    table->items[L"AU"] = item;
    Veko::DynItemData quote;
    // A zero in Now means that there is no last price yet, so LastClear is taken.
    quote.Now = 0;
    quote.LastClear = 51234;
    table->quotes[L"AU"] = quote;
    EXPECT_DOUBLE_EQ(zrgraph::GetContractLastPrice(key), 512.34);
    table->quotes[L"AU"].Now = 51300;
    EXPECT_DOUBLE_EQ(zrgraph::GetContractLastPrice(key), 513.0);
    // The rate is the divisor; with zero the result is 0, not an infinite price, although Now
    // still holds 51300.
    table->items[L"AU"].PriceRate = 0;
    EXPECT_EQ(zrgraph::GetContractLastPrice(key), 0);
}

// Follows one account from logged out through logged in but unbound to bound, and ends with the
// trade engine's refusal.
TEST_F(ChartHelpers, LoggingInToTheCloudDoesNotAskAboutTheBindingInTheSameCall)
{
    const auto instructs = stage.Add<JsonInstructSvc>();
    // The shared service is registered by hand and withdrawn at the end, since it lives longer
    // than this test's stage.
    stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(&SharedCloud()));
    // Plays the user's login: the flag is already set when the instruction returns to the helper.
    instructs->onJson = [](const std::wstring& name) {
        if (name == L"PopZRCloudDlg") SharedCloud().loggedIn = true;
    };
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"A1";
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(zrgraph::EnsureCloudBinding(HWND(), account, true));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"您还没有登录云账号，无法使用该功能，是否现在登录？");
    // The binding is still empty, yet the call above returned true; the zero shows that it ended
    // after the login without asking.
    EXPECT_EQ(SharedCloud().bindingAsks, 0);

    // Logged in now: an unbound account is asked about; Cancel ends it.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    EXPECT_FALSE(zrgraph::EnsureCloudBinding(HWND(), account, true));
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"您还没有绑定云账号，无法使用该功能。是否现在绑定？");
    SharedCloud().binding = L"B1";
    // The last argument forbids prompts, which a bound account does not need.
    EXPECT_TRUE(zrgraph::EnsureCloudBinding(HWND(), account, false));

    // The trade engine may refuse the cloud over the window.
    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    // The cloud is still logged in from the first step, so the refusal can only come from the
    // engine.
    engine->SetCloudBound(false);
    EXPECT_FALSE(zrgraph::EnsureCloudAccountLogin(HWND(), true));
    stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(&SharedCloud()));
}

// Without an engine the gate stays shut even when prompting is allowed; the second call has an
// engine but forbids the prompt.
TEST_F(ChartHelpers, TradeGatesWithoutALoggedInAccount)
{
    stage.Add<JsonInstructSvc>();
    EXPECT_FALSE(zrgraph::EnsureTradeLogin(HWND(), true)) << "no engine";
    stage.Add<Veko::TradeStandIn::TradeEngine>();
    EXPECT_FALSE(zrgraph::EnsureTradeAndCloudBinding(HWND(), Json::Value(), false));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << "no prompt when not asked";
}

TEST_F(ChartHelpers, ShortCutsRunTheirInstructions)
{
    const auto instructs = stage.Add<JsonInstructSvc>();
    zrgraph::EndDrawLineOrder(false);
    zrgraph::EndDrawLineOrder(true);
    ASSERT_EQ(instructs->jsonCalls.size(), 2u);
    EXPECT_EQ(instructs->jsonCalls[0].first, L"EndDrawLineOrder");
    // Ending without abort sends no parameters at all; only the abort sends an object, with Abort
    // set.
    EXPECT_TRUE(instructs->jsonCalls[0].second.isNull()) << "null, not an empty object";
    EXPECT_TRUE(instructs->jsonCalls[1].second[L"Abort"].asBool());

    zrgraph::ShowFlushMsgBox(L"通知");
    EXPECT_TRUE(instructs->Named(L"FlushMSGBox").empty()) << "the frame service is needed too";
    const auto frame = stage.Add<frametest::FakeUIFrame>();
    // An easily recognised handle, which must come back as the text "77" among the parameters.
    frame->mainWnd = HWND(static_cast<std::uint32_t>(77));
    zrgraph::ShowFlushMsgBox(L"通知");
    const auto shown = instructs->Named(L"FlushMSGBox");
    ASSERT_EQ(shown.size(), 1u);
    // The whole map is compared, so a parameter too many fails as well as a missing one.
    EXPECT_EQ(shown[0].params, (Veko::Interface::InstructParams {
                                   { L"颜色", L"16777215" }, { L"内容", L"通知" }, { L"标题", L"提示" }, { L"窗口句柄", L"77" } }));

    zrgraph::ShowOptionEnquiry(Veko::STKPTR(3, L"AU"));
    ASSERT_EQ(instructs->Named(L"OptionEnquiry").size(), 1u);
    // A stock goes into an instruction as text, with market and code in brackets; the activity
    // record below uses the same form.
    EXPECT_EQ(instructs->Named(L"OptionEnquiry")[0].params.at(L"Stock"), L"(3,AU)");

    const auto activities = stage.Add<frametest::RecordingActivityMgr>();
    zrgraph::OpenActivityWindow(Veko::STKPTR(3, L"AU"));
    ASSERT_EQ(activities->calls.size(), 1u);
    EXPECT_EQ(activities->calls[0].group, 1003);
    EXPECT_EQ(activities->calls[0].record[L"ActivityParam"][L"Stock"].asString(), L"(3,AU)");
    EXPECT_EQ(activities->calls[0].record[L"Function"].asString(), L"Linkage");
}

TEST_F(ChartHelpers, TheApplicationObjectReadsTheRelativeWindowSettingsOnce)
{
    zrgraph::CZRGraphApp app;
    // A missing file is no failure: the start succeeds and the settings stay null, so a later
    // start tries again.
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.RelativeWinCfg().isNull()) << "no file";
    std::filesystem::create_directories(m_root / "Cfg" / "UICfg");
    std::ofstream(m_root / "Cfg" / "UICfg" / "RelativeWinCfg.json") << R"({"VekoKLine": {"Menu": []}})";
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.RelativeWinCfg().isMember(L"VekoKLine"));
    // By now the settings are no longer null, so this new content must not replace what was read
    // before.
    std::ofstream(m_root / "Cfg" / "UICfg" / "RelativeWinCfg.json") << R"({"Other": 1})";
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.RelativeWinCfg().isMember(L"VekoKLine")) << "read while still null only";
}

TEST_F(ChartHelpers, AlarmsSwitchedOffAreSwitchedOnOnlyWhenTheUserAgrees)
{
    stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(&SharedAlarms()));
    SharedAlarms().on = true;
    EXPECT_TRUE(zrgraph::EnsureAlarmEnabled());
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    SharedAlarms().on = false;
    // The answers are used in order, one for each prompt: the first call gets No and the second
    // Yes.
    platform::ScriptDialogAnswers({ { IDNO }, { IDYES } });
    EXPECT_FALSE(zrgraph::EnsureAlarmEnabled());
    // A No must leave the switch as it was, not just return false.
    EXPECT_FALSE(SharedAlarms().on);
    EXPECT_TRUE(zrgraph::EnsureAlarmEnabled());
    EXPECT_TRUE(SharedAlarms().on);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"预警功能已禁用，是否启用？");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"确认");
    stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(&SharedAlarms()));
}

TEST_F(ChartHelpers, TheSelfSelectedBlockNeedsBothDataServices)
{
    const Veko::STKPTR key(3, L"AU");
    const auto table = stage.Add<FavouritesTable>();
    EXPECT_FALSE(zrgraph::IsInSelfStockBlock(key)) << "no advanced data service";
    stage.Add<AdvancePresence>();
    EXPECT_FALSE(zrgraph::IsInSelfStockBlock(key)) << "no block";
    table->favourites = Handle<Veko::Block>(new Veko::Block);
    // The block is there now but empty, so the answer depends on its content and not on its
    // presence.
    EXPECT_FALSE(zrgraph::IsInSelfStockBlock(key));
    table->favourites->AddStock(key);
    EXPECT_TRUE(zrgraph::IsInSelfStockBlock(key));
}

// The free functions keep no list of their own: what they add is seen through the stage's
// application object, and what they remove is gone from it.
TEST_F(ChartHelpers, PendingCancellationsLiveInTheApplicationObject)
{
    zrgraph::AddPendingCancel(L"R1");
    EXPECT_TRUE(zrgraph::IsPendingCancel(L"R1"));
    EXPECT_TRUE(stage.app.IsPendingCancel(L"R1"));
    zrgraph::RemovePendingCancel(L"R1");
    EXPECT_FALSE(zrgraph::IsPendingCancel(L"R1"));
}

}  // namespace chart_helpers_test
