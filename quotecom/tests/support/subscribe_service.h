// A quote subscription service that records what the sessions, tasks and parsers tell it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/QuoteSubscribeSvcI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace quotetest {

// Calls to four of the interface's methods are copied into the vectors below, under one mutex, so
// that a test can read afterwards what it was told and in what order. The rest of the interface
// does nothing with its arguments and returns zero, false or an empty value.
class RecordingSubscribeSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::QuoteSubscribeSvcI {
public:
    RecordingSubscribeSvc() : ServiceInterface(L"Veko.Platform.Service.QuoteSubscribeSvc", 1) { }

    struct Push {
        Veko::STKPTR stock;
        Json::Value flags;
        // Tells just whether a quote came along. The pointer itself is not kept, so a test cannot
        // read quote data that ended with the call.
        bool withQuote { false };
    };
    // Guards the four vectors below against pushes from several threads. The vectors are public,
    // so a test that reads or clears them while other threads may still push has to take the lock
    // itself.
    std::mutex lock;
    std::vector<std::pair<Json::Value, Json::Value>> statuses;
    std::vector<std::wstring> texts;
    std::vector<Push> quotes;
    std::vector<Veko::DataKey> requests;

    // Session and status stay together as one pair, so entry i of the list is one complete call.
    void OnSessionStatus(const Json::Value& session, const Json::Value& status) override
    {
        std::lock_guard<std::mutex> guard(lock);
        statuses.emplace_back(session, status);
    }
    // The options that come with the text are dropped, so a test can check the text but not them.
    void PushText(const std::wstring& text, const Json::Value&) override
    {
        std::lock_guard<std::mutex> guard(lock);
        texts.push_back(text);
    }
    void PushQuote(const Veko::STKPTR& stock, const Json::Value& flags, const Veko::DynItemData* quote) override
    {
        std::lock_guard<std::mutex> guard(lock);
        quotes.push_back(Push { stock, flags, quote != nullptr });
    }
    void PushRequestData(const Veko::DataKey& request, const Json::Value&) override
    {
        std::lock_guard<std::mutex> guard(lock);
        requests.push_back(request);
    }

    // The handle is dropped at once: nobody is registered here, and what is pushed later goes to
    // the vectors and not to a subscriber.
    std::int32_t AddSubscriber(Veko::Utility::Handle<Veko::Interface::QuoteSubscriberI>, const Json::Value&) override { return 0; }
    std::int32_t RemoveSubscriber(Veko::Utility::Handle<Veko::Interface::QuoteSubscriberI>, const Json::Value&) override { return 0; }
    void RefreshSubscriptions(const Json::Value&) override { }
    void ReinitMarketSubscriptions(const Json::Value&) override { }
    // Code that asks before it works gets "not subscribed" for any stock, and the same for
    // requests below, whatever was pushed earlier.
    bool IsStockSubscribed(const Veko::STKPTR&) override { return false; }
    bool IsRequestSubscribed(const Veko::DataKey&) override { return false; }
    std::int32_t RequestData(const Veko::DataKey&, const Json::Value&) override { return 0; }
    std::wstring QueryMarketInfo(std::int32_t, const FieldNames&, const Json::Value&) override { return {}; }
    std::wstring QueryStocksInfo(const std::wstring&, const FieldNames&, const Json::Value&) override { return {}; }
    std::wstring GetQuoteFields(const std::set<Veko::STKPTR>&, const FieldNames&, const Json::Value&) override { return {}; }
    bool RequestWeightData(std::int32_t, const std::wstring&, const Json::Value&) override { return false; }
    void PushRecord(const Veko::STKPTR&, const Json::Value&) override { }
    void ReservedOp1(const Json::Value&, const Json::Value&, const Json::Value&) override { }
    void ReservedOp2(const Json::Value&, const Json::Value&) override { }
    Veko::Utility::Handle<Veko::Interface::QuoteProxyI> CreateProxy(const Json::Value&) override { return {}; }
    Veko::Utility::Handle<Veko::Interface::QuoteProxyI> GetProxy(const std::wstring&) override { return {}; }
    void ReleaseProxy(const std::wstring&) override { }
};

}  // namespace quotetest

#pragma GCC diagnostic pop
