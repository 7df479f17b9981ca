#include "common/TradePlanID.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>

#include "common/RecordBlank.h"
#include "platform/codec.h"
#include "sdk/codec/md5.h"
#include "sdk/json/value_text.h"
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
        const std::size_t hash = HashOf(identity.data(), identity.size());
        std::lock_guard guard(m_lock);
        for (std::size_t age = 1; age <= m_sums.size(); ++age) {
            const Kept& kept = m_sums[(m_next + m_sums.size() - age) % m_sums.size()];
            if (kept.hash != hash || kept.sum.empty() || kept.identity != identity) continue;
            sum = kept.sum;
            return true;
        }
        return false;
    }
    // For an identity of ASCII bytes, as a record holds it: 1 when its kept sum is `sum`, 0 when
    // it is another, -1 when none is kept. Read in place: no text is made.
    int Check(std::string_view identity, std::string_view sum)
    {
        const std::size_t hash = HashOf(identity.data(), identity.size());
        std::lock_guard guard(m_lock);
        for (std::size_t age = 1; age <= m_sums.size(); ++age) {
            const Kept& kept = m_sums[(m_next + m_sums.size() - age) % m_sums.size()];
            if (kept.hash != hash || kept.sum.empty() || !SameText(kept.identity, identity)) continue;
            return SameText(kept.sum, sum) ? 1 : 0;
        }
        return -1;
    }
    void Keep(const std::wstring& identity, std::wstring_view sum)
    {
        const std::size_t hash = HashOf(identity.data(), identity.size());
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
    // Over the characters' values, so that an ASCII text hashes alike as bytes or as wide text.
    template <class Char>
    static std::size_t HashOf(const Char* text, std::size_t length)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = 0; i < length; ++i) {
            hash ^= static_cast<std::uint32_t>(text[i]);
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
    static bool SameText(std::wstring_view wide, std::string_view ascii)
    {
        if (wide.size() != ascii.size()) return false;
        for (std::size_t i = 0; i < wide.size(); ++i)
            if (wide[i] != static_cast<wchar_t>(static_cast<unsigned char>(ascii[i]))) return false;
        return true;
    }

    std::mutex m_lock;
    std::array<Kept, 8> m_sums;
    std::size_t m_next { 0 };
};

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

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

// The sum as 32 upper-case hexadecimal digits and a terminating zero.
using SumText = std::array<wchar_t, 33>;

void ComputeCheckSum(std::wstring_view identity, SumText& hex)
{
    constexpr std::wstring_view head = TradePlanSealHead, tail = TradePlanSealTail;
    constexpr std::wstring_view open = L"\"", close = L"\"\n", null = L"null\n";
    constexpr std::size_t fixed = head.size() + open.size() + close.size() + tail.size() + null.size();
    // A GUID's text and a little more fit on the stack.
    char room[2 * (fixed + 64)];
    std::string written;
    const char* bytes = room;
    std::size_t length = 0;
    if (identity.size() <= 64 && WrittenAsItStands(identity)) {
        // Every id this account makes: its text needs no writer and no conversion.
        char* at = PutUtf16LE(room, head);
        at = PutUtf16LE(at, open);
        at = PutUtf16LE(at, identity);
        at = PutUtf16LE(at, close);
        at = PutUtf16LE(at, tail);
        at = PutUtf16LE(at, null);
        length = static_cast<std::size_t>(at - room);
    } else {
        written = platform::WideToUtf16LE(std::wstring(TradePlanSealHead) +
                                          Json::Value(std::wstring(identity)).toFastString() + TradePlanSealTail +
                                          Json::Value().toFastString());
        bytes = written.data();
        length = written.size();
    }
    static constexpr wchar_t Digits[] = L"0123456789ABCDEF";
    const auto digest = Utility::Md5Digest(reinterpret_cast<const std::uint8_t*>(bytes), length);
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = Digits[digest[i] >> 4];
        hex[2 * i + 1] = Digits[digest[i] & 15];
    }
    hex[32] = L'\0';
}

}  // namespace

std::wstring TradePlanCheckSum(const std::wstring& identity)
{
    std::wstring sum;
    if (Recent().Find(identity, sum)) return sum;
    SumText hex;
    ComputeCheckSum(identity, hex);
    Recent().Keep(identity, hex.data());
    return hex.data();
}

Json::Value NewTradePlanID()
{
    // Made on a copy of its members in place: no name looked up.
    static const RecordBlank blank { L"Type", L"Identity", L"CheckSum" };
    static const Json::Value planType(L"PlanID");
    const std::wstring identity = CreateGuidString();
    // A new identity has no kept sum to look for.
    SumText hex;
    ComputeCheckSum(identity, hex);
    Recent().Keep(identity, hex.data());
    Json::Value values[] = { planType, Json::Value(identity), Json::Value(hex.data()) };
    return blank.Make(values);
}

bool IsValidTradePlanID(const Json::Value& id)
{
    if (!id.isObject()) return false;
    static const Json::Value planType(L"PlanID");
    constexpr std::wstring_view typeName = L"Type";
    const Json::Value* type = id.find(typeName.data(), typeName.data() + typeName.size());
    if (!type || *type != planType) return false;
    // An id this account made holds both texts as ASCII bytes, its sum kept since: compared in place.
    Json::MemberView identity, sum;
    Json::ViewMembers(id, L"Identity", L"CheckSum", identity, sum);
    if (identity.isString && identity.text.bytes && sum.isString && sum.text.bytes) {
        const std::string_view identityBytes(identity.text.bytes, identity.text.length);
        if (IsAscii(identityBytes)) {
            const int kept = Recent().Check(identityBytes, std::string_view(sum.text.bytes, sum.text.length));
            if (kept >= 0) return kept == 1;
        }
    }
    return StringMember(id, L"CheckSum") == TradePlanCheckSum(StringMember(id, L"Identity"));
}

}  // namespace Veko::Account
