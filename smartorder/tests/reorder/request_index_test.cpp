// The request index and the look-ups over every record: request numbers per attempt, taken
// once, per account; the re-orders waiting for an insert answer; the record of a timer.
#include "PlugInStage.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/util/ModuleInfo.h"
#include "smartorder/reorder/ReorderItemList.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;

// Holds only what the index needs. The account is passed as a Json value because request numbers
// are kept per account.
Json::Value Record(const std::wstring& id, const Json::Value& account)
{
    Json::Value record(Json::objectValue);
    record[L"ReorderId"] = id;
    record[L"Order"][L"EAccountId"] = account;
    record[L"Order"][L"Volume"] = 1;
    record[L"Status"][L"State"] = 0;
    return record;
}

class RequestIndex : public testing::Test {
protected:
    // Stores the record before any request number is added. AddRequestNo is given no account, so
    // it has to come from the stored record.
    std::wstring Add(const Json::Value& account)
    {
        const std::wstring id = CreateGuidString();
        list.PutRecord(id, Record(id, account));
        return id;
    }

    PlugInStage stage { "smartorder_request_index" };
    ReorderItemList list;
    // The accounts are fresh GUIDs, so short numbers such as 7 cannot match an entry under some
    // other account.
    const Json::Value first { CreateGuidString() }, second { CreateGuidString() };
};

TEST_F(RequestIndex, ARequestNumberOpensAnAttemptOrJoinsTheLastOne)
{
    const std::wstring id = Add(first);
    // The flag true opens a new attempt for each number, so three calls give three elements.
    list.AddRequestNo(id, L"1", true);
    list.AddRequestNo(id, L"2", true);
    list.AddRequestNo(id, L"3", true);
    EXPECT_EQ(list.GetStatus(id)[L"Records"].size(), 3u);
    // RequestNo is a list inside the attempt, even with one number in it.
    EXPECT_EQ(list.GetStatus(id)[L"Records"][2u][L"RequestNo"].size(), 1u);
    // The flag false adds the number to the last attempt, here behind 3. GetRequestNo then answers
    // the newest number of the newest attempt.
    list.AddRequestNo(id, L"4", false);
    const Json::Value attempts = list.GetStatus(id)[L"Records"];
    ASSERT_EQ(attempts.size(), 3u);
    Json::Value joined(Json::arrayValue);
    joined.append(L"3");
    joined.append(L"4");
    EXPECT_EQ(attempts[2u][L"RequestNo"], joined);
    EXPECT_EQ(list.GetRequestNo(id), L"4");

    const std::wstring fresh = Add(first);
    // There is no attempt to join, so one is opened instead of the number being lost.
    list.AddRequestNo(fresh, L"9", false);
    EXPECT_EQ(list.GetStatus(fresh)[L"Records"].size(), 1u) << "without an attempt, element 0";
}

TEST_F(RequestIndex, ARequestNumberIsTakenOnceAndCountsPerAccount)
{
    const std::wstring a = Add(first), b = Add(second);
    list.AddRequestNo(a, L"7", true);
    list.AddRequestNo(b, L"7", true);
    // Taking removes the entry, so a second answer with the same number finds nothing. The entry
    // of the other account stays, because the account is part of the key.
    EXPECT_EQ(list.TakeReorderIdByRequestNo(L"7", first), a);
    EXPECT_EQ(list.TakeReorderIdByRequestNo(L"7", first), L"") << "taken once";
    EXPECT_EQ(list.TakeReorderIdByRequestNo(L"7", second), b) << "the same number of another account";
    EXPECT_EQ(list.TakeReorderIdByRequestNo(L"8", first), L"");

    // Order ids are looked up apart from request numbers and are not used up, since many messages
    // can name the same order.
    list.AddOrder(first, L"801", a);
    EXPECT_EQ(list.FindReorderIdByOrderId(L"801", first), a);
    EXPECT_EQ(list.FindReorderIdByOrderId(L"801", first), a) << "order ids stay";
    EXPECT_EQ(list.FindReorderIdByOrderId(L"801", second), L"");
}

TEST_F(RequestIndex, PendingRequestsAreTheUnansweredInsertsOfTheAccount)
{
    // Each re-order differs from the waiting one in a single respect, so a wrong entry in the
    // result points at the rule that failed.
    const std::wstring waiting = Add(first), answered = Add(first), finished = Add(first), other = Add(second),
                       unsent = Add(first), requeried = Add(first);
    // The number contains the re-order's id, so the result shows whose request it is.
    for (const std::wstring& id : { waiting, answered, finished, other, requeried }) list.AddRequestNo(id, L"R" + id, true);
    list.SetOrderId(answered, L"801");
    // State 5 is the finished state. The re-order got no order id, so the state alone has to keep
    // it out.
    list.SetState(finished, 5);
    list.SetOrderId(requeried, L"802");
    // This number joins an attempt that already has its order id. The insert was answered, so the
    // later request must not make it pending again.
    list.AddRequestNo(requeried, L"Q", false);
    std::set<std::wstring> requestNos, ids;
    list.CollectPendingRequests(first, requestNos, ids);
    // Only the waiting one is left: the others have an order id, are finished or belong to the
    // other account, and unsent never got a request number.
    EXPECT_EQ(requestNos, std::set<std::wstring> { L"R" + waiting });
    EXPECT_EQ(ids, std::set<std::wstring> { waiting });
    (void)unsent;
}

TEST_F(RequestIndex, ATimersReorderIsTheFirstInTheListingThatCarriesIt)
{
    const std::wstring a = Add(first), b = Add(first), c = Add(first);
    list.SetTimerId(a, L"T-shared");
    list.SetTimerId(b, L"T-shared");
    list.SetTimerId(c, L"T-own");
    EXPECT_EQ(list.FindReorderIdByTimerId(L"T-own"), c);
    // The ids are random and the listing has an order of its own, so the test reads from the
    // database which of the two comes first instead of assuming the order of insertion.
    std::wstring listedFirst;
    const Json::Value ids = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">()
                                ->OpenMemDB(ReorderListName)
                                ->GetUnits(Json::Value());
    // Stops at the first of the two ids that share the timer and passes over c.
    for (Json::ArrayIndex i = 0; i < ids.size() && listedFirst.empty(); ++i)
        if (ids[i] == Json::Value(a) || ids[i] == Json::Value(b)) listedFirst = ids[i].asString();
    EXPECT_EQ(list.FindReorderIdByTimerId(L"T-shared"), listedFirst);
    // Clearing the timer of one record must leave the other one findable under the same timer id.
    list.SetTimerId(listedFirst, L"");
    EXPECT_EQ(list.FindReorderIdByTimerId(L"T-shared"), listedFirst == a ? b : a) << "its timer cleared, the other";
    EXPECT_EQ(list.FindReorderIdByTimerId(L"T-none"), L"");

    // A record stored whole brings its timer.
    Json::Value whole = list.GetRecord(c);
    // The timer is changed in the record itself and not through SetTimerId. After PutRecord the
    // new timer must lead to the record and the old one must not.
    whole[L"Status"][L"TimerId"] = L"T-whole";
    list.PutRecord(c, whole);
    EXPECT_EQ(list.FindReorderIdByTimerId(L"T-whole"), c);
    EXPECT_EQ(list.FindReorderIdByTimerId(L"T-own"), L"");
}

TEST_F(RequestIndex, ATimersRecordWithoutItsOwnIdAnswersEmpty)
{
    const std::wstring id = CreateGuidString();
    Json::Value record = Record(id, first);
    // The look-up answers with the ReorderId written inside the record, not with the key it is
    // stored under. Without that field the answer is empty, although the timer matches.
    record.removeMember(L"ReorderId");
    record[L"Status"][L"TimerId"] = L"T-anonymous";
    list.PutRecord(id, record);
    EXPECT_EQ(list.FindReorderIdByTimerId(L"T-anonymous"), L"");
}

}  // namespace

}  // namespace smartordertest
