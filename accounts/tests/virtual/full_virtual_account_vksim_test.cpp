// A full virtual account over a broker account logged in to the trade simulator: orders sent
// through Invoke("InsertOrder"), the broker's answers and pushes handed to the account as the
// normal centre would, and its orders and details held against the simulator's book.
#include <map>
#include <string>

#include "../support/FullVABinding.h"
#include "../support/TableKindAccount.h"
#include "../support/VksimAccountFixture.h"
#include "platform/crt.h"
#include "sdk/util/JsonGetters.h"
#include "virtual/account/FullVirtualAccount.h"

namespace fullvavksimtest {
namespace {

using Veko::Account::FullVirtualAccount;
using Veko::Utility::Handle;

class ReachableAccount : public FullVirtualAccount {
public:
    using BaseVirtualAccount::DataLock;
    using BaseVirtualAccount::Store;
};

class FullVAVksimTest : public accounttest::VksimAccountFixtureOf<accounttest::TableKindAccount> {
protected:
    void SetUp() override
    {
        VksimAccountFixtureOf::SetUp();
        if (HasFatalFailure()) return;
        ea = accounttest::BindToFullVirtualAccount(*stage.manager, account, *vaccount);
        ASSERT_FALSE(ea.isNull());
    }

    // Hands the broker answers posted since the last call to the virtual account, in order.
    void Deliver()
    {
        const auto posts = stage.centre->Posts(Veko::Account::EAccountRawAnswerMsg);
        for (; delivered < posts.size(); ++delivered)
            vaccount->OnVekoNotify(Veko::Account::EAccountRawAnswerMsg, posts[delivered], Json::Value());
    }

    Json::Value Insert(const wchar_t* offset, int volume)
    {
        Json::Value order = ParseJsonText(LR"({"54": "SHFE", "63": "rb2701", "40": "1", "112": "0"})");
        order[L"117"] = offset;
        order[L"130"] = std::to_wstring(volume);
        Json::Value parameters(Json::objectValue);
        parameters[L"EntityAccountID"] = ea;
        parameters[L"RawOrder"] = order;
        return vaccount->Invoke(L"InsertOrder", parameters, Json::Value());
    }

    // Moves the clock a second a round, delivering, until every order of the simulator is final
    // and the virtual account has booked what the simulator did.
    bool Settle()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            Deliver();
            if (Matches(false)) return true;
            now += 1000;
            Control("time " + std::to_string(now));
        }
        Deliver();
        return Matches(true);
    }

    // Whether the account's orders and details equal the simulator's book; `report` adds failures.
    bool Matches(bool report)
    {
        const Json::Value book = SimBook();
        bool same = true;
        auto check = [&](bool holds, const std::string& what) {
            if (!holds && report) ADD_FAILURE() << what;
            same = same && holds;
        };
        int simTraded = 0;
        for (const Json::Value& order : book[L"orders"]) {
            const std::wstring status = order[L"156"].asString();
            check(status == L"3" || status == L"5" || status == L"E", "order still working");
            const Json::Value mine = vaccount->GetOrder(ea, order[L"65"], Json::Value());
            check(mine.isObject(), "order missing in the account");
            check(JsonGetInt(mine, L"VolumeTraded", -1) == _wtoi(order[L"113"].asCString()), "traded differs");
            simTraded += _wtoi(order[L"113"].asCString());
        }
        check(vaccount->GetOrders(Json::Value()).size() == book[L"orders"].size(), "order count differs");
        int detailVolume = 0;
        for (const Json::Value& detail : vaccount->GetPositionDetails(Json::Value())) {
            detailVolume += JsonGetInt(detail, L"Volume", 0);
            check(JsonGetInt(detail, L"VolumeFrozenByOrder", 0) == 0, "volume still frozen");
        }
        check(detailVolume == simTraded, "detail volume " + std::to_string(detailVolume) + " against " +
                                             std::to_string(simTraded));
        std::lock_guard guard(vaccount->DataLock());
        for (const auto& [outer, inner] : vaccount->Store().PreOrders.Data())
            check(inner.empty(), "pre-order left");
        return same;
    }

    Json::Value ea;
    std::size_t delivered { 0 };
    Handle<ReachableAccount> vaccount { new ReachableAccount };
};

TEST_F(FullVAVksimTest, OpeningSequencesBookWhatTheSimulatorDid)
{
    const struct {
        const char* control;  // before the order, or null
        int volume;
        bool refused;
    } cases[] = {
        { nullptr, 2, false },          { "partial 1", 3, false },     { "partial off", 1, false },
        { "reject 1 资金不足", 2, true }, { "repeat-push", 2, false },   { "stale-push", 1, false },
        { "delay 3000", 1, false },     { "delay 0", 2, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control ? c.control : "plain");
        if (c.control) Control(c.control);
        const Json::Value answer = Insert(L"0", c.volume);
        ASSERT_TRUE(answer.isObject());
        ASSERT_TRUE(Settle());
    }
    const Json::Value book = SimBook();
    EXPECT_EQ(book[L"orders"].size(), 7u) << "the refused order never enters the book";
    EXPECT_EQ(vaccount->GetOrders(Json::Value()).size(), 7u);
    int held = 0;
    for (const Json::Value& detail : vaccount->GetPositionDetails(Json::Value())) held += JsonGetInt(detail, L"Volume", 0);
    EXPECT_EQ(held, 12);
}

}  // namespace
}  // namespace fullvavksimtest
