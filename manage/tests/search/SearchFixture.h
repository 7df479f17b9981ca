// The search service's tests: one installation of the staged platform services for the
// program (ManageInstallation), with the search's sources that no staged library provides put
// in as doubles once (quote data, entity accounts) and the real shortcut service registered;
// a table of indicator records standing in for the formula engine; and writers of the
// category file and of the user's page file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ManageInstallation.h"
#include "SearchDataDouble.h"
#include "manage/search/SearchMatching.h"
#include "manage/search/SearchService.h"
#include "manage/search/SearchSources.h"
#include "manage/shortcut/ShortcutFile.h"
#include "manage/shortcut/ShortcutSvc.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"

namespace managetest {

namespace fs = std::filesystem;

// One trading account: its id, its contracts and the quote keys it gives them.
class AccountDouble : public Veko::Interface::EntityAccountI {
public:
    Json::Value GetAccountID() override { return id; }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    Json::Value GetOption(const std::wstring&) override { return {}; }
    Json::Value GetContracts(const Json::Value&, const Json::Value&) override { return contracts; }
    // "STKPTR" {"Contract": {"54", "63"}}: market 9000 + the exchange's number, code upper-cased.
    Json::Value GetData(const Json::Value& type, const Json::Value& request) override
    {
        if (type.asString() != L"STKPTR") return {};
        std::wstring code = request[L"Contract"][L"63"].asString();
        for (wchar_t& c : code) c = static_cast<wchar_t>(std::towupper(c));
        return Veko::STKPTR(9000 + _wtoi(request[L"Contract"][L"54"].asString().c_str()), code).ToJson();
    }

    Json::Value id;
    Json::Value contracts;
};

class AccountsDouble : public Veko::Kernel::ServiceInterface, public Veko::Interface::EntityAccountMgrI {
public:
    AccountsDouble() : ServiceInterface(L"Veko.Platform.Service.EntityAccountMgr", 1) {}
    bool RebindEntityAccount(Veko::Utility::Handle<Veko::Interface::EntityAccountI>) override { return false; }
    void DestroyEntityAccount(const Json::Value&) override {}
    Veko::Utility::Handle<Veko::Interface::EntityAccountI> FindEntityAccount(const std::wstring&, const std::wstring&,
                                                                             const std::wstring&) override
    {
        return {};
    }
    Veko::Utility::Handle<Veko::Interface::EntityAccountI> GetEntityAccount(const Json::Value& id) override
    {
        std::lock_guard guard(lock);
        for (const auto& account : accounts)
            if (account->id == id) return account;
        return {};
    }
    std::set<Json::Value> GetEntityAccountIDs() override
    {
        std::lock_guard guard(lock);
        std::set<Json::Value> ids;
        for (const auto& account : accounts) ids.insert(account->id);
        return ids;
    }
    std::set<std::wstring> GetExchangeList(std::int32_t) override { return {}; }
    Veko::Utility::Handle<Veko::Interface::EntityAccountI> CreateEntityAccount(const Json::Value&, const Json::Value&) override
    {
        return {};
    }
    bool HasEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }

    // An account of the kind ("67") with contracts {"54", "63", "64", "436"}.
    AccountDouble& Add(const std::wstring& name, const Json::Value& kind, const Json::Value& contracts)
    {
        std::lock_guard guard(lock);
        Veko::Utility::Handle<AccountDouble> account(new AccountDouble);
        account->id = Json::Value(Json::objectValue);
        account->id[L"Type"] = L"EAccountID";
        account->id[L"67"] = kind;
        account->id[L"Name"] = name;
        account->contracts = contracts;
        accounts.push_back(account);
        return *account;
    }
    void Clear()
    {
        std::lock_guard guard(lock);
        accounts.clear();
    }

    std::mutex lock;
    std::vector<Veko::Utility::Handle<AccountDouble>> accounts;
};

// The "QueryIndex" record as the charts publish it, and any other records asked for.
class QueryIndexProvider : public Veko::Interface::InstructProviderI {
public:
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams&) override
    {
        std::lock_guard guard(lock);
        return std::make_shared<Veko::Interface::InstructRecords>(records);
    }
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring&, const Veko::Interface::InstructParams&,
                        const Veko::Interface::InstructParams&) override
    {
        return {};
    }
    // Replaces the records and has the instruction service index them again.
    void Publish(Veko::Interface::InstructRecords fresh)
    {
        {
            std::lock_guard guard(lock);
            records = std::move(fresh);
        }
        if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            service->ReloadInstructs({});
    }

    std::mutex lock;
    Veko::Interface::InstructRecords records;
};

// Indicator records standing in for the formula engine's catalogue.
class IndicatorTable : public zrmanage::IndicatorCatalogue {
public:
    struct Fields {
        std::uint16_t group { 0 };
        std::uint16_t listed { 1 };
        std::string name;  // GBK
        std::string code;
        std::string desc;  // GBK
        std::uint16_t flags { 0 };
    };

    // Texts are cut to their fields, without a terminator when they fill them.
    void Add(const Fields& fields)
    {
        auto record = std::make_unique<tag_INDEXINFO>();
        std::memset(record.get(), 0, sizeof(tag_INDEXINFO));
        record->id = static_cast<std::uint16_t>(records.size() + 1);
        record->group = fields.group;
        record->listed = fields.listed;
        record->flags = fields.flags;
        std::memcpy(record->name, fields.name.data(), std::min(fields.name.size(), sizeof record->name));
        std::memcpy(record->code, fields.code.data(), std::min(fields.code.size(), sizeof record->code));
        std::memcpy(record->desc, fields.desc.data(), std::min(fields.desc.size(), sizeof record->desc));
        records.push_back(std::move(record));
    }
    // A number without an indicator.
    void AddGap() { records.push_back(nullptr); }

    int GetGroupNum(short kind) override { return kind == 1 ? static_cast<int>(groups.size()) : 0; }
    int GetGroupID(short kind, int position) override
    {
        return kind == 1 && position >= 0 && position < static_cast<int>(groups.size()) ? groups[position] : 0;
    }
    int GetIndexCount() override { return static_cast<int>(records.size()); }
    const tag_INDEXINFO* GetIndexInfo(int number) override
    {
        return number >= 1 && number <= static_cast<int>(records.size()) ? records[number - 1].get() : nullptr;
    }

    std::vector<int> groups { 0 };
    std::vector<std::unique_ptr<tag_INDEXINFO>> records;
};

// The doubles and the real shortcut service, registered once for the program after the
// installation is up.
class SearchSources : public testing::Environment {
public:
    static testing::Environment* Register()
    {
        return testing::AddGlobalTestEnvironment(new SearchSources());
    }
    static SearchDataDouble& Data() { return *s_current->m_data; }
    static AccountsDouble& Accounts() { return *s_current->m_accounts; }
    static QueryIndexProvider& QueryIndex() { return *s_current->m_queryIndex; }

    SearchSources() { s_current = this; }
    void SetUp() override
    {
        const auto registry = GetAPIMgr();
        ASSERT_TRUE(registry);
        registry->RegisterAPI(m_data);
        registry->RegisterAPI(m_accounts);
        m_shortcuts = Veko::Utility::Handle<Veko::Service::ShortcutSvc>(new Veko::Service::ShortcutSvc());
        registry->RegisterAPI(m_shortcuts);
        if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            service->RegisterProvider(m_queryIndex, { { L"AutoUpdate", L"true" } });
    }
    void TearDown() override
    {
        if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            service->UnregisterProvider(m_queryIndex, { { L"AutoUpdate", L"true" } });
        if (const auto registry = GetAPIMgr()) {
            registry->UnregisterAPI(m_shortcuts);
            registry->UnregisterAPI(m_accounts);
            registry->UnregisterAPI(m_data);
        }
    }

private:
    inline static SearchSources* s_current { nullptr };
    Veko::Utility::Handle<SearchDataDouble> m_data { new SearchDataDouble };
    Veko::Utility::Handle<AccountsDouble> m_accounts { new AccountsDouble };
    Veko::Utility::Handle<QueryIndexProvider> m_queryIndex { new QueryIndexProvider };
    Veko::Utility::Handle<Veko::Service::ShortcutSvc> m_shortcuts;
};

// UTF-16LE, each line ending in CR LF, no byte-order mark.
inline std::string CategoryBytes(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    return platform::WideToUtf16LE(text);
}

// A file replaced by a rename, as the file cache expects of a rewrite.
inline void ReplaceFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    const fs::path temporary = path.string() + ".new";
    std::ofstream(temporary, std::ios::binary) << bytes;
    fs::rename(temporary, path);
}

inline fs::path CategoryFile() { return ManageInstallation::Get().Root() / "Cfg" / "UICfg" / "SearchSvc.ini"; }

inline void WriteCategoryFile(const std::vector<std::wstring>& lines) { ReplaceFile(CategoryFile(), CategoryBytes(lines)); }

inline fs::path UserPagesFile()
{
    return fs::path(platform::WideToUtf8(zrmanage::UserDataFolder())) / "UICfg" / "MySubPages.json";
}

// Each test starts from empty doubles, the shipped category file and a fixed year.
class SearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        SearchSources::Data().Clear();
        SearchSources::Accounts().Clear();
        zrmanage::SetSearchYearForTesting(2026);
        WriteCategoryFile({ L"最近选中", L"快捷键", L"合约-2000,2100,2200,2300,2400", L"合约-other,2", L"指标", L"板块", L"页面" });
    }
    void TearDown() override { zrmanage::SetSearchYearForTesting(0); }

    // A loaded service with a catalogue of the test's.
    Veko::Utility::Handle<zrmanage::SearchService> MakeService()
    {
        Veko::Utility::Handle<zrmanage::SearchService> service(new zrmanage::SearchService(catalogue));
        service->Load();
        return service;
    }
    // The results of one query, as the search box gets them.
    static Veko::Interface::SearchResults Query(zrmanage::SearchService& service, const std::wstring& text)
    {
        Veko::Interface::SearchResults results;
        std::int32_t id = -1;
        service.Search({}, text, id, results, {});
        return results;
    }

    std::shared_ptr<IndicatorTable> catalogue = std::make_shared<IndicatorTable>();
};

}  // namespace managetest
