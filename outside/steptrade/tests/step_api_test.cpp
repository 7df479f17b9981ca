// The staged trade-API stand-in through its entry points: the exports, record sets read by
// position, the scripted mode, the callback's thread and the closing of a user.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <future>

#include "sdk/codec/sha256.h"
#include "step_binding.h"

namespace steptrade::testing {
namespace {

using namespace std::chrono_literals;

// Runs each case on a fresh scripted user: requests go in through the bound entry points, answers
// through Deliver, and the user's thread passes these to the one Callbacks object, which reads and
// records them. A response handle is valid only during its callback, so checks that need it run in
// a hook, and the test thread calls Wait before it looks at the results. Init and Release must
// balance across cases, because the library and the recorder live as long as the test program.
class StepApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A name that was not found stays a null function pointer, so the count is checked before
        // anything is called through the table.
        ASSERT_EQ(Api().bound, 39);
        ASSERT_EQ(Api().StepApi_Init(), 0);
        // The recorder is shared by all the cases: deliveries and a hook left from the one before
        // must go before this user can receive anything.
        Callbacks::Instance().Clear();
        Callbacks::Instance().Register();
        user = Api().StepApi_CreateUser();
        ASSERT_GT(user, 0);
        ASSERT_EQ(Api().StepApi_SetAddr(user, "script:"), 0);
    }
    void TearDown() override
    {
        // Closing comes before Clear, so that no late delivery of this user is recorded after the
        // list was emptied. The result is not checked, because some cases have closed the user
        // already.
        Api().StepApi_CloseUser(user);
        Callbacks::Instance().Clear();
        Api().StepApi_Release();
    }
    int user { 0 };
};

TEST(StagedLibrary, EveryEntryPointIsExportedAndNoPlatformTableNameIsTaken)
{
    EXPECT_EQ(Api().bound, 39);
    // These two are bound apart from the entry list and do not add to `bound`, so the count says
    // nothing about them.
    EXPECT_NE(Api().Sent, nullptr);
    EXPECT_NE(Api().Deliver, nullptr);
    // An absent platform library must take the "not found" road: none of the table's names is staged.
    for (const char* name : { "CTP", "JSD", "UFX", "BRM", "KVXN", "WP", "Esunny" }) {
        struct stat st {};
        EXPECT_NE(::stat((StagedBin() + "libVKTradeAPI_" + name + ".so").c_str(), &st), 0) << name;
    }
}

TEST_F(StepApiTest, TheScriptKeepsWhatWasSentFieldForField)
{
    const Sent first = SendRequest(user, 6012, { { "3", "x" }, { "52", "y" } }, { { { "63", "z" } } });
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.code, 0);
    const Sent second = SendRequest(user, 6014, {}, {});
    EXPECT_EQ(second.number, 2);
    const char* sent = Api().Sent(user);
    ASSERT_NE(sent, nullptr);
    // SendRequest writes 6 and 7 as the record count plus one, here 2, and then 3 as the function.
    // Since "3" was already set to "x", 6012 replaces it in first place, while the second request,
    // with no base fields, gets it after 6 and 7. The request number is added last, as "5".
    EXPECT_STREQ(sent, R"([[{"3":"6012","52":"y","6":"2","7":"2","5":"1"},{"63":"z"}],)"
                       R"([{"6":"1","7":"1","3":"6014","5":"2"}]])");
    EXPECT_EQ(Api().Sent(9999), nullptr);
    // Texts pass as they are, quotes and all.
    SendRequest(user, 6021, {}, { { { "63", "a\"b\\c" }, { "x y", "" } } });
    const std::string all = Api().Sent(user);
    EXPECT_NE(all.find(R"({"63":"a\"b\\c","x y":""})"), std::string::npos) << all;
}

TEST_F(StepApiTest, ADeliveredAnswerReachesTheCallbackOnceOnTheUsersOwnThread)
{
    ASSERT_EQ(Api().Deliver(user, R"([{"1":"0","3":"6011","5":"1"},{"75":"2026-11-10","358":"0"},{}])"), 0);
    ASSERT_EQ(Api().Deliver(user, R"([{"3":"56005"}])"), 0);
    // Answers come in order: a second delivery of the first would come before the second.
    const auto got = Callbacks::Instance().Wait(user, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Value(got[1].set.header, "3"), "56005");
    EXPECT_NE(got[0].thread, std::this_thread::get_id());
    // Fields is a vector of pairs, so this compares the order as well as the values. It can be
    // read here because the callback copied the set while its handle was valid.
    EXPECT_EQ(got[0].set.header, (Fields { { "1", "0" }, { "3", "6011" }, { "5", "1" } }));
    ASSERT_EQ(got[0].set.records.size(), 2u);
    EXPECT_EQ(got[0].set.records[0], (Fields { { "75", "2026-11-10" }, { "358", "0" } }));
    EXPECT_TRUE(got[0].set.records[1].empty());
    // The response handle lived only during the callback.
    EXPECT_EQ(Api().StepApi_VKSTEP_GotoFirst(got[0].handle), 0);
    EXPECT_EQ(Api().StepApi_VKSTEP_GetRecNum(got[0].handle), 0);
    // What is no record set is refused, and reaches nobody.
    for (const char* bad : { "", "[", "[]", "{}", "[1]", R"([{"a":{}}])", R"([{"a":"b"}] x)", R"([{1:"2"}])" })
        EXPECT_EQ(Api().Deliver(user, bad), -1) << bad;
    // The text is a valid set this time; the unknown user alone causes the refusal.
    EXPECT_EQ(Api().Deliver(9999, "[{}]"), -1);
}

TEST_F(StepApiTest, ReadersByPositionCutLongTextsAndAlwaysTerminate)
{
    // Both are longer than the buffers below: 70000 characters into 65536 leave 65535 and the
    // terminator, 40 into 32 leave 31.
    const std::string big(70000, 'v'), longName(40, 'n');
    std::size_t valueLength = 0, nameLength = 0;
    std::atomic<int> small { -1 }, none { -1 }, past { -1 };
    // The hook finishes before the delivery is recorded under the recorder's lock, and Wait takes
    // the same lock. So the plain lengths are written before the test thread reads them.
    Callbacks::Instance().SetHook([&](const Delivery& d) {
        // The filler is not zero, so a missing terminator would show as a length of 32 or 65536.
        std::string name(32, '\x7f'), value(65536, '\x7f');
        EXPECT_GT(Api().StepApi_VKSTEP_GetBaseRecFieldByPos(d.handle, 0, name.data(), 32, value.data(), 65536), 0);
        nameLength = std::strlen(name.c_str());
        valueLength = std::strlen(value.c_str());
        char one[1] = { 'x' };
        // Size 1 has room for the terminator only, yet the result is positive, because the field
        // exists. Zero or less is what ends a loop over positions, as in ReadFields.
        small = Api().StepApi_VKSTEP_GetBaseRecFieldByPos(d.handle, 0, one, 1, one, 1);
        EXPECT_EQ(one[0], '\0');
        none = Api().StepApi_VKSTEP_GetBaseRecFieldByPos(d.handle, 0, nullptr, 32, value.data(), 0);
        past = Api().StepApi_VKSTEP_GetBaseRecFieldByPos(d.handle, 1, name.data(), 32, value.data(), 65536);
    });
    ASSERT_EQ(Api().Deliver(user, ("[{\"" + longName + "\":\"" + big + "\"},{\"1\":\"x\"}]").c_str()), 0);
    ASSERT_EQ(Callbacks::Instance().Wait(user, 1).size(), 1u);
    EXPECT_EQ(valueLength, 65535u);
    EXPECT_EQ(nameLength, 31u);
    EXPECT_GT(small.load(), 0);
    EXPECT_LE(none.load(), 0);
    EXPECT_LE(past.load(), 0);
}

TEST_F(StepApiTest, UnknownOrReleasedHandlesAndBadArgumentsGiveZeroOrLess)
{
    auto& a = Api();
    char name[32], value[64];
    int size = 64;
    // Zero, a negative number and a number never given out must all be refused alike. Writers
    // answer below zero, the moves and the integer reader exactly 0, so a 0 from that reader does
    // not tell a missing set from a stored zero.
    for (int handle : { 0, -1, 987654 }) {
        EXPECT_LT(a.StepApi_VKSTEP_Init(handle), 0);
        EXPECT_LT(a.StepApi_VKSTEP_AppendRecord(handle), 0);
        EXPECT_EQ(a.StepApi_VKSTEP_GotoFirst(handle), 0);
        EXPECT_EQ(a.StepApi_VKSTEP_GotoNext(handle), 0);
        EXPECT_LE(a.StepApi_VKSTEP_GetFieldByPos(handle, 0, name, 32, value, 64), 0);
        EXPECT_LE(a.StepApi_VKSTEP_GetBaseRecFieldByPos(handle, 0, name, 32, value, 64), 0);
        EXPECT_LT(a.StepApi_VKSTEP_SetBaseRecFieldValueString(handle, 3, "x"), 0);
        EXPECT_LT(a.StepApi_VKSTEP_SetFieldValueString_StringID(handle, "3", "x"), 0);
        EXPECT_EQ(a.StepApi_VKSTEP_GetBaseRecFieldValueINT(handle, 5), 0);
        EXPECT_LT(a.StepApi_VKSTEP_GetFieldValueString(handle, 3, value, 64), 0);
        EXPECT_LT(a.StepApi_ReleaseMemory(user, handle), 0);
    }
    const int h = a.StepApi_CreateRequestHandle(user);
    ASSERT_GT(h, 0);
    EXPECT_LT(a.StepApi_VKSTEP_SetFieldValueString_StringID(h, "63", "x"), 0);  // no current record
    // Appending also makes the new record the current one, which the setters below write to.
    EXPECT_EQ(a.StepApi_VKSTEP_AppendRecord(h), 0);
    EXPECT_EQ(a.StepApi_VKSTEP_IsEmptyRec(h), 1);
    EXPECT_EQ(a.StepApi_VKSTEP_SetFieldValueString_StringID(h, "63", "rb2701"), 0);
    EXPECT_EQ(a.StepApi_VKSTEP_SetFieldValueINT(h, 130, 2), 0);
    EXPECT_EQ(a.StepApi_VKSTEP_GetFieldValueInt(h, 130), 2);
    EXPECT_EQ(a.StepApi_VKSTEP_GetFieldValueString_StringID(h, "63", value, 64), 6);
    EXPECT_STREQ(value, "rb2701");
    // The result is the full length of the value, 6, even when the buffer of 3 takes only "rb"; a
    // caller can compare the two to notice a cut.
    EXPECT_EQ(a.StepApi_VKSTEP_GetFieldValueString_StringID(h, "63", value, 3), 6);
    EXPECT_STREQ(value, "rb");
    EXPECT_LT(a.StepApi_VKSTEP_GetFieldValueString_StringID(h, "63", nullptr, 64), 0);
    EXPECT_LT(a.StepApi_VKSTEP_GetFieldValueString_StringID(h, "63", value, 0), 0);
    EXPECT_EQ(a.StepApi_VKSTEP_GotoFirst(h), 1);
    EXPECT_EQ(a.StepApi_VKSTEP_GotoNext(h), 0);  // past the last
    EXPECT_EQ(a.StepApi_VKSTEP_GetCurrRecNo(h), 0);
    // The record holds "63" and "130" at positions 0 and 1, so 2 is the first position past its
    // end.
    EXPECT_LE(a.StepApi_VKSTEP_GetFieldByPos(h, 2, name, 32, value, 64), 0);
    EXPECT_LE(a.StepApi_VKSTEP_GetFieldByPos(h, -1, name, 32, value, 64), 0);
    EXPECT_LE(a.StepApi_VKSTEP_GetFieldByPos(h, 0, name, -5, value, 64), 0);
    // A refused release leaves the handle alive: the owner's release on the next line still
    // succeeds, and only the one after it fails.
    EXPECT_LT(a.StepApi_ReleaseMemory(user + 1000, h), 0);  // another user's
    EXPECT_EQ(a.StepApi_ReleaseMemory(user, h), 0);
    EXPECT_LT(a.StepApi_ReleaseMemory(user, h), 0);
    EXPECT_EQ(a.StepApi_VKSTEP_GotoFirst(h), 0);
    EXPECT_LT(a.StepApi_CreateRequestHandle(987654), 0);
    EXPECT_LT(a.StepApi_Request(987654, 1, 2), 0);
    EXPECT_LT(a.StepApi_SetAddr(user, nullptr), 0);
    EXPECT_LT(a.StepApi_VKSTEP_EncryptValueString(user, nullptr, value, &size, "u"), 0);
    EXPECT_LT(a.StepApi_VKSTEP_EncryptValueString(user, "p", nullptr, &size, "u"), 0);
    EXPECT_LT(a.StepApi_VKSTEP_EncryptValueString(user, "p", value, nullptr, "u"), 0);
}

TEST_F(StepApiTest, TheEncryptedFormIsOneWayAndNeverTheClearValue)
{
    char out[1024] = {};
    int size = 1024;
    ASSERT_EQ(Api().StepApi_VKSTEP_EncryptValueString(user, "s3cret", out, &size, "demo"), 0);
    // The hash is taken over the user name directly followed by the password, so the same password
    // gives different forms for different users.
    EXPECT_EQ(std::string(out), "E1:" + Veko::Utility::Sha256Hex("demos3cret"));
    // `size` goes in as the room of the buffer and comes back as the length without the
    // terminator: 3 for the prefix and 64 hex digits make 67.
    EXPECT_EQ(size, int(std::strlen(out)));
    EXPECT_EQ(std::string(out).find("s3cret"), std::string::npos);
    char small[16] = "untouched";
    // 67 characters do not fit in 16. A cut hash would be useless, so the call fails and empties
    // the buffer instead of leaving old text in it.
    size = 16;
    EXPECT_LT(Api().StepApi_VKSTEP_EncryptValueString(user, "s3cret", small, &size, "demo"), 0);
    EXPECT_STREQ(small, "");
}

TEST_F(StepApiTest, ACallbackTableSmallerThanAPointerIsRefused)
{
    const StepApiCallbackFunc table[1] = { &Callbacks::Callback };
    // The size counts bytes, not entries: 4 bytes cannot hold one 8-byte function pointer.
    EXPECT_LT(Api().StepApi_SetCallBackFunc(table, 4), 0);
    EXPECT_LT(Api().StepApi_SetCallBackFunc(nullptr, 8), 0);
    EXPECT_EQ(Api().StepApi_SetCallBackFunc(table, int(sizeof(void*))), 0);
}

TEST_F(StepApiTest, CloseUserInsideTheCallbackReturnsAndNothingComesAfter)
{
    // Starts at 1 so that the 0 expected later can only come from a CloseUser that returned.
    std::atomic<int> closed { 1 };
    std::promise<void> queued;
    // A shared future can be copied, which std::function demands of what its callable captures.
    auto all = queued.get_future().share();
    Callbacks::Instance().SetHook([&, all](const Delivery& d) {
        all.wait();  // the other two wait in the queue
        closed = Api().StepApi_CloseUser(d.user);
    });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Api().Deliver(user, R"([{"3":"56005"},{"65":"1"}])"), 0);
    // Released only after all three deliveries were accepted; an earlier close would make the
    // later Deliver calls fail.
    queued.set_value();
    ASSERT_EQ(Callbacks::Instance().Wait(user, 1).size(), 1u);
    EXPECT_EQ(closed.load(), 0);
    // Asking for two deliveries makes Wait use its whole 200 ms, which gives a wrong second one
    // time to appear.
    EXPECT_EQ(Callbacks::Instance().Wait(user, 2, 200ms).size(), 1u);  // the queued two never come
    EXPECT_LT(Api().Deliver(user, "[{}]"), 0);  // the user is gone
}

TEST_F(StepApiTest, CloseUserFromAnotherThreadWaitsForTheRunningCallbackAndDropsTheQueue)
{
    std::promise<void> entered, release;
    auto released = release.get_future().share();
    std::atomic<bool> first { true };
    Callbacks::Instance().SetHook([&](const Delivery&) {
        // Only the first callback blocks. Setting the promise a second time would throw.
        if (first.exchange(false)) {
            entered.set_value();
            released.wait();
        }
    });
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Api().Deliver(user, R"([{"3":"56006"},{"66":"1"}])"), 0);
    // From here one answer is in the callback and two are queued, so the close meets both
    // situations at once.
    entered.get_future().wait();
    // The async policy forces a real thread; a deferred call would not start, and wait_for would
    // report deferred instead of timeout.
    auto closing = std::async(std::launch::async, [&] { return Api().StepApi_CloseUser(user); });
    EXPECT_EQ(closing.wait_for(200ms), std::future_status::timeout);  // it waits for the callback
    release.set_value();
    EXPECT_EQ(closing.get(), 0);
    EXPECT_EQ(Callbacks::Instance().Of(user).size(), 1u);  // the queued two were dropped
    EXPECT_EQ(Callbacks::Instance().Wait(user, 2, 200ms).size(), 1u);
}

TEST_F(StepApiTest, InitAndReleaseAreCountedAndTheLastReleaseClosesEveryUser)
{
    // SetUp made the count 1, so this makes it 2: the first release below leaves 1 and the user
    // open, the second reaches 0.
    ASSERT_EQ(Api().StepApi_Init(), 0);  // a second wrapper of the same library
    EXPECT_EQ(Api().StepApi_Release(), 0);
    EXPECT_EQ(Api().Deliver(user, "[{}]"), 0);  // still open
    ASSERT_EQ(Callbacks::Instance().Wait(user, 1).size(), 1u);
    EXPECT_EQ(Api().StepApi_Release(), 0);  // the last
    EXPECT_LT(Api().Deliver(user, "[{}]"), 0);
    EXPECT_LT(Api().StepApi_CloseUser(user), 0);
    EXPECT_LT(Api().StepApi_Release(), 0);  // nothing left to release
    ASSERT_EQ(Api().StepApi_Init(), 0);     // for TearDown's release
    // CreateUser gives numbers above 0, so TearDown's close then names no user.
    user = 0;
}

}  // namespace
}  // namespace steptrade::testing
