#include "manage/strategy/StrategyMsgDelegate.h"

#include "manage/strategy/StrategyManager.h"

namespace Veko::Strategy {

StrategyMsgDelegate::StrategyMsgDelegate(std::weak_ptr<StrategyManager> manager) : m_manager(std::move(manager)) {}

Json::Value StrategyMsgDelegate::QuoteMessage(const QuotePush& push)
{
    Json::Value data(Json::objectValue);
    data[L"Stock"] = push.Stock.ToJson();
    data[L"IsNewStatic"] = push.IsNewStatic;
    data[L"IsNewTick"] = push.IsNewTick;
    data[L"IsNewQuote"] = push.IsNewQuote;
    if (const DynItemData* quote = push.Quote.get()) {
        Json::Value& ext = data[L"ExtData"] = Json::Value(Json::objectValue);
        const DynItemData::Level& best = quote->Levels[0];
        ext[L"Volume"] = quote->Volume;
        ext[L"Now"] = quote->Now;
        ext[L"BuyPrice"] = best.BidPrice;
        ext[L"SellPrice"] = best.AskPrice;
        ext[L"BuyVolume"] = best.BidVolume;
        ext[L"SellVolume"] = best.AskVolume;
    }
    return data;
}

void StrategyMsgDelegate::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra)
{
    if (!data) return;
    TMsgParam message;
    switch (msgId) {
    case MsgQuoteUpdate:
        message.type = MsgStrategyQuote;
        message.data = QuoteMessage(*static_cast<const QuotePush*>(data));
        break;
    case MsgRequestData:
        message.type = MsgStrategyRequestData;
        message.data = static_cast<const DataKey*>(data)->ToJson();
        break;
    case MsgSeriesData:
        message.type = MsgStrategySeriesData;
        message.data = static_cast<const DataKey*>(data)->ToJson();
        break;
    default:
        return;
    }
    message.option = extra;
    Dispatch(std::move(message));
}

void StrategyMsgDelegate::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    TMsgParam message;
    message.type = static_cast<std::int32_t>(msgId);
    message.data = payload;
    message.option = extra;
    Dispatch(std::move(message));
}

void StrategyMsgDelegate::Dispatch(TMsgParam message)
{
    if (const auto manager = m_manager.lock()) manager->DispatchStrategyMessage(std::move(message));
}

}  // namespace Veko::Strategy
