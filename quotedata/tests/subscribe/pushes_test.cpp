// The records the service posts for arriving data, the calculations a quote push runs, and the
// freeing of every record after delivery.
#include <gmock/gmock.h>

#include <cstring>

#include "SubscribeStage.h"

using namespace subscribetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A key with its places in the tables, which every copy keeps.
const STKPTR Placed(1, L"A", 3, 7);

class Pushes : public SubscribeStage {
protected:
    Pushes() { block.Now = 4321; }
    DynItemData block;
};

TEST_F(Pushes, AMainFundPushCarriesOnlyTheStockAndRunsNoCalculation)
{
    service->PushQuote(Placed, Parse(L"{\"IsMainFund\": true, \"IsNewTick\": true, \"FlashFlag\": 5}"), &block);

    ASSERT_EQ(centre->posted.size(), 1u);
    EXPECT_EQ(centre->posted[0].msgId, MsgMainFundUpdate);
    EXPECT_EQ(centre->posted[0].recycler.get(), static_cast<Interface::MsgRecycleI*>(service.get()));
    const auto& push = centre->Payload<QuotePush>(0);
    EXPECT_EQ(push.Stock, Placed);
    EXPECT_EQ(push.Stock.Serial, 7);
    EXPECT_FALSE(push.IsNewStatic || push.IsNewTick || push.IsNewQuote || push.HasFlashFlag);
    EXPECT_EQ(push.FlashFlag, 0);
    EXPECT_FALSE(push.Quote);
    EXPECT_THAT(centresAsked, IsEmpty());
}

TEST_F(Pushes, TheFlagsDecideWhatAQuoteUpdateCarries)
{
    struct Case {
        const wchar_t* flags;
        bool withBlock;
        bool isStatic, isTick, isQuote;
        bool hasFlash;
        int flash;
        bool copied;
    };
    const Case cases[] = {
        { L"{\"IsNewTick\": true}", true, false, true, false, false, 0, true },
        { L"{\"IsNewQuote\": true}", true, false, false, true, false, 0, true },
        { L"{\"IsNewStatic\": true}", true, true, false, false, false, 0, false },
        { L"{\"IsNewTick\": true, \"IsNewQuote\": true}", false, false, true, true, false, 0, false },
        { L"{\"FlashFlag\": 262400, \"IsNewTick\": true, \"IsNewStatic\": true}", true, false, false, false, true,
          262400, false },
        { L"{\"FlashFlag\": \"256\"}", true, false, false, false, true, 0, false },
        { L"{\"FlashFlag\": null}", true, false, false, false, true, 0, false },
        { L"{\"IsNewTick\": 1, \"IsNewQuote\": \"true\"}", true, false, false, false, false, 0, false },
        { L"{\"IsMainFund\": \"yes\", \"IsNewQuote\": true}", true, false, false, true, false, 0, true },
        // Names are matched whole and with their case.
        { L"{\"IsNewTickX\": true, \"IsNewQuot\": true, \"isNewStatic\": true, \"flashflag\": 1}", true, false,
          false, false, false, 0, false },
        { L"{\"A\": 1, \"IsNewStatic\": true, \"Other\": [], \"IsNewTick\": true, \"Z\": {}}", true, true, true,
          false, false, 0, true },
        { L"null", true, false, false, false, false, 0, false },
        { L"[true]", true, false, false, false, false, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        service->PushQuote(Placed, Parse(c.flags), c.withBlock ? &block : nullptr);
        ASSERT_EQ(centre->posted.size(), 1u);
        EXPECT_EQ(centre->posted[0].msgId, MsgQuoteUpdate);
        const auto& push = centre->Payload<QuotePush>(0);
        EXPECT_EQ(push.Stock, Placed);
        EXPECT_EQ(push.IsNewStatic, c.isStatic);
        EXPECT_EQ(push.IsNewTick, c.isTick);
        EXPECT_EQ(push.IsNewQuote, c.isQuote);
        EXPECT_EQ(push.HasFlashFlag, c.hasFlash);
        EXPECT_EQ(push.FlashFlag, c.flash);
        ASSERT_EQ(static_cast<bool>(push.Quote), c.copied);
        if (c.copied) {
            EXPECT_NE(push.Quote.get(), &block);
            EXPECT_EQ(std::memcmp(push.Quote.get(), &block, sizeof block), 0);
        }
        centre->Deliver();
    }
}

TEST_F(Pushes, TheQuoteCopyIsTakenAtPushTimeAndFreedWithItsRecord)
{
    service->PushQuote(Placed, Parse(L"{\"IsNewQuote\": true}"), &block);
    block.Now = 1;

    const std::weak_ptr<DynItemData> copy = centre->Payload<QuotePush>(0).Quote;
    EXPECT_EQ(copy.lock()->Now, 4321);
    centre->Deliver();
    EXPECT_TRUE(copy.expired());
}

TEST_F(Pushes, RequestTextAndRecordPushesCarryCopies)
{
    const DataKey key = Key(Placed, L"KLine_Min", L"5");
    service->PushRequestData(key, Parse(L"{\"x\": 1}"));
    service->PushText(L"task-1", Json::Value());
    service->PushRecord(Placed, Parse(L"[1]"));

    ASSERT_EQ(centre->posted.size(), 3u);
    EXPECT_EQ(centre->posted[0].msgId, MsgRequestData);
    EXPECT_EQ(centre->Payload<DataKey>(0), key);
    EXPECT_EQ(centre->Payload<DataKey>(0).Param, L"5");
    EXPECT_EQ(centre->posted[1].msgId, MsgQuoteText);
    EXPECT_EQ(centre->Payload<std::wstring>(1), L"task-1");
    EXPECT_EQ(centre->posted[2].msgId, MsgQuoteRecord);
    const STKPTR& record = centre->Payload<STKPTR>(2);
    EXPECT_EQ(record.VKCode, L"A");
    EXPECT_EQ(record.Market, 3);
    EXPECT_EQ(record.Serial, 7);
    EXPECT_NE(&record, &Placed);
}

TEST_F(Pushes, EveryPostedRecordGoesToItsRecyclerOnce)
{
    service->PushQuote(Placed, Parse(L"{\"IsNewTick\": true}"), &block);
    service->PushQuote(Placed, Parse(L"{\"IsMainFund\": true}"), nullptr);
    service->PushRequestData(Key(Placed, L"Tick"), Json::Value());
    service->PushText(L"t", Json::Value());
    service->PushRecord(Placed, Json::Value());

    std::vector<std::uint32_t> ids;
    for (const Posted& post : centre->posted) ids.push_back(post.msgId);
    EXPECT_THAT(ids, ElementsAre(MsgQuoteUpdate, MsgMainFundUpdate, MsgRequestData, MsgQuoteText, MsgQuoteRecord));
    centre->Deliver();
    EXPECT_EQ(centre->recycled, 5);
    EXPECT_THAT(centre->posted, IsEmpty());
}

TEST_F(Pushes, RecycleLeavesNullPayloadsAndOtherNumbersAlone)
{
    int local = 5;
    for (const std::uint32_t id : { MsgQuoteUpdate, MsgRequestData, MsgQuoteText, MsgQuoteRecord, MsgMainFundUpdate })
        service->Recycle(id, nullptr);
    service->Recycle(MsgSeriesData, &local);
    service->Recycle(12345, &local);
    EXPECT_EQ(local, 5);
}

TEST_F(Pushes, WithoutTheCentreEveryRecordIsFreedAtOnce)
{
    container->UnregisterService(HPMsgCenterName);
    service->PushQuote(Placed, Parse(L"{\"IsNewQuote\": true}"), &block);
    service->PushQuote(Placed, Parse(L"{\"IsMainFund\": true}"), nullptr);
    service->PushRequestData(Key(Placed, L"Tick"), Json::Value());
    service->PushText(L"t", Json::Value());
    service->PushRecord(Placed, Json::Value());
    EXPECT_THAT(centre->posted, IsEmpty());
}

// While the container runs, the centre found first gets every post, as the getter's own cache
// does; while it does not, each post looks the centre up again.
TEST_F(Pushes, TheCentreIsKeptWhileTheContainerRuns)
{
    const Handle<HoldingCentre> other(new HoldingCentre());
    const auto swapCentre = [&] {
        container->UnregisterService(HPMsgCenterName);
        container->RegisterService(HPMsgCenterName, Handle<Utility::Shared>(other.get()));
    };
    container->running = true;
    service->PushText(L"first", Json::Value());
    swapCentre();
    service->PushText(L"kept", Json::Value());
    EXPECT_EQ(centre->posted.size(), 2u);
    EXPECT_THAT(other->posted, IsEmpty());

    container->running = false;
    service->PushText(L"afresh", Json::Value());
    EXPECT_EQ(other->posted.size(), 1u);
    container->running = true;
    service->PushText(L"kept again", Json::Value());
    EXPECT_EQ(other->posted.size(), 2u);
    EXPECT_EQ(centre->posted.size(), 2u);

    container->running = false;
    other->Deliver();
    EXPECT_EQ(other->recycled, 2);
}

TEST_F(Pushes, TheSharedTreeSwitchesTheCalculationsOfAQuotePush)
{
    struct Case {
        Json::Value option;  // null: absent
        Json::Value bond;
        std::vector<int> asked;  // 2 options, 1 bonds
    };
    const Case cases[] = {
        { Json::Value(), Json::Value(), { 2, 1 } },
        { true, true, { 2, 1 } },
        { false, Json::Value(), { 1 } },
        { Json::Value(), false, { 2 } },
        { false, false, {} },
        // Only the boolean false switches off.
        { Json::Value(L"false"), Json::Value(0), { 2, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.toStyledString() + c.bond.toStyledString());
        container->tree.clear();
        if (!c.option.isNull()) container->tree[QuoteSubscribeSvc::OptionCalcAddress] = c.option;
        if (!c.bond.isNull()) container->tree[QuoteSubscribeSvc::BondCalcAddress] = c.bond;
        const Handle<QuoteSubscribeSvc> fresh(new QuoteSubscribeSvc());
        EXPECT_TRUE(fresh->OptionCalcEnabled() && fresh->BondCalcEnabled());
        QuoteSubscribeSvc::Environment env;
        env.dataCentre = [this](int type) {
            centresAsked.push_back(type);
            return DataCenterRegistry::CentreHandle();
        };
        fresh->SetEnvironment(std::move(env));
        fresh->OnStart();

        centresAsked.clear();
        fresh->PushQuote(Placed, Parse(L"{\"IsNewStatic\": true}"), &block);
        EXPECT_EQ(centresAsked, c.asked);
        centre->Deliver();
    }
}

TEST_F(Pushes, TheServiceDescribesItself)
{
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.QuoteSubscribeSvc");
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.QuoteSubscribeSvc.1");
    const auto properties = service->GetProperties();
    EXPECT_EQ(properties.at(L"Name"), L"行情订阅服务");
    EXPECT_EQ(properties.at(L"Description"), L"订阅及请求行情，包括历史数据和扩展数据。");
}

}  // namespace
