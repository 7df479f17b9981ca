// Fakes of the services the post-login work calls, all writing into one journal, so that a
// test sees the order of calls across services and threads: a base quote data service with
// markets, item counts, summaries and blocks; a quote session with served files and request
// outcomes; the options data, log, global option and subscription services.
//
// Every fake may be called from the login thread and from worker threads at once; each guards
// its state with its own lock. The journal's hook runs outside its lock on the calling thread.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../quotecom/tests/support/service_stage.h"
#include "../../../quotecom/tests/support/subscribe_service.h"
#include "Journal.h"
#include "LoginStage.h"
#include "NullOptionsData.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace logintest {

using Veko::BaseMarketData;

// Turns a JSON value into text for one journal entry. Trailing newlines are cut so that an entry
// stays on one line and can be matched exactly or by its start: a text of {"a":1} plus a newline
// becomes {"a":1}.
inline std::wstring Compact(const Json::Value& value)
{
    std::wstring text = value.toFastString();
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

// Calls that go through Note are journaled before m_lock is taken. The journal's hook may block
// for a long time or call back into this fake; under the lock it would stall the other threads or
// deadlock on the non-recursive mutex. GetMarketData, GetItemCount, GetMarketInfoResume and
// GetItemData leave no entry.
class FakeBaseData : public quotetest::NullBaseQuoteDataSvc {
public:
    // The journal is kept by reference and must outlive the fake.
    explicit FakeBaseData(Journal& journal) : m_journal(journal) {}

    // A market in list order, with its status, name-table state and items in memory; `stored`
    // are the items its stored name table brings (absent: nothing stored).
    void AddMarket(int id, int status, int state, int items, std::optional<int> stored = std::nullopt)
    {
        std::lock_guard guard(m_lock);
        BaseMarketData market;
        market.MarketID = id;
        market.Status = status;
        market.InitState = state;
        markets[id] = market;
        // Add each id once: a second call replaces the record but lists the id again in
        // GetMarketIDs.
        order.push_back(id);
        itemCounts[id] = items;
        // A stored count of 0 differs from an absent one: with 0, LoadTables sets the item count
        // to 0; without it, the count stays as it was.
        if (stored) storedItems[id] = *stored;
    }
    int StateOf(int id)
    {
        std::lock_guard guard(m_lock);
        // at() throws std::out_of_range for an id that was never added, so a mistyped market ends
        // the test instead of silently creating a record.
        return markets.at(id).InitState;
    }
    void SetSummary(const Json::Value& value)
    {
        std::lock_guard guard(m_lock);
        summary = value;
    }
    void SetState(int id, int state)
    {
        std::lock_guard guard(m_lock);
        markets.at(id).InitState = state;
    }
    void SetItems(int id, int items)
    {
        std::lock_guard guard(m_lock);
        // Unlike SetState, this accepts an unknown id and creates its count.
        itemCounts[id] = items;
    }

    std::vector<std::int32_t> GetMarketIDs() override
    {
        Note(L"GetMarketIDs");
        std::lock_guard guard(m_lock);
        return order;
    }
    // Hands out a copy of the record, or null for an unknown id. Changes to the copy reach the
    // fake only through SetMarketData.
    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t id) override
    {
        std::lock_guard guard(m_lock);
        const auto found = markets.find(id);
        return found == markets.end() ? nullptr : std::make_shared<BaseMarketData>(found->second);
    }
    bool SetMarketData(const BaseMarketData& data) override
    {
        // The entry carries the id and the new InitState, for example "SetMarketData 2000 2", so a
        // test can follow a market's state changes in order.
        Note(L"SetMarketData " + std::to_wstring(data.MarketID) + L" " + std::to_wstring(data.InitState));
        std::lock_guard guard(m_lock);
        // The whole record is replaced. An id not added before becomes readable through
        // GetMarketData but does not join the list from GetMarketIDs.
        markets[data.MarketID] = data;
        return true;
    }
    std::int32_t GetItemCount(std::int32_t id) override
    {
        std::lock_guard guard(m_lock);
        const auto found = itemCounts.find(id);
        // Looked up with find so that asking about an unknown market answers 0 without adding an
        // entry.
        return found == itemCounts.end() ? 0 : found->second;
    }
    Json::Value GetMarketInfoResume() override
    {
        std::lock_guard guard(m_lock);
        return summary;
    }
    void SetNameTableResume(std::int32_t id, Json::Value resume) override
    {
        Note(L"SetNameTableResume " + std::to_wstring(id) + L" " + Compact(resume));
    }
    void LoadTables(Json::Value flags) override
    {
        Note(L"LoadTables " + Compact(flags));
        // The presence of the NameTable member decides, not its value; other loads are only
        // journaled.
        if (!flags.isMember(L"NameTable")) return;
        std::lock_guard guard(m_lock);
        const int id = flags[L"MarketID"].asInt();
        const auto found = storedItems.find(id);
        // The stored count replaces the current one. After AddMarket(2001, 0, 0, 3, 7),
        // GetItemCount(2001) gives 3 before this load and 7 after it.
        if (found != storedItems.end()) itemCounts[id] = found->second;
    }
    void ResetMarkets(std::int32_t) override { Note(L"ResetMarkets"); }
    bool LoadUserMarket() override
    {
        Note(L"LoadUserMarket");
        return true;
    }
    void ReloadBlocks() override { Note(L"ReloadBlocks"); }
    void SaveTables() override { Note(L"SaveTables"); }
    void LoadShortNames() override { Note(L"LoadShortNames"); }
    std::int32_t BuildMainContractsBlock() override
    {
        Note(L"BuildMainContractsBlock");
        return 0;
    }
    void QueueExtDataTask(std::wstring text) override { Note(L"QueueExtDataTask " + text); }
    BlockHandle FindBlock(std::wstring id) override
    {
        // Noted before the lookup, so a search that finds nothing shows up in the journal too.
        Note(L"FindBlock " + id);
        std::lock_guard guard(m_lock);
        const auto found = blocks.find(id);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        std::lock_guard guard(m_lock);
        // A key resolves when its text form is in `existing`; the item returned is
        // default-constructed and carries no data of the instrument.
        return existing.count(key.ToText()) ? std::make_shared<Veko::BaseItemData>() : nullptr;
    }
    bool SaveCustomBlocks() override
    {
        Note(L"SaveCustomBlocks");
        return true;
    }
    void SaveRecentViewBlock() override { Note(L"SaveRecentViewBlock"); }

    // Tests write this map and `existing` directly, without m_lock, so fill them before threads
    // start calling the fake.
    std::map<std::wstring, BlockHandle> blocks;
    // Instrument keys (their text form) that still resolve.
    std::set<std::wstring> existing;

private:
    void Note(const std::wstring& call) { m_journal.Add(call); }

    Journal& m_journal;
    std::mutex m_lock;
    std::map<int, BaseMarketData> markets;
    std::vector<std::int32_t> order;
    std::map<int, int> itemCounts;
    std::map<int, int> storedItems;
    Json::Value summary;
};

// The default quote session. "DownloadFile" writes the served file of that name (public or the
// operator's own) into the save folder and fails for a name not served; the requests answer
// as set, after their hooks ran.
class BusinessSession : public FakeSession {
public:
    BusinessSession(Journal& journal) : FakeSession(L"Q1"), m_journal(journal) {}

    bool CallFunction(const Json::Value& function, const Json::Value& params, const Json::Value& options) override
    {
        const std::wstring name = function.asString();
        // Every function other than DownloadFile succeeds and leaves only its entry, with
        // parameters and options in compact form.
        if (name != L"DownloadFile") {
            m_journal.Add(name + L" " + Compact(params) + L" " + Compact(options));
            return true;
        }
        const std::wstring file = params[L"FileName"].asString();
        const bool publicFile = params[L"PublicFile"].asBool();
        // Written before the file is looked up, so failed downloads are recorded as well, and a
        // hook that holds this entry holds the call before anything reaches the disk.
        m_journal.Add(L"DownloadFile " + file + (publicFile ? L" public" : L" own"));
        std::string bytes;
        {
            // The bytes are copied under the lock and written to disk after it is released, so
            // Serve and other downloads need not wait for file work.
            std::lock_guard guard(m_lock);
            const auto& files = publicFile ? publicFiles : ownFiles;
            const auto found = files.find(file);
            // Leaves before the folder is created, so a failed download changes nothing on disk.
            if (found == files.end()) return false;
            bytes = found->second;
        }
        const std::filesystem::path folder = platform::WideToUtf8(params[L"SavePath"].asString());
        std::filesystem::create_directories(folder);
        // Binary mode keeps the "\r\n" of served ini files as given. The temporary stream closes
        // at the end of this statement, so the file is closed before the caller sees true. An
        // existing file of that name is overwritten.
        std::ofstream(folder / platform::WideToUtf8(file), std::ios::binary) << bytes;
        return true;
    }
    bool RequestNameTables(const Json::Value& options) override
    {
        m_journal.Add(L"RequestNameTables " + Compact(options));
        // Runs on the calling thread with m_lock free, so the hook may call Serve. The answer is
        // read afterwards, so the hook can still change it.
        if (onMarketInfo) onMarketInfo();
        return marketInfoAnswer;
    }
    bool RequestNameTableStatus(const Json::Value& options) override
    {
        m_journal.Add(L"RequestNameTableStatus " + Compact(options));
        if (onMarketStatus) onMarketStatus();
        return marketStatusAnswer;
    }
    bool CheckNameTable(std::int32_t id, const Json::Value& options) override
    {
        m_journal.Add(L"CheckNameTable " + std::to_wstring(id) + L" " + Compact(options));
        // Fails per market: with failingMarkets holding 2001, the check of 2001 answers false and
        // that of 2000 true.
        return !failingMarkets.count(id);
    }
    // Flags are written as 1 or 0, so tests look for texts such as "SetFlag 1".
    void SetFlag(bool on) override { m_journal.Add(std::wstring(L"SetFlag ") + (on ? L"1" : L"0")); }
    void SetHighSpeedMode(bool on) override { m_journal.Add(std::wstring(L"SetHighSpeedMode ") + (on ? L"1" : L"0")); }
    void SetInfoValue(const std::wstring& key, const Json::Value& value) override
    {
        m_journal.Add(L"SetInfoValue " + key + L" " + Compact(value));
    }
    Json::Value GetSessionInfo() override
    {
        m_journal.Add(L"GetSessionInfo");
        return FakeSession::GetSessionInfo();
    }
    Json::Value Do(const Json::Value& input) override
    {
        // The input is recorded and the answer is a null value whatever was asked.
        m_journal.Add(L"Do " + Compact(input));
        return Json::Value();
    }
    void Serve(bool publicFile, const std::wstring& name, const std::string& bytes)
    {
        std::lock_guard guard(m_lock);
        (publicFile ? publicFiles : ownFiles)[name] = bytes;
    }

    // An unset hook is skipped. Set the hooks, answers and failingMarkets before the run, as they
    // are read without the lock.
    std::function<void()> onMarketInfo;
    std::function<void()> onMarketStatus;
    bool marketInfoAnswer { true };
    bool marketStatusAnswer { true };
    std::set<int> failingMarkets;

private:
    Journal& m_journal;
    std::mutex m_lock;
    std::map<std::wstring, std::string> publicFiles;
    std::map<std::wstring, std::string> ownFiles;
};

// The two sets alone decide a market's kind; an id in neither is neither an option nor a bond
// market. They are read without a lock, so they must not change while workers run.
class FakeOptions : public NullOptionsDataSvc {
public:
    explicit FakeOptions(Journal& journal) : m_journal(journal) {}

    void ResetDataCenters() override { m_journal.Add(L"ResetDataCenters"); }
    bool IsOptionMarket(std::int32_t id) override { return optionMarkets.count(id) > 0; }
    bool IsBondMarket(std::int32_t id) override { return bondMarkets.count(id) > 0; }

    std::set<int> optionMarkets;
    std::set<int> bondMarkets;

private:
    Journal& m_journal;
};

// The order-latency trace as (key, new sequence, node).
class TraceLog : public quotetest::RecordingLog {
public:
    void AddOrderTraceNode(int key, int newRound, int node) override
    {
        std::lock_guard guard(m_traceLock);
        nodes.emplace_back(key, newRound, node);
    }
    // Returns a copy taken under the lock, so a test can poll and iterate it while other threads
    // go on adding nodes.
    std::vector<std::tuple<int, int, int>> Nodes()
    {
        std::lock_guard guard(m_traceLock);
        return nodes;
    }

private:
    std::mutex m_traceLock;
    std::vector<std::tuple<int, int, int>> nodes;
};

// Everything hangs on one tree: GetOptions copies it, while GetOptionDataRef and GetOptionTree
// give direct access to it. The typed getters and setters do not touch it.
class FakeGlobalOptions : public Veko::Kernel::ServiceInterface, public Veko::Interface::GlobalOptionSvcI {
public:
    FakeGlobalOptions() : ServiceInterface(L"Veko.Platform.Service.GlobalOptionSvc", 1) {}

    class Reference : public Veko::CGlobalOptionDataRef {
    public:
        // Refers to the owner's tree rather than copying it, so writes through GetValue are seen
        // by later readers, and a reference must not outlive the service.
        explicit Reference(Json::Value& tree) : m_tree(tree) {}
        Json::Value* GetValue() override { return &m_tree; }

    private:
        Json::Value& m_tree;
    };

    // The argument is ignored: the whole tree comes back for any request, as a copy whose changes
    // do not reach the original.
    Json::Value GetOptions(const Json::Value&) override { return tree; }
    Handle<Veko::CGlobalOptionDataRef> GetOptionDataRef(const Json::Value&) override
    {
        return Handle<Veko::CGlobalOptionDataRef>(new Reference(tree));
    }
    void SetOptions(const Json::Value&, const Json::Value&) override {}
    Json::Value* GetOptionTree() override { return &tree; }
    // The method returns a reference, so it needs an object that outlives the call, which the
    // library's static null value does.
    const Json::Value& GetQuoteConfig() override { return Json::Value::null; }
    Json::Value GetQuoteOption(const std::wstring&) override { return {}; }
    // This and the other typed getters hand back the caller's own fallback, so code under test
    // runs with its built-in defaults.
    bool GetBoolOption(const std::wstring&, bool value, const Json::Value&) override { return value; }
    int GetIntOption(const std::wstring&, int value, const Json::Value&) override { return value; }
    std::wstring GetStringOption(const std::wstring&, const std::wstring& value, const Json::Value&) override { return value; }
    std::vector<std::wstring> GetStringListOption(const std::wstring&, const std::vector<std::wstring>& value,
                                                  const Json::Value&) override
    {
        return value;
    }
    // The typed setters store nothing and answer false, so a later getter still gives the
    // fallback.
    bool SetBoolOption(const std::wstring&, bool, const Json::Value&) override { return false; }
    bool SetIntOption(const std::wstring&, int, const Json::Value&) override { return false; }
    bool SetStringOption(const std::wstring&, const std::wstring&, const Json::Value&) override { return false; }
    bool SetStringListOption(const std::wstring&, const std::vector<std::wstring>&, const Json::Value&) override { return false; }
    bool Reserved14(const Json::Value&) override { return false; }

    // Starts as an empty object, so readers get an object rather than null before a test fills it.
    Json::Value tree { Json::objectValue };
};

class FakeSubscriptions : public quotetest::RecordingSubscribeSvc {
public:
    explicit FakeSubscriptions(Journal& journal) : m_journal(journal) {}
    // Only journals the call; the recording base class is not told of it.
    void ReinitMarketSubscriptions(const Json::Value& options) override
    {
        m_journal.Add(L"ReinitMarketSubscriptions " + Compact(options));
    }

private:
    Journal& m_journal;
};

}  // namespace logintest

#pragma GCC diagnostic pop
