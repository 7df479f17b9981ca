/*
 * Exercises a JSON value that threads share under a lock with a count per holder. The tests take
 * the lock on the test's own thread and start others with std::async, then judge from whether
 * those finish in time or what they return. GetData and SetData are called without a Lock, while
 * Lock hands out the held value itself and needs a matching Unlock from the same thread. The last
 * test pins the order of the virtual functions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>
#include <chrono>
#include <future>
#include <thread>

#include "sdk/core/Exception.h"
#include "sdk/core/Handle.h"
#include "sdk/data/JsonDataUnit.h"

using namespace std::chrono_literals;
using Veko::Utility::Handle;
using Veko::Utility::JsonDataUnit;

namespace {

// True when `work` on another thread finishes within `limit`.
template <class Work>
bool FinishesWithin(std::future<Work>& done, std::chrono::milliseconds limit)
{
    // Waiting does not use the future up, so a test can ask twice: first expecting a timeout, then
    // a finish. A deferred task would count as unfinished, hence std::launch::async at the
    // callers.
    return done.wait_for(limit) == std::future_status::ready;
}

}  // namespace

TEST(JsonDataUnit, SetDataByMoveEmptiesTheCallersValueTheCopyKeepsIt)
{
    Handle<JsonDataUnit> unit(new JsonDataUnit);
    EXPECT_TRUE(unit->GetData().isNull());

    Json::Value moved;
    moved[L"PersistentDataID"] = L"page-1";
    unit->SetData(std::move(moved));
    // The moved value is read on purpose: SetData must leave it null, not merely in some valid
    // state.
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(unit->GetData()[L"PersistentDataID"].asString(), L"page-1");

    const Json::Value copied(L"kept");
    unit->SetData(copied);
    EXPECT_EQ(copied, Json::Value(L"kept"));
    EXPECT_EQ(unit->GetData(), copied);

    Handle<JsonDataUnit> seeded(new JsonDataUnit(Json::Value(3)));
    EXPECT_EQ(seeded->GetData(), Json::Value(3));
}

TEST(JsonDataUnit, LockHandsOutTheHeldValueForWorkInPlace)
{
    Handle<JsonDataUnit> unit(new JsonDataUnit(Json::Value(Json::arrayValue)));
    // The pointer leads to the unit's own value, so both appends show up in GetData without a
    // SetData.
    Json::Value* data = unit->Lock();
    data->append(1);
    data->append(2);
    unit->Unlock();
    EXPECT_EQ(unit->GetData().size(), 2u);

    // Going through a const reference picks the const overloads, which must reach the same value
    // and the same lock.
    const JsonDataUnit& constant = *unit;
    const Json::Value* seen = constant.Lock();
    EXPECT_EQ(seen, data);
    constant.Unlock();
}

TEST(JsonDataUnit, ANestedLockNeedsTwoUnlocksBeforeAnotherThreadGetsIn)
{
    Handle<JsonDataUnit> unit(new JsonDataUnit(Json::Value(0)));
    unit->Lock();
    unit->Lock();
    // The handle is captured by copy, so the thread holds a reference of its own to the unit.
    auto other = std::async(std::launch::async, [unit] {
        Json::Value* data = unit->Lock();
        *data = 1;
        unit->Unlock();
    });
    unit->Unlock();
    // The short wait can only miss an error, never invent one: a thread that starts late looks
    // blocked as well. The 10s below is a ceiling and is not normally used up.
    EXPECT_FALSE(FinishesWithin(other, 100ms)) << "one Unlock of two let the other thread in";
    unit->Unlock();
    EXPECT_TRUE(FinishesWithin(other, 10s));
    EXPECT_EQ(unit->GetData(), Json::Value(1));
}

TEST(JsonDataUnit, TryLockAnswersFalseWhenItTookTheLockAndTrueWhileAnotherThreadHoldsIt)
{
    Handle<JsonDataUnit> unit(new JsonDataUnit);
    // False means the lock was taken and an Unlock is owed. The two calls bring the count to 2 and
    // the Unlock after them leaves it at 1.
    EXPECT_FALSE(unit->TryLock());
    EXPECT_FALSE(unit->TryLock()) << "the holder nests";
    unit->Unlock();

    // Still held once: others are kept out, and their TryLock says so.
    auto blocked = std::async(std::launch::async, [unit] { return unit->TryLock(); });
    // This has to be asked from another thread, since the holder would simply nest and get false.
    EXPECT_TRUE(blocked.get());
    const JsonDataUnit& constant = *unit;
    auto blockedConst = std::async(std::launch::async, [&constant] { return constant.TryLock(); });
    EXPECT_TRUE(blockedConst.get());
    auto reader = std::async(std::launch::async, [unit] { return unit->GetData(); });
    EXPECT_FALSE(FinishesWithin(reader, 100ms)) << "GetData went past a held lock";

    unit->Unlock();
    EXPECT_TRUE(FinishesWithin(reader, 10s));
    auto free = std::async(std::launch::async, [unit] {
        const bool busy = unit->TryLock();
        // Only a false answer may be followed by Unlock; after true this thread holds nothing and
        // Unlock would raise.
        if (!busy) unit->Unlock();
        return busy;
    });
    EXPECT_FALSE(free.get());
}

TEST(JsonDataUnit, UnlockWithoutHoldingTheLockRaises)
{
    Handle<JsonDataUnit> unit(new JsonDataUnit);
    EXPECT_THROW(unit->Unlock(), Veko::Utility::ThreadSyscallException);
    unit->Lock();
    // The unit is locked here, but by the test's thread: ownership counts, not just whether the
    // lock is held.
    auto stranger = std::async(std::launch::async, [unit] {
        try {
            unit->Unlock();
        } catch (const Veko::Utility::ThreadSyscallException&) {
            return true;
        }
        return false;
    });
    EXPECT_TRUE(stranger.get());
    unit->Unlock();
}

TEST(JsonDataUnit, ManyThreadsUpdatingInPlaceLoseNoUpdate)
{
    Handle<JsonDataUnit> unit(new JsonDataUnit(Json::Value(0)));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([unit] {
            for (int i = 0; i < 2000; ++i) {
                // Reading and storing happen under one Lock. Were it given up in between, two
                // threads could both read 5 and both store 6. Four threads of 2000 rounds must
                // give exactly 8000.
                Json::Value* data = unit->Lock();
                *data = data->asInt() + 1;
                unit->Unlock();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(unit->GetData(), Json::Value(8000));
}

#if defined(__x86_64__) || defined(__i386__)

// Other libraries call the unit through its table: its nine operations follow Shared's in
// order. The slot is read from the pointer-to-member, as the x86 Itanium ABI lays it out.
TEST(JsonDataUnit, OperationsKeepTheirSlotOrder)
{
    using U = JsonDataUnit;
    // For a virtual function the first word of the member pointer is the byte offset in the table
    // plus 1. With 8-byte pointers slot 3 reads as 25: 25 % 8 is 1, and (25 - 1) / 8 is 3.
    auto slotOf = [](auto member) {
        static_assert(sizeof(member) == 2 * sizeof(void*));
        std::uintptr_t raw = 0;
        std::memcpy(&raw, &member, sizeof raw);
        EXPECT_EQ(raw % sizeof(void*), 1u) << "not a virtual member";
        return static_cast<std::ptrdiff_t>((raw - 1) / sizeof(void*));
    };
    // The casts choose between overloads. Neighbours must differ by exactly one, so swapping two
    // declarations or putting another virtual function between them fails the test.
    const std::vector<std::ptrdiff_t> slots {
        slotOf(&U::GetData),
        slotOf(static_cast<void (U::*)(Json::Value&&)>(&U::SetData)),
        slotOf(static_cast<void (U::*)(const Json::Value&)>(&U::SetData)),
        slotOf(static_cast<Json::Value* (U::*)()>(&U::Lock)),
        slotOf(static_cast<bool (U::*)()>(&U::TryLock)),
        slotOf(static_cast<void (U::*)()>(&U::Unlock)),
        slotOf(static_cast<const Json::Value* (U::*)() const>(&U::Lock)),
        slotOf(static_cast<bool (U::*)() const>(&U::TryLock)),
        slotOf(static_cast<void (U::*)() const>(&U::Unlock)),
    };
    for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], slots[i - 1] + 1) << "operation " << i + 1;
}

#endif
