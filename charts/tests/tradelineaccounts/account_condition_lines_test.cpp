// Condition-order lines over a real broker account: the account holds two cloud condition
// orders of rb2705 from a list answer handed to it as the cloud would, the chart's manager
// draws one line for each, a confirmed drop sends one "DragAndModifyDrawLineConditionOrder"
// with one 2501 line, and an order the account no longer lists sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../frame/tests/support/RecordingServices.h"
#include "../../../sdk/tests/component/ContractServiceStubs.h"
#include "../../../sdk/tests/component/VirtualAccountStubs.h"
#include "../tradelines/trade_line_doubles.h"
#include "TradeStandIn.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/ConditionLine.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "cloud/cloud_account.h"
#include "platform/windlg.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "support/CloudStage.h"
#include "testing/TrendServiceFakes.h"

namespace account_condition_lines_test {

using Veko::Utility::Handle;
namespace If = Veko::Interface;

// Answers each request for contract info with the same text, whatever is asked. That is enough
// here because both orders are of rb2705.
class LineContracts : public Veko::Kernel::ServiceInterface, public contracttest::UnreachedContractOps {
public:
    LineContracts() : ServiceInterface(L"Veko.Platform.Service.VKTContract", 1) {}
    Veko::STKPTR ContractToStock(const Json::Value&, const Json::Value&) override { return {}; }
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value&) override
    {
        out = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})");
        return true;
    }
};

// Knows a single virtual account, "V1", which is the VAccountID that SetUp makes active. For
// another id the handle is empty, so a lookup with the wrong id fails instead of passing
// unnoticed.
class LineVirtuals : public Veko::Kernel::ServiceInterface, public If::VirtualAccountMgrI {
public:
    LineVirtuals() : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1) {}
    void DeleteVirtualAccount(const Json::Value&) override {}
    Handle<If::VirtualAccountI> GetVirtualAccount(const Json::Value& id) override
    {
        return id == Json::Value(L"V1") ? Handle<If::VirtualAccountI>(account) : Handle<If::VirtualAccountI>();
    }
    std::set<Json::Value> GetVirtualAccountIDs() override { return {}; }
    Handle<If::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }
    Handle<virtualtest::NullVirtualAccount> account { new virtualtest::NullVirtualAccount };
};

// Keeps the name and parameters of each JSON instruction in call order and leaves the result
// argument untouched. The size of `json` is how the tests tell "sent once" from "sent nothing".
class LineInstructions : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override { json.push_back({ name, params }); }
    std::vector<std::pair<std::wstring, Json::Value>> json;
};

// A draw-line condition order of binding 7 as the cloud lists it: a plain price condition on
// rb2705, placed from the terminal, working.
Json::Value ServerOrder(int id, const wchar_t* op, double price, const wchar_t* direction)
{
    // The part the two orders share. "Price" is left as an empty object and "Direction" is absent;
    // both are filled in below from the arguments.
    Json::Value conditions = ParseJsonText(LR"({"ConditionChoiced": 1,
        "Contracts": [{"ExchangeCode": "SHFE", "ContractCode": "rb2705"}],
        "ConditionList": [{"Price": {}}],
        "OrderAction": {"ActionType": 1, "SmartOrder": {"Order": {"Contract": {"ExchangeCode": "SHFE", "ContractCode": "rb2705"},
                                                                   "OffsetFlag": "0", "Volume": 2}}}})");
    conditions[L"ConditionList"][0u][L"Price"][L"Operator"] = op;
    conditions[L"ConditionList"][0u][L"Price"][L"Value"] = price;
    conditions[L"OrderAction"][L"SmartOrder"][L"Order"][L"Direction"] = direction;
    Json::Value order(Json::objectValue);
    order[L"id"] = id;
    order[L"bindId"] = 7;
    order[L"type"] = L"1";
    order[L"status"] = L"22";
    order[L"source"] = L"PC";
    order[L"cFlag"] = L"F";
    // A millisecond count of this size does not fit in 32 bits, hence the explicit Int64.
    order[L"createTime"] = Json::Value(Json::Int64(1735689600123));
    // The conditions travel as JSON text inside the order, not as a nested object, so in the
    // finished answer they are serialised twice and the reader has to parse twice.
    order[L"conditionValue"] = conditions.toFastString();
    return order;
}

// Wraps the orders as result.list with their count in result.total. The array is created before
// the loop, so an empty vector still gives an empty list and not a missing member.
std::wstring ListAnswer(const std::vector<Json::Value>& orders)
{
    Json::Value answer(Json::objectValue);
    answer[L"result"][L"list"] = Json::Value(Json::arrayValue);
    for (const Json::Value& order : orders) answer[L"result"][L"list"].append(order);
    answer[L"result"][L"total"] = static_cast<int>(orders.size());
    return answer.toFastString();
}

// Puts the account, the services and the chart's line manager together for each test, with the
// account already holding orders 15 and 16. The tests then only rebuild, drop and look at what was
// sent or logged.
class AccountConditionLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const Json::Value id = Veko::Account::NewEAccountID();
        account->AddAccountID(id);
        stage.manager->AddEntityAccount(account, id);
        for (const Handle<Veko::Kernel::ServiceInterface>& service :
             std::vector<Handle<Veko::Kernel::ServiceInterface>> { engine, contracts, virtuals, instructions, quotes, advance })
            stage.Add(service);
        Json::Value active(Json::objectValue);
        active[L"EAccountID"] = account->GetAccountID();
        // Has to match the id LineVirtuals knows, or no virtual account is found for the active
        // pair.
        active[L"VAccountID"] = L"V1";
        engine->SetActiveAccount(active);
        quotes->Item(relate.stock, 0, {}, {}, 1, 0, 1);
        // Between the two triggers, >=3600 and <=3400, so neither order's condition is met by the
        // current price.
        quotes->quotes[relate.stock].Now = 3500;
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;
        ui = GetUIPropertyMgr();
        // The settings belong to the shared property manager and outlive the test, so a copy is
        // kept for TearDown to put back.
        saved = ui->settings;
        // All other kinds of line are switched off, so LineCount counts condition lines alone.
        ui->settings.showOrderLines = ui->settings.showPositionLines = false;
        ui->settings.alarmLines = ui->settings.stopLines = false;
        ui->settings.conditionOrderLines = true;
        lines.SetShowNowPriceLine(false);
        SetTradeLineFactory(&MakeLibraryTradeLine);
        platform::ClearDialogAnswers();
        // Order 15 has direction "0" and order 16 direction "1"; the labels show them as 买 and 卖.
        account->Answer(23, ListAnswer({ ServerOrder(15, L">=", 3600, L"0"), ServerOrder(16, L"<=", 3400, L"1") }));
    }
    void TearDown() override
    {
        // The lines go first, while the factory, the settings and the account they were built with
        // are still in place.
        lines.ClearLines();
        SetTradeLineFactory(nullptr);
        platform::ClearDialogAnswers();
        ui->settings = saved;
        stage.manager->DestroyEntityAccount(account->GetAccountID());
    }
    // Null both for an id without a line and for a line of another class, so a non-null check
    // covers presence and kind together.
    CConditionLine* Line(const wchar_t* id) { return dynamic_cast<CConditionLine*>(lines.FindLine(id)); }
    // The OK is scripted before the drop because the question is asked inside OnDropAtPrice; there
    // is no later moment to answer it.
    bool Drop(CConditionLine& line, double price)
    {
        platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
        return line.OnDropAtPrice(price);
    }

    accounttest::CloudStage stage;
    Handle<accounttest::CloudAccount> account { new accounttest::CloudAccount };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<LineContracts> contracts { new LineContracts };
    Handle<LineVirtuals> virtuals { new LineVirtuals };
    Handle<LineInstructions> instructions { new LineInstructions };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    CUIPropertyMgr* ui { nullptr };
    QuoteSettings saved;
    tradelinetest::RelateDouble relate;
    // Holds the address of `relate`, which is declared before it and therefore destroyed after it.
    TradeLineMgr lines { &relate, true };
};

TEST_F(AccountConditionLinesTest, EachConditionOrderOfTheAccountIsOneLine)
{
    // Checked ahead of the chart, so that a list the account did not take in is not mistaken for a
    // fault in the lines.
    ASSERT_EQ(account->GetConditionOrders(Json::Value(), false, false).size(), 2u) << "the account holds both";
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    EXPECT_EQ(lines.LineCount(), 2u);
    ASSERT_NE(Line(L"15"), nullptr);
    ASSERT_NE(Line(L"16"), nullptr);
    // No device context is needed: the label is put together even with a null HDC and can be read
    // back afterwards.
    Line(L"15")->Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect);
    Line(L"16")->Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect);
    // Operator ">=" and value 3600 open the label, direction "0" gives 买, and volume 2 gives 2手.
    // Order 16 differs only in the first three.
    EXPECT_EQ(Line(L"15")->LastLabel(), L">=3600 买 开 2手");
    EXPECT_EQ(Line(L"16")->LastLabel(), L"<=3400 卖 开 2手");
}

TEST_F(AccountConditionLinesTest, AConfirmedDropSendsOneMoveAndALineTheAccountNoLongerListsSendsNothing)
{
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    CConditionLine* moved = Line(L"15");
    ASSERT_NE(moved, nullptr);
    const Json::Value before = moved->GetData();
    // The return value is false although the move was sent, so it cannot be used to tell whether
    // anything went out; the recorded instructions can.
    EXPECT_FALSE(Drop(*moved, 3650));
    ASSERT_EQ(instructions->json.size(), 1u);
    EXPECT_EQ(instructions->json[0].first, L"DragAndModifyDrawLineConditionOrder");
    // Both ids are texts here, while the cloud's order carries them as the numbers 7 and 15.
    EXPECT_EQ(instructions->json[0].second,
              ParseJsonText(LR"({"BindID": "7", "ConditionID": "15", "AssignNewPrice": true, "Price": 3650.0})"));
    const auto logged = stage.log->Lines();
    std::vector<std::wstring> moves;
    // The log may hold lines of other codes too, so only those of 2501 are compared. The price is
    // written with three decimals, 3650 as 3650.000.
    for (const accounttest::LogLine& line : logged)
        if (line.code == 2501) moves.push_back(line.text);
    EXPECT_EQ(moves, std::vector<std::wstring> { L"条件单拖线改单|7|15|3650.000" });
    EXPECT_EQ(moved->GetData(), before) << "the line never moves itself";

    // The cloud lists only 15 now; the line of 16 is still drawn until the next rebuild.
    account->RefreshConditionOrders();
    // The new list replaces the held orders instead of adding to them: one is left, and 16 is
    // known only to the line manager.
    account->Answer(23, ListAnswer({ ServerOrder(15, L">=", 3650, L"0") }));
    ASSERT_EQ(account->GetConditionOrders(Json::Value(), false, false).size(), 1u);
    CConditionLine* gone = Line(L"16");
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(Drop(*gone, 3300));
    // Still the one instruction of the first drop.
    EXPECT_EQ(instructions->json.size(), 1u) << "nothing for an order the account no longer lists";
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    EXPECT_EQ(lines.LineCount(), 1u);
    EXPECT_EQ(Line(L"16"), nullptr);
}

}  // namespace account_condition_lines_test
