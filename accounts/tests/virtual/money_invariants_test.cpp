// The money invariants of one detail, checked after every step of sequences of broker events
// as the owner applies them (order pushes update unless failed and finish when final):
// "Volume" moves by the highest traded volume each order reported, "VolumeCalculated" by the
// distinct fills booked, "VolumeFrozenByOrder" holds exactly what the open closing orders have
// not traded, and no pre-order outlives its answer.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "local_data_fixture.h"

namespace moneyinvariants_test {

using namespace localdatatest;
using namespace Veko::Account;

// Replays scripted broker events on a real LocalAccount and on a small model of what the books
// must show, then compares the two after every step. Apply feeds each Step to both sides, Expected
// derives the volumes from its tallies per order, and Check reads the detail and the orders back.
// A script must insert a request before accepting it, and accept an order before pushes or fills
// name it, because the model looks these up with at(), which throws otherwise. All sequences share
// one detail, which is reset between them.
enum class Kind { Insert, Accept, Reject, Order, Trade };

// The helpers below fill this by position, so the order of the members matters. What volume means
// depends on the kind.
struct Step {
    Kind kind;
    int request { 0 };
    const wchar_t* order { nullptr };
    const wchar_t* flag { L"0" };  // Insert: open/close
    int volume { 0 };              // Insert: order volume; Order: traded; Trade: fill
    const wchar_t* status { L"2" };
    const wchar_t* trade { nullptr };  // Trade: "66", or none
};

Step Insert(int request, const wchar_t* flag, int volume) { return { Kind::Insert, request, nullptr, flag, volume }; }
Step Accept(int request, const wchar_t* order) { return { Kind::Accept, request, order }; }
Step Reject(int request) { return { Kind::Reject, request }; }
Step Push(const wchar_t* order, int traded, const wchar_t* status = L"2")
{
    // Request and flag are fillers here: Apply takes open or close from the order as it was
    // inserted.
    return { Kind::Order, 0, order, L"", traded, status };
}
Step Fill(const wchar_t* order, const wchar_t* trade, int volume)
{
    // A null trade makes TradePush leave out "66", which gives a fill without a number.
    return { Kind::Trade, 0, order, L"", volume, L"", trade };
}

// What the books must show, kept from the events themselves.
struct Expected {
    struct Order {
        bool closing { false };
        int volume { 0 };
        // Pushes may arrive late, so the highest value counts and not the last: 6, 4, 9, 7 gives
        // 9.
        int highestTraded { 0 };
        // Trade numbers already booked for this order; the same number again must change nothing.
        std::set<std::wstring> keys;
        int booked { 0 };
        bool ended { false };
    };
    // Accept names only the request and the order, so the flag and volume are recalled from here.
    std::map<int, Step> inserted;
    std::map<std::wstring, Order> orders;
    std::set<int> answered;

    // Opening orders add and closing ones subtract, both by order pushes; fills play no part.
    int VolumeChange() const
    {
        int change = 0;
        for (const auto& [id, o] : orders) change += o.closing ? -o.highestTraded : o.highestTraded;
        return change;
    }
    // Opens count by their booked fills, closes by their order pushes. After a push of 4 on an
    // open, Volume is up by 4 while this stays at 0 until the fill arrives.
    int CalculatedChange() const
    {
        int change = 0;
        for (const auto& [id, o] : orders) change += o.closing ? -o.highestTraded : o.booked;
        return change;
    }
    // Freezing begins when a close is accepted, not when it is inserted, and stops when it ends. A
    // close of 8 with 3 traded holds 5, and 0 once cancelled.
    int Frozen() const
    {
        int frozen = 0;
        for (const auto& [id, o] : orders)
            if (o.closing && !o.ended) frozen += o.volume - o.highestTraded;
        return frozen;
    }
};

class MoneyInvariants : public LocalDataTest {
protected:
    void Apply(const Step& step, Expected& expected)
    {
        switch (step.kind) {
        case Kind::Insert:
            account.AddPreOrder(ea, step.request, OrderData(step.flag, step.volume), plan, detail, {});
            expected.inserted[step.request] = step;
            break;
        case Kind::Accept: {
            account.AcceptOrder(ea, step.request, Json::Value(step.order));
            const Step& sent = expected.inserted.at(step.request);
            auto& o = expected.orders[step.order];
            // Every flag other than "0" counts as closing.
            o.closing = std::wstring(sent.flag) != L"0";
            o.volume = sent.volume;
            expected.answered.insert(step.request);
            break;
        }
        case Kind::Reject:
            account.RejectPreOrder(ea, step.request);
            expected.answered.insert(step.request);
            break;
        case Kind::Order: {
            auto& o = expected.orders.at(step.order);
            const Json::Value push = OrderPush(step.volume, o.closing ? L"1" : L"0", step.status);
            // The account's own status tests decide for both sides. A failed push must not move
            // volumes, but it may still end the order, so the two conditions are checked
            // separately.
            if (LocalAccount::IsNotFailedStatus(push)) {
                account.UpdateOrder(ea, step.order, push);
                o.highestTraded = std::max(o.highestTraded, step.volume);
            }
            if (LocalAccount::IsFinalStatus(push)) {
                account.FinishOrder(ea, step.order, step.status);
                // Never cleared again, so a stale push after the end must not freeze anything
                // anew.
                o.ended = true;
            }
            break;
        }
        case Kind::Trade: {
            auto& o = expected.orders.at(step.order);
            account.AddTrade(ea, step.order, TradePush(step.trade, step.volume, L"100", o.closing ? L"1" : L"0"));
            // A close is already counted from its order pushes; booking its fills as well would
            // subtract them twice.
            if (o.closing) break;
            if (step.trade && !o.keys.insert(step.trade).second) break;
            // A fill without a number cannot be recognised as a repeat, so the order volume is the
            // limit: with 5 ordered, fills of 3, 3 and 3 give 3, 5 and 5.
            o.booked = std::min(o.booked + step.volume, o.volume);
            break;
        }
        }
    }

    void Check(const Expected& expected, const char* name, std::size_t index)
    {
        SCOPED_TRACE(testing::Message() << name << ", after step " << index);
        EXPECT_EQ(Member(detail, L"Volume") - Held, expected.VolumeChange());
        EXPECT_EQ(Member(detail, L"VolumeCalculated") - Held, expected.CalculatedChange());
        EXPECT_GE(Member(detail, L"VolumeFrozenByOrder"), 0);
        EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), expected.Frozen());
        // Every fill has the price 100, equal to the detail's starting cost, so the average may
        // not move whatever is opened or closed.
        EXPECT_DOUBLE_EQ(Cost(detail), 100.0);
        for (const int request : expected.answered) EXPECT_FALSE(account.PreOrders.Has(ea, request)) << request;
        // The default of -1 makes a missing order fail, since the highest traded volume is never
        // below 0.
        for (const auto& [id, o] : expected.orders)
            EXPECT_EQ(JsonGetInt(account.GetOrder(ea, id), L"VolumeTraded", -1), o.highestTraded) << id;
    }

    // More than any sequence closes (at most 9), so the held volume stays positive.
    static constexpr int Held = 20;
    // Built after the base class, whose constructor has by then set the owner and taken the lock.
    Json::Value detail { HeldDetail(plan, Held) };
};

TEST_F(MoneyInvariants, HoldAfterEveryStepOfEachSequence)
{
    // Traced for the partly traded close: accepting 8 freezes 8; the push of 3 takes Volume from
    // 20 to 17 and the frozen part to 5; its repeat and the stale 2 change nothing; the cancel
    // frees the 5 and leaves 17.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } sequences[] = {
        { "open filled in two parts, order push first",
          { Insert(1, L"0", 10), Accept(1, L"A"), Push(L"A", 4), Fill(L"A", L"T1", 4), Push(L"A", 10, L"3"),
            Fill(L"A", L"T2", 6) } },
        { "trade pushes first, every push twice",
          { Insert(1, L"0", 10), Accept(1, L"A"), Fill(L"A", L"T1", 3), Fill(L"A", L"T1", 3), Push(L"A", 3),
            Push(L"A", 3), Fill(L"A", L"T2", 7), Fill(L"A", L"T2", 7), Push(L"A", 10, L"3"),
            Push(L"A", 10, L"3") } },
        { "stale order pushes and a cancel",
          { Insert(1, L"0", 10), Accept(1, L"A"), Push(L"A", 6), Push(L"A", 4), Fill(L"A", L"T1", 6), Push(L"A", 9),
            Push(L"A", 7), Fill(L"A", L"T2", 3), Push(L"A", 9, L"5"), Push(L"A", 8, L"5") } },
        { "a rejected request and an order the broker failed",
          { Insert(1, L"0", 5), Reject(1), Insert(2, L"0", 5), Accept(2, L"B"), Push(L"B", 0, L"E"),
            Push(L"B", 0, L"e") } },
        { "unkeyed fills repeated stop at the order volume",
          { Insert(1, L"0", 5), Accept(1, L"A"), Fill(L"A", nullptr, 3), Fill(L"A", nullptr, 3), Push(L"A", 5, L"3"),
            Fill(L"A", nullptr, 3) } },
        { "a close partly traded, pushes repeated and stale, then cancelled",
          { Insert(1, L"1", 8), Accept(1, L"C"), Push(L"C", 3), Push(L"C", 3), Push(L"C", 2), Fill(L"C", L"T1", 3),
            Push(L"C", 3, L"5"), Push(L"C", 3, L"5") } },
        { "two closes: one failed, one traded in full",
          { Insert(1, L"1", 5), Insert(2, L"1", 4), Accept(2, L"D"), Accept(1, L"C"), Push(L"C", 0, L"E"),
            Push(L"D", 2), Fill(L"D", L"T1", 2), Push(L"D", 4, L"3"), Push(L"D", 1) } },
        { "opens and closes interleaved",
          { Insert(1, L"0", 6), Insert(2, L"1", 5), Accept(1, L"A"), Accept(2, L"C"), Push(L"C", 2), Push(L"A", 6),
            Fill(L"A", L"T1", 6), Push(L"C", 5, L"3"), Push(L"A", 6, L"3"), Insert(3, L"1", 4), Accept(3, L"E"),
            Push(L"E", 1, L"4") } },
    };
    for (const auto& sequence : sequences) {
        Expected expected;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            Apply(sequence.steps[i], expected);
            Check(expected, sequence.name, i);
        }
        // The next sequence starts from the same detail.
        Json::Value record = account.GetPositionDetail(detail);
        record[L"Volume"] = Held;
        record[L"VolumeCalculated"] = Held;
        record[L"VolumeFrozenByOrder"] = 0;
        account.SetPosition(detail, record);
        // Sequences reuse request 1 and order ids such as "A", so orders left over would bring
        // their old traded volumes into the next run.
        account.Orders = {};
        account.PreOrders = {};
        account.OrderWatchs.clear();
    }
}

}  // namespace moneyinvariants_test
