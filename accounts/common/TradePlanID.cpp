#include "common/TradePlanID.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/RecordBlank.h"
#include "platform/codec.h"
#include "platform/sysinfo.h"
#include "sdk/codec/md5.h"
#include "sdk/json/value_text.h"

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
// newest first: the check after a plan is made finds it at once. An entry holds both texts as
// bytes in its own room, two cache lines with no block of their own to reach; an identity that
// does not fit there, or is not ASCII, is not kept (its sum is made again when asked for).
class RecentSums {
public:
    bool Find(const std::wstring& identity, std::wstring& sum)
    {
        if (!Fits(std::wstring_view(identity))) return false;
        const std::size_t hash = HashOf(identity.data(), identity.size());
        std::lock_guard guard(m_lock);
        const Kept* kept = Newest(hash, identity);
        if (!kept) return false;
        sum.assign(kept->sum, kept->sum + SumLength);
        return true;
    }
    // For an identity of ASCII bytes, as a record holds it: 1 when its kept sum is `sum`, 0 when
    // it is another, -1 when none is kept. Read in place: no text is made.
    int Check(std::string_view identity, std::string_view sum)
    {
        if (identity.size() > IdentityRoom) return -1;
        const std::size_t hash = HashOf(identity.data(), identity.size());
        std::lock_guard guard(m_lock);
        const Kept* kept = Newest(hash, identity);
        if (!kept) return -1;
        return sum == std::string_view(kept->sum, SumLength) ? 1 : 0;
    }
    // `sum` is 32 hexadecimal digits.
    template <class Char>
    void Keep(std::basic_string_view<Char> identity, std::basic_string_view<Char> sum)
    {
        if (!Fits(identity) || sum.size() != SumLength) return;
        const std::size_t hash = HashOf(identity.data(), identity.size());
        std::lock_guard guard(m_lock);
        Kept& kept = m_sums[m_next];
        kept.hash = hash;
        kept.length = static_cast<std::uint8_t>(identity.size());
        for (std::size_t i = 0; i < identity.size(); ++i) kept.identity[i] = static_cast<char>(identity[i]);
        for (std::size_t i = 0; i < SumLength; ++i) kept.sum[i] = static_cast<char>(sum[i]);
        m_next = (m_next + 1) % m_sums.size();
    }

private:
    static constexpr std::size_t SumLength = 32;
    // A GUID's text is 36 characters.
    static constexpr std::size_t IdentityRoom = 80;
    struct alignas(64) Kept {
        std::size_t hash { 0 };
        // 0 while the entry is unused: an empty identity is not kept.
        std::uint8_t length { 0 };
        char identity[IdentityRoom];
        char sum[SumLength];
    };
    static_assert(sizeof(Kept) == 128);

    template <class Char>
    static bool Fits(std::basic_string_view<Char> identity)
    {
        if (identity.empty() || identity.size() > IdentityRoom) return false;
        for (const Char c : identity)
            if (c < 1 || c > 0x7F) return false;
        return true;
    }
    template <class Text>
    const Kept* Newest(std::size_t hash, const Text& identity) const
    {
        for (std::size_t age = 1; age <= m_sums.size(); ++age) {
            const Kept& kept = m_sums[(m_next + m_sums.size() - age) % m_sums.size()];
            if (kept.hash != hash || kept.length == 0 || !SameText(kept, identity)) continue;
            return &kept;
        }
        return nullptr;
    }
    // Over the characters' values, so that an ASCII text hashes alike as bytes or as wide text.
    template <class Char>
    static std::size_t HashOf(const Char* text, std::size_t length)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = 0; i < length; ++i) {
            hash ^= static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
    template <class Text>
    static bool SameText(const Kept& kept, const Text& text)
    {
        if (text.size() != kept.length) return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (static_cast<wchar_t>(static_cast<unsigned char>(kept.identity[i])) != static_cast<wchar_t>(text[i]))
                return false;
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
template <class Char>
char* PutUtf16LE(char* at, std::basic_string_view<Char> ascii)
{
    for (const Char c : ascii) {
        *at++ = static_cast<char>(c);
        *at++ = '\0';
    }
    return at;
}

// The sum as 32 upper-case hexadecimal digits and a terminating zero.
template <class Char>
using SumText = std::array<Char, 33>;

// Of an identity the writer puts between its quotes as it stands (see WrittenAsItStands).
template <class Char>
std::array<std::uint8_t, 16> DigestOfPlainIdentity(std::basic_string_view<Char> identity)
{
    constexpr std::wstring_view head = TradePlanSealHead, tail = TradePlanSealTail;
    constexpr std::wstring_view open = L"\"", close = L"\"\n", null = L"null\n";
    constexpr std::size_t fixed = head.size() + open.size() + close.size() + tail.size() + null.size();
    // A GUID's text and a little more fit on the stack.
    char room[2 * (fixed + 64)];
    char* at = PutUtf16LE(room, head);
    at = PutUtf16LE(at, open);
    at = PutUtf16LE(at, identity);
    at = PutUtf16LE(at, close);
    at = PutUtf16LE(at, tail);
    at = PutUtf16LE(at, null);
    return Utility::Md5Digest(reinterpret_cast<const std::uint8_t*>(room), static_cast<std::size_t>(at - room));
}

template <class Char>
void PutSum(const std::array<std::uint8_t, 16>& digest, SumText<Char>& hex)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = static_cast<Char>(Digits[digest[i] >> 4]);
        hex[2 * i + 1] = static_cast<Char>(Digits[digest[i] & 15]);
    }
    hex[32] = Char(0);
}

void ComputeCheckSum(std::wstring_view identity, SumText<wchar_t>& hex)
{
    if (identity.size() <= 64 && WrittenAsItStands(identity)) {
        // Every id this account makes: its text needs no writer and no conversion.
        PutSum(DigestOfPlainIdentity(identity), hex);
        return;
    }
    const std::string written = platform::WideToUtf16LE(std::wstring(TradePlanSealHead) +
                                                        Json::Value(std::wstring(identity)).toFastString() +
                                                        TradePlanSealTail + Json::Value().toFastString());
    PutSum(Utility::Md5Digest(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()), hex);
}

}  // namespace

std::wstring TradePlanCheckSum(const std::wstring& identity)
{
    std::wstring sum;
    if (Recent().Find(identity, sum)) return sum;
    SumText<wchar_t> hex;
    ComputeCheckSum(identity, hex);
    Recent().Keep(std::wstring_view(identity), std::wstring_view(hex.data(), 32));
    return hex.data();
}

Json::Value NewTradePlanID()
{
    // Made on a copy of its members in place: no name looked up.
    static const RecordBlank blank { L"Type", L"Identity", L"CheckSum" };
    static const Json::Value planType(L"PlanID");
    // Both texts are made and kept as bytes: they are ASCII, and the record holds them so.
    char identity[platform::UuidTextLength];
    platform::UuidAscii(platform::NewUuid(), identity);
    const std::string_view identityText(identity, sizeof identity);
    // A new identity has no kept sum to look for.
    SumText<char> hex;
    PutSum(DigestOfPlainIdentity(identityText), hex);
    const std::string_view sumText(hex.data(), 32);
    Recent().Keep(identityText, sumText);
    Json::Value values[] = { planType, Json::Value::fromUtf8(identityText), Json::Value::fromUtf8(sumText) };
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
