// The stage of the foreign-futures and stock kinds' unit tests: a container with a shared data
// tree and a registry, the exchange table loaded from it, and a base quote data service that
// knows a few instruments and records every FindStock code and options.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../quotedata/tests/support/TreeContainer.h"
#include "manager/ExchangeMgr.h"
#include "sdk/util/JsonConvert.h"

namespace kindtest {

using Veko::Utility::Handle;

class RecordingQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    struct Search {
        std::int32_t market;
        std::wstring code;
        Json::Value options;
    };

    void Know(std::int32_t market, const std::wstring& code, const std::wstring& name)
    {
        std::lock_guard guard(m_lock);
        m_names[{ market, code }] = name;
    }
    std::vector<Search> Searches()
    {
        std::lock_guard guard(m_lock);
        return m_searches;
    }
    // The codes searched, in order, once per code however many markets it was tried in.
    std::vector<std::wstring> Codes()
    {
        std::vector<std::wstring> codes;
        for (const Search& s : Searches())
            if (codes.empty() || codes.back() != s.code) codes.push_back(s.code);
        return codes;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_searches.clear();
    }

    std::shared_ptr<Veko::STKPTR> FindStock(std::int32_t market, const std::wstring& code,
                                            const Json::Value& options) override
    {
        std::lock_guard guard(m_lock);
        m_searches.push_back({ market, code, options });
        if (!m_names.count({ market, code })) return {};
        return std::make_shared<Veko::STKPTR>(market, code, market, 0);
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        std::lock_guard guard(m_lock);
        const auto found = m_names.find({ key.MarketID, key.VKCode });
        if (found == m_names.end()) return {};
        auto item = std::make_shared<Veko::BaseItemData>();
        item->Name = found->second;
        return item;
    }

private:
    std::mutex m_lock;
    std::map<std::pair<std::int32_t, std::wstring>, std::wstring> m_names;
    std::vector<Search> m_searches;
};

class KindStage {
public:
    KindStage()
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(quotes.get()));
    }
    ~KindStage() { Veko::Account::ExchangeMgr::DeleteInstance(); }

    void Set(const std::wstring& path, const wchar_t* json) { container->SetJPathValue(path, ParseJsonText(json)); }
    // The exchange table, loaded into the process's exchange manager.
    void Exchanges(const wchar_t* json)
    {
        Set(Veko::Account::ExchangeMgr::ExchangeMapPath, json);
        Veko::Account::ExchangeMgr::Instance().Load();
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<RecordingQuotes> quotes { new RecordingQuotes };
};

}  // namespace kindtest
