// The second-generation re-check against the staged platform services and trade component:
// the real instruction service runs the forced close's instructions on a provider registered
// with it, the staged engine keeps the count across dialogs and tells its main trade window.
#include "common/SdkNames.h"
#include "controls/VKUIFunctions.h"
#include "pwdcheck_fixture.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/VKTEngineI.h"
#include "staged_trade.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_check_test {

using namespace pwdtest;

namespace {

class RecordingProvider : public Veko::Interface::InstructProviderI {
public:
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const InstructParams&) override
    {
        return std::make_shared<Veko::Interface::InstructRecords>(Veko::Interface::InstructRecords {
            { { L"Instruct", L"HideFrameCW" }, { L"Name", L"" }, { L"Description", L"" }, { L"Searchable", L"0" } },
            { { L"Instruct", L"ExitTrade" }, { L"Name", L"" }, { L"Description", L"" }, { L"Searchable", L"0" } } });
    }
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        runs.push_back(name + L" " + params.toFastString());
    }
    Json::Value Execute(const std::wstring& name, const InstructParams&, const InstructParams&) override
    {
        runs.push_back(name);
        return {};
    }
    std::vector<std::wstring> runs;
};

}  // namespace

TEST(StagedCheck, TheRealInstructionServiceAndTradeComponentCarryTheForcedClose)
{
    stagedtest::StagedTrade staged("pwdcheck");
    ASSERT_TRUE(staged.loaded);
    const auto registry = Handle<Veko::Interface::APIMgrI>::DynamicCast(
        staged.container->GetService(L"Veko.Platform.Service.APIMgr"));
    ASSERT_TRUE(registry);
    Handle<FakeAccountMgr> accounts(new FakeAccountMgr);
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"EAccountID";
    id[L"Identity"] = L"S1";
    Json::Value options(Json::objectValue);
    options[L"58"] = L"UABRAA==";
    options[L"249"] = L"ab";
    accounts->accounts.push_back(Handle<FakeAccount>(new FakeAccount(id, options)));
    registry->RegisterAPI(accounts);

    const auto instructions = GetInstructSvc();
    ASSERT_TRUE(instructions) << "the staged platform services' instruction service";
    Handle<RecordingProvider> provider(new RecordingProvider);
    instructions->RegisterProvider(provider, { { L"AutoUpdate", L"true" } });

    const auto engine = Handle<Veko::Interface::VKTEngineI>::DynamicCast(
        staged.container->GetService(L"Veko.Platform.Service.VKTEngine.1"));
    ASSERT_TRUE(engine);
    MessageWindow mainTrade;
    engine->SetProperty(L"HwndMainTrade", static_cast<int>(mainTrade.m_hWnd.value));
    engine->SetProperty(L"UnLockFailTimes", 0);

    Json::Value record(Json::objectValue);
    record[L"EAccountID"] = id;
    {
        Driver user({ L"a", L"b", L"c" });
        EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    }
    int count = 0;
    engine->GetProperty(L"UnLockFailTimes", &count);
    EXPECT_EQ(count, 3) << "kept by the staged engine across dialogs";
    {
        Driver user({ L"d", L"e", L"f" });
        EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
        EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(1), Chances(0) }));
    }
    hl::PumpUntilIdle();
    ASSERT_EQ(provider->runs.size(), 3u);
    EXPECT_EQ(provider->runs[0].rfind(L"HideFrameCW ", 0), 0u);
    EXPECT_NE(provider->runs[0].find(L"VKTFrame"), std::wstring::npos);
    EXPECT_NE(provider->runs[1].find(L"VKTTradeMini"), std::wstring::npos);
    EXPECT_EQ(provider->runs[2].rfind(L"ExitTrade ", 0), 0u);
    EXPECT_NE(provider->runs[2].find(L"NoConform"), std::wstring::npos);
    EXPECT_EQ(mainTrade.messages, (std::vector<UINT> { 40114 }));
    count = -1;
    engine->GetProperty(L"UnLockFailTimes", &count);
    EXPECT_EQ(count, 0);

    Driver user({ L"12" });
    EXPECT_TRUE(VKUI_CheckPwdWhenTrade2(record, true, 5));

    instructions->UnregisterProvider(provider, { { L"AutoUpdate", L"true" } });
    registry->UnregisterAPI(accounts);
}

}  // namespace staged_check_test
