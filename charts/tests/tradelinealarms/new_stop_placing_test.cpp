// Placing a new stop from a position line: the click on the position starts the temporary line,
// the next click places "AddProfitLossConditionOrder" with one 2501 log line, and the prompt
// about the hidden stop lines follows. Over the program's cloud, instruction and log doubles.
#include <gtest/gtest.h>

#include "../../../sdk/tests/component/ContractServiceStubs.h"
#include "alarm_lines_world.h"
#include "charts/tradelines/PositionLine.h"
#include "charts/tradelines/PositionStopLine.h"
#include "charts/tradelines/PositionStopTemp.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "platform/windlg.h"
#include "sdk/util/TextFormat.h"

namespace new_stop_placing_test {

using namespace alarmlinestest;
using tradelinetest::ParseRecord;

// The trade contract service: the shown contract's record, or none.
class PlacingContracts : public Veko::Kernel::ServiceInterface, public contracttest::UnreachedContractOps {
public:
    PlacingContracts() : ServiceInterface(L"Veko.Platform.Service.VKTContract", 1) {}
    Veko::STKPTR ContractToStock(const Json::Value&, const Json::Value&) override { return {}; }
    // The record is copied out even when the answer is false. Only its being an object is tested,
    // so a record without "63" still counts as found, and the code under test must notice the gap
    // itself.
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value&) override
    {
        out = record;
        return record.isObject();
    }
    Json::Value record { ParseRecord(LR"({"54": "SHFE", "63": "rb2410"})") };
};

// One for the program, as the other services of the world.
PlacingContracts& Contracts()
{
    static const Handle<PlacingContracts> contracts = [] {
        // Called first because it makes the world whose registry the next lines use. As the
        // initializer of a static, the lambda runs once, so the service is registered once.
        Services();
        const Handle<PlacingContracts> made(new PlacingContracts);
        AlarmWorld().stage->stage.registry->RegisterAPI(made);
        return made;
    }();
    return *contracts;
}

// The values of "63", "54", "112", "119", "135" and "742" in that order spell the position id the
// tests expect, rb2410_SHFE_0_1_2_0. "136" is the average price field that SetUp names in the
// settings.
const wchar_t* const HeldLong = LR"({"63": "rb2410", "54": "SHFE", "112": "0", "119": "1", "135": "2", "742": "0",
                                     "125": "", "136": "3500"})";

class NewStopPlacingTest : public testing::Test {
protected:
    void SetUp() override
    {
        services = &Services();
        contracts = &Contracts();
        // Put back for each test, since the refusal test replaces it with a record that lacks its
        // contract code.
        contracts->record = ParseRecord(LR"({"54": "SHFE", "63": "rb2410"})");
        ui = GetUIPropertyMgr();
        saved = ui->settings;
        ui->settings.stopLines = true;
        ui->settings.profitLossAvgPriceField = L"136";
        services->quotes->quotes[relate.stock].Now = 3500;
        services->instructions->json.clear();
        // JSON calls and text calls are recorded apart, and the tests here read both: the placing
        // from `json`, the settings dialog from `executed`.
        services->instructions->executed.clear();
        services->log->lines.clear();
        services->cloud->binding = L"B1";
        services->cloud->loggedIn = true;
        services->engine->lock = 0;
        services->engine->account = ParseRecord(LR"({"EAccountID": {"249": "8001"}, "VAccountID": "V1"})");
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;
        // The factory is program-wide. The manager needs it to make the temporary stop line when
        // the position is clicked, and TearDown takes it away so that other tests do not find it
        // set.
        SetTradeLineFactory(&MakeLibraryTradeLine);
        platform::ClearDialogAnswers();
    }
    void TearDown() override
    {
        // Lines are removed while the factory, the settings and the doubles are still as the test
        // had them.
        lines.ClearLines();
        SetTradeLineFactory(nullptr);
        platform::ClearDialogAnswers();
        ui->settings = saved;
    }
    // A click on a drawn position line: the new stop, current and pressed.
    CPositionStopTemp* StartNewStop()
    {
        // Leftovers of an earlier case go first, so that the click can only meet the position line
        // added here.
        lines.ClearLines();
        auto* position = new CPositionLine(&lines);
        position->SetData(ParseRecord(HeldLong));
        lines.AddLine(position);
        // Drawn before the click, because the label rectangle used to aim it is only known after a
        // drawing.
        position->Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect);
        const POINT on { 100, (position->LabelRect().top + position->LabelRect().bottom) / 2 };
        // 2 is the manager's answer when the click began a new line, which then is the current
        // one. The placing click in PlaceAt answers 1.
        if (lines.OnLButtonDown(0, on) != 2) return nullptr;
        // Null when the current line is of another kind, so callers must check the result before
        // using it.
        return dynamic_cast<CPositionStopTemp*>(lines.FindLine(lines.m_currentId));
    }
    // The placing click at the cursor price `at`; the new stop is gone from the manager after it.
    void PlaceAt(const wchar_t* at)
    {
        CPositionStopTemp* temp = StartNewStop();
        ASSERT_NE(temp, nullptr);
        // The id is copied now because the placing click removes the line, and `temp` must not be
        // used after it.
        const std::wstring id = temp->GetId();
        relate.cursorText = at;
        // The price comes from the cursor text; the point of the click does not set it, which is
        // why the same point serves all prices.
        EXPECT_EQ(lines.OnLButtonDown(0, POINT { 100, 150 }), 1) << "the placing click is the drop";
        EXPECT_EQ(lines.FindLine(id), nullptr) << "the new stop removed itself";
        EXPECT_TRUE(lines.m_currentId.empty());
    }
    // Picks the placing calls by name, so other JSON instructions recorded on the way do not
    // disturb the counts.
    std::vector<std::pair<std::wstring, Json::Value>> Placed() const
    {
        std::vector<std::pair<std::wstring, Json::Value>> placed;
        for (const auto& call : services->instructions->json)
            if (call.first == L"AddProfitLossConditionOrder") placed.push_back(call);
        return placed;
    }

    AlarmServices* services { nullptr };
    PlacingContracts* contracts { nullptr };
    CUIPropertyMgr* ui { nullptr };
    QuoteSettings saved;
    tradelinetest::RelateDouble relate;
    // Keeps the address of `relate`, so it is declared after it and destroyed before it.
    TradeLineMgr lines { &relate, true };
};

TEST_F(NewStopPlacingTest, ThePlacingClickSendsOneConditionOrderAndOneLogLine)
{
    struct Case {
        // The cursor shows chart units and the order is sent in record units: with a factor of 10,
        // a cursor at 3480 places a stop at 348.
        double factor;
        const wchar_t* cursor;
        double price;  // as sent, in record units
        const wchar_t* logged;
    } cases[] = {
        { 1, L"3480", 3480, L"新增画线止损止盈|rb2410_SHFE_0_1_2_0|B1|3480.000" },
        { 1, L"3520.5", 3520.5, L"新增画线止损止盈|rb2410_SHFE_0_1_2_0|B1|3520.500" },
        { 10, L"3480", 348, L"新增画线止损止盈|rb2410_SHFE_0_1_2_0|B1|348.000" },
    };
    for (const Case& c : cases) {
        services->instructions->json.clear();
        services->log->lines.clear();
        relate.factor = c.factor;
        // An ASSERT inside PlaceAt leaves only that helper. This wrapper ends the test as well, so
        // the checks below do not run on a click that failed.
        ASSERT_NO_FATAL_FAILURE(PlaceAt(c.cursor));
        const auto placed = Placed();
        ASSERT_EQ(placed.size(), 1u) << c.cursor;
        const Json::Value& params = placed[0].second;
        EXPECT_EQ(params[L"PositionID"], Json::Value(L"rb2410_SHFE_0_1_2_0"));
        EXPECT_EQ(params[L"BindID"], Json::Value(L"B1"));
        // Sent as a floating-point number even when the price is whole, such as 3480.
        EXPECT_TRUE(params[L"Price"].isDouble());
        EXPECT_DOUBLE_EQ(params[L"Price"].asDouble(), c.price) << c.factor;
        EXPECT_TRUE(params[L"HWnd"].isIntegral());
        EXPECT_EQ(params.size(), 4u) << "nothing else goes to the trade add-in";
        ASSERT_EQ(services->log->lines.size(), 1u);
        const DetailLog::Line& line = services->log->lines[0];
        EXPECT_EQ(line.code, 2501);
        EXPECT_EQ(line.text, c.logged);
        // The log line carries the whole active account as its record, not just the broker id.
        EXPECT_EQ(line.record, services->engine->account);
        EXPECT_EQ(line.detail, L"");
        EXPECT_EQ(line.tag, L"");
        EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << "the stop lines are shown: no prompt";
    }
}

// The prompt is only about showing the stop lines: either answer leaves the order placed, and only
// OK opens the settings dialog.
TEST_F(NewStopPlacingTest, WithTheStopLinesHiddenThePlacingAsksToOpenTheSettings)
{
    ui->settings.stopLines = false;
    for (const int answer : { IDCANCEL, IDOK }) {
        services->instructions->json.clear();
        services->instructions->executed.clear();
        platform::ClearDialogAnswers();
        // Scripted before the placing click, since the box comes up inside it.
        platform::ScriptDialogAnswers({ platform::DialogAnswer { answer } });
        ASSERT_NO_FATAL_FAILURE(PlaceAt(L"3480"));
        EXPECT_EQ(Placed().size(), 1u) << "placed before the question";
        const auto boxes = platform::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"您尚未勾选“显示止损止盈线”，是否前往设置？");
        EXPECT_EQ(boxes[0].caption, L"提示");
        const auto opened = services->instructions->Named(L"PopupSettingDlg");
        if (answer == IDCANCEL) {
            EXPECT_TRUE(opened.empty()) << "declined: nothing else changes";
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        // The parameters are compared as a whole, so an extra or missing one fails too.
        EXPECT_EQ(opened[0].params, (Veko::Interface::InstructParams { { L"MainTab", L"1" }, { L"SubTab", L"0" } }));
    }
}

// Only the lock tells the user why nothing was placed; an unknown contract and a cursor text that
// is zero, negative or no number end silently. In no case may a log line claim a placing.
TEST_F(NewStopPlacingTest, LockedUnknownContractOrAPriceThatIsNoPricePlacesNothing)
{
    struct Case {
        int lock;
        bool contract;
        const wchar_t* cursor;
        const wchar_t* box;  // null: none
    } cases[] = {
        { 1, true, L"3480", L"交易已经锁定，不能新建云条件单！" },
        { 0, false, L"3480", nullptr },
        { 0, true, L"abc", nullptr },
        { 0, true, L"0", nullptr },
        { 0, true, L"-3480", nullptr },
    };
    for (const Case& c : cases) {
        services->instructions->json.clear();
        services->log->lines.clear();
        platform::ClearDialogAnswers();
        // The unknown contract is a record without "63", not a missing one, so the service still
        // answers true.
        contracts->record = c.contract ? ParseRecord(LR"({"54": "SHFE", "63": "rb2410"})") : ParseRecord(LR"({"54": "SHFE"})");
        CPositionStopTemp* temp = StartNewStop();
        ASSERT_NE(temp, nullptr) << c.cursor;
        // The lock taken after the line started, as when another window locks the trade.
        services->engine->lock = c.lock;
        relate.cursorText = c.cursor;
        platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
        // The drop is called directly instead of through a click, so the refusal is tested apart
        // from the manager's handling of the mouse.
        temp->OnDropAtPrice(WStringToDouble(c.cursor));
        lines.ResetCurrentLine();
        // Unlocked again at once, so that the next case can start its line from an unlocked trade.
        services->engine->lock = 0;
        EXPECT_TRUE(Placed().empty()) << c.cursor << " " << c.lock;
        EXPECT_TRUE(services->log->lines.empty()) << c.cursor;
        const auto boxes = platform::ShownMessageBoxes();
        if (!c.box) {
            EXPECT_TRUE(boxes.empty()) << c.cursor;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
    }
}

// The cloud binds the broker account: a moved or deleted cloud stop names the binding of the
// active account's "EAccountID", as the new stop does.
TEST_F(NewStopPlacingTest, CloudStopsNameTheBindingOfTheActiveAccountsBrokerAccount)
{
    const Json::Value record = ParseRecord(LR"({"ConditionID": 41, "AttachObject": [{"Direction": "0"}],
        "OrderAction": {"SmartOrder": {"Order": {"Volume": 2}}},
        "ConditionList": [{"PositionStop": {"AbsoluteStopLoss": true, "StopLossPrice": 3450,
                                            "AbsoluteStopProfit": true, "StopProfitPrice": 3550}}]})");
    // Stands outside the manager; its two sides are moved and deleted directly.
    CPositionStopLine stop(&lines);
    stop.SetData(record);
    // Moving a side asks nothing, as no answer is scripted yet, and returns true, whereas a
    // dropped condition line returns false.
    EXPECT_TRUE(stop.TakeProfitSide().OnDropAtPrice(3560));
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    stop.StopLossSide().OnDelete();
    // The order is checked as well: the move of the take-profit side first, then the deletion
    // through the stop-loss side, both with the binding "B1" found for broker account "8001".
    ASSERT_EQ(services->instructions->json.size(), 2u);
    EXPECT_EQ(services->instructions->json[0].first, L"ModifyProfitLossConditionOrder");
    EXPECT_EQ(services->instructions->json[0].second[L"BindID"], Json::Value(L"B1"));
    EXPECT_EQ(services->instructions->json[1].first, L"DeleteConditionOrder");
    EXPECT_EQ(services->instructions->json[1].second[L"BindID"], Json::Value(L"B1"));
    EXPECT_EQ(stop.GetData(), record) << "the line never moves itself";
}

}  // namespace new_stop_placing_test
