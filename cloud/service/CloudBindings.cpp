// The cloud service's addresses and header sets, and the bindings of the logged-in user's
// trade accounts (the table, and the re-sent binding with the trade password under the
// server's key).

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "platform/codec.h"
#include "sdk/codec/base64.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/SeatCfgSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"
#include "service/CloudService.h"
#include "service/MemberText.h"
#include "service/TradePassword.h"
#include "service/UrlText.h"

namespace Veko::Service {

namespace {

using Lock = Utility::LockT<Utility::RecMutex>;

// A key shorter than this would hand the trade password out as good as in clear.
constexpr int kBindingLogValue = 16;

using zrcloud::MemberText;

// Several request names can share one path. The first row holding the name wins, and a name in no
// row gets no path at all.
struct RequestKind {
    std::initializer_list<const wchar_t*> names;
    const wchar_t* path;
};

// In the order they are compared.
const RequestKind kKinds[] = {
    { { L"Register" }, L"//registration//detail" },
    { { L"Bind" }, L"//binding//detail" },
    { { L"QueryBoundAccounts" }, L"//binding//list" },
    { { L"QueryTempInfo" }, L"//condition//tempinfo" },
    { { L"UnBind", L"Modify" }, L"//binding//detail" },
    { { L"AddConditionOrder", L"QueryConditionOrder" }, L"//condition//detail" },
    { { L"ModifyConditionOrder", L"BulkDeleteConditionOrders" }, L"//condition//detail" },
    { { L"StartConditionOrder", L"DeleteConditionOrder", L"StopConditionOrder" }, L"//condition//status" },
    { { L"QueryUntriggeredConditionOrder" }, L"//condition//undonelist" },
    { { L"QueryAllConditionOrder" }, L"//condition//list" },
};

// A query value: a text as it is, a whole number in decimal, anything else empty.
std::wstring QueryValue(const Json::Value& value)
{
    if (value.isString()) return value.asString();
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    // Reached for whole numbers beyond the signed 64-bit range, such as 9223372036854775808.
    if (value.isUInt64()) return std::to_wstring(value.asUInt64());
    return {};
}

bool SeatSetHolds(const Json::Value& record, const std::wstring& seat)
{
    // A record without "SeatSet", such as one from UpdateBindingList, reads as null here and holds
    // no seat.
    const Json::Value& seats = record[L"SeatSet"];
    if (!seats.isArray()) return false;
    return std::any_of(seats.begin(), seats.end(),
                       [&](const Json::Value& s) { return s.isString() && s.asString() == seat; });
}

// The decimal text of a "bindID" that is a whole number in the 32-bit range; "-1" otherwise.
std::wstring BindingKey(const Json::Value& element)
{
    // Reading twice with different defaults reveals a missing or unusable member without a
    // separate test: a "bindID" of 57 gives 57 and 57, hence "57", while a missing one gives 0 and
    // 1, hence "-1".
    const int one = JsonGetInt(element, L"bindID", 0), other = JsonGetInt(element, L"bindID", 1);
    return one == other ? std::to_wstring(one) : L"-1";
}

void LogBinding(const std::wstring& text)
{
    // Without the log service the text is dropped and the caller carries on.
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(kBindingLogValue, text, L"", L"ZRCloud");
}

Utility::Handle<Interface::EntityAccountMgrI> AccountManager()
{
    return Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
}

Utility::Handle<Interface::SeatCfgSvcI> Seats()
{
    return Kernel::GetNamedService<Interface::SeatCfgSvcI, L"SeatCfgSvc">();
}

}  // namespace

// ---- addresses and headers --------------------------------------------------------------------

Json::Value CloudService::AddJsonHeaders(const std::wstring& requestKind)
{
    Lock lock(m_lock);
    Json::Value headers(Json::objectValue);
    headers[L"Content-Type"] = L"application/json";
    // The two custom block requests carry the login token as "token" together with the broker,
    // system and version; every other kind, an empty one included, carries it as "sid" with just
    // the user id.
    if (requestKind == L"UploadCustomBlock" || requestKind == L"DownloadCustomBlock") {
        headers[L"token"] = MemberText(m_loginUser, L"token");
        headers[L"uid"] = MemberText(m_loginUser, L"userId");
        headers[L"orgNumber"] = MemberText(m_cfg, L"CloudBrokerID");
        headers[L"OS"] = L"PC";
        headers[L"version"] = L"1.0.0.1";
    } else {
        headers[L"sid"] = MemberText(m_loginUser, L"token");
        headers[L"uid"] = MemberText(m_loginUser, L"userId");
    }
    return headers;
}

// Joins base, broker id and the path of the request kind. With base "B" and broker id "77",
// "UnBind" and a BindID of 5 give "B//PC//77//binding//detail//5", and "QueryBoundAccounts" with a
// member n of 3 gives "B//PC//77//binding//list?n=3". An unknown kind stops at "B//PC//77".
std::wstring CloudService::MakeRequestURL(const std::wstring& baseUrl, const std::wstring& requestKind,
                                          const Json::Value& params)
{
    std::wstring url = baseUrl + L"//PC//" + GetCloudBrokerID();
    const RequestKind* kind = nullptr;
    for (const RequestKind& k : kKinds)
        if (std::find(k.names.begin(), k.names.end(), requestKind) != k.names.end()) {
            kind = &k;
            break;
        }
    if (!kind) return url;
    url += kind->path;
    if ((requestKind == L"QueryBoundAccounts" || requestKind == L"QueryTempInfo") && params.isObject()) {
        // Each value escaped, so that a value with "&" or "=" stays one value.
        std::wstring query;
        for (auto it = params.begin(); it != params.end(); ++it)
            query += (query.empty() ? L"" : L"&") + it.name() + L"=" + zrcloud::EscapeText(QueryValue(*it));
        if (!query.empty()) url += L"?" + query;
    }
    // With null parameters the address ends in "//", and ModifyBinding relies on this to append
    // the binding id itself.
    if (requestKind == L"UnBind" || requestKind == L"Modify") url += L"//" + MemberText(params, L"BindID");
    return url;
}

// ---- the binding table ----------------------------------------------------------------------

void CloudService::UpdateBindingList(const Json::Value& list)
{
    Lock lock(m_lock);
    m_bindings.clear();
    // Comes after the clearing: a null or otherwise unusable list means an empty table, not the
    // old one.
    if (!list.isArray() && !list.isObject()) return;
    for (const Json::Value& element : list) {
        // Elements without a usable "bindID" share the key "-1", and as with any repeated key the
        // last one stays.
        const std::wstring key = BindingKey(element);
        Json::Value record(Json::objectValue);
        // "249" holds the account and "67" the login type, the two members that lookups compare.
        // No "SeatSet" is set, so lookups pass the record over until BindTradeAccount adds a seat.
        record[L"249"] = MemberText(element, L"account");
        record[L"67"] = MemberText(element, L"loginType");
        record[L"53"] = MemberText(element, L"type");
        record[L"SeatGroup"] = MemberText(element, L"seatGroup");
        record[L"SeatGroupName"] = MemberText(element, L"seatGroupName");
        record[L"bindID"] = key;
        m_bindings[key] = record;
    }
}

// Updates the entity account and the table from one binding, then re-sends the binding. Returns
// the record if it was newly made, and null if the binding was already known or came without an
// id.
Json::Value CloudService::BindTradeAccount(const Json::Value& bindInfo)
{
    // Stays null unless a seat group was given and its entity account was found.
    Json::Value identifier;
    Json::Value made;
    {
        Lock lock(m_lock);
        const std::wstring seatGroup = MemberText(bindInfo, L"seatGroup");
        if (!seatGroup.empty()) {
            if (const auto manager = AccountManager()) {
                if (const auto account = manager->FindEntityAccount(MemberText(bindInfo, L"loginType"),
                                                                    MemberText(bindInfo, L"account"), MemberText(bindInfo, L"seatNum"))) {
                    // Set before ModifyBinding runs, because that reads the option back and sends
                    // it as "seatNum".
                    account->SetOption(L"SeatGroup", Json::Value(seatGroup));
                    identifier = account->GetAccountID();
                }
            }
        }
        const std::wstring bindId = MemberText(bindInfo, L"bindID");
        const std::wstring seat = MemberText(bindInfo, L"seatNum");
        const auto found = m_bindings.find(bindId);
        // An empty id never becomes a key, so a binding without one changes nothing in the table.
        if (found == m_bindings.end() && !bindId.empty()) {
            made = Json::Value(Json::objectValue);
            made[L"249"] = MemberText(bindInfo, L"account");
            made[L"67"] = MemberText(bindInfo, L"loginType");
            made[L"53"] = MemberText(bindInfo, L"accountType");
            made[L"SeatGroup"] = seat;
            // The first append turns the missing member into an array, which is the form
            // SeatSetHolds expects.
            made[L"SeatSet"].append(seat);
            if (const auto seats = Seats()) {
                std::wstring name;
                seats->GetSeatGroupName(name, seat);
                made[L"SeatGroupName"] = name;
            }
            made[L"bindID"] = bindId;
            m_bindings[bindId] = made;
        } else if (found != m_bindings.end()) {
            Json::Value& record = found->second;
            // Each seat is kept once: with ["1"], seat "2" gives ["1","2"], and the same seat
            // again changes nothing.
            if (!seat.empty() && !SeatSetHolds(record, seat)) record[L"SeatSet"].append(seat);
            // Empty texts don't overwrite, so a partial binding keeps the known group and name.
            if (!seatGroup.empty()) record[L"SeatGroup"] = seatGroup;
            if (const std::wstring name = MemberText(bindInfo, L"seatGroupName"); !name.empty()) record[L"SeatGroupName"] = name;
        }
    }
    // Outside the lock: a changed seat group reaches the server.
    ModifyBinding(identifier, 0);
    // The result of the re-send isn't reported here; the caller learns just whether a record was
    // made.
    return made;
}

// False when the id is not in m_bindings; in that case m_bindings2 is left alone too.
bool CloudService::RemoveBinding(const std::wstring& bindId)
{
    Lock lock(m_lock);
    const auto found = m_bindings.find(bindId);
    if (found == m_bindings.end()) return false;
    m_bindings.erase(found);
    m_bindings2.erase(bindId);
    return true;
}

// Needs account, login type and seat to match together. Gives the first match in key order, or an
// empty text when none fits.
std::wstring CloudService::FindBindingID(const std::wstring& loginType, const std::wstring& account,
                                         const std::wstring& seat)
{
    Lock lock(m_lock);
    for (const auto& [key, record] : m_bindings)
        if (MemberText(record, L"249") == account && MemberText(record, L"67") == loginType && SeatSetHolds(record, seat))
            return key;
    return {};
}

namespace {

// Works on whichever table it is given and takes no lock, so the caller must hold m_lock while it
// runs.
std::wstring BindingOf(const std::map<std::wstring, Json::Value>& table, const Json::Value& identifier,
                       const std::wstring& seatGroup)
{
    for (const auto& [key, record] : table)
        if (MemberText(record, L"249") == MemberText(identifier, L"249") && MemberText(record, L"67") == MemberText(identifier, L"67") &&
            SeatSetHolds(record, seatGroup))
            return key;
    return {};
}

// The entity account's seat group; empty without the account.
std::wstring SeatGroupOf(const Json::Value& identifier)
{
    const auto manager = AccountManager();
    const auto account = manager ? manager->GetEntityAccount(identifier) : Utility::Handle<Interface::EntityAccountI>();
    return account ? MemberText(account->GetOption(L""), L"SeatGroup") : std::wstring();
}

}  // namespace

std::wstring CloudService::GetBindingIDOfAccount(const Json::Value& account)
{
    // Read before the lock is taken, so m_lock covers just the table search.
    const std::wstring seatGroup = SeatGroupOf(account);
    Lock lock(m_lock);
    return BindingOf(m_bindings, account, seatGroup);
}

// The same search in m_bindings2, which can answer differently from m_bindings.
std::wstring CloudService::GetBindingIDOfAccount2(const Json::Value& account)
{
    const std::wstring seatGroup = SeatGroupOf(account);
    Lock lock(m_lock);
    return BindingOf(m_bindings2, account, seatGroup);
}

// Returned as a copy, so the caller can walk it without the lock, but later changes don't show in
// it.
std::map<std::wstring, Json::Value> CloudService::GetBindings()
{
    Lock lock(m_lock);
    return m_bindings;
}

Json::Value CloudService::GetBinding(const std::wstring& bindId)
{
    Lock lock(m_lock);
    const auto found = m_bindings.find(bindId);
    // Null means unknown; find is used because operator[] would insert an empty record for the id.
    return found == m_bindings.end() ? Json::Value() : found->second;
}

// ---- re-sending a binding -------------------------------------------------------------------

bool CloudService::ModifyBinding(const Json::Value& identifier, std::uint32_t window)
{
    // Every needed part is gathered before the request is built, and a missing account, binding,
    // password or terminal information ends the call with false and nothing sent.
    const auto manager = AccountManager();
    const auto account = manager ? manager->GetEntityAccount(identifier) : Utility::Handle<Interface::EntityAccountI>();
    if (!account) return false;
    const std::wstring bindId = GetBindingIDOfAccount(identifier);
    if (bindId.empty()) {
        LogBinding(L"交易账号没有跟当前登陆的云进行绑定，不更新交易账号信息！");
        return false;
    }
    const Json::Value options = account->GetOption(L"");
    const std::wstring pwd = zrcloud::EncryptedTradePassword(GetPublicKey(), options);
    // An empty text means that no encrypted password could be had, so the binding is not sent
    // without one.
    if (pwd.empty()) return false;
    Json::Value body(Json::objectValue);
    body[L"pwd"] = pwd;
    body[L"seatNum"] = MemberText(options, L"SeatGroup");
    // Without a trade engine the request goes out with no "clientInfo"; an engine that is present
    // but fails to give the information stops it.
    if (const auto engine = Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">()) {
        Json::Value info;
        if (!engine->GetTerminalInfo(identifier, info, 0)) {
            LogBinding(L"穿透式信息获取失败，修改绑定信息失败");
            return false;
        }
        body[L"clientInfo"] = info;
    }
    // The address comes from the configuration of the account's seat group, and stays empty
    // without the seat service.
    std::wstring base;
    if (const auto seats = Seats()) {
        Json::Value cfg;
        seats->GetSeatGroupConfig(cfg, MemberText(options, L"SeatGroup"));
        base = MemberText(cfg, L"ConditionOrderURL");
    }
    Interface::CloudRequest request;
    request.method = 4;
    request.hwnd = int(window);
    request.msgId = 8;
    // Null parameters make the address end in "//", and the id follows: base "B", broker id "77"
    // and binding "5" give "B//PC//77//binding//detail//5".
    request.url = platform::WideToAnsi(MakeRequestURL(base, L"Modify", Json::Value()) + GetBindingIDOfAccount(identifier));
    request.body = platform::WideToUtf8(body.toFastString());
    // The empty kind selects the plain headers, "sid" and "uid".
    request.headers = AddJsonHeaders(L"");
    AddRequest(request);
    // True says that the request was handed to AddRequest, not that the server accepted the
    // change.
    return true;
}

}  // namespace Veko::Service
