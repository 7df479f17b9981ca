// The message delegate: what it makes of quote pushes and routed messages, and how they reach
// a running instance through the pool.
#include <gtest/gtest.h>

#include <condition_variable>

#include "StrategyTestKit.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyMsgDelegate.h"
#include "manage/strategy/StrategyTask.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace strategytest {

namespace {

using Veko::Strategy::StrategyMsgDelegate;
using Veko::Strategy::TMsgParam;

Veko::QuotePush Push(bool withQuote)
{
    Veko::QuotePush push;
    push.Stock = Veko::STKPTR(2000, L"rb2705", 3, 17);
    push.IsNewQuote = true;
    if (withQuote) {
        push.Quote = std::make_shared<Veko::DynItemData>();
        push.Quote->Now = 35120;
        push.Quote->Volume = 1200;
        push.Quote->Levels[0] = { 35110, 7, 35130, 9.5 };
    }
    return push;
}

TEST(StrategyDelegate, TurnsAQuotePushIntoItsMessage)
{
    const Json::Value bare = StrategyMsgDelegate::QuoteMessage(Push(false));
    EXPECT_EQ(bare.getMemberNames(), (Json::Value::Members { L"IsNewQuote", L"IsNewStatic", L"IsNewTick", L"Stock" }));
    EXPECT_EQ(bare[L"Stock"], Veko::STKPTR(2000, L"rb2705", 3, 17).ToJson());
    EXPECT_EQ(bare[L"IsNewQuote"], Json::Value(true));
    EXPECT_EQ(bare[L"IsNewTick"], Json::Value(false));

    const Json::Value ext = StrategyMsgDelegate::QuoteMessage(Push(true))[L"ExtData"];
    struct Member {
        const wchar_t* name;
        Json::ValueType type;
        double value;
    };
    for (const Member& m : { Member { L"Now", Json::intValue, 35120 }, Member { L"BuyPrice", Json::intValue, 35110 },
                             Member { L"SellPrice", Json::intValue, 35130 }, Member { L"Volume", Json::realValue, 1200 },
                             Member { L"BuyVolume", Json::realValue, 7 }, Member { L"SellVolume", Json::realValue, 9.5 } }) {
        EXPECT_EQ(ext[m.name].type(), m.type) << m.name;
        EXPECT_EQ(ext[m.name].asDouble(), m.value) << m.name;
    }
    EXPECT_EQ(ext.size(), 6u);
}

class StrategyDelivery : public testing::Test {
protected:
    StrategyDelivery()
    {
        folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"X", 1) }) }));
        manager = StrategyManager::Instance();
        calls = RegisterRecording(*manager, L"X");
        calls->onMessage = [this](const TMsgParam& message, Veko::Strategy::StrategyInstI*) {
            std::lock_guard lock(m_lock);
            m_messages.push_back(message);
            m_arrived.notify_all();
        };
        manager->InitStrategyManager();
        id = manager->CreateInstance(L"X", Json::Value());
        manager->StartInstance(id, Json::Value());
        delegate = Veko::Utility::Handle<Veko::Interface::MsgHandlerI>::DynamicCast(
            GetContainer()->GetService(Veko::Strategy::StrategyMsgDelegateName));
    }
    ~StrategyDelivery() override { Veko::Strategy::ReleaseStrategyManager(); }

    Json::Value Routed(const std::wstring& target)
    {
        Json::Value extra(Json::objectValue);
        extra[L"UserData"][L"StrategyID"] = target;
        return extra;
    }
    // The messages the strategy handled once `count` came (or after the deadline).
    std::vector<TMsgParam> Handled(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_messages.size() >= count; });
        return m_messages;
    }

    StrategyFolder folder { "delivery" };
    std::shared_ptr<StrategyManager> manager;
    std::shared_ptr<StrategyCalls> calls;
    std::wstring id;
    Veko::Utility::Handle<Veko::Interface::MsgHandlerI> delegate;

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<TMsgParam> m_messages;
};

TEST_F(StrategyDelivery, PushesAndNoticesReachTheInstanceTheyNameOnAWorker)
{
    ASSERT_TRUE(delegate) << "published in the container";
    const Veko::QuotePush push = Push(true);
    delegate->OnHPMsg(Veko::MsgQuoteUpdate, const_cast<Veko::QuotePush*>(&push), Routed(id));
    Veko::DataKey key;
    key.Stock = push.Stock;
    key.DataType = L"KLine_Day";
    delegate->OnHPMsg(Veko::MsgRequestData, &key, Routed(id));
    key.Param = L"5";
    delegate->OnHPMsg(Veko::MsgSeriesData, &key, Routed(id));
    Json::Value body(Json::objectValue);
    body[L"Order"] = 65;
    delegate->OnVekoNotify(58007053, body, Routed(id));

    const auto handled = Handled(4);
    ASSERT_EQ(handled.size(), 4u);
    std::map<std::int32_t, TMsgParam> byType;
    for (const TMsgParam& message : handled) byType[message.type] = message;
    ASSERT_EQ(byType.size(), 4u);
    EXPECT_EQ(byType[10000851].data[L"ExtData"][L"Now"].asInt(), 35120);
    EXPECT_EQ(byType[10000851].option, Routed(id));
    EXPECT_EQ(byType[10000852].data.getMemberNames(), (Json::Value::Members { L"DataType", L"Stock" }));
    EXPECT_EQ(byType[10000853].data[L"Param"].asString(), L"5");
    EXPECT_EQ(byType[58007053].data, body);
}

TEST_F(StrategyDelivery, DropsWhatNamesNoInstanceAndWhatItDoesNotKnow)
{
    const Veko::QuotePush push = Push(false);
    Json::Value wrongKind(Json::objectValue);
    wrongKind[L"UserData"][L"StrategyID"] = 5;
    delegate->OnVekoNotify(58007053, Json::Value(1), Json::Value());
    delegate->OnVekoNotify(58007053, Json::Value(2), wrongKind);
    delegate->OnVekoNotify(58007053, Json::Value(3), Routed(L"nobody"));
    delegate->OnHPMsg(30004, const_cast<Veko::QuotePush*>(&push), Routed(id));
    delegate->OnHPMsg(Veko::MsgQuoteUpdate, nullptr, Routed(id));
    // Sent last: once it came, the earlier ones had their turn on the pool.
    for (int i = 0; i < 20; ++i) delegate->OnVekoNotify(58007053, Json::Value(4), Routed(id));
    const auto handled = Handled(20);
    EXPECT_EQ(handled.size(), 20u);
    for (const TMsgParam& message : handled) EXPECT_EQ(message.data, Json::Value(4));

    manager->ShutdownStrategyManager();
    TMsgParam late;
    late.option = Routed(id);
    EXPECT_EQ(manager->DispatchStrategyMessage(late), -1);
    EXPECT_EQ(manager->Pool()->Size(), 0u);
}

}  // namespace

}  // namespace strategytest
