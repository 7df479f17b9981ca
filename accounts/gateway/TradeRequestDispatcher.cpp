#include "gateway/TradeRequestDispatcher.h"

#include <algorithm>
#include <utility>

#include "gateway/ScriptTradeAPI.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "sdk/core/Lock.h"
#include "sdk/json/value_hash.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Account {

namespace {

using Guard = Utility::LockT<Utility::RecMutex>;

constexpr std::int32_t DefaultMinQueryInterval = 50;
constexpr std::uint32_t DefaultSendSize = 1;

Json::Value MakeResult(int result)
{
    Json::Value answer(Json::objectValue);
    answer[L"Result"] = result;
    return answer;
}

// A copy holds its members in one block, and a copy of that is a copy of its bytes.
Json::Value MadeWhole(const Json::Value& value) { return value; }

// Copies of made answers: cheaper than making one on every refresh.
Json::Value ResultOf(int result)
{
    static const Json::Value covered = MadeWhole(MakeResult(-1)), refused = MadeWhole(MakeResult(-2));
    if (result == -1) return covered;
    if (result == -2) return refused;
    return MakeResult(result);
}

// The function number as the queue keeps it (swprintf costs more than the whole walk).
std::wstring DecimalText(int number)
{
    wchar_t digits[12];
    wchar_t* at = digits + 12;
    unsigned magnitude = number < 0 ? 0u - unsigned(number) : unsigned(number);
    do *--at = wchar_t(L'0' + magnitude % 10);
    while (magnitude /= 10);
    if (number < 0) *--at = L'-';
    return std::wstring(at, digits + 12);
}

const Json::Value& EmptyText()
{
    static const Json::Value empty(L"");
    return empty;
}

// A field of a record, the empty text when it is missing.
const Json::Value& FieldOf(const Json::Value& record, const std::wstring& field)
{
    if (!record.isObject()) return EmptyText();
    const Json::Value* value = record.find(field.data(), field.data() + field.size());
    return value ? *value : EmptyText();
}

// Null, or an array or object without elements; a text, also the empty one, is not empty.
bool IsEmptyJson(const Json::Value& value)
{
    return value.isNull() || ((value.isArray() || value.isObject()) && value.size() == 0);
}

// Only these take the widened members.
bool CanHoldMembers(const Json::Value& record) { return record.isNull() || record.isObject(); }

int FunctionOfKey(const Json::Value& key)
{
    if (key.isString()) return _wtoi(key.asString().c_str());
    return key.isInt() ? key.asInt() : 0;
}


// The key fields of a record, and which of the mergeable ones hold their wildcard.
template <class Fields>
Fields KeyFieldsOf(const KeyMergeRule& rule, const Json::Value& record)
{
    Fields fields;
    for (std::size_t i = 0; i < rule.keys.size() && i < fields.values.size(); ++i) {
        const Json::Value& value = FieldOf(record, rule.keys[i]);
        const std::uint64_t hash = Json::hashOf(value);
        fields.values[i] = &value;
        fields.hashes[i] = hash;
        if ((rule.mergeableBits >> i & 1u) != 0 && hash == rule.wildcardHashes[i] && value == rule.wildcardValues[i])
            fields.wildcards |= 1u << i;
    }
    return fields;
}

// MergeByKeys' decision over both records' key fields: `widen` is told the fields the waiting
// record takes its wildcard in. A field agrees when both are equal, when the waiting one is
// the wildcard (it asks for more already), or when the new one is (the waiting one widens).
template <class Same, class Mergeable, class WaitingWildcard, class AskedWildcard, class Widen>
bool KeyFieldsAgree(std::size_t count, Same same, Mergeable mergeable, WaitingWildcard waitingWildcard,
                    AskedWildcard askedWildcard, Widen widen)
{
    // From the last field: the narrowest (a contract after its exchange) tells records apart first.
    for (std::size_t i = count; i-- > 0;) {
        if (same(i)) continue;
        if (!mergeable(i)) return false;
        if (waitingWildcard(i)) continue;
        if (!askedWildcard(i)) return false;
        widen(i);
    }
    return true;
}

}  // namespace

void TradeRequestDispatcher::SetOptions(const Json::Value& settings)
{
    Guard guard(m_settingsLock);
    m_settings = settings;
    Reload();
}

void TradeRequestDispatcher::Reload()
{
    Guard settingsGuard(m_settingsLock);
    m_minQueryInterval = JsonGetInt(m_settings, L"MinQueryInterval", DefaultMinQueryInterval);
    const Json::Value& sendSize = FieldOf(m_settings, L"SendSize");
    m_sendSize = sendSize.isUInt() ? sendSize.asUInt() : DefaultSendSize;
    m_smartMerge = JsonGetBool(m_settings, L"SmartMerge", false);

    Guard queueGuard(m_queueLock);
    m_chains.clear();
    m_queue.clear();
    m_lastSend.Set(0);
}

std::int32_t TradeRequestDispatcher::Elapsed() const
{
    return static_cast<std::int32_t>(::GetTickCount() - m_lastSend.Get());
}

bool TradeRequestDispatcher::CanSendNow() const
{
    Guard guard(m_queueLock);
    if (!m_queue.empty()) return false;
    // A negative reading (the tick count wrapped, or some 24.8 days passed) always lets it go.
    const std::int32_t elapsed = Elapsed();
    return elapsed >= m_minQueryInterval.load() || elapsed < 0;
}

Json::Value TradeRequestDispatcher::Request(int functionNo, const Json::Value& data)
{
    // Element 0 is the dispatcher's own (it carries the function number while waiting).
    if (data.isArray() && data.size() >= 1 && data[0u].isObject()) return ResultOf(-2);
    {
        // One hold of the queue lock for the test and, on a busy account, the walk; a send at
        // once runs outside it.
        Guard guard(m_queueLock);
        if (!CanSendNow()) return Wait(functionNo, data);
    }
    m_lastSend.Set(::GetTickCount());
    Json::Value sent = m_owner.GetTradeApi().SendRequest(data, functionNo);
    sent[L"Result"] = 0;
    return sent;
}

Json::Value TradeRequestDispatcher::Wait(int functionNo, const Json::Value& data)
{
    // What cannot take the function number in element 0 cannot wait.
    if (!data.isNull() && !data.isArray()) return ResultOf(-2);
    if (data.isArray() && data.size() >= 1 && !data[0u].isNull()) return ResultOf(-2);
    const Json::Value& incoming = data.size() >= 2 ? data[1u] : Json::Value::null;
    // The copy is made only when it is queued.
    return Admit(Json::Value(), functionNo, incoming, [&] {
        Json::Value request = data;
        request[0u][L"3"] = DecimalText(functionNo);
        if (request.size() < 2) request.append(Json::Value());
        return request;
    });
}

Json::Value TradeRequestDispatcher::Enqueue(Json::Value request)
{
    if (!request.isArray() || !std::as_const(request)[0u].isObject()) return ResultOf(-2);
    if (request.size() < 2) request.append(Json::Value());
    Json::Value key = std::as_const(request)[0u][L"3"];
    const int functionNo = FunctionOfKey(key);
    if (key == Json::Value(DecimalText(functionNo))) key = Json::Value();
    return Admit(key, functionNo, std::as_const(request)[1u], [&] { return std::move(request); });
}

template <class Make>
Json::Value TradeRequestDispatcher::Admit(const Json::Value& key, int functionNo, const Json::Value& incoming,
                                          Make&& make)
{
    const MergeRule rule = MergeRuleOf(functionNo);
    const KeyFields asked = rule.keys ? KeyFieldsOf<KeyFields>(*rule.keys, incoming) : KeyFields {};
    // A plain key is compared as the number alone; another one as its text.
    const bool plainKey = key.isNull();
    Guard guard(m_queueLock);
    Chain& chain = m_chains[functionNo];
    if (rule.kind != MergeRule::Kind::Never) {
        for (Waiting* waiting = chain.first; waiting; waiting = waiting->nextSame) {
            if (waiting->plainKey != plainKey) continue;
            if (!plainKey && waiting->key != key) continue;
            if (Covers(rule, *waiting, incoming, asked)) return ResultOf(-1);
        }
    }
    Waiting& queued = m_queue.emplace_back(Waiting { make(), key, functionNo, plainKey, {} });
    if (rule.keys) queued.fields = KeyFieldsOf<KeyFields>(*rule.keys, std::as_const(queued.request)[1u]);
    (chain.last ? chain.last->nextSame : chain.first) = &queued;
    chain.last = &queued;
    return ResultOf(int(m_queue.size()));
}

bool TradeRequestDispatcher::Covers(const MergeRule& rule, Waiting& waiting, const Json::Value& incoming,
                                    const KeyFields& asked) const
{
    switch (rule.kind) {
    case MergeRule::Kind::Drop: return true;
    case MergeRule::Kind::Fund: return MergeFundQuery(waiting.request[1u], incoming);
    case MergeRule::Kind::Keys: {
        if (!m_smartMerge) return std::as_const(waiting.request)[1u] == incoming;
        const KeyMergeRule& keys = *rule.keys;
        std::uint32_t widen = 0;
        const auto mergeable = [&](std::size_t i) { return (keys.mergeableBits >> i & 1u) != 0; };
        const auto waitingWildcard = [&](std::size_t i) { return (waiting.fields.wildcards >> i & 1u) != 0; };
        const auto askedWildcard = [&](std::size_t i) { return (asked.wildcards >> i & 1u) != 0; };
        const std::size_t count = std::min(keys.keys.size(), KeyMergeRule::MostKeys);
        const auto same = [&](std::size_t i) {
            return waiting.fields.hashes[i] == asked.hashes[i] && *waiting.fields.values[i] == *asked.values[i];
        };
        if (!KeyFieldsAgree(count, same, mergeable, waitingWildcard, askedWildcard,
                            [&](std::size_t i) { widen |= 1u << i; }))
            return false;
        if (widen == 0) return true;
        Json::Value& queued = waiting.request[1u];
        if (!CanHoldMembers(queued)) return false;
        for (std::size_t i = 0; i < count; ++i)
            if ((widen >> i & 1u) != 0) queued[keys.keys[i]] = keys.wildcardValues[i];
        // The widening may have added members: look the fields up again.
        waiting.fields = KeyFieldsOf<KeyFields>(keys, std::as_const(queued));
        return true;
    }
    case MergeRule::Kind::Never: break;
    }
    return false;
}

bool TradeRequestDispatcher::MergeByKeys(Json::Value& queued, const Json::Value& incoming,
                                         const std::vector<std::wstring>& keys, const std::vector<bool>& mergeable,
                                         const std::vector<std::wstring>& wildcards) const
{
    if (!m_smartMerge) return queued == incoming;
    std::vector<const Json::Value*> waiting, asked;
    std::vector<Json::Value> marks;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        waiting.push_back(&FieldOf(queued, keys[i]));
        asked.push_back(&FieldOf(incoming, keys[i]));
        marks.emplace_back(i < wildcards.size() ? wildcards[i] : std::wstring());
    }
    const auto waitingWildcard = [&](std::size_t i) { return *waiting[i] == marks[i]; };
    const auto askedWildcard = [&](std::size_t i) { return *asked[i] == marks[i]; };
    std::vector<std::size_t> widen;
    const auto same = [&](std::size_t i) { return *waiting[i] == *asked[i]; };
    const auto canMerge = [&](std::size_t i) { return i < mergeable.size() && mergeable[i]; };
    if (!KeyFieldsAgree(keys.size(), same, canMerge, waitingWildcard, askedWildcard,
                        [&](std::size_t i) { widen.push_back(i); }))
        return false;
    if (!widen.empty() && !CanHoldMembers(queued)) return false;
    for (const std::size_t i : widen) queued[keys[i]] = marks[i];
    return true;
}

bool TradeRequestDispatcher::MergeFundQuery(Json::Value& queued, const Json::Value& incoming) const
{
    static const std::wstring account = L"56", kind = L"347";
    const Json::Value& waitingAccount = FieldOf(queued, account);
    const Json::Value& askedAccount = FieldOf(incoming, account);
    const bool sameKind = FieldOf(queued, kind) == FieldOf(incoming, kind);
    if (queued == incoming || (waitingAccount == askedAccount && sameKind)) return true;
    if (!m_smartMerge || !CanHoldMembers(queued)) return false;
    if ((IsEmptyJson(waitingAccount) || IsEmptyJson(askedAccount)) && sameKind) {
        queued[account] = L"";
        return true;
    }
    if (waitingAccount == askedAccount) {
        queued[kind] = L"1";
        return true;
    }
    return false;
}

Json::Value TradeRequestDispatcher::TakeBatch()
{
    Guard guard(m_queueLock);
    if (m_queue.empty()) return Json::Value(true);
    const std::int32_t elapsed = Elapsed();
    if (elapsed >= 0 && elapsed < m_minQueryInterval.load()) return Json::Value(false);
    const std::size_t count = std::min<std::size_t>(m_sendSize.load(), m_queue.size());
    if (count == 0) return Json::Value();
    Json::Value batch(Json::arrayValue);
    for (std::size_t i = 0; i < count; ++i) {
        Waiting& oldest = m_queue.front();
        // The oldest of all is the oldest of its number.
        const auto chain = m_chains.find(oldest.functionNo);
        if (oldest.nextSame) chain->second.first = oldest.nextSame;
        else m_chains.erase(chain);
        batch.append(std::move(oldest.request));
        m_queue.pop_front();
    }
    m_lastSend.Set(::GetTickCount());
    return batch;
}

}  // namespace Veko::Account
