#include "manage/search/SearchMatchers.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "manage/search/SearchMatching.h"
#include "sdk/ui/SearchLetters.h"

namespace zrmanage {

namespace {

using Veko::Interface::SearchResultItem;
using ItemText = std::wstring SearchItem::*;

struct Hit {
    int score { 0 };
    const SearchItem* item { nullptr };
};
using Hits = std::vector<Hit>;

// Holds the tester across the tests of a run of items, and lets go between two runs, so that
// a lock the tests need costs little per item yet is never held long.
class TestHold {
public:
    static constexpr int ItemsPerHold = 64;

    explicit TestHold(MatchTester& tester) : m_tester(tester) { m_tester.HoldForItem(); }
    ~TestHold() { m_tester.ReleaseItem(); }
    TestHold(const TestHold&) = delete;
    TestHold& operator=(const TestHold&) = delete;

    // Called before each item's tests.
    void NextItem()
    {
        if (++m_items < ItemsPerHold) return;
        m_items = 0;
        m_tester.ReleaseItem();
        m_tester.HoldForItem();
    }

private:
    MatchTester& m_tester;
    int m_items { 0 };
};

void Append(Veko::Interface::SearchResults& to, const SearchItem& item, int score)
{
    SearchResultItem result;
    ToResultItem(item, result, score);
    to.push_back(std::move(result));
}

// Score order; equal scores keep the order of the scan (the hits' order).
void AppendRanked(Veko::Interface::SearchResults& to, Hits& hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score < b.score; });
    for (const Hit& hit : hits) Append(to, *hit.item, hit.score);
}

// The first text that matches decides; limit A.
void MatchTextsLimitA(const MatchRequest& request, const SearchItems& items, std::initializer_list<ItemText> texts,
                      int flags)
{
    std::vector<Hits> byText(texts.size());
    int count = 0;
    {
        TestHold hold(request.tester);
        for (const SearchItem& item : items) {
            hold.NextItem();
            std::size_t index = 0;
            for (const ItemText text : texts) {
                int score = -1;
                if (request.tester.MatchText(item.*text, request.requestId, flags, score, request.query) == 1) {
                    if (score == 0)
                        Append(request.exact[request.position], item, 0);
                    else
                        byText[index].push_back({ score, &item });
                    if (++count > LimitAHits) return;
                    break;
                }
                ++index;
            }
        }
    }
    for (Hits& hits : byText) {
        if (!hits.empty()) AppendRanked(request.ranked[request.position], hits);
    }
}

enum class Tried { Miss, Hit, Exact };

// The best inexact score of one item over the texts tried (limit B).
class ItemScore {
public:
    explicit ItemScore(const MatchRequest& request) : m_request(request) {}

    // An inexact hit scores its score plus `extra`.
    Tried Try(const std::wstring& text, int flags, int extra)
    {
        int score = -1;
        if (m_request.tester.MatchText(text, m_request.requestId, flags, score, m_request.query) != 1) return Tried::Miss;
        if (score == 0) return Tried::Exact;
        Keep(score + extra);
        return Tried::Hit;
    }
    // A hit of the year-expanded query is never exact.
    void TryExpanded(const std::wstring& text, int flags, const std::wstring& expanded)
    {
        int score = -1;
        if (m_request.tester.MatchText(text, m_request.requestId, flags, score, expanded) == 1) Keep(score + 1);
    }
    // The smallest positive score, -1 without a hit.
    int Best() const { return m_best; }

private:
    void Keep(int score)
    {
        if (score > 0 && (m_best < 0 || score < m_best)) m_best = score;
    }

    const MatchRequest& m_request;
    int m_best { -1 };
};

// Exact hits are appended (and counted) at once; the ranked ones follow, best first, while
// fewer than 400 are listed. Only the best 400 ranked hits can ever get in, so only they are
// kept (a one-digit query hits every instrument): a bounded heap on (score, scan order).
class LimitB {
public:
    explicit LimitB(const MatchRequest& request) : m_request(request) {}

    void Exact(const SearchItem& item)
    {
        Append(m_request.exact[m_request.position], item, 0);
        ++m_count;
    }
    void Ranked(const SearchItem& item, int score)
    {
        if (score <= 0) return;
        const Kept kept { score, m_order++, &item };
        if (m_kept.size() < LimitBHits) {
            m_kept.push_back(kept);
            std::push_heap(m_kept.begin(), m_kept.end(), RanksBefore);
        } else if (RanksBefore(kept, m_kept.front())) {
            std::pop_heap(m_kept.begin(), m_kept.end(), RanksBefore);
            m_kept.back() = kept;
            std::push_heap(m_kept.begin(), m_kept.end(), RanksBefore);
        }
    }
    void Finish()
    {
        std::sort(m_kept.begin(), m_kept.end(), RanksBefore);
        auto& list = m_request.ranked[m_request.position];
        for (const Kept& kept : m_kept) {
            if (m_count >= LimitBHits) return;
            Append(list, *kept.item, kept.score);
            ++m_count;
        }
    }

private:
    struct Kept {
        int score;
        std::size_t order;
        const SearchItem* item;
    };
    // a ranks before b; the heap's front is the last-ranked hit kept.
    static bool RanksBefore(const Kept& a, const Kept& b) { return a.score != b.score ? a.score < b.score : a.order < b.order; }

    const MatchRequest& m_request;
    std::vector<Kept> m_kept;
    std::size_t m_order { 0 };
    int m_count { 0 };
};

constexpr int PrefixFlags = MatchFlags::Prefix;
constexpr int MiddleRootFlags = MatchFlags::Middle | MatchFlags::CodeRoot;
constexpr int ContractFlags = MatchFlags::Middle | MatchFlags::CodeRoot | MatchFlags::PositionOnly;

bool DigitsOnly(int classes) { return classes == CharClassDigit; }

bool HasChinese(int classes) { return classes & CharClassChinese; }

// Equal texts; a loop, as the texts are short.
bool SameText(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The item's score over its code, name, spell and (digits only) quote code: 0 exact, -1 none.
// `expanded` is the year-expanded query, empty when there is none.
int ContractScore(const MatchRequest& request, const SearchItem& item, const std::wstring& expanded)
{
    ItemScore score(request);
    const bool digits = DigitsOnly(request.classes);
    if (!HasChinese(request.classes)) {
        const Tried code = score.Try(item.Code, digits ? MiddleRootFlags : ContractFlags, 2);
        if (code == Tried::Exact) return 0;
        if (code == Tried::Miss && !digits && !expanded.empty()) score.TryExpanded(item.Code, ContractFlags, expanded);
    }
    // A quote code equal to the code can score neither better nor exact.
    if (digits && SameText(item.Target, item.Code)) return score.Best();
    if (digits) return score.Try(item.Target, MatchFlags::Middle, 5) == Tried::Exact ? 0 : score.Best();
    if (score.Try(item.Name, ContractFlags, 3) == Tried::Exact) return 0;
    if (score.Try(item.Spell, ContractFlags, 4) == Tried::Exact) return 0;
    return score.Best();
}

}  // namespace

void MatchShortcutKeys(const MatchRequest& request, const SearchItems& items)
{
    MatchTextsLimitA(request, items, { &SearchItem::Code }, PrefixFlags);
}

void MatchIndicators(const MatchRequest& request, const SearchItems& items)
{
    MatchTextsLimitA(request, items, { &SearchItem::Code }, PrefixFlags);
}

void MatchBlocks(const MatchRequest& request, const SearchItems& items)
{
    MatchTextsLimitA(request, items, { &SearchItem::Code, &SearchItem::Spell }, PrefixFlags);
}

void MatchPages(const MatchRequest& request, const SearchItems& items)
{
    MatchTextsLimitA(request, items, { &SearchItem::Code, &SearchItem::Name, &SearchItem::Spell }, PrefixFlags);
}

void MatchContracts(const MatchRequest& request, const ContractSlots& slots)
{
    std::wstring expanded = ExpandYearDigit(request.query);
    if (expanded == request.query) expanded.clear();
    LimitB results(request);
    {
        TestHold hold(request.tester);
        for (const auto& [slot, entries] : slots) {
            for (const ContractSlotEntry& entry : entries) {
                hold.NextItem();
                const int score = ContractScore(request, entry.Item, expanded);
                if (score == 0)
                    results.Exact(entry.Item);
                else
                    results.Ranked(entry.Item, score);
            }
        }
    }
    results.Finish();
}

void MatchTradeContracts(const MatchRequest& request, const SearchItems& items)
{
    if (HasChinese(request.classes)) return;
    const bool digits = DigitsOnly(request.classes);
    LimitB results(request);
    {
        TestHold hold(request.tester);
        for (const SearchItem& item : items) {
            hold.NextItem();
            ItemScore score(request);
            const bool exact = score.Try(item.Code, MiddleRootFlags, 1) == Tried::Exact ||
                               (!digits && (score.Try(item.Name, MiddleRootFlags, 2) == Tried::Exact ||
                                            score.Try(item.Spell, MiddleRootFlags, 3) == Tried::Exact));
            if (exact)
                results.Exact(item);
            else
                results.Ranked(item, score.Best());
        }
    }
    results.Finish();
}

}  // namespace zrmanage
