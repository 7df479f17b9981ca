/*
 * Compares two code spellings under a list of shortening rules. MatchCodeByRules turns each rule
 * number into a call of one matcher, and each matcher first sorts the pair into longer and
 * shorter, so the order of the arguments does not matter. The required length difference is
 * checked next, which rejects most unlike pairs before any character is compared.
 */
#include "quotetables/lookup/CodeRules.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace Veko {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

wchar_t FoldAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Compares without building the shortened text: the rules run over every item of a market.
bool EqualFolded(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::size_t FirstDigit(std::wstring_view code)
{
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (IsDigit(code[i])) return i;
    }
    // The length stands for "no digit"; it is still a valid start for substr, which then gives an
    // empty tail.
    return code.size();
}

void AppendLeg(std::wstring_view leg, std::wstring& out)
{
    std::wstring digits;
    for (const wchar_t c : leg) {
        if (IsDigit(c)) {
            digits += c;
        } else {
            out += c;
        }
    }
    // Digits move behind the other characters and lose their first, so a leg "&SR1605" becomes
    // "&SR605". A single digit vanishes altogether.
    if (!digits.empty()) out.append(digits, 1);
}

}  // namespace

bool DigitDropMatch(const std::wstring& a, const std::wstring& b, int k)
{
    if (k < 0) return false;
    const bool aLonger = a.size() > b.size();
    const std::wstring_view longer = aLonger ? a : b;
    const std::wstring_view shorter = aLonger ? b : a;
    if (longer.size() - shorter.size() != static_cast<std::size_t>(k)) return false;
    const std::size_t at = FirstDigit(shorter);
    if (FirstDigit(longer) != at) return false;
    const auto cut = static_cast<std::size_t>(k);
    // With k 1, "SR1601" and "SR601" both have their first digit at 2: the heads "SR" agree, and
    // the tail from 3 of the longer, "601", equals the shorter's tail from 2.
    return EqualFolded(shorter.substr(0, at), longer.substr(0, at)) &&
           EqualFolded(shorter.substr(at), longer.substr(at + cut));
}

bool TailMatch(const std::wstring& a, const std::wstring& b, int k)
{
    if (k < 0 || k > 4) return false;
    const bool aLonger = a.size() >= b.size();
    const std::wstring_view longer = aLonger ? a : b;
    const std::wstring_view shorter = aLonger ? b : a;
    if (longer.size() - shorter.size() != static_cast<std::size_t>(4 - k) || longer.size() < 4) return false;
    // The cut sits at a fixed distance from the end, whatever the characters are. With k 2,
    // "SR1601" has head 2 and last two "01", so it matches "SR01".
    const std::size_t head = longer.size() - 4;
    const auto tail = static_cast<std::size_t>(k);
    return EqualFolded(shorter.substr(0, head), longer.substr(0, head)) &&
           EqualFolded(shorter.substr(head), longer.substr(longer.size() - tail));
}

bool SpreadCodeMatch(const std::wstring& a, const std::wstring& b)
{
    const bool aLonger = a.size() > b.size();
    const std::wstring& longer = aLonger ? a : b;
    const std::wstring& shorter = aLonger ? b : a;
    // One digit goes from each of the two legs, hence exactly two.
    if (longer.size() - shorter.size() != 2) return false;
    return NormaliseSpreadCode(longer) == shorter;
}

std::wstring NormaliseSpreadCode(const std::wstring& code)
{
    const std::wstring_view text = code;
    // Without "&", find gives npos; the minimum turns it into the full length, leaving the second
    // leg empty.
    const std::size_t split = std::min(text.find(L'&'), text.size());
    std::wstring out;
    out.reserve(code.size());
    AppendLeg(text.substr(0, split), out);
    AppendLeg(text.substr(split), out);
    return out;
}

bool MatchCodeByRules(const std::vector<int>& rules, const std::wstring& a, const std::wstring& b)
{
    for (const int rule : rules) {
        bool match = false;
        switch (rule) {
        case 1:
            // The spread rule needs "&" in both codes; a pair with it in one only falls to the
            // plain one-digit drop.
            if (a.find(L'&') != std::wstring::npos && b.find(L'&') != std::wstring::npos) {
                match = SpreadCodeMatch(a, b);
            } else {
                match = DigitDropMatch(a, b, 1);
            }
            break;
        case 2: match = DigitDropMatch(a, b, 2); break;
        case 3: match = TailMatch(a, b, 3); break;
        case 4: match = TailMatch(a, b, 2); break;
        default: break;
        }
        if (match) return true;
    }
    return false;
}

}  // namespace Veko
