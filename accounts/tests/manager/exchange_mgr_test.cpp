// The exchange table read from the business configuration: key order, upper-casing, bad
// members and elements, the stop flag, reloads, the login-type union and the fixed group.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../../quotedata/tests/support/TreeContainer.h"
#include "../support/GatewayStage.h"
#include "manager/EntityAccountMgr.h"
#include "manager/ExchangeMgr.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace exchangemgr_test {

using accounttest::FlagService;
using Veko::Account::ExchangeMgr;
using Veko::Utility::Handle;

// A container with a shared data tree, this library's container while the stage lives.
struct TreeStage {
    TreeStage()
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        FlagService::Instance()->SetFlag(false);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(FlagService::Instance().get()));
    }
    ~TreeStage() { FlagService::Instance()->SetFlag(false); }
    void Configure(const wchar_t* exchanges, const wchar_t* loginTypes = L"null")
    {
        container->SetJPathValue(ExchangeMgr::ExchangeMapPath, ParseJsonText(exchanges));
        container->SetJPathValue(ExchangeMgr::LoginTypeMapPath, ParseJsonText(loginTypes));
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
};

class ExchangeMgrTest : public ::testing::Test {
protected:
    TreeStage stage;
    ExchangeMgr exchanges;
};

TEST_F(ExchangeMgrTest, MarketsAreReadInKeyOrderUnderUpperCasedCodesWithBadElementsAsZero)
{
    struct Row {
        const wchar_t* config;
        const wchar_t* code;
        std::vector<int> markets;
    };
    const Row rows[] = {
        // Members are walked in key order, and "SHFE" comes before "shfe".
        { LR"({"shfe": [1, 2], "SHFE": [3]})", L"SHFE", { 3, 1, 2 } },
        { LR"({"DCE": [5, "x", 6.0, 7.5]})", L"DCE", { 5, 0, 6, 0 } },
        { LR"({"CZCE": 4})", L"CZCE", {} },
        { LR"({"CZCE": [4]})", L"czce", { 4 } },
        { LR"({"X": [4294967296, -2147483649, 2147483647, -2147483648, true, null, [1], {"a": 1}, "7"]})", L"X",
          { 0, 0, 2147483647, -2147483648, 0, 0, 0, 0, 0 } },
        { LR"({"上期ab": [8]})", L"上期AB", { 8 } },
        { LR"({"上期ab": [8]})", L"上期ab", { 8 } },
        { LR"({"E": []})", L"E", {} },
    };
    for (const Row& row : rows) {
        stage.Configure(row.config);
        exchanges.Load();
        EXPECT_EQ(exchanges.GetMarkets(row.code), row.markets) << WideToUtf8(row.config);
    }
}

TEST_F(ExchangeMgrTest, CodesThatDifferOnlyInCaseShareOneEntry)
{
    stage.Configure(LR"({"shfe": [1, 2], "SHFE": [3], "CZCE": 4})");
    exchanges.Load();
    EXPECT_EQ(exchanges.GetExchangesOfMarket(1), std::set<std::wstring> { L"SHFE" });
    EXPECT_EQ(exchanges.GetExchangesOfMarket(3), std::set<std::wstring> { L"SHFE" });
    EXPECT_TRUE(exchanges.GetExchangesOfMarket(4).empty());
}

TEST_F(ExchangeMgrTest, TheExchangeListIsTheUnionOfTheMarketsExchangesLoginTypes)
{
    stage.Configure(LR"({"SHFE": [1], "INE": [1, 2], "DCE": [3], "CZCE": [2]})",
                    LR"({"SHFE": ["A"], "ine": ["B", "A"], "DCE": [5, "C", true, {"k": 1}], "CZCE": "D"})");
    exchanges.Load();
    EXPECT_EQ(exchanges.GetExchangeList(1), (std::set<std::wstring> { L"A", L"B" }));
    EXPECT_EQ(exchanges.GetExchangeList(2), (std::set<std::wstring> { L"A", L"B" }));  // CZCE's is no array
    // Other values as the JSON writer writes them, line feed included.
    EXPECT_EQ(exchanges.GetExchangeList(3), (std::set<std::wstring> { L"5\n", L"C", L"true\n", L"{\"k\":1}\n" }));
    EXPECT_TRUE(exchanges.GetExchangeList(4).empty());
}

TEST_F(ExchangeMgrTest, AKeyWithoutAnObjectKeepsItsMapAndAnotherLoadReplacesTheRest)
{
    stage.Configure(LR"({"SHFE": [1]})", LR"({"SHFE": ["A"]})");
    exchanges.Load();
    stage.Configure(LR"(["SHFE", 2])", LR"({"SHFE": ["Z"]})");
    exchanges.Load();
    EXPECT_EQ(exchanges.GetMarkets(L"SHFE"), std::vector<int> { 1 });
    EXPECT_EQ(exchanges.GetExchangeList(1), std::set<std::wstring> { L"Z" });

    stage.Configure(LR"({"DCE": [1]})");
    exchanges.Load();
    EXPECT_TRUE(exchanges.GetMarkets(L"SHFE").empty());
    EXPECT_EQ(exchanges.GetExchangesOfMarket(1), std::set<std::wstring> { L"DCE" });
    EXPECT_TRUE(exchanges.GetExchangeList(1).empty());
}

TEST_F(ExchangeMgrTest, TheUniversalFlagEndsTheWalk)
{
    stage.Configure(LR"({"SHFE": [1]})", LR"({"SHFE": ["A"]})");
    exchanges.Load();
    FlagService::Instance()->SetFlag(true);
    stage.Configure(LR"({"DCE": [1]})", LR"({"DCE": ["B"]})");
    exchanges.Load();
    EXPECT_TRUE(exchanges.GetExchangesOfMarket(1).empty());
    EXPECT_TRUE(exchanges.GetExchangeList(1).empty());
}

TEST_F(ExchangeMgrTest, AHundredThousandMarketsLoadWhole)
{
    Json::Value markets(Json::arrayValue);
    for (int i = 0; i < 100000; ++i) markets.append(i % 7 == 0 ? Json::Value(L"x") : Json::Value(i));
    Json::Value config(Json::objectValue);
    config[L"BIG"] = markets;
    stage.container->SetJPathValue(ExchangeMgr::ExchangeMapPath, config);
    exchanges.Load();
    const std::vector<int> loaded = exchanges.GetMarkets(L"big");
    ASSERT_EQ(loaded.size(), 100000u);
    EXPECT_EQ(loaded[7], 0);
    EXPECT_EQ(loaded[99999], 99999);
}

TEST_F(ExchangeMgrTest, SplitPositionExchangesAreTheSixCodesExactly)
{
    for (const wchar_t* code : { L"SHFE", L"INE", L"BOCE", L"WXBXG", L"HXCE", L"QDGCXH" })
        EXPECT_TRUE(exchanges.IsSplitPositionExchange(code)) << WideToUtf8(code);
    for (const wchar_t* code : { L"DCE", L"ine", L"shfe", L"SHFE ", L"" })
        EXPECT_FALSE(exchanges.IsSplitPositionExchange(code)) << WideToUtf8(code);
}

TEST_F(ExchangeMgrTest, TheManagerAnswersFromTheProcessTable)
{
    stage.Configure(LR"({"SHFE": [1], "INE": [1]})", LR"({"SHFE": ["A"], "INE": ["B"]})");
    ExchangeMgr::Instance().Load();
    Handle<Veko::Account::EntityAccountMgr> manager(new Veko::Account::EntityAccountMgr);
    EXPECT_EQ(manager->GetExchangeList(1), (std::set<std::wstring> { L"A", L"B" }));
    EXPECT_TRUE(manager->GetExchangeList(2).empty());
    ExchangeMgr::DeleteInstance();
    EXPECT_TRUE(manager->GetExchangeList(1).empty());
}

}  // namespace exchangemgr_test
