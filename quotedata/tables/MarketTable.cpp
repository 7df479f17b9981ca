/*
 * Keeps the markets and their instruments in memory and moves them to and from files in the data
 * folder. MarketTable owns the MarketRecords; each of these owns its groups and its items, whose
 * memory comes from an ItemStore. An item's Serial and a market's Base.Market are positions in the
 * lists, and the code indexes map to the same positions, so a change of order has to renumber and
 * reindex. The quote snapshot holds bare quotes by position and therefore fits only the item list
 * it was saved from.
 */
#include "tables/MarketTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/core/Lock.h"
#include "tables/TableParsers.h"
#include "tables/XmlFiles.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// Also the length of one entry in the snapshot file, so a change of the struct's size makes older
// snapshots fail the size check on loading.
constexpr std::size_t QuoteSize = sizeof(DynItemData);

// Markets 100001 to 199999 are left out of the saved market file.
bool IsSavedMarket(int marketId) { return marketId < 100001 || marketId > 199999; }

std::string NarrowPath(const std::wstring& path) { return platform::WideToUtf8(path); }

// Drops the entry of `key` when it points at `itemIndex`; true when it did.
bool EraseEntryAt(std::unordered_map<std::string, int>& index, const std::string& key, int itemIndex)
{
    const auto entry = index.find(key);
    // With repeated codes the entry may belong to another item, which must keep it.
    if (entry == index.end() || entry->second != itemIndex) return false;
    index.erase(entry);
    return true;
}

}  // namespace

bool CreateDirectories(const std::wstring& folder)
{
    const std::string narrow = NarrowPath(folder);
    if (narrow.size() >= PATH_MAX) return false;
    struct stat existing {};
    // Any existing entry at this path counts as success, whether or not it is a folder.
    if (::stat(narrow.c_str(), &existing) == 0) return true;
    // Makes the missing parents from the top down: "/a/b" tries "/a", then "/a/b". Starting at 1
    // skips the leading slash, and running up to size() covers the last part, which has no slash
    // after it.
    for (std::size_t at = 1; at <= narrow.size(); ++at) {
        if (at != narrow.size() && narrow[at] != '/') continue;
        const std::string prefix = narrow.substr(0, at);
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0) continue;
        // EEXIST is no failure: someone else may have made the folder between the two calls.
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

namespace {

// Failure sticks in ok: once it is false, later calls write nothing, so a caller can write many
// pieces and check once at the end.
void WriteAll(int fd, const void* data, std::size_t size, bool& ok)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (ok && size > 0) {
        // write may take fewer bytes than offered, so the loop goes on with the rest.
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0) {
            ok = false;
            return;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

std::wstring UpperCode(const std::wstring& code)
{
    std::wstring upper = code;
    for (wchar_t& c : upper) {
        // Letters outside a to z stay as they are, whatever the locale.
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return upper;
}

// ---- ItemRecord -----------------------------------------------------------------------------

namespace {

bool IsZero(const void* bytes, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // Comparing the bytes with themselves shifted by one proves them all equal to the first, which
    // is 0. Testing for size 0 first keeps size - 1 from wrapping.
    return size == 0 || (p[0] == 0 && std::memcmp(p, p + 1, size - 1) == 0);
}

}  // namespace

ItemRecord::ItemRecord(BaseItemData&& data, const DynItemData& quote) : Data(std::move(data))
{
    // An all-zero quote is not stored, so an instrument without a quote costs no blocks.
    if (!IsZero(&quote, QuoteSize)) Quote() = quote;
}

// Relaxed order is enough, since no other thread may still be using a record that is being
// destroyed.
ItemRecord::~ItemRecord() { delete m_blocks.load(std::memory_order_relaxed); }

const DynItemData& ItemRecord::QuoteOrZero() const
{
    // Readers of an item without blocks share this one zero quote, so reading allocates nothing.
    // The acquire load goes with the exchange in MakeBlocks: whoever sees the pointer sees
    // finished blocks.
    static const DynItemData zero;
    const ItemBlocks* blocks = m_blocks.load(std::memory_order_acquire);
    return blocks != nullptr ? blocks->Quote : zero;
}

ItemRecord::ItemBlocks& ItemRecord::MakeBlocks()
{
    auto made = std::make_unique<ItemBlocks>();
    ItemBlocks* expected = nullptr;
    // Two threads may get here together. The one that loses the exchange finds the winner's
    // pointer in expected and returns that, and its own blocks are freed by the unique_ptr.
    if (!m_blocks.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *expected;
    return *made.release();
}

// ---- ItemStore ------------------------------------------------------------------------------

ItemRecord* ItemStore::Create(BaseItemData&& data, const DynItemData& quote)
{
    // Slots given back by Destroy are used first, then the unused ones of the newest block. Blocks
    // are not moved or resized, so a record's address stays the same for its whole life.
    Slot* slot = nullptr;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        // m_used counts the slots taken from the newest block. A full count also stands for "no
        // block yet", as Release sets it.
        if (m_used == RecordsPerBlock) {
            // Room for every slot on the free list first, so that Destroy cannot fail; both
            // lists grow by doubling.
            const std::size_t slots = (m_blocks.size() + 1) * RecordsPerBlock;
            if (m_free.capacity() < slots) m_free.reserve(std::max(slots, 2 * m_free.capacity()));
            if (m_blocks.size() == m_blocks.capacity()) m_blocks.reserve(std::max<std::size_t>(8, 2 * m_blocks.size()));
            // The slots stay raw memory, as each record is built in place below.
            m_blocks.push_back(std::make_unique_for_overwrite<Slot[]>(RecordsPerBlock));
            m_used = 0;
        }
        slot = &m_blocks.back()[m_used++];
    }
    try {
        return new (slot) ItemRecord(std::move(data), quote);
    } catch (...) {
        // The slot was already taken off the list or counted, so it goes to the free list instead
        // of being lost.
        m_free.push_back(slot);
        throw;
    }
}

// The record must come from Create of this store and be destroyed once; a second call would put
// its slot on the free list twice.
void ItemStore::Destroy(ItemRecord* record) noexcept
{
    std::destroy_at(record);
    m_free.push_back(reinterpret_cast<Slot*>(record));
}

// Frees the memory without running the records' destructors, so the caller must have destroyed
// them, as ClearItems does.
void ItemStore::Release() noexcept
{
    m_free.clear();
    m_blocks.clear();
    m_used = RecordsPerBlock;
}

// Makes look-ups ignore the case of a to z. ASCII characters take one byte, others five: a marker
// byte 0x80 and the value, lowest byte first. "ab1" becomes "AB1", and U+00E9 becomes 80 E9 00 00
// 00. ASCII bytes stay below 0x80, so different codes cannot run together into the same key.
std::string CodeKey(const std::wstring& code)
{
    std::string key;
    key.reserve(code.size());
    for (const wchar_t c : code) {
        const auto value = static_cast<std::uint32_t>(c);
        if (value < 0x80) {
            key += static_cast<char>(value >= 'a' && value <= 'z' ? value - 'a' + 'A' : value);
            continue;
        }
        key += static_cast<char>(0x80);
        for (int shift = 0; shift < 32; shift += 8) key += static_cast<char>((value >> shift) & 0xFF);
    }
    return key;
}

// ---- MarketRecord: groups -------------------------------------------------------------------

MarketRecord::MarketRecord(MarketRecord&& other) noexcept
    : Base(std::move(other.Base)), Resume(std::move(other.Resume)), Attachment(std::move(other.Attachment)),
      m_groups(std::move(other.m_groups)),
      m_store(std::move(other.m_store)), m_items(std::move(other.m_items)), m_codeIndex(std::move(other.m_codeIndex)),
      m_brCodeIndex(std::move(other.m_brCodeIndex)), m_nameIndex(std::move(other.m_nameIndex))
{
}

MarketRecord::~MarketRecord()
{
    // The store frees memory but does not destroy records, so that is done here. A record that was
    // moved from has an empty list and nothing to destroy.
    for (ItemRecord* item : m_items) std::destroy_at(item);
}

void MarketRecord::SetGroup(int groupId, const MarketGroup& group)
{
    Guard guard(RecordLock);
    m_groups[groupId] = group;
}

MarketGroup MarketRecord::GetGroup(int groupId) const
{
    Guard guard(RecordLock);
    const auto found = m_groups.find(groupId);
    // A copy, so it can be used after the lock is gone. An unknown group gives a default one,
    // which the caller cannot tell from a stored default; GetGroupFlag answers -1 for that case.
    return found == m_groups.end() ? MarketGroup() : found->second;
}

int MarketRecord::GetGroupFlag(int groupId) const
{
    Guard guard(RecordLock);
    const auto found = m_groups.find(groupId);
    return found == m_groups.end() ? -1 : found->second.Flag;
}

std::vector<int> MarketRecord::GetGroupIDs() const
{
    Guard guard(RecordLock);
    std::vector<int> ids;
    for (const auto& entry : m_groups) ids.push_back(entry.first);
    return ids;
}

int MarketRecord::FindGroupWithCode(const std::wstring& code) const
{
    Guard guard(RecordLock);
    for (const auto& [id, group] : m_groups) {
        if (group.Code == code) return id;
    }
    return -1;
}

bool MarketRecord::FindGroupsWithCode(const std::wstring& prefix, std::set<int>& ids) const
{
    Guard guard(RecordLock);
    for (const auto& [id, group] : m_groups) {
        // Ids are added to what the set already holds, and the result speaks of the whole set. An
        // empty prefix matches all groups.
        if (group.Code.starts_with(prefix)) ids.insert(id);
    }
    return !ids.empty();
}

void MarketRecord::ClearGroups()
{
    Guard guard(RecordLock);
    m_groups.clear();
}

// Gives one Market element, not a whole document; SaveMarketFile puts the header and the outer
// elements around it. Names and codes go in as CDATA because they are free text.
std::wstring MarketRecord::WriteMarketXml() const
{
    Guard guard(RecordLock);
    std::wstring out;
    out += L"<Market ID=\"" + std::to_wstring(Base.MarketID) + L"\" StartTime=\"" + std::to_wstring(Base.StartTime) +
           L"\"\n";
    out += L" EndTime=\"" + std::to_wstring(Base.EndTime) + L"\"\n";
    out += L" TimeZone=\"" + std::to_wstring(Base.TimeZone) + L"\">\n";
    out += L"<Name>";
    XmlFiles::AppendCData(out, Base.Name);
    out += L"</Name>\n<Code>";
    XmlFiles::AppendCData(out, Base.Code);
    out += L"</Code>\n<Groups>\n";
    for (const auto& [id, group] : m_groups) {
        out += L"<Group ID=\"" + std::to_wstring(id) + L"\" Flag=\"" + std::to_wstring(group.Flag) +
               L"\" AskBidCount=\"" + std::to_wstring(group.AskBidCount) + L"\">\n";
        out += L"<Name>";
        XmlFiles::AppendCData(out, group.Name);
        out += L"</Name>\n<Code>";
        XmlFiles::AppendCData(out, group.Code);
        out += L"</Code>\n<TradeFields>\n";
        // Begins and ends are paired by position up to the shorter list: two begins and one end
        // give one TradeField.
        const std::size_t sessions = std::min(group.TradeBegins.size(), group.TradeEnds.size());
        for (std::size_t i = 0; i < sessions; ++i) {
            out += L"<TradeField Begin=\"" + std::to_wstring(group.TradeBegins[i]) + L"\" End=\"" +
                   std::to_wstring(group.TradeEnds[i]) + L"\" />\n";
        }
        out += L"</TradeFields>\n</Group>\n";
    }
    out += L"</Groups>\n</Market>\n";
    return out;
}

// ---- MarketRecord: items --------------------------------------------------------------------

void MarketRecord::ReserveItems(int count)
{
    Guard guard(RecordLock);
    if (count <= 0) return;
    // The count is capped, so that a wildly large one cannot claim memory before a single item
    // exists.
    const auto room = static_cast<std::size_t>(std::min(count, MaxReservedItems));
    m_items.reserve(room);
    // Growing the code index item by item rehashes it a dozen times over a large name table.
    m_codeIndex.reserve(room);
}

void MarketRecord::IndexItem(int itemIndex)
{
    const BaseItemData& data = m_items[static_cast<std::size_t>(itemIndex)]->Data;
    // Assignment lets the item indexed last win, so indexing in rising order leaves a repeated
    // code at its newest item.
    m_codeIndex[CodeKey(data.VKCode)] = itemIndex;
    if (!data.BRCode.empty()) m_brCodeIndex[CodeKey(data.BRCode)] = itemIndex;
}

int MarketRecord::AddItem(BaseItemData item, const DynItemData& quote)
{
    Guard guard(RecordLock);
    const int index = static_cast<int>(m_items.size());
    auto group = m_groups.find(item.GroupID);
    // An item of an unknown group brings that group into being with default values, so AskBidCount
    // below has a source.
    if (group == m_groups.end()) group = m_groups.emplace(item.GroupID, MarketGroup()).first;
    // The list has room before the record is made, so that adding it cannot fail.
    if (m_items.size() == m_items.capacity()) m_items.reserve(std::max<std::size_t>(16, 2 * m_items.size()));
    ItemRecord* record = m_store.Create(std::move(item), quote);
    // Market, Serial and AskBidCount are set here whatever the passed item held, so Serial equals
    // the position in the list.
    record->Data.Market = Base.Market;
    record->Data.Serial = index;
    record->Data.AskBidCount = group->second.AskBidCount;
    m_items.push_back(record);
    if (!m_deferIndexing) IndexItem(index);
    return index;
}

bool MarketRecord::RemoveItem(int itemIndex)
{
    Guard guard(RecordLock);
    if (itemIndex < 0 || itemIndex >= GetItemCount()) return false;
    ItemRecord* removed = m_items[static_cast<std::size_t>(itemIndex)];
    // Codes may repeat and the indexes point at the newest item of each: an entry of the removed
    // item's code that points elsewhere belongs to a newer item and stays.
    const std::string code = CodeKey(removed->Data.VKCode);
    const bool codeFreed = EraseEntryAt(m_codeIndex, code, itemIndex);
    const std::string brCode = removed->Data.BRCode.empty() ? std::string() : CodeKey(removed->Data.BRCode);
    const bool brCodeFreed = !brCode.empty() && EraseEntryAt(m_brCodeIndex, brCode, itemIndex);
    m_items.erase(m_items.begin() + itemIndex);
    // The items behind the gap move down one place, so their Serial and code entries must follow:
    // after removing 2 from 0 to 4, the old 3 and 4 become 2 and 3.
    for (int i = itemIndex; i < GetItemCount(); ++i) {
        m_items[static_cast<std::size_t>(i)]->Data.Serial = i;
        IndexItem(i);
    }
    // The removed item held the entry, so no newer item has this code and only earlier ones can
    // take over. With codes A, B, A, removing position 2 searches 1, then 0, and enters A at 0.
    if (codeFreed) EnterNewestBefore(m_codeIndex, code, itemIndex, &BaseItemData::VKCode);
    if (brCodeFreed) EnterNewestBefore(m_brCodeIndex, brCode, itemIndex, &BaseItemData::BRCode);
    std::erase_if(m_nameIndex, [itemIndex](const auto& entry) { return entry.second == itemIndex; });
    // From here on, pointers to this record that others got from GetItem are invalid.
    m_store.Destroy(removed);
    return true;
}

void MarketRecord::EnterNewestBefore(CodeIndex& index, const std::string& key, int end, std::wstring BaseItemData::*code)
{
    for (int i = end - 1; i >= 0; --i) {
        if (CodeKey(m_items[static_cast<std::size_t>(i)]->Data.*code) == key) {
            index.emplace(key, i);
            return;
        }
    }
}

void MarketRecord::ClearItems()
{
    Guard guard(RecordLock);
    // The destructors must run before Release gives the memory back.
    for (ItemRecord* item : m_items) std::destroy_at(item);
    m_items.clear();
    m_store.Release();
    m_codeIndex.clear();
    m_brCodeIndex.clear();
}

// Zeroes the quotes but carries the eight bytes from offset 64 over the wipe. A change to the
// layout of DynItemData would change which bytes survive. The result counts all items, including
// those that had no quote to clear.
int MarketRecord::ClearQuotes()
{
    for (const auto& item : m_items) {
        Guard itemGuard(item->Lock);
        // A quote never made is zero already.
        if (!item->HasBlocks()) continue;
        auto* block = reinterpret_cast<std::uint8_t*>(&item->Quote());
        std::uint8_t amount[8];
        std::memcpy(amount, block + 64, sizeof amount);
        std::memset(block, 0, QuoteSize);
        std::memcpy(block + 64, amount, sizeof amount);
    }
    return GetItemCount();
}

int MarketRecord::FindItemIndex(const std::wstring& code) const
{
    const auto found = m_codeIndex.find(CodeKey(code));
    return found == m_codeIndex.end() ? -1 : found->second;
}

int MarketRecord::FindItemIndexWithBRCode(const std::wstring& code) const
{
    const auto found = m_brCodeIndex.find(CodeKey(code));
    return found == m_brCodeIndex.end() ? -1 : found->second;
}

int MarketRecord::FindItemIndexWithName(const std::wstring& code) const
{
    const auto found = m_nameIndex.find(CodeKey(code));
    return found == m_nameIndex.end() ? -1 : found->second;
}

ItemRecord* MarketRecord::GetItem(int itemIndex) const
{
    // The -1 of a failed index search ends here as a null pointer, so searches can be passed
    // straight in.
    if (itemIndex < 0 || itemIndex >= GetItemCount()) return nullptr;
    return m_items[static_cast<std::size_t>(itemIndex)];
}

ItemRecord* MarketRecord::FindItemWithBRCode(const std::wstring& code) const
{
    if (code.empty()) return nullptr;
    return GetItem(FindItemIndexWithBRCode(code));
}

std::vector<STKPTR> MarketRecord::GetItemKeys() const
{
    std::vector<STKPTR> keys;
    keys.reserve(m_items.size());
    // The keys carry the current positions, which go stale when items are removed; ResolveStockKey
    // corrects them.
    for (const auto& item : m_items) keys.emplace_back(Base.MarketID, item->Data.VKCode, item->Data.Market, item->Data.Serial);
    return keys;
}

// Brings the items in line after the market's id, its position or the order of the list has
// changed. The code indexes are not touched.
void MarketRecord::RenumberItems()
{
    Guard guard(RecordLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i]->Data.MarketID = Base.MarketID;
        m_items[i]->Data.Market = Base.Market;
        m_items[i]->Data.Serial = static_cast<std::int32_t>(i);
    }
}

// Positions are taken from Serial, not counted here, so after a change of order RenumberItems has
// to run first.
void MarketRecord::RebuildItemIndexes()
{
    m_codeIndex.clear();
    m_brCodeIndex.clear();
    for (const auto& item : m_items) {
        m_codeIndex[CodeKey(item->Data.VKCode)] = item->Data.Serial;
        if (!item->Data.BRCode.empty()) m_brCodeIndex[CodeKey(item->Data.BRCode)] = item->Data.Serial;
    }
}

void MarketRecord::ApplyNamePrefixes(const Json::Value& prefixes)
{
    if (!prefixes.isObject()) return;
    const Json::Value::Members names = prefixes.getMemberNames();
    for (const auto& item : m_items) {
        std::wstring& name = item->Data.Name;
        for (const std::wstring& prefix : names) {
            if (!name.starts_with(prefix)) continue;
            // The prefix is replaced by its mapped text: with "AB" mapped to "X-", "ABCorp"
            // becomes "X-Corp". Stopping at the first match keeps a second prefix from being
            // applied to the new name.
            name = prefixes[prefix].asString() + name.substr(prefix.size());
            break;
        }
    }
}

// ---- MarketRecord: files --------------------------------------------------------------------

std::wstring MarketRecord::GetNameTablePath(bool resume) const
{
    Guard guard(RecordLock);
    const std::wstring folder = MarketTable::GetDataFolder() + L"/" + std::to_wstring(Base.MarketID);
    // Asking for the path also creates the market's folder; an empty path tells the callers to
    // skip the file.
    if (!CreateDirectories(folder)) return {};
    return folder + (resume ? L"/NameTableResume.xml" : L"/NameTable.xml");
}

// The result says whether changes were waiting, not whether the file was written.
bool MarketRecord::SaveNameTableResume()
{
    Guard guard(RecordLock);
    const bool updated = Resume.isObject() && Resume.get(L"Updated", false).asBool();
    if (!updated) return false;
    const std::wstring path = GetNameTablePath(true);
    if (path.empty()) return true;
    // The flag is taken out of a copy, so it does not reach the file while Resume keeps it.
    Json::Value members = Resume;
    members.removeMember(L"Updated");
    std::wstring out = XmlFiles::Header();
    out += L"<Info>\n";
    XmlFiles::AppendMemberLines(out, members);
    out += L"</Info>\n</Root>\n";
    XmlFiles::WriteDocument(path, out);
    return true;
}

void MarketRecord::SaveNameTable()
{
    Guard guard(RecordLock);
    const std::wstring path = GetNameTablePath(false);
    if (path.empty()) return;
    std::wstring out = XmlFiles::Header();
    out += L"<Stocks Count=\"" + std::to_wstring(m_items.size()) + L"\">\n";
    for (const auto& item : m_items) {
        // Items are locked one at a time inside the record lock, so each is written in a
        // consistent state without stopping the others for long.
        Guard itemGuard(item->Lock);
        const BaseItemData& d = item->Data;
        out += L"<Stock GroupID=\"" + std::to_wstring(d.GroupID) + L"\" CheckSum=\"" + std::to_wstring(d.CheckSum) +
               L"\" >\n<Name>";
        XmlFiles::AppendCData(out, d.Name);
        out += L"</Name>\n<VKCode>";
        XmlFiles::AppendCData(out, d.VKCode);
        out += L"</VKCode>\n<BRCode>";
        XmlFiles::AppendCData(out, d.BRCode);
        out += L"</BRCode>\n";
        out += L"<Parameter PriceRate=\"" + std::to_wstring(d.PriceRate) + L"\" Deci=\"" + std::to_wstring(d.Deci) +
               L"\" ContractMultiple=\"" + XmlFiles::FormatReal(d.ContractMultiple) + L"\" MinTradeUnit=\"" +
               std::to_wstring(d.MinTradeUnit) + L"\" PriceMovement=\"" + XmlFiles::FormatReal(d.PriceMovement) +
               L"\" VolShowUnit=\"" + std::to_wstring(d.VolShowUnit) + L"\" />\n";
        out += L"<Variety>";
        XmlFiles::AppendCData(out, d.Variety);
        out += L"</Variety>\n<ExpireMonth>";
        XmlFiles::AppendCData(out, std::to_wstring(d.ExpireMonth));
        out += L"</ExpireMonth>\n<AliasName>\n";
        for (const auto& [key, value] : d.AliasName) {
            // The key becomes a tag, and an invalid one would make the whole file unreadable. Only
            // that alias is dropped.
            if (!XmlFiles::IsXmlName(key)) {
                XmlFiles::Log(L"skipped an alias that is not an element name: " + key);
                continue;
            }
            out += L"<" + key + L">";
            XmlFiles::AppendCData(out, value);
            out += L"</" + key + L">\n";
        }
        out += L"</AliasName>\n</Stock>\n";
    }
    out += L"</Stocks>\n</Root>\n";
    XmlFiles::WriteDocument(path, out);
}

void MarketRecord::LoadNameTableResume()
{
    Guard guard(RecordLock);
    const std::wstring path = GetNameTablePath(true);
    if (path.empty()) return;
    ResumeXMLParser parser;
    parser.ParseFile(path);
    Resume = parser.Result();
    // Freshly loaded data is not a change, so SaveNameTableResume has nothing to write until the
    // flag is set again.
    Resume.removeMember(L"Updated");
}

void MarketRecord::LoadNameTable()
{
    Guard guard(RecordLock);
    const std::wstring path = GetNameTablePath(false);
    if (path.empty()) return;
    // Indexed in one pass afterwards: between item records the index would fall out of the
    // cache on every insertion.
    const int first = GetItemCount();
    // While this is set, AddItem leaves the code indexes alone, so a search by code does not find
    // the new items until the loop below has run.
    m_deferIndexing = true;
    ItemDataXMLParser parser(*this);
    parser.ReadFile(path);
    m_deferIndexing = false;
    // Starts at the first new item, as the earlier ones are indexed already.
    for (int i = first; i < GetItemCount(); ++i) IndexItem(i);
}

std::wstring MarketRecord::GetSnapshotPath() const
{
    return MarketTable::GetDataFolder() + L"/" + std::to_wstring(Base.MarketID) + L"/real.pb";
}

// Writes the quotes one after another in list order, without a header, so the entry at position i
// starts at i * QuoteSize. The data goes to a temporary file first, and renaming it at the end
// keeps the old snapshot whole if anything fails.
void MarketRecord::SaveQuoteSnapshot()
{
    Guard guard(RecordLock);
    const std::string path = NarrowPath(GetSnapshotPath());
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // This path does not create the folder; if the file cannot be opened, nothing is saved.
    if (fd < 0) return;
    bool ok = true;
    for (const auto& item : m_items) {
        Guard itemGuard(item->Lock);
        // Items without a quote are written as zeros, because leaving them out would shift all the
        // entries behind them.
        WriteAll(fd, &item->QuoteOrZero(), QuoteSize, ok);
    }
    // close stands before ok so that it runs even after a failed write. It can itself report a
    // write error that came late.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

void MarketRecord::LoadQuoteSnapshot()
{
    // The items must be loaded already, since the size check compares the file with the present
    // list.
    Guard guard(RecordLock);
    const int fd = ::open(NarrowPath(GetSnapshotPath()).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // A file written for another item list would put quotes on the wrong instruments.
    const bool fits = ::fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) == m_items.size() * QuoteSize;
    if (fits) {
        std::vector<std::uint8_t> block(QuoteSize);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const auto offset = static_cast<off_t>(i * QuoteSize);
            // A short read ends the loading; quotes read up to then stay in place.
            if (::pread(fd, block.data(), QuoteSize, offset) != static_cast<ssize_t>(QuoteSize)) break;
            Guard itemGuard(m_items[i]->Lock);
            // Instruments that had no quote when it was saved get no blocks for it.
            if (!m_items[i]->HasBlocks() && IsZero(block.data(), QuoteSize)) continue;
            std::memcpy(static_cast<void*>(&m_items[i]->Quote()), block.data(), QuoteSize);
        }
    }
    ::close(fd);
}

// ---- MarketTable ----------------------------------------------------------------------------

MarketTable& MarketTable::Instance()
{
    static MarketTable table;
    return table;
}

int MarketTable::AddMarket(MarketRecord&& record)
{
    const int index = GetMarketCount();
    // Held by pointer, so a market's address survives growth of the list and callers can keep it
    // until the market is removed.
    auto owned = std::make_unique<MarketRecord>(std::move(record));
    owned->Base.Market = index;
    // If the id or code is taken, the entry moves to the new market, while the older one stays in
    // the list.
    m_idIndex[owned->Base.MarketID] = index;
    m_codeIndex[owned->Base.Code] = index;
    m_markets.push_back(std::move(owned));
    return index;
}

MarketRecord* MarketTable::FindMarket(int marketId) const
{
    const auto found = m_idIndex.find(marketId);
    return found == m_idIndex.end() ? nullptr : GetMarketAt(found->second);
}

MarketRecord* MarketTable::FindMarketWithCode(const std::wstring& code) const
{
    const auto found = m_codeIndex.find(code);
    return found == m_codeIndex.end() ? nullptr : GetMarketAt(found->second);
}

MarketRecord* MarketTable::GetMarketAt(int index) const
{
    if (index < 0 || index >= GetMarketCount()) return nullptr;
    return m_markets[static_cast<std::size_t>(index)].get();
}

std::vector<int> MarketTable::GetMarketIDs() const
{
    std::vector<int> ids;
    ids.reserve(m_markets.size());
    for (const auto& market : m_markets) ids.push_back(market->Base.MarketID);
    return ids;
}

bool MarketTable::RemoveMarket(int marketId)
{
    const auto found = m_idIndex.find(marketId);
    if (found == m_idIndex.end()) return false;
    const int index = found->second;
    // Copied, because erasing the market destroys the record that holds it.
    const std::wstring code = m_markets[static_cast<std::size_t>(index)]->Base.Code;
    m_markets.erase(m_markets.begin() + index);
    m_idIndex.erase(found);
    const auto codeEntry = m_codeIndex.find(code);
    // Another market with the same code may own the entry, which then stays.
    if (codeEntry != m_codeIndex.end() && codeEntry->second == index) m_codeIndex.erase(codeEntry);
    return true;
}

// Positions are read from Base.Market and the items' Serial, so both must match the lists before
// this runs.
void MarketTable::RebuildIndexes()
{
    m_idIndex.clear();
    m_codeIndex.clear();
    for (const auto& market : m_markets) {
        m_idIndex[market->Base.MarketID] = market->Base.Market;
        m_codeIndex[market->Base.Code] = market->Base.Market;
        market->RebuildItemIndexes();
    }
}

// Called with the old code once the record holds the new one. If it changes from "A" to "B", the
// entry "A" passes to the newest other market with that code, or disappears, and "B" then points
// at this record.
void MarketTable::IndexMarketCode(const MarketRecord& record, const std::wstring& previousCode)
{
    const auto entry = m_codeIndex.find(previousCode);
    if (previousCode != record.Base.Code && entry != m_codeIndex.end() && entry->second == record.Base.Market) {
        m_codeIndex.erase(entry);
        // Another market may hold the code as well; the index then points at the newest of them.
        for (auto market = m_markets.rbegin(); market != m_markets.rend(); ++market) {
            if (market->get() != &record && (*market)->Base.Code == previousCode) {
                m_codeIndex.emplace(previousCode, (*market)->Base.Market);
                break;
            }
        }
    }
    m_codeIndex[record.Base.Code] = record.Base.Market;
}

void MarketTable::ClearMarkets()
{
    m_markets.clear();
    m_idIndex.clear();
    m_codeIndex.clear();
}

void MarketTable::ReserveMarkets(std::size_t count)
{
    constexpr std::size_t MaxReservedMarkets = 1 << 12;
    const std::size_t room = std::min(count, MaxReservedMarkets);
    m_markets.reserve(room);
    m_idIndex.reserve(room);
    m_codeIndex.reserve(room);
}

bool MarketTable::ResolveStockKey(STKPTR& key) const
{
    // The key's position is only a hint and is believed if the item there has the same market id
    // and code. After a removal, an item once at 7 may sit at 6: position 7 no longer matches, the
    // search by code finds the item, and Serial becomes 6. On failure the key is left unchanged.
    if (const MarketRecord* market = GetMarketAt(key.Market)) {
        const ItemRecord* item = market->GetItem(key.Serial);
        if (item && item->Data.MarketID == key.MarketID && item->Data.VKCode == key.VKCode) return true;
    }
    const MarketRecord* market = FindMarket(key.MarketID);
    if (!market) return false;
    const ItemRecord* item = market->GetItem(market->FindItemIndex(key.VKCode));
    if (!item) return false;
    key.Market = item->Data.Market;
    key.Serial = item->Data.Serial;
    return true;
}

void MarketTable::SaveMarketFile(const std::wstring& path) const
{
    if (path.empty()) return;
    std::wstring out = XmlFiles::Header();
    out += L"<Info>\n";
    {
        // Held just while Info is copied to the text; WriteMarketXml takes the lock of each market
        // itself.
        Guard guard(InfoLock);
        XmlFiles::AppendMemberLines(out, Info);
    }
    out += L"</Info>\n<Markets>\n";
    for (const auto& market : m_markets) {
        if (IsSavedMarket(market->Base.MarketID)) out += market->WriteMarketXml();
    }
    out += L"</Markets>\n</Root>\n";
    XmlFiles::WriteDocument(path, out);
}

void MarketTable::LoadMarketFile(const std::wstring& path, bool noClear)
{
    if (path.empty()) return;
    Guard guard(InfoLock);
    // Without noClear the present markets are gone before the file is read, and pointers to them
    // with them. With noClear the file is read into the existing table.
    if (!noClear) {
        ClearMarkets();
        Info = Json::Value(Json::objectValue);
    }
    MarketDataXMLParser parser(*this);
    parser.ParseFile(path);
}

void MarketTable::LoadMarketInfo(const std::wstring& path)
{
    if (path.empty()) return;
    ResumeXMLParser parser;
    parser.ParseFile(path);
    // Taken after the file has been read, so that others do not wait for the disk.
    Guard guard(InfoLock);
    Info = parser.Result();
}

std::wstring MarketTable::GetDataFolder() { return platform::JoinPath(platform::GetInstallRoot(), L"Data"); }

std::wstring MarketTable::GetDataSubfolder(const std::wstring& relative)
{
    // A folder that exists under the canonical spelling of the data folder is also where the
    // data folder's look-up would lead, so an existing folder costs one look-up, not two.
    std::wstring root = platform::GetInstallRoot();
    while (root.size() > 1 && root.back() == L'/') root.pop_back();
    // A root of "/" needs no further slash: it gives "/Data/" where "/opt" gives "/opt/Data/".
    const std::wstring exact = root + (root == L"/" ? L"Data/" : L"/Data/") + relative;
    struct stat info {};
    if (::stat(NarrowPath(exact).c_str(), &info) == 0) return exact;
    const std::wstring folder = GetDataFolder() + L"/" + relative;
    // Creates the folder when it is missing; an empty text means that this failed.
    return CreateDirectories(folder) ? folder : std::wstring();
}

std::wstring MarketTable::GetMarketFilePath() { return GetDataFolder() + L"/Market.xml"; }

}  // namespace Veko
