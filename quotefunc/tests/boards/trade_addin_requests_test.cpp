// The trade add-in requests: the add-in and function number of a market category, the login
// check of an instrument or of a virtual contract's legs, and the request record that a
// recording add-in of the API registry receives.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "boards/TradeAddinRequests.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "support/ColumnStage.h"
#include "component/NullVStockMgr.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trade_addin_requests_test {

using Veko::STKPTR;
using Veko::Interface::VKTFunctionRecord;

class RecordingAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    explicit RecordingAddin(const std::wstring& name) : ServiceInterface(L"Veko.Platform.Service." + name, 1) {}

    struct Call {
        VKTFunctionRecord record;
        Json::Value parameters;
    };
    std::vector<Call> calls;
    int answer { 0 };

    int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                       Json::Value& extra) override
    {
        calls.push_back({ *record, parameters });
        EXPECT_TRUE(result.isNull());
        EXPECT_TRUE(extra.isNull());
        return answer;
    }
};

class RecordingLoginTool : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTLoginToolI {
public:
    RecordingLoginTool() : ServiceInterface(Veko::Interface::VKTLoginToolName, 1) {}

    std::vector<std::vector<STKPTR>> checks;
    std::vector<std::vector<STKPTR>> prompts;
    bool loggedIn { true };

    void Reserved0() override {}
    bool CheckLogin(const std::vector<STKPTR>& instruments, int flags, int options) override
    {
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(options, 0);
        checks.push_back(instruments);
        return loggedIn;
    }
    void Reserved2() override {}
    void Reserved3() override {}
    void RequestLogin(const std::vector<STKPTR>& instruments, int flags) override
    {
        EXPECT_EQ(flags, 0);
        prompts.push_back(instruments);
    }
};

// One spread contract of two legs.
class OneSpreadService : public sdktest::NullVStockMgr {
public:

    STKPTR spread { 10, L"SP rb2410&rb2501" };
    STKPTR near { 10, L"rb2410" };
    STKPTR far { 10, L"rb2501" };

    bool IsVirtualContract(const STKPTR& key) override { return key == spread; }
    std::vector<Veko::Interface::VStockLeg> GetLegs(const STKPTR& key) override
    {
        if (!(key == spread)) return {};
        return { { near, 1, 1.0 }, { far, -1, 1.0 } };
    }
};

std::int32_t WordAt(const VKTFunctionRecord& record, std::size_t offset)
{
    std::int32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof word);
    return word;
}

// The UTF-16LE units from byte 272 up to and with the first 0.
std::u16string CallerUnits(const VKTFunctionRecord& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    std::u16string units;
    for (std::size_t at = 272; at + 1 < sizeof record; at += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        units.push_back(unit);
        if (unit == 0) break;
    }
    return units;
}

// Whether every byte outside the request's fields is zero.
bool OnlyTheFieldsAreSet(const VKTFunctionRecord& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    const std::size_t textEnd = 272 + 2 * CallerUnits(record).size();
    for (std::size_t at = 12; at < sizeof record; ++at) {
        if (at >= 272 && at < textEnd) continue;
        if (bytes[at] != 0) return false;
    }
    return true;
}

class TradeAddinRequestsTest : public testing::Test {
protected:
    ~TradeAddinRequestsTest() override
    {
        for (const auto& service : registered) columns.stage.registry->UnregisterAPI(service);
    }
    template <class Service>
    frametest::Handle<Service> Register(Service* service)
    {
        frametest::Handle<Service> handle(service);
        columns.stage.registry->RegisterAPI(handle);
        registered.emplace_back(handle);
        return handle;
    }

    zrfunctest::ColumnStage columns;
    std::vector<frametest::Handle<Veko::Interface::ServiceInterfaceI>> registered;
};

TEST_F(TradeAddinRequestsTest, AddinsAndFunctionNumbersByCategory)
{
    struct Case {
        const wchar_t* category;
        const wchar_t* addin;
        int id;
    };
    const Case cases[] = {
        { L"外盘", L"VKTAddinForeign", 2206 }, { L"期货", L"VKTAddinFuture", 1534 }, { L"外盘期货", L"", 0 },
        { L"证券", L"", 0 },                 { L"", L"", 0 },                      { L"个股期权", L"", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zrfunc::GetTradeAddinName(c.category), c.addin) << c.category;
        EXPECT_EQ(zrfunc::GetTradeAddinId(c.category), c.id) << c.category;
        EXPECT_EQ(zrfunc::AddinIdOfName(zrfunc::GetTradeAddinName(c.category)), c.id) << c.category;
    }
    EXPECT_EQ(zrfunc::AddinIdOfName(L"vktaddinfuture"), 0);
    EXPECT_EQ(zrfunc::AddinIdOfName(L"VKTAddinOther"), 0);
}

TEST_F(TradeAddinRequestsTest, AnOrderRequestReachesTheAddinWithTheRecordAndTheParameters)
{
    auto future = Register(new RecordingAddin(L"VKTAddinFuture"));
    auto foreign = Register(new RecordingAddin(L"VKTAddinForeign"));
    future->answer = 77;
    const STKPTR rb(10, L"rb2410", 3, 12);
    EXPECT_EQ(zrfunc::RequestAddinOrder(HWND(0x1234u), zrfunc::GetTradeAddinId(L"期货"), rb,
                                        zrfunc::GetTradeAddinName(L"期货"), L"3521.0"),
              77);
    EXPECT_TRUE(foreign->calls.empty());
    ASSERT_EQ(future->calls.size(), 1u);
    const auto& call = future->calls[0];
    EXPECT_EQ(call.record.window, 0x1234u);
    EXPECT_EQ(call.record.command, 1001);
    EXPECT_EQ(WordAt(call.record, 8), 100);
    EXPECT_EQ(CallerUnits(call.record), std::u16string(u"-1534-@\0", 8));
    EXPECT_TRUE(OnlyTheFieldsAreSet(call.record));
    ASSERT_TRUE(call.parameters.isObject());
    EXPECT_EQ(call.parameters.getMemberNames().size(), 2u);
    EXPECT_EQ(call.parameters[L"InitPrice"].asString(), L"3521.0");
    EXPECT_EQ(call.parameters[L"stk"], rb.ToJson());

    // The hide request of that window.
    future->answer = 5;
    EXPECT_EQ(zrfunc::RequestTradeAddin(77, zrfunc::AddinIdOfName(L"VKTAddinForeign"), L"VKTAddinForeign"), 0);
    ASSERT_EQ(foreign->calls.size(), 1u);
    const auto& hide = foreign->calls[0];
    EXPECT_EQ(hide.record.window, 77u);
    EXPECT_EQ(hide.record.command, 1002);
    EXPECT_EQ(WordAt(hide.record, 8), 100);
    EXPECT_EQ(CallerUnits(hide.record), std::u16string(u"-2206-@\0", 8));
    EXPECT_TRUE(OnlyTheFieldsAreSet(hide.record));
    EXPECT_TRUE(hide.parameters.isNull());
}

TEST_F(TradeAddinRequestsTest, NothingIsSentWithoutAnAddinOrANumber)
{
    auto future = Register(new RecordingAddin(L"VKTAddinFuture"));
    future->answer = 9;
    const STKPTR stock(1, L"600000");
    EXPECT_EQ(zrfunc::RequestAddinOrder(HWND(1u), zrfunc::GetTradeAddinId(L"证券"), stock,
                                        zrfunc::GetTradeAddinName(L"证券"), L"10.00"),
              0);
    EXPECT_EQ(zrfunc::RequestAddinOrder(HWND(1u), 0, stock, L"VKTAddinFuture", L"10.00"), 0);
    EXPECT_EQ(zrfunc::RequestAddinOrder(HWND(1u), 1534, stock, L"", L"10.00"), 0);
    EXPECT_EQ(zrfunc::RequestTradeAddin(3, 1534, L""), 0);
    EXPECT_TRUE(future->calls.empty());
    // Registered, but not a trade add-in; and not registered at all.
    Register(new frametest::FakeUserMgrSvc());
    EXPECT_EQ(zrfunc::RequestAddinOrder(HWND(1u), 2206, stock, L"UserMgrSvc", L"1"), 0);
    EXPECT_EQ(zrfunc::RequestAddinOrder(HWND(1u), 2206, stock, L"VKTAddinForeign", L"1"), 0);
    EXPECT_EQ(zrfunc::RequestTradeAddin(3, 2206, L"VKTAddinForeign"), 0);
}

TEST_F(TradeAddinRequestsTest, TheLoginCheckCoversAVirtualContractsLegs)
{
    const STKPTR ag(10, L"ag2412");
    // Without the tool nobody is logged in, and there is nobody to ask.
    EXPECT_FALSE(zrfunc::CheckTradeLogin(ag));
    zrfunc::PromptTradeLogin(ag);

    auto tool = Register(new RecordingLoginTool);
    EXPECT_TRUE(zrfunc::CheckTradeLogin(ag));
    ASSERT_EQ(tool->checks.size(), 1u);
    EXPECT_EQ(tool->checks[0], std::vector<STKPTR> { ag });

    auto spreads = Register(new OneSpreadService);
    tool->loggedIn = false;
    EXPECT_FALSE(zrfunc::CheckTradeLogin(spreads->spread));
    ASSERT_EQ(tool->checks.size(), 2u);
    EXPECT_EQ(tool->checks[1], (std::vector<STKPTR> { spreads->near, spreads->far }));
    EXPECT_EQ(zrfunc::TradeLoginInstruments(ag), std::vector<STKPTR> { ag });

    zrfunc::PromptTradeLogin(spreads->spread);
    ASSERT_EQ(tool->prompts.size(), 1u);
    EXPECT_EQ(tool->prompts[0], std::vector<STKPTR> { spreads->spread });
}

}  // namespace trade_addin_requests_test
