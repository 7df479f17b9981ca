#include "store/MessageStore.h"

#include <algorithm>
#include <ctime>

#include "platform/paths.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"
#include "store/StoreFiles.h"

namespace zrcloud {
namespace {

using Lock = Veko::Utility::LockT<Veko::Utility::RecMutex>;

constexpr std::size_t kTimeDigits = 14;

std::string LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::wstring Text(const Json::Value& record, const wchar_t* name)
{
    return JsonGetWString(record, name, L"");
}

}  // namespace

MessageStore::MessageStore(Clock now) : m_now(now ? std::move(now) : Clock(LocalNow)) {}

std::wstring MessageStore::Now() const
{
    const std::string now = m_now();
    return std::wstring(now.begin(), now.end());
}

bool MessageStore::IsTimeText(const std::wstring& text)
{
    return text.size() == kTimeDigits &&
           std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

void MessageStore::Add(const Json::Value& record)
{
    if (!record.isObject() || Text(record, L"content").empty()) return;
    Lock lock(m_lock);
    const std::wstring expiry = Text(record, L"expire_time");
    if (!IsTimeText(expiry) || !(Now() < expiry)) return;
    const std::wstring id = Text(record, L"msg_id");
    const bool known = std::any_of(m_records.begin(), m_records.end(),
                                   [&](const Json::Value& r) { return Text(r, L"msg_id") == id; });
    if (!known) m_records.push_back(record);
}

void MessageStore::PruneLocked()
{
    const std::wstring now = Now();
    // An expiry equal to now stays until a later pruning: only a lower one has passed.
    std::erase_if(m_records, [&](const Json::Value& r) {
        const std::wstring expiry = Text(r, L"expire_time");
        return !IsTimeText(expiry) || expiry < now;
    });
}

Json::Value MessageStore::At(int index)
{
    Lock lock(m_lock);
    if (index < 0 || std::size_t(index) >= m_records.size()) return {};
    return m_records[std::size_t(index)];
}

int MessageStore::Count(bool pruneExpired)
{
    Lock lock(m_lock);
    if (pruneExpired) PruneLocked();
    return int(m_records.size());
}

std::vector<Json::Value> MessageStore::All()
{
    Lock lock(m_lock);
    return m_records;
}

bool MessageStore::Remove(const std::wstring& msgId)
{
    Lock lock(m_lock);
    if (msgId.empty()) {
        m_records.clear();
        return true;
    }
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const Json::Value& r) { return Text(r, L"msg_id") == msgId; });
    if (it == m_records.end()) return false;
    m_records.erase(it);
    return true;
}

bool MessageStore::RemoveAt(int index)
{
    Lock lock(m_lock);
    if (index < 0 || std::size_t(index) >= m_records.size()) return false;
    m_records.erase(m_records.begin() + index);
    return true;
}

void MessageStore::Save()
{
    const std::wstring folder = StoreFolder();
    Lock lock(m_lock);
    Json::Value all(Json::arrayValue);
    for (const Json::Value& r : m_records) all.append(r);
    WriteStore(folder, MessageStoreName, all);
}

void MessageStore::Load()
{
    const std::wstring folder = StoreFolder();
    Lock lock(m_lock);
    m_records.clear();
    if (folder.empty()) return;
    const Json::Value stored = ReadStore(platform::JoinPath(folder, MessageStoreName),
                                         [](const Json::Value& v) { return v.isArray() || v.isObject(); });
    for (const Json::Value& r : stored) m_records.push_back(r);
    PruneLocked();
}

void MessageStore::SetAddToHistory(bool add)
{
    Lock lock(m_lock);
    m_addToHistory = add;
}

bool MessageStore::GetAddToHistory()
{
    Lock lock(m_lock);
    return m_addToHistory;
}

void MessageStore::SetAutoLogin(bool autoLogin)
{
    Lock lock(m_lock);
    m_autoLogin = autoLogin;
}

bool MessageStore::GetAutoLogin()
{
    Lock lock(m_lock);
    return m_autoLogin;
}

}  // namespace zrcloud
