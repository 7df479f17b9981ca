// Order modification: the questions that gate it, the cancels and log lines per matching order,
// and the replacements left waiting in the registry (lists that do not pair up are refused
// before anything is cancelled).
#include "insertion_fixture.h"
#include "platform/codec.h"

namespace ordermodificationtest {
namespace {

using namespace ordercontroltest;

// Registered during static initialisation, so the environment is in place before the tests run.
// GoogleTest takes ownership of the object, so nothing here may delete it.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// Starts each test with two working orders under the entity: A, which can be cancelled, and B,
// whose extra argument 3 puts it in a state where a modification passes it over.
class ModificationTest : public InsertionTest {
protected:
    ModificationTest()
    {
        entity->orders.append(WorkingOrder(L"A", L"1", L"0"));
        entity->orders.append(WorkingOrder(L"B", L"1", L"0", L"3"));
    }
    // Parses both JSON lists and passes a null window handle. The lists pair up by position: the
    // first new order replaces the first old one. The return value tells whether the modification
    // went ahead.
    bool Modify(const wchar_t* oldOrders, const wchar_t* newOrders, int kind = 1)
    {
        return control.ModifyOrderWithConformProcess(L"确认改单？", Parse(oldOrders), Parse(newOrders), HWND(), kind);
    }
};

TEST_F(ModificationTest, EachMatchIsCancelledAndLoggedAndItsReplacementWaitsForItsCancel)
{
    // With this switch on for E1 the confirmation question is skipped, so the call needs no
    // scripted answer.
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    // Two pairs go in but only A's leads to a cancel. Kind 2 differs from the helper's default of
    // 1, so the later checks show that the caller's kind is carried through.
    ASSERT_TRUE(Modify(LR"([{"65": "A"}, {"65": "B"}])",
                       LR"([{"54": "SHFE", "63": "rb2705", "112": "1", "117": "0", "130": "1", "129": "3510"},
                            {"54": "SHFE", "63": "rb2705", "112": "1", "117": "0", "130": "1", "129": "3520", "245": "5"}])",
                       2));
    EXPECT_TRUE(BoxTexts().empty());
    ASSERT_EQ(entity->cancels.size(), 1u) << "B is no longer cancellable";
    EXPECT_EQ(entity->cancels[0][1u][L"65"], Json::Value(L"A"));
    ASSERT_EQ(tracing->records.size(), 1u);
    EXPECT_NE(tracing->records[0].text.find(L"\"65\":\"A\""), std::wstring::npos) << tracing->records[0].text;
    EXPECT_NE(tracing->records[0].entry.find(L"：改单-撤单"), std::wstring::npos);
    ASSERT_EQ(control.m_mapCancelItems.size(), 1u);
    // The registry is keyed by the replacement order itself. The first new order came without a
    // 245 field, and the key has gained one with the value 1.
    const Json::Value key = control.m_mapCancelItems.begin()->first;
    EXPECT_EQ(key[L"129"], Json::Value(L"3510"));
    EXPECT_EQ(key[L"245"], Json::Value(L"1")) << "the contract's tick";
    EXPECT_EQ(control.m_mapCancelOrderKind.at(key), 2);
    EXPECT_TRUE(sender->sent.empty());

    // The push reporting A with 5 releases the replacement. Until then nothing has been sent, so
    // the old and the new order are not both live.
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A", L"5"));
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(sender->sent[0][L"129"], Json::Value(L"3510"));
    EXPECT_EQ(sender->builtKinds.back(), 2);
}

TEST_F(ModificationTest, TheQuestionsDeclineUnattendedAndCancelNothing)
{
    // No switch is set here, so the question is asked. No answer is scripted either, and the box
    // then returns IDCANCEL.
    EXPECT_FALSE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705", "130": "1"}])"));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"确认改单？");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].result, IDCANCEL);
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705", "130": "1"}])"));
    // The count covers both calls, so one cancel also proves that the declined call sent none.
    EXPECT_EQ(entity->cancels.size(), 1u);
}

TEST_F(ModificationTest, ListsThatDoNotPairUpAreRefusedBeforeAnythingIsCancelled)
{
    // The answer matters only when both lists are empty: OK gives true although there is nothing
    // to cancel, Cancel gives false. Two old orders against one new, or a null replacement in a
    // list of matching length, give false even after OK. A null and an empty object both have size
    // zero and so behave like empty lists.
    const struct {
        const wchar_t* oldOrders;
        const wchar_t* newOrders;
        int answer;
        bool result;
    } cases[] = {
        { L"[]", L"[]", IDOK, true },
        { L"[]", L"[]", IDCANCEL, false },
        { LR"([{"65": "A"}, {"65": "B"}])", LR"([{"63": "rb2705"}])", IDOK, false },
        { LR"([{"65": "A"}])", L"[null]", IDOK, false },
        { L"null", L"{}", IDOK, true },
    };
    // The switch silences the confirmation question only; the parameter box below still appears in
    // every case.
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    for (const auto& c : cases) {
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { c.answer } });
        EXPECT_EQ(Modify(c.oldOrders, c.newOrders), c.result) << c.oldOrders << " " << c.newOrders;
        ASSERT_EQ(BoxTexts(), std::vector<std::wstring> { L"新下单参数不正确！" }) << c.oldOrders;
        // The mask keeps the low byte, where Win32 holds the button set and the icon, so flags in
        // higher bits are not compared.
        EXPECT_EQ(platform::ShownMessageBoxes()[0].type & 0xffu, 0x21u);
    }
    EXPECT_TRUE(entity->cancels.empty());
    EXPECT_TRUE(control.m_mapCancelItems.empty());
}

TEST_F(ModificationTest, AnUnknownAccountOrNoConnectionModifiesNothing)
{
    // With the question off, a false result cannot come from an unanswered box.
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    entities->accounts.clear();
    EXPECT_FALSE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705"}])"));
    sender->connected = false;
    EXPECT_FALSE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705"}])"));
    EXPECT_TRUE(entity->cancels.empty());
}

// A second drag (or confirmation) of an order whose cancel is still on its way sends no second
// cancel; in a list, only the orders not yet cancelling are cancelled. The first replacement is
// the one placed once the cancel is through.
TEST_F(ModificationTest, ASecondModificationWhileTheCancelIsOnItsWaySendsNoSecondCancel)
{
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    entity->orders.append(WorkingOrder(L"C", L"1", L"0"));
    const wchar_t* to3510 = LR"([{"54": "SHFE", "63": "rb2705", "112": "1", "117": "0", "130": "1", "129": "3510"}])";
    ASSERT_TRUE(Modify(LR"([{"65": "A"}])", to3510));
    ASSERT_EQ(entity->cancels.size(), 1u);
    // A's cancel is still pending, so this call has nothing left to cancel and returns false. It
    // leaves a log line, and the replacement at 3520 is not registered.
    EXPECT_FALSE(Modify(LR"([{"65": "A"}])",
                        LR"([{"54": "SHFE", "63": "rb2705", "112": "1", "117": "0", "130": "1", "129": "3520"}])"));
    EXPECT_EQ(entity->cancels.size(), 1u) << "the cancel is on its way";
    ASSERT_EQ(tracing->records.size(), 2u);
    EXPECT_NE(tracing->records[1].entry.find(L"撤单在途"), std::wstring::npos);

    // One order that can still be cancelled is enough for true. C is cancelled and 3540 waits for
    // it, while A is skipped and 3530 is dropped.
    EXPECT_TRUE(Modify(LR"([{"65": "A"}, {"65": "C"}])",
                       LR"([{"54": "SHFE", "63": "rb2705", "112": "1", "117": "0", "130": "1", "129": "3530"},
                            {"54": "SHFE", "63": "rb2705", "112": "1", "117": "0", "130": "1", "129": "3540"}])"));
    ASSERT_EQ(entity->cancels.size(), 2u);
    EXPECT_EQ(entity->cancels[1][1u][L"65"], Json::Value(L"C"));
    EXPECT_EQ(control.m_mapCancelItems.size(), 2u) << "A's first replacement and C's";

    // The same push arrives twice. The first takes A's entry out of the registry, so the second
    // finds nothing to place and 3510 is sent once. C's replacement keeps waiting.
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A", L"5"));
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A", L"5"));
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(sender->sent[0][L"129"], Json::Value(L"3510"));
    EXPECT_TRUE(BoxTexts().empty());
}

// A login (after a dropped link) empties the registry before the cancel's push came: the
// replacement is not placed, and a log line and one box name it. A waiting order that is no
// modification's goes without a word, as before.
TEST_F(ModificationTest, ALoginBeforeTheCancelIsConfirmedDropsTheReplacementWithALogLineAndABox)
{
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    ASSERT_TRUE(Modify(LR"([{"65": "A"}])",
                       LR"([{"54": "SHFE", "63": "rb2705", "112": "1", "117": "0", "130": "1", "129": "3510"}])"));
    // Z is registered directly, without going through a modification. It has kind 2, which a
    // modification can have as well, so the kind alone does not tell the two apart.
    Json::Value items(Json::arrayValue);
    items.append(Parse(LR"({"65": "Z", "5": "9"})"));
    control.AddCancelItems(items, SellOrder(L"1", L"1"), 2);
    control.OnStepDataReturn(HWND(), CancelAnswer(L"C1", L"0"), Json::Value());
    EXPECT_TRUE(BoxTexts().empty()) << "the answer alone places nothing and says nothing";

    control.OnStepDataReturn(HWND(), Parse(LR"({"3": "6011"})"), Json::Value());
    const std::vector<std::wstring> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"改单未完成"), std::wstring::npos) << platform::WideToUtf8(boxes[0]);
    EXPECT_NE(boxes[0].find(L"rb2705 卖 3510 1手"), std::wstring::npos) << platform::WideToUtf8(boxes[0]);
    // One line for A's cancel and one for the dropped replacement; Z adds none.
    ASSERT_EQ(tracing->records.size(), 2u);
    EXPECT_NE(tracing->records[1].entry.find(L"改单未完成"), std::wstring::npos);
    EXPECT_NE(tracing->records[1].text.find(L"\"129\":\"3510\""), std::wstring::npos);
    EXPECT_TRUE(control.m_mapCancelItems.empty());

    // Pushes that arrive after the login find an empty registry, so neither A's replacement nor
    // Z's order is placed late.
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A", L"5"));
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"Z", L"5"));
    EXPECT_TRUE(sender->sent.empty());
    control.OnStepDataReturn(HWND(), Parse(LR"({"3": "6011"})"), Json::Value());
    EXPECT_EQ(BoxTexts().size(), 1u) << "a second login has nothing to say";
}

}  // namespace
}  // namespace ordermodificationtest
