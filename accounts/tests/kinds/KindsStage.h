// The stage of the contract-list kinds' tests: a fake container holding a quote data service that
// knows the instruments the test adds and records every FindStock, a high-performance centre
// that keeps posts until the test delivers them, a user manager over a folder of the test's own,
// and the exchange map "SHFE" 2000 ... "INE" 2400 loaded into the exchange table.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../quotecom/tests/support/service_stage.h"
#include "../support/GatewayStage.h"
#include "entity/kinds/ContractListEntityAccount.h"
#include "manager/ExchangeMgr.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/util/JsonConvert.h"

namespace kindstest {

using Veko::STKPTR;
using Veko::Utility::Handle;

inline Json::Value JsonOf(const wchar_t* text) { return ParseJsonText(text); }

// Instruments by market, codes compared as the quote data compare them (letter case ignored).
class RecordingQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    struct Search {
        int market;
        std::wstring code;
        Json::Value options;
    };

    void AddInstrument(int market, const std::wstring& code)
    {
        std::lock_guard guard(m_lock);
        m_instruments.insert(STKPTR(market, code, market, static_cast<int>(m_instruments.size())));
    }
    void RemoveInstrument(int market, const std::wstring& code)
    {
        std::lock_guard guard(m_lock);
        m_instruments.erase(STKPTR(market, code));
    }
    std::vector<Search> Searches()
    {
        std::lock_guard guard(m_lock);
        return m_searches;
    }
    std::size_t SearchCount()
    {
        std::lock_guard guard(m_lock);
        return m_searches.size();
    }
    void ClearSearches()
    {
        std::lock_guard guard(m_lock);
        m_searches.clear();
    }

    std::shared_ptr<STKPTR> FindStock(std::int32_t market, const std::wstring& code, const Json::Value& options) override
    {
        if (beforeSearch) beforeSearch();
        std::lock_guard guard(m_lock);
        m_searches.push_back({ market, code, options });
        const auto found = m_instruments.find(STKPTR(market, code));
        return found == m_instruments.end() ? nullptr : std::make_shared<STKPTR>(*found);
    }

    // Called at every search, before the lock; set before any thread searches.
    std::function<void()> beforeSearch;

private:
    std::mutex m_lock;
    std::set<STKPTR> m_instruments;
    std::vector<Search> m_searches;
};

// Keeps every post; DeliverAll hands them to the handlers registered for their number, then
// to their recyclers, as the real centre does on its thread.
class HeldHPCentre : public Veko::Interface::HPMsgCenterI {
public:
    struct Post {
        std::uint32_t msgId { 0 };
        void* data { nullptr };
        Handle<Veko::Interface::MsgRecycleI> recycler;
    };

    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        m_handlers[msgId].push_back(std::move(handler));
    }
    void Unregister(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        std::erase_if(m_handlers[msgId], [&](const auto& h) { return h.get() == handler.get(); });
    }
    void PostAsync(std::uint32_t msgId, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
                   Veko::Interface::MsgHandlerI*) override
    {
        std::lock_guard guard(m_lock);
        m_posts.push_back({ msgId, data, std::move(recycler) });
    }
    void Send(std::uint32_t msgId, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
              Veko::Interface::MsgHandlerI*) override
    {
        Deliver({ msgId, data, std::move(recycler) });
    }

    std::size_t HandlerCount(std::uint32_t msgId)
    {
        std::lock_guard guard(m_lock);
        return m_handlers[msgId].size();
    }
    // The waiting posts of the number.
    std::vector<Json::Value> Waiting(std::uint32_t msgId)
    {
        std::vector<Json::Value> payloads;
        std::lock_guard guard(m_lock);
        for (const Post& post : m_posts)
            if (post.msgId == msgId && post.data) payloads.push_back(*static_cast<const Json::Value*>(post.data));
        return payloads;
    }
    std::size_t WaitingCount()
    {
        std::lock_guard guard(m_lock);
        return m_posts.size();
    }
    // Every waiting post, in order; a post made during a delivery waits for the next call.
    void DeliverAll()
    {
        std::vector<Post> posts;
        {
            std::lock_guard guard(m_lock);
            posts.swap(m_posts);
        }
        for (Post& post : posts) Deliver(std::move(post));
    }
    // A message from elsewhere (the quote data's 30007), not recycled.
    void DeliverNow(std::uint32_t msgId, void* data) { Deliver({ msgId, data, {} }); }

private:
    void Deliver(Post post)
    {
        std::vector<Handle<Veko::Interface::MsgHandlerI>> handlers;
        {
            std::lock_guard guard(m_lock);
            handlers = m_handlers[post.msgId];
        }
        for (const auto& handler : handlers) handler->OnHPMsg(post.msgId, post.data, Json::Value());
        if (post.recycler) post.recycler->Recycle(post.msgId, post.data);
    }

    std::mutex m_lock;
    std::map<std::uint32_t, std::vector<Handle<Veko::Interface::MsgHandlerI>>> m_handlers;
    std::vector<Post> m_posts;
};

// A contract-list account with its caches and status at the test's hand and its recycles counted.
template <class Kind = Veko::Account::ContractListEntityAccount>
class OpenKind : public Kind {
public:
    void SetContracts(const Json::Value& list)
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        this->contractCache = list;
        ++this->contractCacheGeneration;
    }
    void SetTradingDate(const std::wstring& date)
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        this->statusRecord[L"75"] = date;
    }
    void Recycle(std::uint32_t msgId, void* data) override
    {
        if (msgId == Veko::Account::ContractListEntityAccount::EAccountContractDBRebuiltMsg && data) ++recycled;
        Kind::Recycle(msgId, data);
    }
    // The destructor's mark, for tests that wait for the last handle to go.
    ~OpenKind() override
    {
        if (gone) *gone = true;
    }

    std::atomic<int> recycled { 0 };
    std::atomic<bool>* gone { nullptr };
};

class KindsStage : public componenttest::ServiceRegistryStage {
public:
    static constexpr int Shfe = 2000, Dce = 2100, Czce = 2200, Cffex = 2300, Ine = 2400;

    KindsStage()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("kinds_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        users = Handle<quotetest::FolderUsers>(new quotetest::FolderUsers(folder.wstring()));
        container->RegisterService(HPMsgCenterName, centre);
        container->SetStoredJPath(Veko::Account::ExchangeMgr::ExchangeMapPath,
                                  JsonOf(LR"({"SHFE": [2000], "DCE": [2100], "CZCE": [2200], "CFFEX": [2300], "INE": [2400]})"));
        Veko::Account::ExchangeMgr::Instance().Load();
        Add(quotes);
        Add(users);
    }
    ~KindsStage()
    {
        // The posts hold their accounts: those go now, while the container still serves them.
        centre->DeliverAll();
        Veko::Account::ExchangeMgr::DeleteInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path CommissionFile(const std::wstring& md5) const
    {
        return folder / "TradeCfg" / "VKUser" / md5 / "CommissionRate.json";
    }

    std::filesystem::path folder;
    Handle<RecordingQuotes> quotes { new RecordingQuotes };
    Handle<HeldHPCentre> centre { new HeldHPCentre };
    Handle<quotetest::FolderUsers> users;
};

}  // namespace kindstest
