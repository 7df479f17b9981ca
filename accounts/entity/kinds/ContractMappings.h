// ContractMappings: the mapping group of a contract database (contract key -> instrument,
// matched instrument -> contract key, the MarketIDs of matched contracts) in flat storage. A
// rebuild fills one of these for the whole contract list and swaps it in, so it makes a few
// allocations per chunk of contracts instead of several per contract: contracts live in one
// chunked array, every text (exchange names aside) in chunks of characters, and the two
// look-ups are open-addressed hash tables of entry numbers.
//
// Copies share their storage (SharedChunks): a copy costs a reference per chunk, and a copy
// that changes a few keys or instruments copies only the chunks they lie in, so the tables a
// rebuild keeps and the tables in use are one storage until either changes.
//
// A contract key is its two texts, exchange and contract code, compared exactly (the key
// builder has upper-cased them). Instruments compare as STKPTR does: MarketID, then the code up
// to a NUL with A-Z folded. The first entry of a key, and of an instrument, stays.
//
// Threads: none of its own; the owner locks around every call. Copies that share chunks are
// read and written on their own threads (a shared chunk is never written).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entity/kinds/SharedChunks.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Account {

class ContractMappings {
public:
    struct Key {
        std::wstring_view exchange;
        std::wstring_view code;
    };

    // Room for `contracts` entries, so that a rebuild grows no table.
    void Reserve(std::size_t contracts);
    void Swap(ContractMappings& other) noexcept;
    // The number of keys, and each key by its number (the order in which they were entered).
    std::size_t Size() const { return entries.size(); }
    // In line, as HoldsInstrument: a rebuild asks them once per contract.
    Key KeyAt(std::size_t number) const { return Key { exchangeNames[entries[number].exchange], View(entries[number].code) }; }
    // The exchange of a key by its number; valid while this table lives and gains no exchange.
    const std::wstring& ExchangeAt(std::size_t number) const { return exchangeNames[entries[number].exchange]; }
    STKPTR InstrumentAt(std::size_t number) const { return ToSTKPTR(entries[number].instrument); }

    // A rebuild over the keys of a copy of an earlier table: while every key's instrument is
    // found again as it was (HoldsInstrument), nothing changes. At the first that differs,
    // ForgetInstruments(n) drops the reverse table, the MarketIDs and the dash candidates and
    // files the first n keys' instruments anew; SetInstrument then gives each later key its
    // instrument, as AddContract would have entered it, and RefileInstrument files one found
    // as it was.
    bool HoldsInstrument(std::size_t number, const STKPTR& instrument) const
    {
        const Instrument& held = entries[number].instrument;
        return held.marketId == instrument.MarketID && held.market == instrument.Market && held.serial == instrument.Serial &&
               SameText(View(held.vkCode), instrument.VKCode);
    }
    void ForgetInstruments(std::size_t keep);
    void SetInstrument(std::size_t number, const STKPTR& instrument);
    void RefileInstrument(std::size_t number);
    // Whether the texts hold much more than the keys and instruments use (codes that changed
    // leave their old texts behind), and the same tables with only the texts in use. Only for
    // tables made by AddContract and SetInstrument, with nothing recorded.
    bool TextsOutgrown() const;
    ContractMappings Compacted() const;
    // Only the first `keep` keys, with room for `room`: the tables entering just those keys with
    // their instruments would have made (another list that begins as the last one did). Only
    // for tables whose instruments were filed in key order (AddContract, SetInstrument and
    // RefileInstrument key after key), with nothing recorded; keys from `keep` on may be
    // unfiled since ForgetInstruments.
    void KeepFirst(std::size_t keep, std::size_t room);

    // Enters the key with `instrument` unless the key is present; true when it was entered. A
    // matched instrument of an entered key also goes into the reverse table and the MarketIDs.
    bool AddContract(std::wstring_view exchange, std::wstring_view code, const STKPTR& instrument);
    // The same; the number of the key's entry, whether entered now or present before.
    std::uint32_t EnterContract(std::wstring_view exchange, std::wstring_view code, const STKPTR& instrument);
    // Enters the key when it is absent (a present key keeps its instrument) and the instrument
    // -> key pair when the instrument is absent; the MarketIDs stay as they are.
    void RecordMatch(std::wstring_view exchange, std::wstring_view code, const STKPTR& instrument);

    // The key's instrument; false when the key is absent.
    bool FindInstrument(std::wstring_view exchange, std::wstring_view code, STKPTR& out) const;
    // The key of a matched instrument; false when none.
    bool FindKey(const STKPTR& instrument, std::wstring& exchange, std::wstring& code) const;
    bool IsMarketUsed(int marketId) const;
    const std::vector<int>& MarketIDs() const { return marketIDs; }

    // The reverse dash rule's candidates: the entries of one exchange that are still unmatched and
    // whose codes hold a "-", ascending by code. The first code that `matches` accepts gets
    // `instrument`, in both tables, and is put in `code`; false when none.
    template <typename Matches>
    bool MatchDashedOnExchange(std::wstring_view exchange, const STKPTR& instrument, Matches&& matches, std::wstring& code);

    // Every contract and instrument in turn, for reports and tests.
    void ForEachContract(const std::function<void(const Key&, const STKPTR&)>& each) const;
    void ForEachInstrument(const std::function<void(const STKPTR&, const Key&)>& each) const;

private:
    using Text = SharedTexts::Text;
    struct Instrument {
        std::int32_t marketId { -1 };
        Text vkCode;
        std::int32_t market { -1 };
        std::int32_t serial { -1 };
    };
    struct Entry {
        std::uint32_t hash { 0 };
        std::uint32_t exchange { 0 };  // index into exchangeNames
        Text code;
        Instrument instrument;
    };
    // An instrument of the reverse table and the entry whose key it maps to; the entry's own
    // instrument may differ (a listed key stays unmatched when the dash rule finds a match).
    struct Reverse {
        std::uint32_t entry { 0 };
        std::uint32_t hash { 0 };
        Instrument instrument;
    };

    std::wstring_view View(Text text) const { return texts.View(text); }
    // Codes are a few characters: compared in line, not through wmemcmp.
    static bool SameText(std::wstring_view a, std::wstring_view b)
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    Text Store(std::wstring_view text);
    STKPTR ToSTKPTR(const Instrument& instrument) const;
    // Most instruments carry their contract's own code (`code`); those share its text, and
    // one found again with the code it had (`earlier`) keeps that text.
    Instrument Keep(const STKPTR& instrument, Text code, Text earlier);
    // The exchange's index; exchangeNames.size() when absent.
    std::uint32_t FindExchange(std::wstring_view exchange) const;
    std::uint32_t AddExchange(std::wstring_view exchange);
    // The position of the key's slot (holding its entry's number + 1), or of the empty slot
    // where it would go. The table must have slots.
    std::size_t KeySlot(std::uint32_t exchange, std::wstring_view code, std::uint32_t hash) const;
    std::size_t InstrumentSlot(int marketId, std::wstring_view vkCode, std::uint32_t hash) const;
    std::uint32_t AddEntry(std::uint32_t exchange, std::wstring_view code, std::uint32_t hash, const STKPTR& instrument);
    // The reverse table and the MarketIDs for an entry's matched instrument, or the dash rule's
    // candidates for an unmatched one.
    void FileInstrument(std::uint32_t number);
    void AddReverse(std::uint32_t entry, const STKPTR& instrument);
    // The pair of an instrument already kept in the texts.
    void AddKeptReverse(std::uint32_t entry, const Instrument& instrument);
    void GrowKeys();
    void SortDashed();
    // KeepFirst by taking the keys from `keep` on out of every table. Their pairs must be the
    // reverse table's last, as AddContract and SetInstrument in key order leave them.
    void DropFrom(std::size_t keep);
    void GrowInstruments();

    // Chunks of about 8 KB: a changed key copies little, a rebuild allocates a few dozen chunks
    // and a look-up finds its chunk in line.
    SharedChunks<Entry, 8> entries;
    SharedTexts texts;
    // The characters of the keys' codes in `texts`: the texts hold at least these.
    std::size_t codeChars { 0 };
    std::vector<std::wstring> exchangeNames;
    SharedChunks<std::uint32_t, 11> keySlots;  // size a power of two, at most half full
    SharedChunks<Reverse, 8> reverse;
    SharedChunks<std::uint32_t, 11> instrumentSlots;  // numbers + 1 of reverse entries
    std::vector<int> marketIDs;  // ascending
    std::vector<std::uint32_t> dashed;  // unmatched entries holding a "-", by exchange and code
    bool dashedSorted { true };
};

template <typename Matches>
bool ContractMappings::MatchDashedOnExchange(std::wstring_view exchange, const STKPTR& instrument, Matches&& matches,
                                             std::wstring& code)
{
    const std::uint32_t index = FindExchange(exchange);
    if (index == exchangeNames.size()) return false;
    SortDashed();
    for (const std::uint32_t number : dashed) {
        const Entry& entry = entries[number];
        if (entry.exchange != index || entry.instrument.marketId >= 0) continue;
        code.assign(View(entry.code));
        if (!matches(std::as_const(code))) continue;
        const Instrument kept = Keep(instrument, entry.code, Text {});
        entries.Mutable(number).instrument = kept;
        AddReverse(number, instrument);
        return true;
    }
    return false;
}

}  // namespace Veko::Account
