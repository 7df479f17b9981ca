/*
 * Makes, checks, copies, widens, hashes, compares and frees the blocks that hold string values. A
 * maker measures its input, takes a block through takeText, writes the head with setHead and then
 * the characters with their terminator; readers get form and length back from viewText. The state
 * shared between texts is the table of wide copies, keyed by a text's address: wideText fills it
 * and marks the head, and freeText uses that mark to drop the entry before the block goes back.
 */
#include "texts.h"

#include <cstring>
#include <cwchar>
#include <mutex>
#include <unordered_map>

#include "blocks.h"
#include "json_text.h"
#include "process_wide.h"
#include "sdk/json/exceptions.h"

namespace Json::detail {
namespace {

// The head: the length in units (bytes or wide characters), the form, and whether a wide copy
// was made. A length that does not fit is counted up to the terminator.
constexpr std::uint32_t kLengthBits = kTextLengthBits;
constexpr std::uint32_t kWideForm = kTextWideForm;
constexpr std::uint32_t kWidened = kTextWidened;
constexpr std::size_t kHeadSize = sizeof(std::uint32_t);

// Drops const because wideText marks the head of a text it was given as const; the head is atomic
// so that readers may load it meanwhile.
std::atomic<std::uint32_t>& headOf(const char* text)
{
    return *reinterpret_cast<std::atomic<std::uint32_t>*>(const_cast<char*>(text));
}

// `bytes` counts the terminator but not the head, which is added here. Never returns null, so the
// makers write without a check.
char* takeText(std::size_t bytes)
{
    auto* text = static_cast<char*>(takeBlockQuickly(kHeadSize + bytes));
    if (text == nullptr)
        throwRuntimeError(L"in Json::Value::duplicateAndPrefixStringValue(): Failed to allocate string value buffer");
    return text;
}

// Starts the atomic's lifetime in the raw block, so it comes before any read of the head. A wide
// text of 5 characters gets 0x40000005. A length of 0x3FFFFFFF or more is stored as 0x3FFFFFFF,
// which sends viewText to the terminator.
void setHead(char* text, std::size_t length, std::uint32_t form)
{
    const auto bits = length < kLengthBits ? static_cast<std::uint32_t>(length) : kLengthBits;
    new (text) std::atomic<std::uint32_t>(bits | form);
}

[[noreturn]] void tooLong()
{
    throwLogicError(L"in Json::Value::duplicateAndPrefixStringValue(): length too big for prefixing");
}

// Counts the bytes that do not continue a character: "aé" is 3 bytes, one of them of the form
// 10xxxxxx, so 2.
std::size_t utf8Characters(const char* bytes, std::size_t length)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < length; ++i) count += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80;
    return count;
}

// Wide copies of UTF-8 texts that were asked for as wide characters, by text, and their count.
// One table for the process: a text widened in one library may be freed in another, and a copy
// left behind would be handed out for the next text made at its address.
struct WidenedTexts {
    // Changed under the lock, but read without it by anyTextWidened.
    std::atomic<std::size_t> count { 0 };
    std::mutex lock;
    std::unordered_map<const char*, std::wstring> copies;
};

WidenedTexts& widened()
{
    static WidenedTexts* const table = processWide<WidenedTexts>(L"WidenedTexts");
    return *table;
}

// One character's UTF-16 units against the other's; the two differ.
int compareCharacters(std::uint32_t a, std::uint32_t b)
{
    if (a < 0x10000 && b < 0x10000) return byteKey(a) < byteKey(b) ? -1 : 1;
    const wchar_t wa = static_cast<wchar_t>(a), wb = static_cast<wchar_t>(b);
    return compareUtf16Bytes(&wa, 1, &wb, 1);
}

std::wstring widen(const TextView& view)
{
    std::wstring out;
    appendWide(out, view);
    return out;
}

}  // namespace

// Null until the first look binds it; constant initialization makes it usable before any
// constructor of a static object runs.
constinit std::atomic<std::atomic<std::size_t>*> g_widenedCount { nullptr };

std::atomic<std::size_t>& bindWidenedCount() noexcept
{
    std::atomic<std::size_t>* const count = &widened().count;
    g_widenedCount.store(count, std::memory_order_relaxed);
    return *count;
}

// The limit is in characters, and there are never more of them than bytes, so the count is made
// only when the byte length exceeds it. The bytes are not checked here: a zero among them would
// cut short a text whose length does not fit the head.
char* makeUtf8Text(const char* bytes, std::size_t length)
{
    if (length > kMaxTextLength && utf8Characters(bytes, length) > kMaxTextLength) tooLong();
    char* text = takeText(length + 1);
    setHead(text, length, 0);
    std::memcpy(text + kHeadSize, bytes, length);
    text[kHeadSize + length] = '\0';
    return text;
}

bool wellFormedUtf8(const char* bytes, std::size_t length) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    // Eight bytes at a time while they are ASCII without a zero byte: most texts are.
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    for (; length - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        // A byte's high bit ends up set if it is not ASCII or is zero: 0x00 - 0x01 gives 0xFF,
        // kept by ~0x00, while 0x41 gives 0x40 & 0xBE = 0. A borrow can only spoil bytes above a
        // zero one, so the verdict on the word holds. On a break `i` stays at the word's start and
        // the loop below decides.
        if (((word | ((word - kOnes) & ~word)) & kHighs) != 0) break;
    }
    if (length - i >= 4) {
        std::uint32_t word;
        std::memcpy(&word, p + i, sizeof word);
        const auto ones = static_cast<std::uint32_t>(kOnes), highs = static_cast<std::uint32_t>(kHighs);
        if (((word | ((word - ones) & ~word)) & highs) == 0) i += 4;
    }
    while (i < length) {
        const unsigned lead = p[i];
        if (lead < 0x80) {
            if (lead == 0) return false;
            ++i;
            continue;
        }
        std::size_t more = 0;
        // Bounds of the second byte. They narrow for four leads: E0 and F0 would otherwise allow
        // overlong forms, ED surrogates, F4 code points past U+10FFFF. ED A0 80, which would be
        // U+D800, fails as A0 is above 9F.
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The length test comes first, so a sequence cut off by the end is refused before its
        // missing bytes are read.
        if (length - i <= more || p[i + 1] < low || p[i + 1] > high) return false;
        for (std::size_t k = 2; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}

char* makeText(const wchar_t* wide, std::size_t length)
{
    if (const wchar_t* zero = length ? std::wmemchr(wide, L'\0', length) : nullptr)
        length = static_cast<std::size_t>(zero - wide);
    return makeTextWithoutZero(wide, length);
}

// The first pass adds up the UTF-8 size, the second writes. One character that UTF-8 cannot carry
// drops the sum and keeps the whole text wide.
char* makeTextWithoutZero(const wchar_t* wide, std::size_t length)
{
    if (length > kMaxTextLength) tooLong();
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto u = static_cast<std::uint32_t>(wide[i]);
        if (!encodable(wide[i])) {
            char* text = takeText((length + 1) * sizeof(wchar_t));
            setHead(text, length, kWideForm);
            auto* to = reinterpret_cast<wchar_t*>(text + kHeadSize);
            std::wmemcpy(to, wide, length);
            to[length] = L'\0';
            return text;
        }
        // Must agree with putUtf8, or the second pass overruns the block: "aé€" takes 1 + 2 + 3 =
        // 6 bytes, plus the terminator.
        bytes += u < 0x80 ? 1 : (u < 0x800 ? 2 : (u < 0x10000 ? 3 : 4));
    }
    char* text = takeText(bytes + 1);
    setHead(text, bytes, 0);
    char* w = text + kHeadSize;
    for (std::size_t i = 0; i < length; ++i) w = putUtf8(w, static_cast<std::uint32_t>(wide[i]));
    *w = '\0';
    return text;
}

char* copyText(const char* from)
{
    const TextView view = viewText(from);
    const std::size_t bytes = view.bytes ? view.length + 1 : (view.length + 1) * sizeof(wchar_t);
    char* text = takeText(bytes);
    // The head is built anew rather than copied: the mark of a wide copy belongs to the source's
    // address, and the new text has no entry in the table.
    setHead(text, view.length, view.bytes ? 0 : kWideForm);
    std::memcpy(text + kHeadSize, from + kHeadSize, bytes);
    return text;
}

void freeText(char* text) noexcept
{
    if (headOf(text).load(std::memory_order_relaxed) & kWidened) {
        WidenedTexts& table = widened();
        std::lock_guard<std::mutex> guard(table.lock);
        if (table.copies.erase(text) != 0) table.count.fetch_sub(1, std::memory_order_relaxed);
    }
    // Last, because once given back the address may serve a new text, whose entry the erase above
    // would then remove.
    giveBlockQuickly(text);
}

const wchar_t* wideText(const char* text, std::size_t& length)
{
    const TextView view = viewText(text);
    if (view.wide) {
        length = view.length;
        return view.wide;
    }
    WidenedTexts& table = widened();
    // Held while widening too, so threads asking for the same text share one copy.
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.copies.find(text);
    if (found == table.copies.end()) {
        // Done before the count and the mark, so a failed allocation leaves both as they were. The
        // map never moves its elements, so the pointer returned below survives later insertions.
        found = table.copies.emplace(text, widen(view)).first;
        table.count.fetch_add(1, std::memory_order_relaxed);
        headOf(text).fetch_or(kWidened, std::memory_order_relaxed);
    }
    length = found->second.size();
    return found->second.c_str();
}

void appendWide(std::wstring& out, const TextView& text)
{
    if (text.wide) {
        out.append(text.wide, text.length);
        return;
    }
    const std::size_t at = out.size();
    // The byte length is an upper bound, as each character takes at least one byte; "é€" reserves
    // 5 places and is trimmed to 2 at the end.
    out.resize(at + text.length);
    wchar_t* w = out.data() + at;
    const char* p = text.bytes;
    const char* const end = p + text.length;
    while (p != end) *w++ = takeUtf8(p);
    out.resize(static_cast<std::size_t>(w - out.data()));
}

std::uint64_t hashText(const char* text) noexcept
{
    // Equal texts have one form, so their bytes are the same.
    const TextView view = viewText(text);
    const auto* p = view.bytes ? reinterpret_cast<const unsigned char*>(view.bytes)
                               : reinterpret_cast<const unsigned char*>(view.wide);
    std::size_t count = view.bytes ? view.length : view.length * sizeof(wchar_t);
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t h = (count + (view.bytes ? 0 : 1)) * kMultiplier;
    for (; count >= 8; count -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 29;
    }
    std::uint64_t rest = 0;
    // The 0 to 7 bytes left over, padded with zeros; the byte count mixed into the seed accounts
    // for the padding.
    std::memcpy(&rest, p, count);
    h = (h ^ rest) * kMultiplier;
    // Multiplication carries only upwards, so the high half is folded into the low bits.
    return h ^ (h >> 32);
}

bool equalLongTexts(const char* a, const char* b) noexcept
{
    const TextView x = viewText(a);
    const TextView y = viewText(b);
    // Forms are compared before lengths, since the two forms count different units.
    if ((x.bytes == nullptr) != (y.bytes == nullptr) || x.length != y.length) return false;
    const std::size_t bytes = x.bytes ? x.length : x.length * sizeof(wchar_t);
    return std::memcmp(a + kHeadSize, b + kHeadSize, bytes) == 0;
}

int compareTexts(const char* a, const char* b)
{
    const TextView x = viewText(a);
    const TextView y = viewText(b);
    if (x.bytes && y.bytes) {
        // Up to the first byte that differs the characters are the same; from the start of the
        // character that holds it, that one character decides.
        const std::size_t common = x.length < y.length ? x.length : y.length;
        // Eight bytes at a time: ids and codes share long heads ("rb2405", uuids).
        std::size_t i = 0;
        for (; common - i >= 8; i += 8) {
            std::uint64_t wx, wy;
            std::memcpy(&wx, x.bytes + i, sizeof wx);
            std::memcpy(&wy, y.bytes + i, sizeof wy);
            // A first difference in byte 2 has its lowest set bit among bits 16 to 23, and
            // dividing by 8 gives 2.
            if (wx != wy) {
                // The lowest byte of the word is the first: the lowest set bit finds it.
                i += static_cast<std::size_t>(__builtin_ctzll(wx ^ wy)) / 8;
                break;
            }
        }
        while (i < common && x.bytes[i] == y.bytes[i]) ++i;
        if (i == common) return x.length < y.length ? -1 : (x.length > y.length ? 1 : 0);
        while (i > 0 && (static_cast<unsigned char>(x.bytes[i]) & 0xC0) == 0x80) --i;
        const char* p = x.bytes + i;
        const char* q = y.bytes + i;
        return compareCharacters(static_cast<std::uint32_t>(takeUtf8(p)), static_cast<std::uint32_t>(takeUtf8(q)));
    }
    // At least one side is wide here. The other is widened into a local string, which leaves the
    // table and its head untouched and must outlive the pointers below.
    const std::wstring wx = x.wide ? std::wstring() : widen(x);
    const std::wstring wy = y.wide ? std::wstring() : widen(y);
    const wchar_t* px = x.wide ? x.wide : wx.data();
    const wchar_t* py = y.wide ? y.wide : wy.data();
    return compareUtf16Bytes(px, x.wide ? x.length : wx.size(), py, y.wide ? y.length : wy.size());
}

}  // namespace Json::detail
