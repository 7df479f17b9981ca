/*
 * Converts text between wide strings, which hold one code point per wchar_t, and UTF-8, UTF-16,
 * GBK and a few other code pages. The code page functions first resolve CP_ACP to the process-wide
 * setting, then pick one of three routes: the hand-written UTF-8 coder, look-up tables for GBK, or
 * iconv for whatever IconvName can name. Malformed or unmappable text is replaced and conversion
 * goes on, so a false result means that no converter exists for the code page. The shared state is
 * the atomic code page number and the GBK tables, which are built on first use and only read
 * afterwards.
 */
#include "platform/codec.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// What CP_ACP stands for. Relaxed loads and stores are enough, since no other data is published
// through this number.
std::atomic<unsigned> g_ansiCodePage { CP_GBK };

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Appends one to four bytes. Surrogates and values above 0x10FFFF are turned into U+FFFD first, so
// the output stays valid UTF-8. U+4E2D takes the three-byte branch: 0xE0|4, 0x80|0x38, 0x80|0x2D,
// which is E4 B8 AD.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character at `i`; a malformed sequence yields U+FFFD and consumes its maximal
// valid prefix (at least one byte), as MultiByteToWideChar does.
char32_t DecodeUtf8(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t c = 0;
    // Allowed range of the second byte only; later bytes use 80..BF. The narrowed cases below
    // refuse overlong forms (E0, F0), encoded surrogates (ED) and values above U+10FFFF (F4). C0
    // and C1 could only start overlong forms, so they fall to the final else.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++i;
        return kReplacement;
    }
    size_t j = i + 1;
    for (int k = 1; k < len; ++k, ++j) {
        if (j >= s.size()) {
            i = j;
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(s[j]);
        const unsigned char l = (k == 1) ? lo : 0x80;
        const unsigned char h = (k == 1) ? hi : 0xBF;
        if (b < l || b > h) {
            i = j;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i = j;
    return c;
}

// Runs the whole input through a fresh descriptor, one stack buffer at a time. `fallback` is
// appended as it is, so it must already be in the target encoding; `unit` is how many input bytes
// are dropped per error: 4 for UTF-32LE, 1 for code page bytes. Returns false, leaving `out`
// untouched, if iconv cannot open the conversion.
bool IconvConvert(const char* to, const char* from, std::string_view in, std::string& out,
                  std::string_view fallback, size_t unit)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    out.reserve(in.size() * 2);
    char buf[4096];
    auto* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof(buf);
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Must come before the error check: iconv may have written good characters before it
        // stopped, and they belong ahead of the replacement.
        out.append(buf, static_cast<size_t>(outPtr - buf));
        if (r != static_cast<size_t>(-1)) continue;
        // The buffer filled up, which is not an error in the text; inPtr and inLeft already point
        // at the remainder.
        if (errno == E2BIG) continue;
        // Invalid or incomplete input: replace one unit and go on.
        out.append(fallback);
        // A tail shorter than one unit is dropped whole, which brings inLeft to 0 and ends the
        // loop.
        const size_t skip = inLeft < unit ? inLeft : unit;
        inPtr += skip;
        inLeft -= skip;
        // Returns the descriptor to its initial state, so that the failed sequence does not affect
        // what follows.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return true;
}

// One character as the four UTF-32LE bytes iconv is given.
void PutUtf32(wchar_t wc, char* b)
{
    char32_t c = static_cast<char32_t>(wc);
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
    b[0] = static_cast<char>(c & 0xFF);
    b[1] = static_cast<char>((c >> 8) & 0xFF);
    b[2] = static_cast<char>((c >> 16) & 0xFF);
    b[3] = static_cast<char>((c >> 24) & 0xFF);
}

std::string ToUtf32Bytes(std::wstring_view text)
{
    std::string bytes(text.size() * 4, '\0');
    for (size_t i = 0; i < text.size(); ++i) PutUtf32(text[i], bytes.data() + 4 * i);
    return bytes;
}

std::wstring FromUtf32Bytes(const std::string& bytes)
{
    // The inverse of ToUtf32Bytes. Up to three stray bytes at the end are ignored. The top byte is
    // widened before the shift, because shifting an int by 24 could run into its sign bit.
    std::wstring out;
    out.reserve(bytes.size() / 4);
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        out += static_cast<wchar_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<char32_t>(p[3]) << 24));
    }
    return out;
}

// Null means unsupported, and callers report that as failure. UTF-8 is not listed because callers
// handle it before asking.
const char* IconvName(unsigned codePage)
{
    switch (codePage) {
    case CP_GBK: return "GBK";
    case 54936: return "GB18030";
    case 950: return "BIG5";
    case 932: return "SHIFT_JIS";
    case 1252: return "CP1252";
    case 20127: return "ASCII";
    default: return nullptr;
    }
}

// GBK through tables that iconv fills once: the same mapping as iconv's, without its
// per-character cost. A bad pair gives U+FFFD and skips its first byte, as the iconv path does.
// Pairs are indexed by both bytes at once, so one look-up answers whether a pair is valid.
constexpr unsigned kPairCount = 65536;
// The trail byte goes in the high half: lead B0, trail A1 gives index A1B0. The codes in
// GbkTables::encode use the opposite order, B0A1, so the two must not be mixed.
constexpr unsigned PairIndex(unsigned lead, unsigned trail) { return trail << 8 | lead; }

struct GbkTables {
    std::uint16_t single[256] {};        // 0: not a character on its own (0x00 is handled as ASCII)
    std::vector<std::uint16_t> pair;     // PairIndex(lead, trail) -> BMP code point, 0 when invalid
    std::uint8_t lead[256] {};           // 1 for a byte that starts a pair
    // The value alone tells the length: pairs start at 0x8140, so a code below 0x100 is one byte.
    // GbkCode and AppendGbk rely on this.
    std::vector<std::uint16_t> encode;   // BMP code point -> byte or (lead << 8 | trail), 0 when unmappable
};

// Fills decoding and encoding tables together. The order matters: single bytes first, as they
// decide which bytes can lead a pair, then pairs, then the encodings of high single bytes.
const GbkTables* BuildGbkTables()
{
    auto* t = new GbkTables;
    t->pair.assign(kPairCount, 0);
    t->encode.assign(65536, 0);
    for (unsigned b = 0; b < 0x80; ++b) {
        t->single[b] = static_cast<std::uint16_t>(b);
        t->encode[b] = static_cast<std::uint16_t>(b);
    }
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    // Without iconv's GBK the tables hold ASCII alone: other bytes decode to U+FFFD and other
    // characters encode to '?'.
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    // Decodes one isolated sequence. The result is 0 unless all input was used and exactly one
    // code point came out. The UTF-32LE bytes are written straight into a char32_t, which relies
    // on a little-endian host.
    auto decode = [cd](const unsigned char* in, size_t len) -> char32_t {
        char32_t c = 0;
        auto* inPtr = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
        auto* outPtr = reinterpret_cast<char*>(&c);
        size_t inLeft = len, outLeft = sizeof(c);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        return (r == static_cast<size_t>(-1) || inLeft != 0 || outLeft != 0) ? 0 : c;
    };
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const unsigned char one = static_cast<unsigned char>(b);
        const char32_t c = decode(&one, 1);
        if (c && c < 0x10000) t->single[b] = static_cast<std::uint16_t>(c);
    }
    // One iconv call per lead byte over all its trail bytes; a bad pair is stepped over.
    for (unsigned lead = 0x81; lead < 0xFF; ++lead) {
        // A byte that is a character by itself cannot also lead a pair.
        if (t->single[lead]) continue;
        // Trail bytes 0x40 to 0xFE make 0xBF pairs, all with the same lead byte.
        unsigned char pairs[2 * 0xBF];
        for (unsigned trail = 0x40; trail < 0xFF; ++trail) {
            pairs[2 * (trail - 0x40)] = static_cast<unsigned char>(lead);
            pairs[2 * (trail - 0x40) + 1] = static_cast<unsigned char>(trail);
        }
        size_t at = 0;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (at < sizeof(pairs)) {
            char32_t chars[0xBF];
            auto* inPtr = reinterpret_cast<char*>(pairs + at);
            auto* outPtr = reinterpret_cast<char*>(chars);
            size_t inLeft = sizeof(pairs) - at, outLeft = sizeof(chars);
            const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            const size_t done = static_cast<size_t>(inPtr - reinterpret_cast<char*>(pairs + at));
            const size_t produced = (sizeof(chars) - outLeft) / sizeof(char32_t);
            // Only whole pairs that gave one character each are taken into the table.
            if (done == produced * 2) {
                for (size_t k = 0; k < produced; ++k) {
                    const char32_t c = chars[k];
                    // The tables have 16-bit entries and use 0 for "none", so neither 0 nor a
                    // character beyond the BMP can be stored.
                    if (c == 0 || c >= 0x10000) continue;
                    const auto code = static_cast<std::uint16_t>(lead << 8 | pairs[at + 2 * k + 1]);
                    t->pair[PairIndex(lead, pairs[at + 2 * k + 1])] = static_cast<std::uint16_t>(c);
                    // If several pairs decode to the same character, the lowest code is kept,
                    // since pairs are visited in ascending order. ASCII entries were set earlier
                    // and are kept too.
                    if (!t->encode[c]) t->encode[c] = code;
                }
            } else {
                // Unexpected shape: take the pairs one by one.
                for (size_t k = 0; k * 2 < done; ++k) {
                    const char32_t c = decode(pairs + at + 2 * k, 2);
                    if (!c || c >= 0x10000) continue;
                    const auto code = static_cast<std::uint16_t>(lead << 8 | pairs[at + 2 * k + 1]);
                    t->pair[PairIndex(lead, pairs[at + 2 * k + 1])] = static_cast<std::uint16_t>(c);
                    if (!t->encode[c]) t->encode[c] = code;
                }
            }
            // Rounds up to a whole pair, so that `at` stays on a lead byte: done = 4 advances by
            // 4, done = 5 by 6.
            at += (done + 1) / 2 * 2;
            if (r == static_cast<size_t>(-1)) {
                at += 2;  // the pair at `at` is not a character
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }
    for (unsigned b = 0; b < 0x100; ++b) {
        t->lead[b] = b >= 0x81 && b <= 0xFE && !t->single[b];
    }
    // Runs after the pairs, so a high single byte is used for encoding only where no pair gives
    // that character.
    for (unsigned b = 0x80; b < 0x100; ++b) {
        if (t->single[b] && !t->encode[t->single[b]]) t->encode[t->single[b]] = static_cast<std::uint16_t>(b);
    }
    iconv_close(cd);
    return t;
}

// The static is initialised once even if several threads arrive together. The tables are never
// freed, so they remain usable while other static objects are being destroyed.
const GbkTables& Gbk()
{
    static const GbkTables* tables = BuildGbkTables();
    return *tables;
}

// Bytes of 0x80 and above, eight at a time: each byte lane counts up to 255 before the
// lanes are summed.
size_t CountHighBytes(const unsigned char* p, size_t n)
{
    // A 1 in each byte, to keep the top bit of every input byte after the shift by 7.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow16 = 0x00FF00FF00FF00FFull;
    size_t high = 0;
    size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t lanes = 0;
        // At most 255 rounds of eight bytes, 2040 in all, before the lanes are emptied; one more
        // round could carry a lane into its neighbour.
        const size_t end = n - i > 8 * 255 ? i + 8 * 255 : n;
        for (; i + 8 <= end; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, p + i, sizeof(v));
            lanes += (v >> 7) & kOnes;
        }
        // Adds neighbouring byte lanes into four 16-bit sums of at most 510. The multiplication
        // then gathers all four in the top 16 bits, where the largest total, 2040, fits.
        const std::uint64_t pairs = (lanes & kLow16) + ((lanes >> 8) & kLow16);
        high += static_cast<size_t>((pairs * 0x0001000100010001ull) >> 48);
    }
    for (; i < n; ++i) high += p[i] >> 7;
    return high;
}

// Decodes up to `room` characters from p[i..n) into `o`; returns how many, advancing `i`.
size_t DecodeGbkChunk(const GbkTables& t, const unsigned char* p, size_t n, size_t& i, wchar_t* o, size_t room)
{
    size_t count = 0;
    const size_t stop = n - 1;  // the last byte is taken on its own below
    // Branches pick the step, so the next byte's position never waits for a table
    // look-up; runs of ASCII go eight bytes at a time.
    while (i < stop && count + 8 <= room) {
        const unsigned b0 = p[i];
        const unsigned b1 = p[i + 1];
        if (((b0 | b1) & 0x80) == 0) {
            // Starts with every high bit set, so when fewer than eight bytes remain the ASCII test
            // below fails and the two-byte step is taken.
            std::uint64_t v = 0x8080808080808080ull;
            if (i + 8 <= n) std::memcpy(&v, p + i, sizeof(v));
            if ((v & 0x8080808080808080ull) == 0) {
                for (int k = 0; k < 8; ++k) o[count + k] = static_cast<wchar_t>(p[i + k]);
                count += 8;
                i += 8;
                continue;
            }
            o[count] = static_cast<wchar_t>(b0);
            o[count + 1] = static_cast<wchar_t>(b1);
            count += 2;
            i += 2;
            continue;
        }
        // b1 is a high byte here, so only b0 is consumed; b1 may be the lead of the next pair.
        if (b0 < 0x80) {
            o[count++] = static_cast<wchar_t>(b0);
            ++i;
            continue;
        }
        const unsigned c = t.pair[PairIndex(b0, b1)];
        if (c) {
            o[count++] = static_cast<wchar_t>(c);
            i += 2;
            continue;
        }
        if (!t.lead[b0] && t.single[b0]) {
            o[count++] = static_cast<wchar_t>(t.single[b0]);
            ++i;
            continue;
        }
        o[count++] = static_cast<wchar_t>(kReplacement);  // a bad byte or pair: skip one byte
        ++i;
    }
    // Skipped when the last step already consumed the final byte, leaving i == n. If the chunk is
    // full, the byte waits for the next call. A lead byte here has no partner and becomes U+FFFD.
    if (i == stop && count < room) {
        const unsigned b = p[i++];
        o[count++] = static_cast<wchar_t>(b < 0x80 ? b : (t.single[b] ? t.single[b] : kReplacement));
    }
    return count;
}

std::wstring DecodeGbk(std::string_view bytes)
{
    const GbkTables& t = Gbk();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    std::wstring out;
    if (n == 0) return out;
    // Valid Chinese text has two high bytes per character, so this is the exact length or
    // near it. The result is filled by appending chunks rather than zero-filled and then
    // written: fresh memory is costly to touch, once is enough.
    out.reserve(n - CountHighBytes(p, n) / 2);
    wchar_t chunk[4096];
    size_t i = 0;
    while (i < n) out.append(chunk, DecodeGbkChunk(t, p, n, i, chunk, std::size(chunk)));
    return out;
}

// Returns one byte below 0x100, or lead and trail at or above it. ASCII is answered before the
// table so that NUL, whose entry is 0, is not taken for unmappable. Surrogates, characters beyond
// the BMP and those without a GBK code become '?'.
std::uint16_t GbkCode(const GbkTables& t, wchar_t wc)
{
    const auto c = static_cast<char32_t>(wc);
    if (c < 0x80) return static_cast<std::uint16_t>(c);
    const std::uint16_t code = c < 0x10000 && !IsSurrogate(c) ? t.encode[c] : 0;
    return code ? code : static_cast<std::uint16_t>('?');
}

// Measures first, then writes through a raw pointer with no bounds check. Both passes must get
// their lengths from GbkCode, or the writes would not match the resized string. Existing content
// of `out` is kept.
void AppendGbk(const GbkTables& t, std::wstring_view text, std::string& out)
{
    size_t size = text.size();
    for (wchar_t wc : text) size += GbkCode(t, wc) >= 0x100;
    const size_t at = out.size();
    out.resize(at + size);
    auto* o = reinterpret_cast<unsigned char*>(out.data() + at);
    for (wchar_t wc : text) {
        const std::uint16_t code = GbkCode(t, wc);
        if (code >= 0x100) *o++ = static_cast<unsigned char>(code >> 8);
        *o++ = static_cast<unsigned char>(code & 0xFF);
    }
}

std::string EncodeGbk(std::wstring_view text)
{
    std::string out;
    AppendGbk(Gbk(), text, out);
    return out;
}

// Wide text through an open descriptor from UTF-32LE, as IconvConvert does it: a unit the
// code page cannot hold becomes '?'. The text goes in pieces from the stack.
void AppendThroughIconv(iconv_t cd, std::wstring_view text, std::string& out)
{
    // The descriptor is reused between calls, so each one begins from the initial state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char units[1024];
    char buf[4096];
    size_t done = 0;
    while (done < text.size()) {
        // Up to 256 characters per piece, each exactly four bytes, so no character is cut at a
        // piece boundary.
        const size_t count = std::min(text.size() - done, sizeof(units) / 4);
        for (size_t i = 0; i < count; ++i) PutUtf32(text[done + i], units + 4 * i);
        done += count;
        auto* inPtr = units;
        size_t inLeft = count * 4;
        while (inLeft > 0) {
            char* outPtr = buf;
            size_t outLeft = sizeof(buf);
            const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buf, static_cast<size_t>(outPtr - buf));
            if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
            out += '?';
            const size_t skip = inLeft < 4 ? inLeft : 4;
            inPtr += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

}  // namespace

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) AppendUtf8(out, static_cast<char32_t>(wc));
    return out;
}

// Each decoded character consumes at least one byte, so the reservation is an upper limit and the
// loop always ends.
std::wstring Utf8ToWide(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) out += static_cast<wchar_t>(DecodeUtf8(bytes, i));
    return out;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF) c = kReplacement;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);  // a lone surrogate keeps its unit
        }
    }
    return out;
}

// Joins a high surrogate with the low one right after it: D83D DE00 gives 0x10000 + 0xF400 + 0x200
// = U+1F600. An unpaired surrogate passes through unchanged, as in WideToUtf16.
std::wstring Utf16ToWide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

std::string WideToUtf16LE(std::wstring_view text)
{
    size_t units = text.size();
    // One extra unit for each character that needs a surrogate pair. Values above 0x10FFFF count
    // once, as they become a single U+FFFD. The count must agree with the branches below, because
    // `put` does not check bounds.
    for (wchar_t wc : text) units += static_cast<char32_t>(wc) >= 0x10000 && static_cast<char32_t>(wc) <= 0x10FFFF;
    std::string out(units * 2, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    auto put = [&o](char32_t u) {
        *o++ = static_cast<unsigned char>(u & 0xFF);
        *o++ = static_cast<unsigned char>(u >> 8);
    };
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        if (c < 0x10000) {
            put(c);  // a lone surrogate keeps its unit
        } else if (c <= 0x10FFFF) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(kReplacement);
        }
    }
    return out;
}

// Units are read in place; a high surrogate followed by a low one makes one character.
template <class Emit>
void ForEachUtf16LE(std::string_view bytes, Emit emit)
{
    // An odd final byte is ignored. Units are put together from single bytes, so the input needs
    // no alignment.
    const size_t units = bytes.size() / 2;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < units; ++i) {
        const char32_t u = p[2 * i] | (p[2 * i + 1] << 8);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t next = p[2 * i + 2] | (p[2 * i + 3] << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                emit(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        emit(u);  // a lone surrogate keeps its unit
    }
}

// Widens `units` UTF-16LE units one for one; true when a surrogate was among them.
[[gnu::optimize("O3")]] bool WidenUnits(const unsigned char* p, size_t units, wchar_t* out)
{
    unsigned surrogate = 0;
    for (size_t i = 0; i < units; ++i) {
        const unsigned u = p[2 * i] | (p[2 * i + 1] << 8);
        // Masking to the top five bits matches D800..DFFF in one test. The result is accumulated
        // instead of branched on, which keeps the loop simple enough to vectorise.
        surrogate |= (u & 0xF800) == 0xD800;
        out[i] = static_cast<wchar_t>(u);
    }
    return surrogate != 0;
}

std::wstring Utf16LEToWide(std::string_view bytes)
{
    const size_t units = bytes.size() / 2;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Text without surrogates converts unit for unit; the rare other case starts over.
    std::wstring out(units, L'\0');
    if (!WidenUnits(p, units, out.data())) return out;
    wchar_t* o = out.data();
    // Writes over the same buffer from the start. Pairs only shrink the text, so there are never
    // more characters than units, and the resize cuts off what is left over.
    ForEachUtf16LE(bytes, [&o](char32_t c) { *o++ = static_cast<wchar_t>(c); });
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

unsigned GetAnsiCodePage() { return g_ansiCodePage.load(std::memory_order_relaxed); }

void SetAnsiCodePage(unsigned codePage)
{
    // CP_ACP is ignored because it means "use this setting" and would resolve to itself. Other
    // numbers are stored unchecked; an unsupported one shows up later as a failed conversion.
    if (codePage != CP_ACP) g_ansiCodePage.store(codePage, std::memory_order_relaxed);
}

// `out` is replaced, and is left empty when the code page is unsupported. What the target cannot
// hold becomes '?' on the GBK and iconv routes.
bool WideToCodePage(unsigned codePage, std::wstring_view text, std::string& out)
{
    out.clear();
    if (codePage == CP_ACP) codePage = GetAnsiCodePage();
    if (codePage == CP_UTF8) {
        out = WideToUtf8(text);
        return true;
    }
    if (codePage == CP_GBK) {
        out = EncodeGbk(text);
        return true;
    }
    const char* name = IconvName(codePage);
    if (!name) return false;
    return IconvConvert(name, "UTF-32LE", ToUtf32Bytes(text), out, "?", 4);
}

bool CodePageToWide(unsigned codePage, std::string_view bytes, std::wstring& out)
{
    out.clear();
    if (codePage == CP_ACP) codePage = GetAnsiCodePage();
    if (codePage == CP_UTF8) {
        out = Utf8ToWide(bytes);
        return true;
    }
    if (codePage == CP_GBK) {
        out = DecodeGbk(bytes);
        return true;
    }
    const char* name = IconvName(codePage);
    if (!name) return false;
    std::string utf32;
    // U+FFFD as UTF-32LE bytes. The length is passed explicitly below, since the zero bytes would
    // otherwise end the string early.
    const char replacement[4] = { '\xFD', '\xFF', 0, 0 };
    if (!IconvConvert("UTF-32LE", name, bytes, utf32, std::string_view(replacement, 4), 1)) return false;
    out = FromUtf32Bytes(utf32);
    return true;
}

// Reads the code page once, so a later SetAnsiCodePage does not affect this object. The converter
// is opened here and reused by each Append, which saves an iconv_open per call.
AnsiAppender::AnsiAppender() : m_codePage(GetAnsiCodePage())
{
    if (m_codePage == CP_UTF8 || m_codePage == CP_GBK) return;
    const char* name = IconvName(m_codePage);
    if (!name) return;
    iconv_t cd = iconv_open(name, "UTF-32LE");
    if (cd != reinterpret_cast<iconv_t>(-1)) m_converter = cd;
}

AnsiAppender::~AnsiAppender()
{
    if (m_converter) iconv_close(static_cast<iconv_t>(m_converter));
}

// Adds to `out` without clearing it, and adds nothing if no converter could be opened. The iconv
// descriptor carries state, so one object must not be used by two threads at the same time.
void AnsiAppender::Append(std::wstring_view text, std::string& out)
{
    if (m_codePage == CP_GBK) {
        AppendGbk(Gbk(), text, out);
    } else if (m_codePage == CP_UTF8) {
        for (wchar_t wc : text) AppendUtf8(out, static_cast<char32_t>(wc));
    } else if (m_converter) {
        AppendThroughIconv(static_cast<iconv_t>(m_converter), text, out);
    }
}

// The success flag is dropped: an unsupported code page gives an empty string, just as empty input
// does. AnsiToWide behaves the same way.
std::string WideToAnsi(std::wstring_view text)
{
    std::string out;
    WideToCodePage(CP_ACP, text, out);
    return out;
}

std::wstring AnsiToWide(std::string_view bytes)
{
    std::wstring out;
    CodePageToWide(CP_ACP, bytes, out);
    return out;
}

// Uses GBK whatever the process-wide code page is.
std::string WideToGbk(std::wstring_view text)
{
    std::string out;
    WideToCodePage(CP_GBK, text, out);
    return out;
}

std::wstring GbkToWide(std::string_view bytes)
{
    std::wstring out;
    CodePageToWide(CP_GBK, bytes, out);
    return out;
}

}  // namespace platform
