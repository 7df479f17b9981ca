#include "virtual/storage/LocalAccountStorage.h"

#include <chrono>
#include <exception>
#include <utility>

#include "platform/codec.h"
#include "platform/sync.h"
#include "sdk/codec/base64.h"
#include "sdk/codec/md5.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UniversalServiceI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/reader.h"
#include "sdk/json/value_text.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/JPath.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"
#include "virtual/storage/HeldSaveWakes.h"

namespace Veko::Account {

using Utility::Handle;
using Utility::JsonDataUnit;

namespace {

enum Section : std::size_t { PreOrdersSection, OrdersSection, DetailsSection, PlansSection, IndexSection, WatchSection, UserSection };

// Mixed into the digest so that a database name does not give the account id away at a glance.
constexpr const wchar_t* NamePrefix = L"Gd4!wP+z";
constexpr const wchar_t* SecretPath = L"jpath://KRLT/Veko/System/Trade/VirtualAccount/LocalSecret";

bool IsObjectOrNull(const Json::Value& value) { return value.isNull() || value.isObject(); }

bool UniversalFlagSet()
{
    const auto universal = Kernel::GetNamedService<Interface::UniversalServiceI, L"UniversalService">();
    return universal && universal->GetFlag();
}


}  // namespace

const wchar_t* const LocalAccountStorage::WholeSaveName = L"WholeSave";
const wchar_t* const LocalAccountStorage::GenerationName = L"Generation";
const wchar_t* const LocalAccountStorage::SectionsTextName = L"Sections";

const std::array<const wchar_t*, LocalAccountStorage::SectionCount> LocalAccountStorage::SectionNames = {
    L"PreOrders", L"Orders", L"PositionDetails", L"TradePlans", L"MapIndexes", L"OrderWatchs", L"UserData",
};

LocalAccountStorage::~LocalAccountStorage()
{
    // The last save happens while the containers still stand.
    SetPersistent(false);
}

std::wstring LocalAccountStorage::KeyName(const Json::Value& key)
{
    return Utility::Base64EncodeWText(key.toFastString());
}

bool LocalAccountStorage::KeyFromName(const std::wstring& name, Json::Value& key)
{
    key = Json::Value();
    const std::wstring text = Utility::Base64DecodeWText(name);
    Json::Value parsed;
    Json::Reader reader;
    try {
        if (text.empty() || !reader.parse(text, parsed, false)) return false;
    } catch (const std::exception&) {
        // Nested past the reader's limit: as unreadable as any other bad name.
        return false;
    }
    key = std::move(parsed);
    return true;
}

Json::Value LocalAccountStorage::ReadKey(const std::wstring& name) const
{
    Json::Value key;
    if (!KeyFromName(name, key))
        WriteVAccountLine(30, LinePrefix() + L"本地数据的键名无法解析：" + name);
    return key;
}

std::wstring LocalAccountStorage::LinePrefix() const
{
    std::wstring id = OwnerAccountID().toFastString();
    if (!id.empty() && id.back() == L'\n') id.pop_back();
    return L"虚拟账号[" + id + L"]";
}

std::wstring LocalAccountStorage::DatabaseName() const
{
    const std::string bytes = platform::WideToUtf16LE(NamePrefix + OwnerAccountID().toFastString());
    const std::string digest = Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return L"VAccount_" + std::wstring(digest.begin(), digest.end());
}

Handle<Interface::DatabaseI> LocalAccountStorage::Database()
{
    std::lock_guard guard(m_databaseLock);
    if (m_database) return m_database;
    const auto service = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">();
    if (!service) return {};
    Json::Value options(Json::objectValue);
    options[L"LocalSecret"] = GetJPathString(SecretPath, L"");
    m_database = service->OpenStorage(DatabaseName(), options);
    return m_database;
}

Handle<JsonDataUnit> LocalAccountStorage::OpenSection(const std::wstring& name)
{
    const auto database = Database();
    return database ? database->OpenUnit(name, Json::Value()) : Handle<JsonDataUnit>();
}

void LocalAccountStorage::SetPersistent(bool on)
{
    if (on == m_persistent.load()) return;
    if (on) {
        m_persistent.store(true);
        if (!m_saveThread) {
            m_saveThread = Handle<SaveThread>(new SaveThread(this));
            m_saveThread->Start();
        }
        return;
    }
    if (m_saveThread) {
        m_saveThread->Stop();
        // The thread leaves the last save to us: we may hold the data lock it would wait for.
        Save();
        m_saveThread = {};
    }
    m_persistent.store(false);
}

void LocalAccountStorage::OnDataChangedOf(const Json::Value& ownerId)
{
    if (m_saveThread && !HeldSaveWakes::Hold(m_saveThread)) m_saveThread->Wake();
    LocalAccount::OnDataChangedOf(ownerId);
}

void LocalAccountStorage::GetStorageStatus(Json::Value& status) const
{
    if (!status.isObject()) status = Json::Value(Json::objectValue);
    if (m_saveThread) {
        status[L"SaveFlag"] = !m_saveThread->IsPending();
        status[L"LastSaveTime"] = static_cast<int>(static_cast<std::int32_t>(m_saveThread->GetLastSaveTime()));
    }
    status[L"ReconcileStatus"] = false;
    status[L"DataTradeDate"] = 0;
}

bool LocalAccountStorage::LockForSave()
{
    if (!m_dataLock) return true;
    SaveThread* const thread = SaveThread::Current();
    if (!thread) {
        m_dataLock->lock();
        return true;
    }
    // Asleep on the lock while the owner holds it; awake only to see whether it is stopping.
    while (!m_dataLock->try_lock_for(std::chrono::milliseconds(SaveLockWaitMs))) {
        ++m_saveLockWaits;
        if (::WaitForSingleObject(thread->StopEvent(), 0) == WAIT_OBJECT_0) return false;
    }
    return true;
}

void LocalAccountStorage::RewriteAll()
{
    std::lock_guard saving(m_saveLock);
    m_rewriteAll = true;
}

void LocalAccountStorage::Save()
{
    if (!m_persistent.load()) return;
    // Opened before the data lock is taken: a unit other than the one last written to (a new
    // database, a first save) gets its section whole.
    const Handle<JsonDataUnit> wholeUnit = OpenSection(WholeSaveName);
    SavedSections::Units units;
    for (std::size_t index = 0; index < SectionCount; ++index) units[index] = OpenSection(SectionNames[index]);
    if (!LockForSave()) return;
    std::unique_lock saving(m_saveLock);
    if (SaveThread* const thread = SaveThread::Current()) thread->ClearPending();
    if (!wholeUnit) {
        // Nowhere to write: the marks stay for a save that has a database.
        m_rewriteAll = true;
        if (m_dataLock) m_dataLock->unlock();
        return;
    }
    std::array<bool, SectionCount> rewrite;
    for (std::size_t index = 0; index < SectionCount; ++index)
        rewrite[index] = m_rewriteAll || !units[index] || units[index].get() != m_units[index].get();
    SavedSections::Changes changes = m_saved.Take(*this, UserData, rewrite);
    if (m_dataLock) m_dataLock->unlock();
    m_rewriteAll = false;
    m_units = units;

    // The seven units go to their files one by one, in an order the database chooses, so a kill
    // between two can leave units of two saves. The whole save goes into one unit (one file,
    // replaced whole), which the next load takes; the seven stay for what reads them by name.
    // The database holds every unit's value for as long as it runs, so the whole save is held as
    // its compact text (a third of the tree it would be), written from the units once the
    // changed records are in them.
    m_saved.WriteUnits(changes, units);
    Json::Value whole(Json::objectValue);
    whole[GenerationName] = Json::Value(static_cast<double>(++m_generation));
    Json::Value text = Json::Value::fromUtf8(SavedSections::WholeText(SectionNames, units));
    if (text.isString()) {
        whole[SectionsTextName] = std::move(text);
    } else {
        // Texts that UTF-8 cannot carry: the sections as members, as earlier files hold them.
        for (std::size_t index = 0; index < SectionCount; ++index)
            whole[SectionNames[index]] = units[index] ? units[index]->GetData() : Json::Value();
    }
    wholeUnit->SetData(std::move(whole));
}

bool LocalAccountStorage::ReadWholeSave(Sections& sections)
{
    const auto unit = OpenSection(WholeSaveName);
    if (!unit) return false;
    const Json::Value whole = unit->GetData();
    // Files from before whole saves have none: their seven units are all there is.
    if (whole.isNull()) return false;
    bool complete = whole.isObject() && (whole[GenerationName].isIntegral() || whole[GenerationName].isDouble());
    Json::Value all;
    if (complete && whole.isMember(SectionsTextName)) {
        Json::HeldText held;
        complete = Json::ViewString(whole[SectionsTextName], held);
        try {
            Json::Reader reader;
            if (complete && held.bytes)
                complete = reader.parseUtf8(held.bytes, held.bytes + held.length, all);
            else if (complete)
                complete = reader.parse(held.wide, held.wide + held.length, all, false);
        } catch (const std::exception&) {
            // Nested past the reader's limit.
            complete = false;
        }
        complete = complete && all.isObject();
    } else if (complete) {
        all = whole;
    }
    for (std::size_t index = 0; complete && index < SectionCount; ++index) complete = all.isMember(SectionNames[index]);
    if (!complete) {
        KeepDamaged(WholeSaveName, whole, false);
        return false;
    }
    m_generation = static_cast<std::uint64_t>(whole[GenerationName].asDouble());
    for (std::size_t index = 0; index < SectionCount; ++index) sections[index] = std::move(all[SectionNames[index]]);
    return true;
}

// ---- loading

bool LocalAccountStorage::IsWellFormed(std::size_t index, const Json::Value& value) const
{
    if (index == UserSection) return true;
    if (!IsObjectOrNull(value)) return false;
    if (index != PreOrdersSection && index != OrdersSection) return true;
    for (const auto& name : value.getMemberNames())
        if (!IsObjectOrNull(value[name])) return false;
    return true;
}

void LocalAccountStorage::KeepDamaged(const std::wstring& section, const Json::Value& value, bool partlyRead)
{
    const std::wstring copy = section + L".Damaged";
    if (const auto unit = OpenSection(copy)) unit->SetData(value);
    WriteVAccountLine(30, LinePrefix() + L"本地数据" + section + (partlyRead ? L"有重复的键，已读取其余部分" : L"格式错误，未读取") +
                              L"，原值已保存为" + copy);
}

bool LocalAccountStorage::LoadSection(std::size_t index, const Json::Value& value)
{
    // Two names standing for one key (a bad name read as null beside another, or two spellings
    // of one key) leave one record where the unit held two: the next save would drop the other.
    bool whole = true;
    const auto put = [&whole](auto& map, Json::Value key, const Json::Value& record) {
        whole = map.insert_or_assign(std::move(key), record).second && whole;
    };
    switch (index) {
    case PreOrdersSection:
    case OrdersSection: {
        auto& data = (index == PreOrdersSection ? PreOrders : Orders).Whole();
        data.clear();
        if (!value.isObject()) return true;
        for (const auto& outerName : value.getMemberNames()) {
            const auto [slot, added] = data.try_emplace(ReadKey(outerName));
            whole = whole && added;
            auto& inner = slot->second;
            const Json::Value& records = value[outerName];
            if (!records.isObject()) continue;
            for (const auto& innerName : records.getMemberNames()) put(inner, ReadKey(innerName), records[innerName]);
        }
        return whole;
    }
    case DetailsSection:
    case PlansSection:
    case IndexSection: {
        auto& map = (index == DetailsSection ? PositionDetails : index == PlansSection ? TradePlans : DetailPlanIndex).Whole();
        map.clear();
        if (!value.isObject()) return true;
        for (const auto& name : value.getMemberNames()) {
            if (index != DetailsSection) {
                put(map, ReadKey(name), value[name]);
                continue;
            }
            // The save's text gave the figures back in the kinds a text holds.
            Json::Value detail = value[name];
            KeepDetailKinds(detail);
            put(map, ReadKey(name), detail);
        }
        if (index == IndexSection) RebuildPlanDetailIndex();
        return whole;
    }
    case WatchSection: {
        auto& watches = OrderWatchs.Whole();
        watches.clear();
        if (!value.isObject()) return true;
        for (const auto& name : value.getMemberNames()) {
            const Json::Value& list = value[name];
            if (!list.isArray() || list.empty()) continue;
            auto& pairs = watches[ReadKey(name)];
            for (const auto& entry : list) pairs.emplace(MemberOf(entry, L"EAccount"), MemberOf(entry, L"OrderKey"));
        }
        return true;
    }
    case UserSection:
        UserData = value;
        return true;
    }
    return true;
}

// Older entries stay: the index is only ever added to here.
void LocalAccountStorage::RebuildPlanDetailIndex()
{
    for (const auto& [detail, plan] : DetailPlanIndex) {
        if (UniversalFlagSet()) return;
        PlanDetailIndex[plan].insert(detail);
    }
}

// Files from before whole saves had their sections written one by one, so a crash between
// "PreOrders" and "Orders" can bring back a pre-order beside the order it became; a later push must not accept it a second time.
// Request numbers restart with a new trade-API user, so the day and the order data must match too.
void LocalAccountStorage::DropAcceptedPreOrders()
{
    auto& watches = OrderWatchs.Whole();
    for (auto& [account, preOrders] : PreOrders.Whole()) {
        const auto orders = Orders.Data().find(account);
        if (orders == Orders.Data().end()) continue;
        for (auto entry = preOrders.begin(); entry != preOrders.end();) {
            const Json::Value& pre = entry->second;
            bool accepted = false;
            for (const auto& [orderId, order] : orders->second) {
                if (MemberOf(order, L"RequestNo") == MemberOf(pre, L"RequestNo") &&
                    MemberOf(order, L"TradeDate") == MemberOf(pre, L"TradeDate") &&
                    MemberOf(order, L"OrderData") == MemberOf(pre, L"OrderData")) {
                    accepted = true;
                    break;
                }
            }
            if (!accepted || !pre.isObject()) {
                ++entry;
                continue;
            }
            const auto watched = watches.find(MemberOf(pre, L"PositionDetailID"));
            if (watched != watches.end()) {
                watched->second.erase({ account, entry->first });
                if (watched->second.empty()) watches.erase(watched);
            }
            WriteVAccountLine(30, LinePrefix() + L"丢弃已成为委托的预委托：" + JsonValueToString(MemberOf(pre, L"RequestNo")));
            entry = preOrders.erase(entry);
        }
    }
}

// The same torn write can leave a watch on a pre-order that was accepted while its order's
// section came from the older save: no push will ever end it, and it would hold its detail back.
void LocalAccountStorage::DropDanglingWatches()
{
    auto& watches = OrderWatchs.Whole();
    for (auto watched = watches.begin(); watched != watches.end();) {
        auto& pairs = watched->second;
        for (auto pair = pairs.begin(); pair != pairs.end();) {
            if (PreOrders.Has(pair->first, pair->second) || Orders.Has(pair->first, pair->second)) {
                ++pair;
                continue;
            }
            WriteVAccountLine(30, LinePrefix() + L"丢弃无对应委托的委托监视：" + JsonValueToString(pair->second));
            pair = pairs.erase(pair);
        }
        watched = pairs.empty() ? watches.erase(watched) : std::next(watched);
    }
}

void LocalAccountStorage::Load()
{
    if (!m_persistent.load()) return;
    // The units may hold what was not loaded (a damaged section, another save's units): the next
    // save writes them all again.
    RewriteAll();
    Sections whole;
    const bool fromWhole = ReadWholeSave(whole);
    for (std::size_t index = 0; index < SectionCount; ++index) {
        Json::Value value;
        if (fromWhole) {
            value = std::move(whole[index]);
        } else {
            const auto unit = OpenSection(SectionNames[index]);
            if (!unit) continue;
            value = unit->GetData();
        }
        if (!IsWellFormed(index, value)) {
            KeepDamaged(SectionNames[index], value, false);
            continue;
        }
        try {
            // What was read stays; the whole unit is kept aside as well.
            if (!LoadSection(index, value)) KeepDamaged(SectionNames[index], value, true);
        } catch (const std::exception&) {
            // What the section held is kept aside; the account trades on without it.
            LoadSection(index, Json::Value());
            KeepDamaged(SectionNames[index], value, false);
        }
    }
    DropAcceptedPreOrders();
    DropDanglingWatches();
}

}  // namespace Veko::Account
