#include "common/TradePlanID.h"

#include <array>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/codec.h"
#include "sdk/codec/md5.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::Account {

namespace {

std::wstring StringMember(const Json::Value& id, const wchar_t* name)
{
    const Json::Value* member = id.find(name, name + std::char_traits<wchar_t>::length(name));
    return member && member->isString() ? member->asString() : std::wstring();
}

// The sums made last: a plan id is checked again on its way soon after it was made, and the
// digest is a good part of an order's road. Each is kept with its identity's hash, beside it, so
// that a look-up reads the texts only of an entry that may be its own (they are cold on the road),
// newest first: the check after a plan is made finds it at once.
class RecentSums {
public:
    bool Find(const std::wstring& identity, std::wstring& sum)
    {
        const std::size_t hash = HashOf(identity);
        std::lock_guard guard(m_lock);
        for (std::size_t age = 1; age <= m_sums.size(); ++age) {
            const Kept& kept = m_sums[(m_next + m_sums.size() - age) % m_sums.size()];
            if (kept.hash != hash || kept.sum.empty() || kept.identity != identity) continue;
            sum = kept.sum;
            return true;
        }
        return false;
    }
    void Keep(const std::wstring& identity, const std::wstring& sum)
    {
        const std::size_t hash = HashOf(identity);
        std::lock_guard guard(m_lock);
        Kept& kept = m_sums[m_next];
        // Into the texts' own room: a kept entry's texts are reused, not freed and made again.
        kept.hash = hash;
        kept.identity.assign(identity);
        kept.sum.assign(sum);
        m_next = (m_next + 1) % m_sums.size();
    }

private:
    struct Kept {
        std::size_t hash { 0 };
        std::wstring identity;
        std::wstring sum;
    };
    static std::size_t HashOf(const std::wstring& identity) { return std::hash<std::wstring> {}(identity); }

    std::mutex m_lock;
    std::array<Kept, 8> m_sums;
    std::size_t m_next { 0 };
};

RecentSums& Recent()
{
    static RecentSums* const sums = new RecentSums();  // never destroyed: used from any thread until exit
    return *sums;
}

// Printable ASCII other than the quotation mark and the backslash: the compact writer puts it
// between its quotes as it stands.
bool WrittenAsItStands(std::wstring_view text)
{
    for (const wchar_t c : text)
        if (c < 0x20 || c > 0x7E || c == L'"' || c == L'\\') return false;
    return true;
}

// ASCII as UTF-16LE at `at`; past its end.
char* PutUtf16LE(char* at, std::wstring_view ascii)
{
    for (const wchar_t c : ascii) {
        *at++ = static_cast<char>(c);
        *at++ = '\0';
    }
    return at;
}

std::wstring ComputeCheckSum(const std::wstring& identity)
{
    std::string bytes;
    if (WrittenAsItStands(identity)) {
        // Every id this account makes: its text needs no writer and no conversion.
        constexpr std::wstring_view head = TradePlanSealHead, tail = TradePlanSealTail;
        constexpr std::wstring_view open = L"\"", close = L"\"\n", null = L"null\n";
        bytes.resize(2 * (head.size() + open.size() + identity.size() + close.size() + tail.size() + null.size()));
        char* at = PutUtf16LE(bytes.data(), head);
        at = PutUtf16LE(at, open);
        at = PutUtf16LE(at, identity);
        at = PutUtf16LE(at, close);
        at = PutUtf16LE(at, tail);
        PutUtf16LE(at, null);
    } else {
        bytes = platform::WideToUtf16LE(std::wstring(TradePlanSealHead) + Json::Value(identity).toFastString() +
                                        TradePlanSealTail + Json::Value().toFastString());
    }
    static constexpr wchar_t Digits[] = L"0123456789ABCDEF";
    const auto digest = Utility::Md5Digest(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::wstring hex(2 * digest.size(), L'0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = Digits[digest[i] >> 4];
        hex[2 * i + 1] = Digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

std::wstring TradePlanCheckSum(const std::wstring& identity)
{
    std::wstring sum;
    if (Recent().Find(identity, sum)) return sum;
    sum = ComputeCheckSum(identity);
    Recent().Keep(identity, sum);
    return sum;
}

Json::Value NewTradePlanID()
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"PlanID";
    const std::wstring identity = CreateGuidString();
    id[L"Identity"] = identity;
    // A new identity has no kept sum to look for.
    std::wstring sum = ComputeCheckSum(identity);
    Recent().Keep(identity, sum);
    id[L"CheckSum"] = std::move(sum);
    return id;
}

bool IsValidTradePlanID(const Json::Value& id)
{
    if (!id.isObject()) return false;
    static const Json::Value planType(L"PlanID");
    const Json::Value* type = id.find(L"Type", L"Type" + 4);
    if (!type || *type != planType) return false;
    return StringMember(id, L"CheckSum") == TradePlanCheckSum(StringMember(id, L"Identity"));
}

}  // namespace Veko::Account
