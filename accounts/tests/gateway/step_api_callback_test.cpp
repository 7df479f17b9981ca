// StepApiCallback: answers reach the entity-account manager's sink, or -1; and an answer read
// while its account closes keeps the wrapper alive until the reader lets go.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../support/GatewayStage.h"
#include "gateway/ScriptTradeAPI.h"
#include "gateway/StepApiCallback.h"
#include "recording_library.h"
#include "sdk/util/JsonConvert.h"

namespace stepapicallback_test {

using accounttest::GatewayStage;
using accounttest::FakeAccountMgr;
using accounttest::RecordingLibrary;
using accounttest::SinkManager;
using Veko::Account::ScriptTradeAPI;
using Veko::Utility::Handle;

TEST(StepApiCallback, AnswersGoToTheManagersSinkAndEveryFailureIsMinusOne)
{
    GatewayStage stage;
    Handle<SinkManager> sink(new SinkManager);
    int seenUser = 0, seenResponse = 0;
    sink->SetHandler([&](int user, int response) {
        seenUser = user;
        seenResponse = response;
        return 7;
    });

    EXPECT_EQ(StepApiCallback(3, 4), -1) << "no manager";
    stage.Add(sink);
    EXPECT_EQ(StepApiCallback(3, 4), 7);
    EXPECT_EQ(seenUser, 3);
    EXPECT_EQ(seenResponse, 4);

    // The registered pointer is this callback: the library's own call gets the same answer.
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Rec.dll", L"");
    RecordingLibrary rec;
    EXPECT_EQ(rec.Deliver(api.GetUserHandle(), 12), 7);
    EXPECT_EQ(seenUser, api.GetUserHandle());
    EXPECT_EQ(sink->Deliveries(), 2);

    accounttest::FlagService::Instance()->SetFlag(true);
    EXPECT_EQ(StepApiCallback(3, 4), -1) << "flag set";
    accounttest::FlagService::Instance()->SetFlag(false);

    sink->SetHandler([](int, int) -> int { throw std::runtime_error("account gone"); });
    EXPECT_EQ(StepApiCallback(3, 4), -1) << "the sink raised";
    EXPECT_EQ(sink->Deliveries(), 2);

    // Under the manager's name, but not a sink.
    stage.Remove(sink);
    Handle<FakeAccountMgr> plain(new FakeAccountMgr);
    stage.Add(plain);
    EXPECT_EQ(StepApiCallback(3, 4), -1) << "not a sink";
}

TEST(StepApiCallback, AnAnswerReadWhileItsUserClosesKeepsTheWrapperUntilTheReaderLetsGo)
{
    GatewayStage stage;
    Handle<SinkManager> sink(new SinkManager);
    stage.Add(sink);
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Rec.dll", L"");
    const int user = api.GetUserHandle();
    RecordingLibrary rec;
    Json::Value read;
    // As an account does: the reader takes its own reference, then (here) the account closes.
    sink->SetHandler([&](int, int response) {
        const auto wrap = api.GetStepApiWrap();
        if (!wrap) return -1;
        api.Close();
        wrap->ReadResponse(response, read);
        return 0;
    });
    const int answer = rec.Answer({ "1", "0", "3", "6012", "|", "93", "100.00" });
    rec.Clear();
    EXPECT_EQ(rec.Deliver(user, answer), 0);
    EXPECT_EQ(read, ParseJsonText(LR"([{"1":"0","3":"6012"},{"93":"100.00"}])"));
    const auto log = rec.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "CloseUser(" + std::to_string(user) + ")");
    // The library is released after the last read, by the reader's reference.
    EXPECT_EQ(log.back(), "Release()");
    EXPECT_EQ(rec.Log("Release()").size(), 1u);
    // Once closed, the account has no wrapper to read with.
    EXPECT_EQ(rec.Deliver(user, answer), -1);
}

}  // namespace stepapicallback_test
