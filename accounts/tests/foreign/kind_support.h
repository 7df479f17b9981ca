// The stage of the foreign-futures and stock kinds' unit tests: a container with a shared data
// tree and a registry, the exchange table loaded from it, and a base quote data service that
// knows a few named instruments and records every FindStock code and options.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "../kinds/KindsStage.h"
#include "../../../quotedata/tests/support/TreeContainer.h"
#include "manager/ExchangeMgr.h"
#include "sdk/util/JsonConvert.h"

namespace kindtest {

using Veko::Utility::Handle;

// The contract-list kinds' recording quote data, with names for the instruments it knows.
class RecordingQuotes : public kindstest::RecordingQuotes {
public:
    void Know(std::int32_t market, const std::wstring& code, const std::wstring& name)
    {
        AddInstrument(market, code);
        std::lock_guard guard(m_nameLock);
        m_names[Veko::STKPTR(market, code)] = name;
    }
    // The codes searched, in order, once per code however many markets it was tried in.
    std::vector<std::wstring> Codes()
    {
        std::vector<std::wstring> codes;
        for (const Search& s : Searches())
            if (codes.empty() || codes.back() != s.code) codes.push_back(s.code);
        return codes;
    }
    void Clear() { ClearSearches(); }

    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        std::lock_guard guard(m_nameLock);
        const auto found = m_names.find(key);
        if (found == m_names.end()) return {};
        auto item = std::make_shared<Veko::BaseItemData>();
        item->Name = found->second;
        return item;
    }

private:
    std::mutex m_nameLock;
    std::map<Veko::STKPTR, std::wstring> m_names;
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
