// Cancelling, closing, locking and reversing: the questions that gate them (declined unattended),
// the password re-check, the orders they build and hand on, the cancels and their registration,
// the combination of a reversal, and the stops with their messages and log lines.
#include <algorithm>
#include <cfloat>

#include "insertion_fixture.h"
#include "platform/codec.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/TextFormat.h"

// Drives the cancel, close, lock and reverse operations directly and checks them by what test
// doubles recorded. PositionOperationsTest puts its own account, engine, contracts and
// configuration in place of the inherited ones, and a derived fixture per operation adds the
// orders or positions to work on. A test calls the operation on the probe, then reads the boxes
// shown, the log records, the cancels the account received and the orders the engine sent. These
// records pile up over a test, so a test with several phases clears them in between or counts on
// from the earlier phase.
class COrderUniformControlOperationsProbe : public COrderUniformControlProbe {
public:
    using COrderUniformControlProbe::COrderUniformControlProbe;
    using COrderUniformControl::CancelAllOrderByStockWithConformProcess;
    using COrderUniformControl::CancelOrderByFilter;
    using COrderUniformControl::CancelOrderByFilterWithConformProcess;
    using COrderUniformControl::ClosePositionByAvaliableWithConform;
    using COrderUniformControl::LockPositionWithConformProcess;
    using COrderUniformControl::ReversePositionWithConformProcess;
};

namespace positionoperationstest {
namespace {

using namespace ordercontroltest;

// googletest takes ownership of the environment and deletes it, so the pointer is never freed
// here. Initialising a namespace-scope constant is what gets the environment registered before the
// tests run.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// Positions for the close (all of them, whatever the filter), the filters it was asked with, and
// cancel answers that may leave out their request number.
class PositionAccount : public accounttest::OrderingAccount {
public:
    using OrderingAccount::OrderingAccount;
    // The filter is recorded and otherwise ignored, so a test has to put into positions just what
    // the close should see, and checks the filter separately.
    Json::Value GetPositions(const Json::Value& filter) override
    {
        positionFilters.push_back(filter);
        return positions;
    }
    // The inherited cancel runs in either case, so the request still shows up in cancels. With
    // numberCancels false, only the answer loses its "5", which is how a test gets a cancel that
    // went out without a request number to register.
    Json::Value CancelOrder(const Json::Value& parameters, const Json::Value& options) override
    {
        Json::Value answer = OrderingAccount::CancelOrder(parameters, options);
        if (!numberCancels) answer.removeMember(L"5");
        return answer;
    }
    std::int32_t GetLogID() override { return 7; }
    Json::Value positions { Json::arrayValue };
    std::vector<Json::Value> positionFilters;
    bool numberCancels { true };
};

// Builds combinations from their legs; may refuse to build an order with a given "117".
class ComboEngine : public SendingEngine {
public:
    // The parameters are copied first and the legs added after; the other way round, the copy
    // would wipe the legs. A test can thus read the leg order from the sent combination itself,
    // and the bare parameters from combinationParameters.
    bool BuildComboOrder(Json::Value& out, const Json::Value&, const Json::Value& legs,
                         const Json::Value& parameters) override
    {
        combinationParameters.push_back(parameters);
        out = parameters;
        out[L"Orders"] = legs;
        return true;
    }
    // An empty refusedOffset refuses nothing. It needs its own check because an order without
    // "117" reads as an empty text too and would otherwise match. The "Built" mark set here is
    // true, while GetOrderConfirmInfo writes false under the same name, so a leg merged from both
    // shows which of the two won.
    bool BuildSmartOrder(Json::Value& out, const Json::Value& account, const Json::Value& order, int kind) override
    {
        if (!refusedOffset.empty() && JsonGetWString(order, L"117", L"") == refusedOffset) return false;
        const bool built = SendingEngine::BuildSmartOrder(out, account, order, kind);
        if (built) out[L"Built"] = true;
        return built;
    }
    // The inherited result is dropped and true returned, so confirmation details are there for
    // every order. "FromConfirmInfo" is set nowhere else, so finding it in a leg proves that these
    // details were merged in.
    bool GetOrderConfirmInfo(Json::Value& out, const Json::Value& account, const Json::Value& order, int kind) override
    {
        confirmInfoFor.push_back(order);
        SendingEngine::GetOrderConfirmInfo(out, account, order, kind);
        out[L"Built"] = false;
        out[L"FromConfirmInfo"] = true;
        return true;
    }
    std::vector<Json::Value> combinationParameters;
    std::vector<Json::Value> confirmInfoFor;
    std::wstring refusedOffset;
};

class RecordContracts : public TickContracts {
public:
    // The search goes by the code in the key built from the item, not by the item's own members,
    // and the exchange plays no part in it.
    bool GetContractRecord(Json::Value& out, const Json::Value&, const Json::Value& item, const Json::Value&) override
    {
        return FindContractOfCode(out, Json::Value(), BuildContractKey(item)[L"63"].asString());
    }
};

// Records what the password re-check was asked with.
class PasswordConfig : public Veko::TradeStandIn::TradeConfig {
public:
    using TradeConfig::TradeConfig;
    // The request is recorded before the inherited check decides, so a refused check counts as
    // well. An empty passwordAsked therefore means that the operation stopped before it got to the
    // password.
    bool NeedTradePasswordCheck(const Json::Value& argument) override
    {
        passwordAsked.push_back(argument);
        return TradeConfig::NeedTradePasswordCheck(argument);
    }
    std::vector<Json::Value> passwordAsked;
};

// The doubles are kept in typed handles so that tests can change their answers in mid-test and
// read what they recorded.
class PositionOperationsTest : public InsertionTest {
protected:
    // The member operations is constructed before this body runs, hence before the replacements
    // are registered. That is why the body ends by telling it of the configuration and the account
    // again. Options has to come before OnUserCfgChanged, so that there is a configuration to take
    // the settings from.
    PositionOperationsTest()
    {
        stage.registry->UnregisterAPI(sender);
        stage.registry->RegisterAPI(engine2);
        stage.registry->UnregisterAPI(contracts);
        stage.registry->RegisterAPI(records);
        // The new contracts object starts without the entries of the one it replaces, so both
        // codes used by the tests are entered here.
        records->ticks[L"rb2705"] = L"1";
        records->ticks[L"rb2710"] = L"1";
        // Only the account double stays listed. It carries the same "EAccountID" as the account
        // given to UpdateTradeAccount, which ties the operations to it.
        entities->accounts.clear();
        entities->accounts.push_back(account);
        Options(L"{}", L"{}");
        operations.OnUserCfgChanged();
        operations.UpdateTradeAccount(Account());
    }
    // Both documents are replaced as a whole and nothing is merged: passing {} for one resets it.
    // The new object also starts with an empty passwordAsked, so counts begin again after each
    // call. A test that changes OpenLegFirst has to call OnUserCfgChanged afterwards; the skipped
    // questions and the password check take effect without it.
    void Options(const wchar_t* defaults, const wchar_t* accountOptions)
    {
        // The old configuration must be unregistered while config still points to it, since the
        // handle is overwritten below. On the first call there may be none.
        if (config) stage.registry->UnregisterAPI(config);
        Json::Value document(Json::objectValue);
        document[L"OrderDefaults"] = Parse(defaults);
        document[L"AccountOptions"] = Parse(accountOptions);
        passwords = Handle<PasswordConfig>(new PasswordConfig(document));
        config = passwords;
        stage.registry->RegisterAPI(config);
    }
    // The third texts of the log lines whose second text ends with `suffix`, parsed.
    std::vector<Json::Value> Logged(const std::wstring& suffix)
    {
        std::vector<Json::Value> out;
        // The length is compared first because the subtraction is unsigned: for an entry of 2
        // characters and a suffix of 3 it would wrap to a huge position, and compare would throw.
        // Only the end is matched, as the text before it varies.
        for (const auto& record : tracing->records)
            if (record.entry.size() >= suffix.size() &&
                record.entry.compare(record.entry.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(Parse(record.text.c_str()));
        return out;
    }
    // Whether a message box showed the text since the last clear (the password check shows its own).
    bool Shown(const std::wstring& text)
    {
        const std::vector<std::wstring> texts = BoxTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::vector<std::wstring> Entries()
    {
        std::vector<std::wstring> out;
        for (const auto& record : tracing->records) out.push_back(record.entry);
        return out;
    }
    // Last, bid and ask price are all the same, so an expected price does not depend on which of
    // them an order takes: after Quote(3500) both legs of a reversal carry "3500". The remaining
    // fields are zero.
    void Quote(int price)
    {
        Veko::DynItemData quote {};
        quote.Now = price;
        quote.Levels[0].BidPrice = price;
        quote.Levels[0].AskPrice = price;
        quotes->quotes[L"rb2705"] = quote;
    }

    Handle<ComboEngine> engine2 { new ComboEngine };
    Handle<RecordContracts> records { new RecordContracts };
    Handle<PositionAccount> account { new PositionAccount(Account()[L"EAccountID"], Json::Value()) };
    Handle<PasswordConfig> passwords;
    // Declared last so that it is destroyed first, while the handles above still hold the doubles
    // it worked with.
    COrderUniformControlOperationsProbe operations { Account() };
};

// ---- Cancellation ----

class OrderCancellationTest : public PositionOperationsTest {
protected:
    // The arguments after the number become "112", "117" and, where given, the status "156", which
    // is "1" by default. A and B can therefore be cancelled, while C with status "3" matches the
    // contract but must be left out.
    OrderCancellationTest()
    {
        account->orders.append(WorkingOrder(L"A", L"0", L"0"));
        account->orders.append(WorkingOrder(L"B", L"1", L"1"));
        account->orders.append(WorkingOrder(L"C", L"1", L"1", L"3"));
    }
    Json::Value Filter() { return Parse(LR"({"54": "SHFE", "63": "rb2705"})"); }
};

// The same call is made twice, first with no scripted answer and then with a Yes, so the second
// half shows that the answer alone made the difference.
TEST_F(OrderCancellationTest, CancelAllAsksRedYesNoAndSendsNothingUnlessYes)
{
    operations.CancelAllOrderByStockWithConformProcess(Filter(), HWND());
    ASSERT_EQ(BoxTexts(), std::vector<std::wstring> { L"是否撤销当前合约所有可撤委托？" });
    // The low four bits of a message box type hold its set of buttons, so the mask leaves the icon
    // and the other flags out of the comparison.
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & 0xfu, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(platform::ShownMessageBoxes()[0].result, IDNO) << "No is the default";
    EXPECT_EQ(platform::ShownMessageBoxes()[0].color, RGB(255, 0, 0)) << "asked in red";
    EXPECT_TRUE(account->cancels.empty());
    EXPECT_TRUE(operations.m_mapCancelItems.empty());
    EXPECT_TRUE(passwords->passwordAsked.empty()) << "no password after a No";

    // Clearing also forgets the boxes shown so far, and must come before the new answers are
    // scripted.
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDYES } });
    operations.CancelAllOrderByStockWithConformProcess(Filter(), HWND());
    ASSERT_EQ(account->cancels.size(), 2u) << "C is done";
    // The request is a list whose first element is null and whose second is the complete order as
    // the account listed it, not just its number. This is why B's number is read at index 1 below.
    EXPECT_EQ(account->cancels[0], Parse(LR"([null, {"54": "SHFE", "63": "rb2705", "130": "1", "113": "0", "65": "A",
                                               "112": "0", "117": "0", "156": "1"}])"));
    EXPECT_EQ(account->cancels[1][1u][L"65"], Json::Value(L"B"));
    EXPECT_TRUE(account->cancelOptions[0].isNull());
    const std::vector<Json::Value> logged = Logged(L"：撤单");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], account->cancels[0]);
    // This looks at the raw text because Logged parses it, and parsing would hide spaces and line
    // breaks.
    EXPECT_EQ(tracing->records[0].text.find_first_of(L" \n"), std::wstring::npos) << "compact";
    ASSERT_EQ(passwords->passwordAsked.size(), 1u);
    EXPECT_TRUE(passwords->passwordAsked[0].isNull());

    // No order waits for these cancels, so they are registered under the marker key with kind 0.
    // Each item pairs the order number "65" with the request number "5" from the account's answer,
    // in the order the cancels went out: A with C1, B with C2.
    ASSERT_EQ(operations.m_mapCancelItems.size(), 1u);
    const auto& entry = *operations.m_mapCancelItems.begin();
    EXPECT_EQ(entry.first, Parse(LR"({"Identity": "Default"})"));
    EXPECT_EQ(entry.second, Parse(LR"([{"65": "A", "5": "C1"}, {"65": "B", "5": "C2"}])"));
    EXPECT_EQ(operations.m_mapCancelOrderKind.at(entry.first), 0);
}

// All orders of the fixture are in rb2705, so a filter for rb2710 matches none. The two variants
// with a question tell the user so instead of asking, and none of the three calls gets as far as
// the password check or the registry.
TEST_F(OrderCancellationTest, NothingCancellableIsToldAndNothingAsked)
{
    operations.CancelAllOrderByStockWithConformProcess(Parse(LR"({"63": "rb2710"})"), HWND());
    ASSERT_EQ(BoxTexts(), std::vector<std::wstring> { L"当前合约没有可撤委托。" });
    // The mask covers the button and icon bits. The value 0x40 stands for the information icon
    // with a plain OK button, so this box tells and does not ask.
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & 0xffu, 0x40u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].color, RGB(0, 0, 0)) << "told in the plain colour";
    platform::ClearDialogAnswers();
    operations.CancelOrderByFilterWithConformProcess(Parse(LR"({"63": "rb2710"})"), HWND());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"当前合约没有可撤委托。" });
    platform::ClearDialogAnswers();
    operations.CancelOrderByFilter(Parse(LR"({"63": "rb2710"})"));
    EXPECT_TRUE(BoxTexts().empty()) << "the plain cancel stays silent";
    EXPECT_TRUE(account->cancels.empty());
    EXPECT_TRUE(operations.m_mapCancelItems.empty()) << "nothing registered";
    EXPECT_TRUE(passwords->passwordAsked.empty());
}

// The account option takes away the question but not the password check. An unanswered check
// counts as failed, so nothing is cancelled. The second call uses the same configuration object,
// which is why the count goes from 1 to 2.
TEST_F(OrderCancellationTest, WithoutTheQuestionThePasswordCheckStillRunsAndGates)
{
    Options(LR"({"TradePasswordCheck": true})", LR"({"E1": {"撤单无需确认": true}})");
    operations.CancelAllOrderByStockWithConformProcess(Filter(), HWND());
    EXPECT_FALSE(Shown(L"是否撤销当前合约所有可撤委托？"));
    EXPECT_EQ(passwords->passwordAsked.size(), 1u);
    EXPECT_TRUE(account->cancels.empty()) << "the unanswered password check fails";

    operations.CancelOrderByFilterWithConformProcess(Filter(), HWND());
    EXPECT_EQ(passwords->passwordAsked.size(), 2u);
    EXPECT_TRUE(account->cancels.empty());

    platform::ClearDialogAnswers();
    // Passing {} as the defaults switches the password check off again. With the question also
    // skipped, the cancels go out without a single box.
    Options(L"{}", LR"({"E1": {"撤单无需确认": true}})");
    operations.CancelAllOrderByStockWithConformProcess(Filter(), HWND());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(account->cancels.size(), 2u);
}

// The first order has a number where a text is expected and the second has no "65" at all; both
// are cancelled and registered with an empty text. The two equal items are both kept, so the
// registry still shows one item per cancel sent. The header with "3" set to "6011" is the login
// answer that empties it.
TEST_F(OrderCancellationTest, MissingNumbersRegisterEmptyAndALoginEmptiesTheRegistry)
{
    account->orders = Json::Value(Json::arrayValue);
    account->orders.append(Parse(LR"({"63": "rb2705", "65": 12, "156": "1"})"));
    account->orders.append(Parse(LR"({"63": "rb2705", "156": "1"})"));
    account->numberCancels = false;
    operations.CancelOrderByFilter(Parse(LR"({"63": "rb2705"})"));
    ASSERT_EQ(account->cancels.size(), 2u);
    ASSERT_EQ(operations.m_mapCancelItems.size(), 1u);
    EXPECT_EQ(operations.m_mapCancelItems.begin()->second, Parse(LR"([{"65": "", "5": ""}, {"65": "", "5": ""}])"));
    operations.OnStepDataReturn(HWND(), Parse(LR"({"1": "0", "3": "6011"})"), Json::Value());
    EXPECT_TRUE(operations.m_mapCancelItems.empty());
}

// The scripted Yes answers would let any question through, so the missing boxes show that the
// operations stop before asking. The link is restored before the account is removed, so each cause
// is tested on its own.
TEST_F(OrderCancellationTest, NoConnectionOrNoAccountCancelsNothing)
{
    platform::ScriptDialogAnswers({ { IDYES }, { IDYES } });
    engine2->connected = false;
    operations.CancelAllOrderByStockWithConformProcess(Filter(), HWND());
    operations.CancelOrderByFilterWithConformProcess(Filter(), HWND());
    engine2->connected = true;
    entities->accounts.clear();
    operations.CancelAllOrderByStockWithConformProcess(Filter(), HWND());
    operations.CancelOrderByFilter(Filter());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(account->cancels.empty());
}

// ---- Closing ----

class PositionCloseTest : public PositionOperationsTest {
protected:
    bool Close(const Json::Value& filter, const wchar_t* orderTemplate, int kind = 2, bool confirm = false)
    {
        return operations.ClosePositionByAvaliableWithConform(filter, Parse(orderTemplate), kind, HWND(), confirm);
    }
};

// The volume is the smaller of the wanted "130" and the available "137", and a wanted volume of 0
// or none means all of it: 2 of 3 gives 2, 9 of 3 gives 3. The date "742" sets "117": "2" gives
// "2", while "1", "0" or no date gives "1". An unknown date such as "9" leaves "117" out
// altogether.
TEST_F(PositionCloseTest, EachAvailablePositionGetsOneClosingOrderOfTheTable)
{
    // A position with side "0" or without a side is closed with "1", and one with another side,
    // even "x", with "0". Members that the position lacks are logged as null, and those the
    // template lacks get the defaults seen here. Two equal positions give one order, and a "137"
    // of "0" or "x" gives none.
    const struct {
        const char* name;
        const wchar_t* orderTemplate;
        const wchar_t* positions;
        const wchar_t* order;  // the one order logged
    } cases[] = {
        { "the whole available volume", LR"({"130": "0"})",
          LR"([{"137": "3", "742": "2", "112": "0"}, {"137": "0"}])",
          LR"({"54": null, "63": null, "119": null, "112": "1", "40": "", "129": "", "41": "3", "42": "1",
               "117": "2", "130": "3"})" },
        { "a wanted volume below it", LR"({"130": "2", "40": "2", "129": "3500", "41": "1", "42": "3"})",
          LR"([{"54": "SHFE", "63": "rb2705", "119": "1", "137": "3", "742": "1", "112": "1"}])",
          LR"({"54": "SHFE", "63": "rb2705", "119": "1", "112": "0", "40": "2", "129": "3500", "41": "1", "42": "3",
               "117": "1", "130": "2"})" },
        { "a wanted volume above it", LR"({"130": "9"})", LR"([{"137": "3", "742": "0", "112": "0"}])",
          LR"({"54": null, "63": null, "119": null, "112": "1", "40": "", "129": "", "41": "3", "42": "1",
               "117": "1", "130": "3"})" },
        { "an unknown date", L"{}", LR"([{"137": "3", "742": "9", "112": "0"}])",
          LR"({"54": null, "63": null, "119": null, "112": "1", "40": "", "129": "", "41": "3", "42": "1", "130": "3"})" },
        { "no side", L"{}", LR"([{"137": "3"}])",
          LR"({"54": null, "63": null, "119": null, "112": "1", "40": "", "129": "", "41": "3", "42": "1",
               "117": "1", "130": "3"})" },
        { "another side", L"{}", LR"([{"137": "3", "112": "x"}])",
          LR"({"54": null, "63": null, "119": null, "112": "0", "40": "", "129": "", "41": "3", "42": "1",
               "117": "1", "130": "3"})" },
        { "listed twice", L"{}", LR"([{"137": "3", "112": "0"}, {"137": "3", "112": "0"}, {"137": "x", "112": "1"}])",
          LR"({"54": null, "63": null, "119": null, "112": "1", "40": "", "129": "", "41": "3", "42": "1",
               "117": "1", "130": "3"})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Logged collects from all records, so lines of earlier cases would break the count of
        // one.
        tracing->records.clear();
        account->positions = Parse(c.positions);
        EXPECT_TRUE(Close(Json::Value(), c.orderTemplate));
        const std::vector<Json::Value> logged = Logged(L"：平仓");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], Parse(c.order)) << logged[0].toFastString();
    }
    EXPECT_TRUE(passwords->passwordAsked.empty()) << "without the confirm flag";
}

// The position is given to both doubles: the close takes its list from the account, while the
// engine answers from its own. The call passes kind 1 on purpose, and the order must still be
// built as kind 2. The template names no volume, so all 3 lots are closed, and the date "2" gives
// "117" the value "2".
TEST_F(PositionCloseTest, TheClosingOrderGoesThroughTheInsertionAsAClose)
{
    const Json::Value position = LongPosition(L"2", 3);
    account->positions.append(position);
    engine2->positions.append(position);
    EXPECT_TRUE(Close(Parse(LR"({"63": "rb2705"})"), LR"({"40": "2", "129": "3500"})", 1));
    EXPECT_TRUE(BoxTexts().empty());
    ASSERT_EQ(engine2->sent.size(), 1u);
    EXPECT_EQ(engine2->sent[0][L"112"], Json::Value(L"1"));
    EXPECT_EQ(engine2->sent[0][L"117"], Json::Value(L"2"));
    EXPECT_EQ(engine2->sent[0][L"130"], Json::Value(L"3"));
    EXPECT_EQ(engine2->builtKinds, std::vector<int> { 2 }) << "always as a closing order";
    ASSERT_EQ(account->positionFilters.size(), 1u);
    EXPECT_EQ(account->positionFilters[0], Parse(LR"({"63": "rb2705"})"));
}

// A null filter asks about all positions. A filter with "63" names the contract, and also the side
// if "112" is there, with an unknown side such as "7" worded as 未知. A filter without "63", or one
// that is no object, gets the general wording. The password comes after a Yes, so it is never
// asked for here.
TEST_F(PositionCloseTest, TheQuestionIsWordedByTheFilterAndDeclinesUnattended)
{
    account->positions = Parse(LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "137": "3"}])");
    const struct {
        Json::Value filter;
        const wchar_t* question;
    } cases[] = {
        { Json::Value(), L"对所有可用持仓执行平仓操作，是否继续？" },
        { Parse(LR"({"63": "rb2705"})"), L"对合约（rb2705）的可用持仓进行平仓操作，是否继续？" },
        { Parse(LR"({"63": "rb2705", "112": "0"})"), L"对合约（rb2705）的可用 买 持仓进行平仓操作，是否继续？" },
        { Parse(LR"({"63": "rb2705", "112": "7"})"), L"对合约（rb2705）的可用 未知 持仓进行平仓操作，是否继续？" },
        { Parse(LR"({"54": "SHFE"})"), L"对指定合约的可用持仓进行平仓操作，是否继续？" },
        { Json::Value(L"rb2705"), L"对指定合约的可用持仓进行平仓操作，是否继续？" },
    };
    for (const auto& c : cases) {
        platform::ClearDialogAnswers();
        EXPECT_FALSE(Close(c.filter, L"{}", 2, true));
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { c.question });
    }
    EXPECT_TRUE(Logged(L"：平仓").empty());
    EXPECT_TRUE(passwords->passwordAsked.empty());
    EXPECT_TRUE(engine2->sent.empty());
}

// Skipping the question leaves the password check in place, and the close answers false when that
// check fails. The password box has a text of its own, so the test looks for the missing question
// with Shown instead of comparing all boxes.
TEST_F(PositionCloseTest, CloseAllWithoutConfirmationAsksNothingButChecksThePassword)
{
    account->positions = Parse(LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "137": "3"}])");
    Options(LR"({"TradePasswordCheck": true})", LR"({"E1": {"全平无需确认": true}})");
    EXPECT_FALSE(Close(Json::Value(), L"{}", 2, true));
    EXPECT_FALSE(Shown(L"对所有可用持仓执行平仓操作，是否继续？"));
    ASSERT_EQ(passwords->passwordAsked.size(), 1u);
    EXPECT_TRUE(passwords->passwordAsked[0].isNull());
    EXPECT_TRUE(Logged(L"：平仓").empty()) << "the unanswered password check fails";

    // The option is for closing orders only.
    platform::ClearDialogAnswers();
    // The account option is still set, but with kind 1 the question comes up all the same and is
    // declined.
    EXPECT_FALSE(Close(Json::Value(), L"{}", 1, true));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"对所有可用持仓执行平仓操作，是否继续？" });

    Options(L"{}", LR"({"E1": {"全平无需确认": true}})");
    EXPECT_TRUE(Close(Json::Value(), L"{}", 2, true));
    EXPECT_EQ(Logged(L"：平仓").size(), 1u);
}

// The return value tells the cases apart: an empty list, a missing account or a missing link
// answers false, whereas a list whose positions have nothing available answers true.
TEST_F(PositionCloseTest, NoPositionNoAccountOrNoConnectionClosesNothingAndAnswersFalse)
{
    EXPECT_FALSE(Close(Json::Value(), L"{}"));
    ASSERT_EQ(BoxTexts(), std::vector<std::wstring> { L"没有可平持仓！" });
    // The wider mask also takes in the topmost flag 0x40000, next to the error icon 0x10 and the
    // plain OK button.
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & 0xfffffu, 0x40010u);

    platform::ClearDialogAnswers();
    // The positions come as an object here, whose values are walked like the entries of a list.
    account->positions = Parse(LR"({"a": {"137": "0", "112": "0"}})");
    EXPECT_TRUE(Close(Json::Value(), L"{}")) << "a position without available volume is skipped silently";
    EXPECT_TRUE(BoxTexts().empty());

    account->positions = Parse(LR"([{"137": "3", "112": "0"}])");
    entities->accounts.clear();
    EXPECT_FALSE(Close(Json::Value(), L"{}")) << "nothing was done for a missing account";
    entities->accounts.push_back(account);
    engine2->connected = false;
    EXPECT_FALSE(Close(Json::Value(), L"{}"));
    EXPECT_TRUE(Logged(L"：平仓").empty());
}

// ---- Locking ----

class PositionLockTest : public PositionOperationsTest {
protected:
    void Lock(const wchar_t* items, bool confirm = false, const wchar_t* orderTemplate = LR"({"40": "2", "129": "3500"})")
    {
        operations.LockPositionWithConformProcess(Parse(items), Parse(orderTemplate), 1, HWND(), confirm);
    }
    // Locking goes by "135" in the engine's positions, whereas closing goes by "137" in the
    // account's. A null side leaves "112" out of the position.
    void Hold(const wchar_t* code, const wchar_t* side, const wchar_t* volume, const wchar_t* date = L"1")
    {
        Json::Value position = Parse(LR"({"54": "SHFE"})");
        position[L"63"] = code;
        if (side) position[L"112"] = side;
        position[L"135"] = volume;
        position[L"742"] = date;
        engine2->positions.append(position);
    }
};

// The volumes are summed per side and the difference is opened on the smaller one: 5 bought and 2
// sold give a sell of 3, 1 bought and 4 sold give a buy of 3. A position without a side counts as
// sold. A volume that is no number counts as 0, so 2 and 3 bought against "x" give a sell of 5.
TEST_F(PositionLockTest, TheSmallerSideOpensTheDifference)
{
    const struct {
        const char* name;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> positions;
        const wchar_t* side;
        const wchar_t* volume;
    } cases[] = {
        { "buy 5, sell 2", { { L"0", L"5" }, { L"1", L"2" } }, L"1", L"3" },
        { "buy 1, sell 4", { { L"0", L"1" }, { L"1", L"4" } }, L"0", L"3" },
        { "no side is a sell", { { L"0", L"1" }, { nullptr, L"4" } }, L"0", L"3" },
        { "numbers and dates", { { L"0", L"2" }, { L"0", L"3" }, { L"1", L"x" } }, L"1", L"5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tracing->records.clear();
        engine2->positions = Json::Value(Json::arrayValue);
        int date = 0;
        // The dates run through "1", "2" and "0" within a case, so the expected sums hold only if
        // positions of different dates are added together.
        for (const auto& [side, volume] : c.positions) Hold(L"rb2705", side, volume, std::to_wstring(++date % 3).c_str());
        Lock(LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "119": "1"}])");
        const std::vector<Json::Value> logged = Logged(L"：锁仓");
        ASSERT_EQ(logged.size(), 1u);
        Json::Value expected = Parse(LR"({"54": "SHFE", "63": "rb2705", "117": "0", "41": "3", "42": "1", "129": "3500",
                                          "40": "2", "245": "1", "119": "1"})");
        expected[L"112"] = c.side;
        expected[L"130"] = c.volume;
        EXPECT_EQ(logged[0], expected) << logged[0].toFastString();
    }
    EXPECT_EQ(engine2->positionQueries.back(), Parse(LR"({"54": "SHFE", "63": "rb2705"})"))
        << "the side of the item does not narrow the sums";
    // The sent orders are not cleared between cases, so the last one belongs to the last case: an
    // opening order for 5 lots.
    ASSERT_FALSE(engine2->sent.empty());
    EXPECT_EQ(engine2->sent.back()[L"117"], Json::Value(L"0"));
    EXPECT_EQ(engine2->sent.back()[L"130"], Json::Value(L"5"));
}

// In rb2705 2 lots stand against 2, so it is skipped; in rb2710 4 lots stand against none, so 4
// are opened. The second item uses the long member names, yet its order carries the code under
// "63". Both the question and the password check come once for the whole list, and the declined
// first run does not reach the password.
TEST_F(PositionLockTest, AListIsAskedOnceAndSkipsWhatIsLocked)
{
    Hold(L"rb2705", L"0", L"2");
    Hold(L"rb2705", L"1", L"2");
    Hold(L"rb2710", L"0", L"4");
    const wchar_t* items = LR"([{"54": "SHFE", "63": "rb2705"}, {"ExchangeCode": "SHFE", "ContractCode": "rb2710"}])";
    Lock(items, true);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"对指定合约的持仓进行锁仓操作，是否继续？" });
    EXPECT_TRUE(Logged(L"：锁仓").empty());

    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDYES } });
    Lock(items, true);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"对指定合约的持仓进行锁仓操作，是否继续？" });
    const std::vector<Json::Value> logged = Logged(L"：锁仓");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0][L"63"], Json::Value(L"rb2710"));
    EXPECT_EQ(logged[0][L"130"], Json::Value(L"4"));
    EXPECT_EQ(passwords->passwordAsked.size(), 1u);
}

// No position at all counts as locked too, since 0 equals 0; this is what the first two calls
// meet. Once 5 lots are held, the brackets in the question list the side, "119" and "742" as far
// as the item has known values for them, so a "742" of "5" leaves them empty.
TEST_F(PositionLockTest, ASingleItemIsAskedWithItsOwnWordingOrToldItIsLocked)
{
    Lock(LR"([{"54": "SHFE", "63": "rb2705", "112": "0"}])", true);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"合约（rb2705）当前已处于锁仓状态，锁仓操作中止！" });
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & 0xffu, 0x40u);
    Lock(LR"([{"54": "SHFE", "63": "rb2705"}])", false);
    EXPECT_EQ(BoxTexts().size(), 1u) << "without the confirm flag a locked item is skipped silently";

    Hold(L"rb2705", L"0", L"5");
    const struct {
        const wchar_t* item;
        const wchar_t* question;
    } cases[] = {
        { LR"({"54": "SHFE", "63": "rb2705", "742": "5"})", L"对合约rb2705()的持仓进行锁仓操作，是否继续？" },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "119": "1", "742": "2"})",
          L"对合约rb2705(买,投机,今仓)的持仓进行锁仓操作，是否继续？" },
        { LR"({"54": "SHFE", "63": "rb2705", "119": "3", "742": "1"})", L"对合约rb2705(保值,昨仓)的持仓进行锁仓操作，是否继续？" },
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})", L"对合约的持仓进行锁仓操作，是否继续？" },
    };
    for (const auto& c : cases) {
        platform::ClearDialogAnswers();
        operations.LockPositionWithConformProcess(Parse((L"[" + std::wstring(c.item) + L"]").c_str()),
                                                  Parse(LR"({"40": "2", "129": "3500"})"), 1, HWND(), true);
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { c.question });
    }
    EXPECT_TRUE(Logged(L"：锁仓").empty()) << "declined unattended";
    EXPECT_TRUE(passwords->passwordAsked.empty());
}

// A list of more than one entry asks before its entries are looked at, so even a list of a number
// and a text gets the question. The containers without entries, null and the bare text end
// silently.
TEST_F(PositionLockTest, AnEmptyOrBadContainerPlacesAndAsksNothing)
{
    Hold(L"rb2705", L"0", L"5");
    for (const wchar_t* items : { L"[]", L"{}", L"null", LR"("rb2705")", L"[1, \"x\"]" }) Lock(items, true);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"对指定合约的持仓进行锁仓操作，是否继续？" })
        << "only the list of two asks";
    EXPECT_TRUE(Logged(L"：锁仓").empty());
    platform::ClearDialogAnswers();
    Lock(LR"({"x": {"54": "SHFE", "63": "rb2705"}})");
    EXPECT_EQ(Logged(L"：锁仓").size(), 1u) << "a container given as an object";
}

// ---- Reversing ----

class PositionReverseTest : public PositionOperationsTest {
protected:
    // Of "135" less "145", 10 less 4, come the 6 lots expected on both legs. "137" is set to the
    // same figure, so the check for available volume passes as well.
    PositionReverseTest()
    {
        Quote(3500);
        engine2->positions = Parse(LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "742": "1", "119": "1",
                                         "135": "10", "137": "6", "145": "4"}])");
    }
    void Reverse(const wchar_t* orderTemplate = L"{}", bool confirm = false,
                 const wchar_t* item = LR"({"54": "SHFE", "63": "rb2705"})")
    {
        operations.ReversePositionWithConformProcess(Parse(item), Parse(orderTemplate), 2, HWND(), confirm);
    }
};

// Selling 6 lots to close and 6 more to open turns a long position round, so both legs have the
// same side, volume and price and differ in "117". OpenLegFirst only swaps their places in the
// list, and the test picks the legs by index accordingly.
TEST_F(PositionReverseTest, APositionBecomesOneCombinationOfACloseAndAnOpenOfItsClosableVolume)
{
    for (const bool openFirst : { false, true }) {
        SCOPED_TRACE(openFirst);
        Options(openFirst ? LR"({"OpenLegFirst": true})" : L"{}", L"{}");
        operations.OnUserCfgChanged();
        engine2->sent.clear();
        tracing->records.clear();
        Reverse();
        EXPECT_TRUE(BoxTexts().empty());
        ASSERT_EQ(engine2->sent.size(), 1u);
        EXPECT_EQ(engine2->names.back(), L"InsertComboOrder");
        const Json::Value& combination = engine2->sent[0];
        EXPECT_EQ(engine2->combinationParameters.back(), Parse(LR"({"Parallelism": 1, "TimeSpan": 0.1})"));
        EXPECT_TRUE(engine2->combinationParameters.back()[L"Parallelism"].isInt());
        const Json::Value& legs = combination[L"Orders"];
        ASSERT_EQ(legs.size(), 2u);
        const Json::Value& open = legs[openFirst ? 0u : 1u];
        const Json::Value& close = legs[openFirst ? 1u : 0u];
        EXPECT_EQ(close[L"117"], Json::Value(L"1"));
        EXPECT_EQ(open[L"117"], Json::Value(L"0"));
        for (const Json::Value& leg : { open, close }) {
            EXPECT_EQ(leg[L"112"], Json::Value(L"1"));
            EXPECT_EQ(leg[L"130"], Json::Value(L"6"));
            EXPECT_EQ(leg[L"129"], Json::Value(L"3500"));
            EXPECT_EQ(leg[L"40"], Json::Value(L"2"));
            EXPECT_EQ(leg[L"245"], Json::Value(L"1"));
            EXPECT_EQ(leg[L"119"], Json::Value(L"1"));
            EXPECT_EQ(leg[L"125"], Json::Value(L"0"));
            EXPECT_EQ(leg[L"Built"], Json::Value(true)) << "the built order wins over the confirmation record";
            EXPECT_EQ(leg[L"FromConfirmInfo"], Json::Value(true));
        }
        const std::vector<Json::Value> logged = Logged(L"：反手");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0][L"AccountIdList"][0u][L"SmartOrderId"], Json::Value(L"S1"));
        EXPECT_EQ(tracing->records.back().id, 7) << "the entity account's log id";
        // The order is kept under the id from the engine's answer, so that later notices about it
        // can be matched.
        EXPECT_EQ(operations.m_mapSmartOrders.count(L"S1"), 1u);
    }
}

// The dates "2" and 今仓 close with "2"; "1", "0" and a missing date close with "1". The position
// has neither "137" nor "145", so its full "135" of 2 lots can be reversed. With OpenLegFirst off,
// the closing leg is the first one.
TEST_F(PositionReverseTest, ClosingFlagsFollowThePositionDate)
{
    const struct {
        const wchar_t* date;
        const wchar_t* flag;
    } cases[] = { { L"2", L"2" }, { L"今仓", L"2" }, { L"1", L"1" }, { nullptr, L"1" }, { L"0", L"1" } };
    for (const auto& c : cases) {
        engine2->sent.clear();
        engine2->positions = Parse(LR"([{"54": "SHFE", "63": "rb2705", "112": "1", "135": "2"}])");
        if (c.date) engine2->positions[0u][L"742"] = c.date;
        Reverse(LR"({"40": "1"})");
        ASSERT_EQ(engine2->sent.size(), 1u) << (c.date ? platform::WideToUtf8(c.date) : "none");
        const Json::Value& close = engine2->sent[0][L"Orders"][0u];
        EXPECT_EQ(close[L"117"], Json::Value(c.flag));
        EXPECT_EQ(close[L"112"], Json::Value(L"0")) << "a short turns with buys";
        EXPECT_EQ(close[L"119"], Json::Value(L"1")) << "the configured hedge flag";
    }
}

// With "40" set to "1" a missing quote ends the reversal with both a box and a log line. With "6"
// it goes ahead, and both legs carry the largest double as their price text, 1.79769e+308.
TEST_F(PositionReverseTest, WithoutAPriceItStopsWithItsMessageUnlessTheTypeNeedsNone)
{
    quotes->quotes.clear();
    Reverse(LR"({"40": "1"})");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"取不到有效平仓价格，反手操作终止！" });
    EXPECT_EQ(Entries(), std::vector<std::wstring> { L"合约（rb2705)：取不到有效平仓价格，反手操作终止" });
    EXPECT_TRUE(tracing->records[0].text.empty());
    EXPECT_TRUE(engine2->sent.empty());

    platform::ClearDialogAnswers();
    Reverse(LR"({"40": "6"})");
    EXPECT_TRUE(BoxTexts().empty());
    ASSERT_EQ(engine2->sent.size(), 1u);
    for (const Json::Value& leg : engine2->sent[0][L"Orders"])
        EXPECT_EQ(leg[L"129"], Json::Value(FormatText(L"%g", DBL_MAX)));
}

// The phases build on each other. Without a position there is a box and no log line; with "137" at
// "0" there are both. The one order sent comes from the call without the confirm flag, which does
// not stop at "137" and takes the 3 lots of "135". Since sent is never cleared, a count still at 1
// afterwards shows that the decline and the failed password sent nothing.
TEST_F(PositionReverseTest, NoPositionNothingAvailableOrADeclineStopsWithTheirLines)
{
    engine2->positions = Json::Value(Json::arrayValue);
    Reverse(L"{}", true);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"合约（rb2705)没有持仓，反手操作终止！" });
    EXPECT_TRUE(tracing->records.empty());

    platform::ClearDialogAnswers();
    engine2->positions = Parse(LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "135": "3", "137": "0"}])");
    Reverse(L"{}", true);
    ASSERT_EQ(BoxTexts(), std::vector<std::wstring> { L"合约（rb2705)可用持仓数为0，反手操作终止！" });
    EXPECT_EQ(Entries(), std::vector<std::wstring> { L"合约（rb2705)可用持仓数为0，反手操作终止！" });
    EXPECT_TRUE(engine2->sent.empty());

    platform::ClearDialogAnswers();
    Reverse(L"{}", false);
    EXPECT_EQ(engine2->sent.size(), 1u) << "without the confirm flag the position is still reversed";

    platform::ClearDialogAnswers();
    tracing->records.clear();
    engine2->positions[0u][L"137"] = L"3";
    Reverse(LR"({"40": "1"})", true, LR"({"54": "SHFE", "63": "rb2705", "112": "0"})");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"对合约rb2705(买)的可用持仓执行反手操作，是否继续？" });
    EXPECT_EQ(Entries(), std::vector<std::wstring> { L"：用户终止反手" });
    // The logged text is the order template at the time of the decline, to which "245" had already
    // been added.
    EXPECT_EQ(Logged(L"：用户终止反手")[0], Parse(LR"({"40": "1", "245": "1"})"));
    EXPECT_EQ(engine2->sent.size(), 1u);

    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDYES } });
    Options(LR"({"TradePasswordCheck": true})", L"{}");
    Reverse(LR"({"40": "1"})", true);
    EXPECT_EQ(Entries().back(), L"：用户交易密码验证失败，被迫终止反手");
    EXPECT_EQ(engine2->sent.size(), 1u);
}

// Quotes that go away after a number of look-ups: the close leg finds its price, the open leg
// none.
class FadingQuotes : public CountingQuotes {
public:
    // The look-ups are compared before the inherited method is asked: with fadeAfter at 2, the
    // first two find their quote and the third gets null. Left at 0, no quote is ever found.
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        if (lookups >= fadeAfter) return nullptr;
        return CountingQuotes::GetItemData(key);
    }
    int fadeAfter { 0 };
};

// The new quotes object starts empty, so it takes over the prices before it replaces the
// registered one. The closing leg already has its price when the opening leg finds none, and still
// nothing goes out, because the two are sent as one combination. The second position would be
// next, but the stop ends the whole operation.
TEST_F(PositionReverseTest, WithoutAnOpeningPriceNothingIsSentAndLaterPositionsStay)
{
    Handle<FadingQuotes> fading { new FadingQuotes };
    fading->quotes = quotes->quotes;
    stage.registry->UnregisterAPI(quotes);
    stage.registry->RegisterAPI(fading);
    // One look-up of the item and one of the quote price the close leg.
    fading->fadeAfter = 2;
    engine2->positions.append(Parse(LR"({"54": "SHFE", "63": "rb2705", "112": "1", "742": "1", "135": "3"})"));
    Reverse(LR"({"40": "1"})");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"取不到有效开仓价格，反手操作终止！" });
    EXPECT_EQ(Entries(), std::vector<std::wstring> { L"合约（rb2705)：取不到有效开仓价格，反手操作终止" });
    EXPECT_TRUE(engine2->sent.empty()) << "neither this nor the next position";
}

// Refusing "0" fails the opening leg and refusing "1" the closing leg. Either one holds back the
// whole combination, so a position is never closed without its counterpart or opened on top.
TEST_F(PositionReverseTest, ALegTheEngineCannotBuildSendsNoCombination)
{
    for (const wchar_t* refused : { L"0", L"1" }) {
        engine2->refusedOffset = refused;
        Reverse();
        EXPECT_TRUE(engine2->sent.empty()) << platform::WideToUtf8(refused);
    }
    engine2->refusedOffset.clear();
    // A "135" that is no number counts as no volume, and 2 less 2 leaves nothing, so neither
    // position yields a leg.
    engine2->positions = Parse(LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "135": "x", "145": "1"},
                                   {"54": "SHFE", "63": "rb2705", "112": "0", "135": "2", "145": "2"}])");
    Reverse();
    EXPECT_TRUE(engine2->sent.empty()) << "nothing closable";
    engine2->positions = Parse(LR"([{"54": "SHFE", "63": "rb2705", "112": "0", "135": "2"},
                                   {"54": "SHFE", "63": "rb2705", "112": "0", "135": "2"}])");
    // A template of null works like an empty one. The two positions are equal in every member,
    // which is what makes them count as one.
    Reverse(L"null");
    EXPECT_EQ(engine2->sent.size(), 1u) << "a position listed twice is reversed once";
}

}  // namespace
}  // namespace positionoperationstest
