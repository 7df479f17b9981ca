// Order modification: the questions that gate it, the cancels and log lines per matching order,
// and the replacements left waiting in the registry (lists that do not pair up are refused
// before anything is cancelled).
#include "insertion_fixture.h"

namespace ordermodificationtest {
namespace {

using namespace ordercontroltest;

const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

class ModificationTest : public InsertionTest {
protected:
    ModificationTest()
    {
        entity->orders.append(WorkingOrder(L"A", L"1", L"0"));
        entity->orders.append(WorkingOrder(L"B", L"1", L"0", L"3"));
    }
    bool Modify(const wchar_t* oldOrders, const wchar_t* newOrders, int kind = 1)
    {
        return control.ModifyOrderWithConformProcess(L"确认改单？", Parse(oldOrders), Parse(newOrders), HWND(), kind);
    }
};

TEST_F(ModificationTest, EachMatchIsCancelledAndLoggedAndItsReplacementWaitsForItsCancel)
{
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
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
    const Json::Value key = control.m_mapCancelItems.begin()->first;
    EXPECT_EQ(key[L"129"], Json::Value(L"3510"));
    EXPECT_EQ(key[L"245"], Json::Value(L"1")) << "the contract's tick";
    EXPECT_EQ(control.m_mapCancelOrderKind.at(key), 2);
    EXPECT_TRUE(sender->sent.empty());

    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A", L"5"));
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(sender->sent[0][L"129"], Json::Value(L"3510"));
    EXPECT_EQ(sender->builtKinds.back(), 2);
}

TEST_F(ModificationTest, TheQuestionsDeclineUnattendedAndCancelNothing)
{
    EXPECT_FALSE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705", "130": "1"}])"));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"确认改单？");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].result, IDCANCEL);
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705", "130": "1"}])"));
    EXPECT_EQ(entity->cancels.size(), 1u);
}

TEST_F(ModificationTest, ListsThatDoNotPairUpAreRefusedBeforeAnythingIsCancelled)
{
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
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    for (const auto& c : cases) {
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { c.answer } });
        EXPECT_EQ(Modify(c.oldOrders, c.newOrders), c.result) << c.oldOrders << " " << c.newOrders;
        ASSERT_EQ(BoxTexts(), std::vector<std::wstring> { L"新下单参数不正确！" }) << c.oldOrders;
        EXPECT_EQ(platform::ShownMessageBoxes()[0].type & 0xffu, 0x21u);
    }
    EXPECT_TRUE(entity->cancels.empty());
    EXPECT_TRUE(control.m_mapCancelItems.empty());
}

TEST_F(ModificationTest, AnUnknownAccountOrNoConnectionModifiesNothing)
{
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    entities->accounts.clear();
    EXPECT_FALSE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705"}])"));
    sender->connected = false;
    EXPECT_FALSE(Modify(LR"([{"65": "A"}])", LR"([{"63": "rb2705"}])"));
    EXPECT_TRUE(entity->cancels.empty());
}

}  // namespace
}  // namespace ordermodificationtest
