#include "sdk/json/value.h"
#include "sdk/json/value_fill.h"
#include "sdk/json/value_hash.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

#include "blocks.h"
#include "json_text.h"
#include "names.h"
#include "process_wide.h"
#include "stack_room.h"
#include "texts.h"
#include "value_access.h"

namespace Json {
namespace {

constexpr std::size_t kMaxCopyLength = 2147483646u;

constexpr Int64 kMinInt = -2147483647LL - 1;
constexpr Int64 kMaxInt = 2147483647LL;
constexpr UInt64 kMaxUInt = 4294967295ULL;
constexpr UInt64 kMaxInt64 = 9223372036854775807ULL;

// Name keys and comments: a heap copy of the given length with a terminating U+0000.
wchar_t* duplicateStringValue(const wchar_t* text, std::size_t length)
{
    if (length > kMaxCopyLength) length = kMaxCopyLength;
    auto* copy = static_cast<wchar_t*>(detail::takeBlockQuickly((length + 1) * sizeof(wchar_t)));
    if (copy == nullptr)
        throwRuntimeError(L"in Json::Value::duplicateStringValue(): Failed to allocate string value buffer");
    detail::copyWide(copy, text, length);
    copy[length] = L'\0';
    return copy;
}

bool isContainer(ValueType type) { return type == arrayValue || type == objectValue; }

bool hasNoFraction(double value) { return std::modf(value, &value) == 0.0; }

bool inRange(double value, double low, double high) { return value >= low && value <= high; }

// The kind's place in a value's kind and span word.
constexpr std::uint32_t kindWord(ValueType type) { return static_cast<std::uint32_t>(type) << 24; }

}  // namespace

struct Value::Extras {
    std::wstring text[numberOfCommentPlacement];
    std::ptrdiff_t start { 0 };
    std::ptrdiff_t limit { 0 };
    std::uint32_t nextFree { 0 };

    bool hasComments() const { return !text[0].empty() || !text[1].empty() || !text[2].empty(); }
    Extras& operator=(const Extras& other)
    {
        for (int i = 0; i < numberOfCommentPlacement; ++i) text[i] = other.text[i];
        start = other.start;
        limit = other.limit;
        return *this;
    }
};

namespace {

// Entries under numbers that never move, so that a value can find its entry without a lock;
// taking and giving back numbers is locked. Pages are made on first use and kept.
template <typename Entry>
class NumberedTable {
public:
    std::uint32_t take()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_firstFree != kNone) {
            const std::uint32_t number = m_firstFree;
            m_firstFree = at(number).nextFree;
            return number;
        }
        if (m_next == kPages * kPageSize) throw std::bad_alloc();
        const std::uint32_t number = m_next;
        std::atomic<Entry*>& page = m_pages[number >> kPageBits];
        if (page.load(std::memory_order_relaxed) == nullptr) page.store(new Entry[kPageSize], std::memory_order_release);
        ++m_next;
        return number;
    }
    Entry& at(std::uint32_t number) const
    {
        return m_pages[number >> kPageBits].load(std::memory_order_acquire)[number & (kPageSize - 1)];
    }
    // The entry must be back in its first state.
    void give(std::uint32_t number) noexcept
    {
        std::lock_guard<std::mutex> guard(m_lock);
        at(number).nextFree = m_firstFree;
        m_firstFree = number;
    }

private:
    static constexpr unsigned kPageBits = 10;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;
    static constexpr std::uint32_t kPages = 1u << 16;
    static constexpr std::uint32_t kNone = ~0u;

    std::atomic<Entry*> m_pages[kPages] {};
    std::mutex m_lock;
    std::uint32_t m_next { 0 };
    std::uint32_t m_firstFree { kNone };
};

// One table for the process: a value made in one library may be read and dropped in another.
template <typename Entry>
NumberedTable<Entry>& numbered()
{
    static NumberedTable<Entry>* const table = detail::processWide<NumberedTable<Entry>>(L"ValueExtras");
    return *table;
}
}  // namespace

constinit const Value Value::null;

static_assert(sizeof(Value) == 16);
static_assert(offsetof(Value::Member, first) == sizeof(Value));

// ---- member map

static_assert(sizeof(Value::ObjectValues) % alignof(Value::Member) == 0);

Value::ObjectValues* Value::ObjectValues::make(std::uint32_t count, std::uint32_t stride)
{
    void* block = detail::takeBlockQuickly(sizeof(ObjectValues) + static_cast<std::size_t>(count) * stride);
    if (block == nullptr) throw std::bad_alloc();
    auto* map = new (block) ObjectValues();
    map->m_stride = stride;
    return map;
}

void Value::ObjectValues::destroy(ObjectValues* map) noexcept
{
    if (map->inPlace()) {
        // The map's block, its texts and its names, given back a chunk at a time.
        detail::GivenBlocks given;
        if (map->sealed() && !detail::anyTextWidened()) {
            map->giveSealed(given);
            return;
        }
        map->releaseInPlace(given);
        given.give(map);
        return;
    }
    map->~ObjectValues();
    detail::giveBlockQuickly(map);
}

namespace {

// Whether every key is a name, or every index is its element's place: arrays in place hold
// every index at its place.
bool denseOrNamed(const Value::ObjectValues& map)
{
    for (std::size_t i = 0; i < map.size(); ++i) {
        const Value::CZString& key = map.at(i).first;
        if (!key.isName() && key.index() != i) return false;
    }
    return true;
}

}  // namespace

Value::ObjectValues* Value::ObjectValues::copy(const ObjectValues& other)
{
    if (!other.inPlace() && !denseOrNamed(other)) {
        // A sparse array: addresses again, each element in a block of its own.
        ObjectValues* map = make();
        try {
            map->keepAddresses(static_cast<std::uint32_t>(other.m_size));
            for (std::size_t i = 0; i < other.m_size; ++i) {
                const Member& from = other.at(i);
                // A copy holds a short name inside, also where this key holds it by pointer.
                const std::size_t keyRoom = from.first.isName() && from.first.policy() != CZString::noDuplication
                    ? CZString::ownedFootprint(from.first.length())
                    : from.first.footprint();
                void* block = detail::takeBlockQuickly(Member::blockSize(keyRoom));
                if (block == nullptr) throw std::bad_alloc();
                try {
                    map->m_items[i] = new (block) Member(from.second, from.first);
                } catch (...) {
                    detail::giveBlock(block);
                    throw;
                }
                ++map->m_size;
            }
        } catch (...) {
            destroy(map);
            throw;
        }
        return map;
    }
    // Made whole, in place; short names go inside their keys, so that a copy of a record is one
    // block: the stride is that of the longest key made.
    // Names the process shares are held by pointer, which also keeps the stride short.
    std::size_t keyRoom = CZString::footprint(CZString::kIndexKey, 0);
    // Members that hold nothing outside their bytes: numbers, flags and nulls under keys that
    // hold their names inside or point at shared ones.
    bool plain = other.inPlace();
    const bool sharing = other.m_size <= detail::kMostSharingMembers;
    const auto sharedName = [sharing](const CZString& key) {
        return sharing ? detail::sharedName(key.data(), key.length()) : nullptr;
    };
    // The shared copies the first members' own names were handed, for the members made below:
    // a parsed record's names are its own, and each is asked for once.
    constexpr std::size_t kHanded = 32;
    const wchar_t* handed[kHanded];
    for (std::size_t i = 0; i < other.m_size; ++i) {
        const Member& member = other.at(i);
        const CZString& key = member.first;
        if (key.isName()) {
            const wchar_t* const own = key.policy() == CZString::noDuplication ? nullptr : sharedName(key);
            if (i < kHanded) handed[i] = own;
            const bool shared = key.policy() == CZString::noDuplication || own != nullptr;
            keyRoom = std::max(keyRoom, shared ? CZString::footprint(CZString::kPointedName, key.length())
                                               : CZString::ownedFootprint(key.length()));
        }
        const ValueType type = member.second.type();
        plain = plain && (key.m_kind != CZString::kPointedName || key.policy() == CZString::noDuplication) &&
            type != stringValue && !isContainer(type) && !member.second.offsetsAside();
    }
    const std::size_t stride = (Member::blockSize(keyRoom) + alignof(Member) - 1) & ~(alignof(Member) - 1);
    ObjectValues* map = make(static_cast<std::uint32_t>(other.m_size), static_cast<std::uint32_t>(stride));
    if (plain && other.m_stride == stride) {
        // A copy made before, such as a record's members before their values: its bytes.
        std::memcpy(map->slots(), other.slots(), other.m_size * stride);
        map->placed(other.m_size);
        return map;
    }
    try {
        for (std::size_t i = 0; i < other.m_size; ++i) {
            const Member& from = other.at(i);
            auto* member = new (map->slots() + i * map->m_stride) Member(from.second, CZString(ArrayIndex(0)));
            map->placed(static_cast<std::uint32_t>(i + 1));
            if (!from.first.isName())
                member->first.m_index = from.first.index();
            else if (const wchar_t* shared = from.first.policy() == CZString::noDuplication
                         ? from.first.pointer()
                         : (i < kHanded ? handed[i] : sharedName(from.first))) {
                member->first.setPointer(shared);
                member->first.setBits(CZString::noDuplication, from.first.length());
            } else
                member->first.setOwnedCopy(from.first.data(), from.first.length());
        }
    } catch (...) {
        destroy(map);
        throw;
    }
    return map;
}

Value::ObjectValues::~ObjectValues()
{
    if (m_items == nullptr) {
        detail::GivenBlocks given;
        releaseInPlace(given);
        return;
    }
    for (std::uint32_t i = 0; i < m_size; ++i) {
        // Members in blocks of their own lie far apart in memory: ask for the next ones early.
        if (i + 2 < m_size) __builtin_prefetch(m_items[i + 2]);
        Member* member = m_items[i];
        std::destroy_at(member);
        if (!holdsInPlace(member)) detail::giveBlock(member);
    }
    // Members in place that were erased are destroyed already.
    detail::giveBlock(m_items);
}

void Value::ObjectValues::giveSealed(detail::GivenBlocks& given) noexcept
{
    given.give(this, m_capacity & 0xFFFF);
    if (const std::uint32_t names = m_capacity >> 16) given.give(detail::chunkAt(m_placed), names);
}

void Value::ObjectValues::releaseInPlace(detail::GivenBlocks& given) noexcept
{
    {
        // A parse takes the blocks of a map's members and texts before the map's own, so the
        // last member first walks them back in the order they were taken; and their maps are
        // asked for early, a few lines of each (a text goes back without being read).
        constexpr std::size_t kAhead = 4;
        char* const first = slots();
        auto askFor = [first, this](std::size_t i) {
            const Value& next = reinterpret_cast<const Member*>(first + i * m_stride)->second;
            if (isContainer(next.type())) {
                // The map and its first members: a record's whole block, mostly.
                const char* map = reinterpret_cast<const char*>(next.m_value.m_map);
                __builtin_prefetch(map);
                __builtin_prefetch(map + 64);
                __builtin_prefetch(map + 128);
                __builtin_prefetch(map + 192);
            }
        };
        // The first members walked are asked for at once, the others a few members ahead.
        for (std::size_t i = m_size; i-- > (m_size > kAhead ? m_size - kAhead : 0);) askFor(i);
        // While no text has a wide copy, none of this map's can get one now.
        const bool plainTexts = !detail::anyTextWidened();
        for (std::size_t i = m_size; i-- > 0;) {
            if (i >= kAhead) askFor(i - kAhead);
            // The member's parts, the usual ones without a call.
            Member* member = reinterpret_cast<Member*>(first + i * m_stride);
            Value& value = member->second;
            if (value.type() == stringValue) {
                if (plainTexts)
                    given.give(value.m_value.m_string);
                else
                    detail::freeText(value.m_value.m_string);
            } else if (isContainer(value.type())) {
                // Maps inside count their blocks here too, while the stack allows.
                ObjectValues* map = value.m_value.m_map;
                if (plainTexts && map->sealed()) {
                    map->giveSealed(given);
                } else if (map->inPlace() && !detail::deepOnThisStack()) {
                    detail::nested([map, &given] { map->releaseInPlace(given); });
                    given.give(map);
                } else {
                    value.releasePayload();
                }
            }
            if (value.offsetsAside()) value.dropExtras();
            const CZString& key = member->first;
            if (key.m_kind == CZString::kPointedName && key.policy() == CZString::duplicate)
                given.give(const_cast<wchar_t*>(key.pointer()));
        }
    }
}

bool Value::ObjectValues::holdsInPlace(const Member* member) const
{
    const auto* at = reinterpret_cast<const char*>(member);
    return at >= slots() && at < slots() + static_cast<std::size_t>(m_placed) * m_stride;
}

Value* Value::ObjectValues::element(ArrayIndex index) const
{
    // Arrays made whole hold every index, each at its place.
    if (m_items == nullptr) return index < m_size ? &at(index).second : nullptr;
    // Arrays built by appending hold every index too, mostly.
    if (index < m_size && m_items[index]->first.index() == index) return &m_items[index]->second;
    const iterator it = find(CZString(index));
    return it != end() ? &it->second : nullptr;
}

Value::ObjectValues::iterator Value::ObjectValues::lower_bound(const CZString& key) const
{
    std::size_t first = 0;
    std::size_t count = m_size;
    while (count > 0) {
        const std::size_t half = count / 2;
        if (at(first + half).first < key) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    iterator it = begin();
    return iterator(it.position() + first * it.step(), m_items ? 0 : m_stride);
}

Value::ObjectValues::iterator Value::ObjectValues::find(const CZString& key) const
{
    // Small maps (option and flag objects above all) are searched for the equal key from the
    // front: a length test rejects most members without comparing their names in key order.
    constexpr std::uint32_t kWalked = 8;
    if (m_size <= kWalked) {
        // The key's test without a call: most keys here are rejected by their lengths.
        const std::uint32_t bits = key.m_bits >> 2;
        const wchar_t* const name = key.data();
        for (iterator it = begin(), last = end(); it != last; ++it) {
            const CZString& at = it->first;
            if (!key.isName() ? at.m_index == key.m_index
                              : at.m_bits >> 2 == bits && detail::sameBytes(at.data(), name, bits * sizeof(wchar_t)))
                return it;
        }
        return end();
    }
    const iterator it = lower_bound(key);
    return it != end() && it->first == key ? it : end();
}

void Value::ObjectValues::keepAddresses(std::uint32_t capacity)
{
    if (capacity < 8) capacity = 8;
    auto* items = static_cast<Member**>(detail::takeBlockQuickly(capacity * sizeof(Member*)));
    if (items == nullptr) throw std::bad_alloc();
    for (std::size_t i = 0; i < m_size; ++i) items[i] = &at(i);
    m_items = items;
    m_capacity = capacity;
}

void Value::ObjectValues::grow()
{
    if (m_capacity >= 0x80000000u) throw std::length_error("Json::Value member map too long");
    const std::uint32_t capacity = m_capacity * 2;
    auto* items = static_cast<Member**>(detail::takeBlockQuickly(capacity * sizeof(Member*)));
    if (items == nullptr) throw std::bad_alloc();
    std::memcpy(items, m_items, m_size * sizeof(Member*));
    detail::giveBlock(m_items);
    m_items = items;
    m_capacity = capacity;
}

Value::ObjectValues::iterator Value::ObjectValues::place(std::size_t index, void* block)
{
    try {
        if (m_items == nullptr)
            keepAddresses(m_size + 1);
        else if (m_size == m_capacity)
            grow();
    } catch (...) {
        std::destroy_at(static_cast<Member*>(block));
        detail::giveBlock(block);
        throw;
    }
    if (index != m_size) std::memmove(m_items + index + 1, m_items + index, (m_size - index) * sizeof(Member*));
    m_items[index] = static_cast<Member*>(block);
    ++m_size;
    return iterator(reinterpret_cast<const char*>(m_items + index), 0);
}

Value::ObjectValues::iterator Value::ObjectValues::emplace_hint(iterator hint, CZString&& key, Value&& value)
{
    const std::size_t index = indexOf(hint);
    void* block = detail::takeBlockQuickly(Member::blockSize(key.footprint()));
    if (block == nullptr) throw std::bad_alloc();
    new (block) Member(std::move(value), std::move(key));
    return place(index, block);
}

Value& Value::ObjectValues::nameSlot(const wchar_t* name, unsigned length)
{
    // Maps this small are walked from the front: a text's members usually come in the same
    // order object after object, so the walk is well predicted and costs no call.
    constexpr std::uint32_t kWalked = 8;
    length &= 0x3FFFFFFFu;
    auto order = [this, name, length](std::size_t i) {
        const CZString& key = at(i).first;
        return detail::compareUtf16Bytes(key.data(), key.length(), name, length);
    };
    std::size_t index = m_size;
    // Members added by code often arrive in key order, so try the end first.
    if (index != 0 && order(index - 1) >= 0) {
        if (m_size <= kWalked) {
            index = 0;
            while (order(index) < 0) ++index;
        } else {
            index = indexOf(lower_bound(CZString(name, length, CZString::noDuplication)));
        }
        const CZString& found = at(index).first;
        if (found.length() == length && detail::sameBytes(found.data(), name, length * sizeof(wchar_t)))
            return at(index).second;
    }
    const wchar_t* const shared = m_size < detail::kMostSharingMembers ? detail::sharedName(name, length) : nullptr;
    void* block = detail::takeBlockQuickly(Member::blockSize(
        shared ? CZString::footprint(CZString::kPointedName, length) : CZString::ownedFootprint(length)));
    if (block == nullptr) throw std::bad_alloc();
    auto* member = new (block) Member(Value(), CZString(ArrayIndex(0)));
    try {
        if (shared) {
            member->first.setPointer(shared);
            member->first.setBits(CZString::noDuplication, length);
        } else
            member->first.setOwnedCopy(name, length);
    } catch (...) {
        detail::giveBlock(block);
        throw;
    }
    return place(index, block)->second;
}

void Value::ObjectValues::eraseRange(std::size_t from, std::size_t to)
{
    if (from == to) return;
    // The others must stay where they are.
    if (m_items == nullptr) keepAddresses(static_cast<std::uint32_t>(m_size));
    for (std::size_t i = from; i < to; ++i) {
        Member* member = m_items[i];
        std::destroy_at(member);
        if (!holdsInPlace(member)) detail::giveBlock(member);
    }
    if (to != m_size) std::memmove(m_items + from, m_items + to, (m_size - to) * sizeof(Member*));
    m_size -= static_cast<std::uint32_t>(to - from);
}

void Value::ObjectValues::erase(iterator first, iterator last) { eraseRange(indexOf(first), indexOf(last)); }

void Value::ObjectValues::erase(iterator at) { eraseRange(indexOf(at), indexOf(at) + 1); }

// ---- CZString

Value::CZString::CZString(const CZString& other)
{
    if (!other.isName() || other.policy() == noDuplication) {
        m_index = other.m_index;
        if (other.isName()) setPointer(other.pointer());
        return;
    }
    setOwnedCopy(other.data(), other.length());
}

Value::CZString::CZString(CZString&& other) noexcept
{
    take(other);
}

Value::CZString::~CZString()
{
    if (m_kind == kPointedName && policy() == duplicate) detail::giveBlockQuickly(const_cast<wchar_t*>(pointer()));
}

Value::CZString& Value::CZString::operator=(const CZString& other)
{
    CZString copy(other);
    swap(copy);
    return *this;
}

Value::CZString& Value::CZString::operator=(CZString&& other) noexcept
{
    swap(other);
    return *this;
}

void Value::CZString::take(CZString& other) noexcept
{
    m_index = other.m_index;
    m_kind = other.m_kind;
    // No more than the key's footprint: a key inside a member has no room beyond it.
    if (m_kind == kInlineName)
        std::memcpy(m_inline, other.m_inline, (length() + 1) * sizeof(wchar_t));
    else if (m_kind == kPointedName)
        std::memcpy(m_inline, other.m_inline, sizeof(const wchar_t*));
    other.m_kind = kIndexKey;
}

void Value::CZString::swap(CZString& other) noexcept
{
    CZString held(std::move(other));
    other.take(*this);
    take(held);
}

void Value::CZString::setPointedCopy(const wchar_t* text, unsigned length)
{
    length &= 0x3FFFFFFFu;
    setPointer(duplicateStringValue(text, length));
    setBits(duplicate, length);
}

void Value::CZString::setOwnedCopy(const wchar_t* text, unsigned length)
{
    length &= 0x3FFFFFFFu;
    if (fitsInside(length)) {
        detail::copyWide(m_inline, text, length);
        m_inline[length] = L'\0';
        m_kind = kInlineName;
        setBits(kInlined, length);
    } else {
        setPointer(duplicateStringValue(text, length));
        setBits(duplicate, length);
    }
}

bool Value::CZString::operator<(const CZString& other) const
{
    if (!isName()) return m_index < other.m_index;
    return detail::compareUtf16Bytes(data(), length(), other.data(), other.length()) < 0;
}

bool Value::CZString::operator==(const CZString& other) const
{
    if (!isName()) return m_index == other.m_index;
    // Keys of two records that point at one shared name are equal without reading it.
    if (m_bits >> 2 != other.m_bits >> 2) return false;
    const wchar_t* const text = data();
    const wchar_t* const otherText = other.data();
    return text == otherText || detail::sameBytes(text, otherText, length() * sizeof(wchar_t));
}

namespace {

// Three-way, as operator< orders keys; keys that point at one shared name, as two records'
// keys mostly do, are equal without reading it.
int compareKeys(const Value::CZString& a, const Value::CZString& b)
{
    if (!a.isName()) return a.index() < b.index() ? -1 : (b.index() < a.index() ? 1 : 0);
    if (a.data() == b.data() && a.length() == b.length()) return 0;
    const int order = detail::compareUtf16Bytes(a.data(), a.length(), b.data(), b.length());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

// ---- construction

Value::Value(ValueType type)
    : m_word(kindWord(type))
{
    switch (type) {
    case stringValue:
        m_value.m_string = detail::makeUtf8Text("", 0);
        break;
    case arrayValue:
    case objectValue:
        m_value.m_map = ObjectValues::make();
        break;
    case realValue:
        m_value.m_real = 0.0;
        break;
    case booleanValue:
        m_value.m_bool = false;
        break;
    default:
        m_value.m_int = 0;
        break;
    }
}

Value::Value(int value) : m_word(kindWord(intValue)) { m_value.m_int = value; }
Value::Value(UInt value) : m_word(kindWord(uintValue)) { m_value.m_uint = value; }
Value::Value(Int64 value) : m_word(kindWord(intValue)) { m_value.m_int = value; }
Value::Value(UInt64 value) : m_word(kindWord(uintValue)) { m_value.m_uint = value; }
Value::Value(double value) : m_word(kindWord(realValue)) { m_value.m_real = value; }
Value::Value(bool value) : m_word(kindWord(booleanValue)) { m_value.m_bool = value; }

Value::Value(const wchar_t* value)
    : m_word(kindWord(stringValue))
{
    m_value.m_string = detail::makeTextWithoutZero(value, static_cast<std::size_t>(detail::nameEnd(value) - value));
}

Value::Value(const std::wstring& value)
    : m_word(kindWord(stringValue))
{
    m_value.m_string = detail::makeText(value.data(), value.size());
}

Value::Value(const wchar_t* begin, const wchar_t* end)
    : m_word(kindWord(stringValue))
{
    m_value.m_string = detail::makeText(begin, static_cast<std::size_t>(end - begin));
}

Value Value::fromUtf8(std::string_view bytes)
{
    Value value;
    if (!detail::wellFormedUtf8(bytes.data(), bytes.size())) return value;
    value.m_value.m_string = detail::makeUtf8TextQuickly(bytes.data(), bytes.size());
    value.m_word = kindWord(stringValue);
    return value;
}

Value::Value(const Value& other)
    : m_start(other.m_start), m_word(other.m_word)
{
    switch (type()) {
    case stringValue:
        m_value.m_string = detail::copyText(other.m_value.m_string);
        break;
    case arrayValue:
    case objectValue:
        m_value.m_map = detail::nested([&] { return ObjectValues::copy(*other.m_value.m_map); });
        break;
    default:
        m_value = other.m_value;
        break;
    }
    if (const Extras* held = other.findExtras()) {
        // Until its own extras are made, the copy holds no offsets of its own.
        m_start = 0;
        m_word &= ~kSpanAside;
        try {
            extras() = *held;
        } catch (...) {
            releasePayload();
            if (offsetsAside()) dropExtras();
            throw;
        }
    }
}

Value::Value(Value&& other) noexcept
    : m_value(other.m_value), m_start(other.m_start), m_word(other.m_word)
{
    other.m_value.m_int = 0;
    other.m_start = 0;
    other.m_word = 0;
}

Value::~Value()
{
    releasePayload();
    if (offsetsAside()) dropExtras();
}

void Value::releasePayload() noexcept
{
    if (type() == stringValue) {
        detail::freeTextQuickly(m_value.m_string);
        return;
    }
    if (!isContainer(type())) return;
    ObjectValues* map = m_value.m_map;
    setType(nullValue);
    if (!detail::deepOnThisStack()) {
        detail::nested([map] { ObjectValues::destroy(map); });
        return;
    }
    // Deep down, the rest is taken apart without recursion (and without a thread, which a
    // destructor could not fail to start).
    std::vector<ObjectValues*> pending;
    for (;;) {
        // A sealed map goes whole; one whose members are taken out no longer holds its tree.
        if (!map->sealed() || detail::anyTextWidened()) {
            map->unseal();
            for (auto& entry : *map) {
                Value& child = entry.second;
                if (isContainer(child.type()) && !child.m_value.m_map->empty()) {
                    pending.push_back(child.m_value.m_map);
                    child.setType(nullValue);
                }
            }
        }
        ObjectValues::destroy(map);
        if (pending.empty()) return;
        map = pending.back();
        pending.pop_back();
    }
}

Value& Value::operator=(Value other) noexcept
{
    swap(other);
    return *this;
}

void Value::swapPayload(Value& other) noexcept
{
    std::swap(m_value, other.m_value);
    const std::uint32_t kinds = (m_word ^ other.m_word) & ~kSpanAside;
    m_word ^= kinds;
    other.m_word ^= kinds;
}

void Value::swap(Value& other) noexcept
{
    std::swap(m_value, other.m_value);
    std::swap(m_start, other.m_start);
    std::swap(m_word, other.m_word);
}

// ---- kind tests

bool Value::isInt() const
{
    switch (type()) {
    case intValue: return m_value.m_int >= kMinInt && m_value.m_int <= kMaxInt;
    case uintValue: return m_value.m_uint <= static_cast<UInt64>(kMaxInt);
    case realValue: return inRange(m_value.m_real, -2147483648.0, 2147483647.0) && hasNoFraction(m_value.m_real);
    default: return false;
    }
}

bool Value::isUInt() const
{
    switch (type()) {
    case intValue: return m_value.m_int >= 0 && static_cast<UInt64>(m_value.m_int) <= kMaxUInt;
    case uintValue: return m_value.m_uint <= kMaxUInt;
    case realValue: return inRange(m_value.m_real, 0.0, 4294967295.0) && hasNoFraction(m_value.m_real);
    default: return false;
    }
}

bool Value::isInt64() const
{
    switch (type()) {
    case intValue: return true;
    case uintValue: return m_value.m_uint <= kMaxInt64;
    case realValue:
        return m_value.m_real >= -9223372036854775808.0 && m_value.m_real < 9223372036854775808.0 &&
            hasNoFraction(m_value.m_real);
    default: return false;
    }
}

bool Value::isUInt64() const
{
    switch (type()) {
    case intValue: return m_value.m_int >= 0;
    case uintValue: return true;
    case realValue:
        return m_value.m_real >= 0.0 && m_value.m_real < 18446744073709551616.0 && hasNoFraction(m_value.m_real);
    default: return false;
    }
}

bool Value::isIntegral() const { return isInt64() || isUInt64(); }

// ---- conversions

std::wstring Value::asString() const
{
    std::wstring text;
    switch (type()) {
    case nullValue: return text;
    case intValue: detail::appendInteger(text, m_value.m_int); return text;
    case uintValue: detail::appendUnsigned(text, m_value.m_uint); return text;
    case realValue: detail::appendReal(text, m_value.m_real); return text;
    case stringValue: detail::appendWide(text, detail::viewText(m_value.m_string)); return text;
    case booleanValue: return m_value.m_bool ? L"true" : L"false";
    default: throwLogicError(L"Type is not convertible to string");
    }
}

const wchar_t* Value::asCString() const
{
    if (type() != stringValue) throwLogicError(L"in Json::Value::asCString(): requires stringValue");
    std::size_t length = 0;
    return detail::wideText(m_value.m_string, length);
}

bool Value::getString(const wchar_t** begin, const wchar_t** end) const
{
    if (type() != stringValue) return false;
    std::size_t length = 0;
    *begin = detail::wideText(m_value.m_string, length);
    *end = *begin + length;
    return true;
}

Int Value::asInt() const
{
    switch (type()) {
    case intValue:
        if (!isInt()) throwLogicError(L"LargestInt out of Int range");
        return static_cast<Int>(m_value.m_int);
    case uintValue:
        if (!isInt()) throwLogicError(L"LargestUInt out of Int range");
        return static_cast<Int>(m_value.m_uint);
    case realValue:
        if (!inRange(m_value.m_real, -2147483648.0, 2147483647.0)) throwLogicError(L"double out of Int range");
        return static_cast<Int>(m_value.m_real);
    case nullValue: return 0;
    case booleanValue: return m_value.m_bool ? 1 : 0;
    default: throwLogicError(L"Value is not convertible to Int.");
    }
}

UInt Value::asUInt() const
{
    switch (type()) {
    case intValue:
        if (!isUInt()) throwLogicError(L"LargestInt out of UInt range");
        return static_cast<UInt>(m_value.m_int);
    case uintValue:
        if (!isUInt()) throwLogicError(L"LargestUInt out of UInt range");
        return static_cast<UInt>(m_value.m_uint);
    case realValue:
        if (!inRange(m_value.m_real, 0.0, 4294967295.0)) throwLogicError(L"double out of UInt range");
        return static_cast<UInt>(m_value.m_real);
    case nullValue: return 0;
    case booleanValue: return m_value.m_bool ? 1 : 0;
    default: throwLogicError(L"Value is not convertible to UInt.");
    }
}

Int64 Value::asInt64() const
{
    switch (type()) {
    case intValue: return m_value.m_int;
    case uintValue:
        if (!isInt64()) throwLogicError(L"LargestUInt out of Int64 range");
        return static_cast<Int64>(m_value.m_uint);
    case realValue:
        // The upper bound is exclusive: 2^63 itself does not fit.
        if (!(m_value.m_real >= -9223372036854775808.0 && m_value.m_real < 9223372036854775808.0))
            throwLogicError(L"double out of Int64 range");
        return static_cast<Int64>(m_value.m_real);
    case nullValue: return 0;
    case booleanValue: return m_value.m_bool ? 1 : 0;
    default: throwLogicError(L"Value is not convertible to Int64.");
    }
}

UInt64 Value::asUInt64() const
{
    switch (type()) {
    case intValue:
        if (!isUInt64()) throwLogicError(L"LargestInt out of UInt64 range");
        return static_cast<UInt64>(m_value.m_int);
    case uintValue: return m_value.m_uint;
    case realValue:
        // The upper bound is exclusive: 2^64 itself does not fit.
        if (!(m_value.m_real >= 0.0 && m_value.m_real < 18446744073709551616.0))
            throwLogicError(L"double out of UInt64 range");
        return static_cast<UInt64>(m_value.m_real);
    case nullValue: return 0;
    case booleanValue: return m_value.m_bool ? 1 : 0;
    default: throwLogicError(L"Value is not convertible to UInt64.");
    }
}

double Value::asDouble() const
{
    switch (type()) {
    case intValue: return static_cast<double>(m_value.m_int);
    case uintValue: return static_cast<double>(m_value.m_uint);
    case realValue: return m_value.m_real;
    case nullValue: return 0.0;
    case booleanValue: return m_value.m_bool ? 1.0 : 0.0;
    default: throwLogicError(L"Value is not convertible to double.");
    }
}

float Value::asFloat() const
{
    switch (type()) {
    case intValue: return static_cast<float>(m_value.m_int);
    case uintValue: return static_cast<float>(m_value.m_uint);
    case realValue: return static_cast<float>(m_value.m_real);
    case nullValue: return 0.0f;
    case booleanValue: return m_value.m_bool ? 1.0f : 0.0f;
    default: throwLogicError(L"Value is not convertible to float.");
    }
}

bool Value::asBool() const
{
    switch (type()) {
    case intValue: return m_value.m_int != 0;
    case uintValue: return m_value.m_uint != 0;
    case realValue: return m_value.m_real != 0.0;  // NaN gives true
    case nullValue: return false;
    case booleanValue: return m_value.m_bool;
    default: throwLogicError(L"Value is not convertible to bool.");
    }
}

// ---- size and elements

ArrayIndex Value::size() const
{
    if (type() == arrayValue) {
        const ObjectValues& map = *m_value.m_map;
        return map.empty() ? 0 : map.back().first.index() + 1;
    }
    if (type() == objectValue) return static_cast<ArrayIndex>(m_value.m_map->size());
    return 0;
}

bool Value::empty() const
{
    if (type() == nullValue || isContainer(type())) return size() == 0;
    return false;
}

void Value::clear()
{
    if (type() != nullValue && !isContainer(type()))
        throwLogicError(L"in Json::Value::clear(): requires complex value");
    setOffsets(0, 0);
    if (isContainer(type())) {
        Value emptied(type());
        swapPayload(emptied);
    }
}

void Value::resize(ArrayIndex newSize)
{
    if (type() != nullValue && type() != arrayValue)
        throwLogicError(L"in Json::Value::resize(): requires arrayValue");
    if (type() == nullValue) *this = Value(arrayValue);
    const ArrayIndex oldSize = size();
    if (newSize == 0) {
        clear();
    } else if (newSize > oldSize) {
        (*this)[newSize - 1];
    } else {
        ObjectValues& map = *m_value.m_map;
        map.unseal();
        map.erase(map.lower_bound(CZString(newSize)), map.end());
    }
}

Value::ObjectValues& Value::mapForArrayWrite(const wchar_t* operation)
{
    if (type() == nullValue) *this = Value(arrayValue);
    if (type() != arrayValue) throwLogicError(operation);
    m_value.m_map->unseal();
    return *m_value.m_map;
}

Value& Value::operator[](ArrayIndex index)
{
    ObjectValues& map = mapForArrayWrite(L"in Json::Value::operator[](ArrayIndex): requires arrayValue");
    if (map.inPlace() && index < map.size()) return map.at(index).second;
    CZString key(index);
    // Elements usually arrive in order, so try the end first.
    if (map.empty() || map.back().first.index() < index)
        return map.emplace_hint(map.end(), std::move(key), Value())->second;
    auto it = map.lower_bound(key);
    if (it != map.end() && it->first.index() == index) return it->second;
    return map.emplace_hint(it, std::move(key), Value())->second;
}

Value& Value::operator[](int index)
{
    if (index < 0) throwLogicError(L"in Json::Value::operator[](int index): index cannot be negative");
    return (*this)[static_cast<ArrayIndex>(index)];
}

const Value& Value::operator[](ArrayIndex index) const
{
    if (type() == nullValue) return null;
    if (type() != arrayValue) throwLogicError(L"in Json::Value::operator[](ArrayIndex)const: requires arrayValue");
    const Value* element = m_value.m_map->element(index);
    return element != nullptr ? *element : null;
}

const Value& Value::operator[](int index) const
{
    if (index < 0) throwLogicError(L"in Json::Value::operator[](int index) const: index cannot be negative");
    return (*this)[static_cast<ArrayIndex>(index)];
}

Value& Value::append(Value value)
{
    Value& slot = (*this)[size()];
    slot = std::move(value);
    return slot;
}

bool Value::removeIndex(ArrayIndex index, Value* removed)
{
    if (type() != arrayValue) return false;
    ObjectValues& map = *m_value.m_map;
    map.unseal();
    auto it = map.find(CZString(index));
    if (it == map.end()) return false;
    if (removed != nullptr) *removed = it->second;
    const ArrayIndex oldSize = size();
    for (ArrayIndex i = index; i + 1 < oldSize; ++i) (*this)[i] = std::move((*this)[i + 1]);
    map.erase(std::prev(map.end()));
    return true;
}

// ---- members

Value& Value::resolveReference(const wchar_t* key, const wchar_t* end)
{
    if (type() == nullValue) *this = Value(objectValue);
    if (type() != objectValue) throwLogicError(L"in Json::Value::resolveReference(key, end): requires objectValue");
    m_value.m_map->unseal();
    return m_value.m_map->nameSlot(key, static_cast<unsigned>(end - key));
}

Value& Value::operator[](const wchar_t* key) { return resolveReference(key, detail::nameEnd(key)); }

Value& Value::operator[](const std::wstring& key) { return resolveReference(key.data(), key.data() + key.size()); }

const Value* Value::findKey(const CZString& key) const
{
    if (type() == nullValue) return nullptr;
    if (type() != objectValue)
        throwLogicError(L"in Json::Value::find(key, end, found): requires objectValue or nullValue");
    const auto it = m_value.m_map->find(key);
    return it == m_value.m_map->end() ? nullptr : &it->second;
}

const Value* Value::find(const wchar_t* key, const wchar_t* end) const
{
    return findKey(CZString(key, static_cast<unsigned>(end - key), CZString::noDuplication));
}

const Value& Value::operator[](const wchar_t* key) const
{
    const Value* found = find(key, detail::nameEnd(key));
    return found ? *found : null;
}

const Value& Value::operator[](const std::wstring& key) const
{
    const Value* found = find(key.data(), key.data() + key.size());
    return found ? *found : null;
}

Value Value::get(const wchar_t* key, const wchar_t* end, const Value& defaultValue) const
{
    const Value* found = find(key, end);
    return found ? *found : defaultValue;
}

Value Value::get(const wchar_t* key, const Value& defaultValue) const
{
    return get(key, detail::nameEnd(key), defaultValue);
}

Value Value::get(const std::wstring& key, const Value& defaultValue) const
{
    return get(key.data(), key.data() + key.size(), defaultValue);
}

bool Value::isMember(const wchar_t* key, const wchar_t* end) const { return find(key, end) != nullptr; }

bool Value::isMember(const wchar_t* key) const { return isMember(key, detail::nameEnd(key)); }

bool Value::isMember(const std::wstring& key) const { return isMember(key.data(), key.data() + key.size()); }

bool Value::removeMember(const wchar_t* key, const wchar_t* end, Value* removed)
{
    if (type() != objectValue) return false;
    ObjectValues& map = *m_value.m_map;
    map.unseal();
    const auto it = map.find(CZString(key, static_cast<unsigned>(end - key), CZString::noDuplication));
    if (it == map.end()) return false;
    if (removed != nullptr) *removed = std::move(it->second);
    map.erase(it);
    return true;
}

namespace {

Value removedMember(Value& object, const wchar_t* key, const wchar_t* end)
{
    if (object.type() == nullValue) return Value::null;
    if (object.type() != objectValue) throwLogicError(L"in Json::Value::removeMember(): requires objectValue");
    Value removed;
    object.removeMember(key, end, &removed);
    return removed;
}

}  // namespace

// Without a copy of the name.
Value Value::removeMember(const wchar_t* key) { return removedMember(*this, key, detail::nameEnd(key)); }

Value Value::removeMember(const std::wstring& key) { return removedMember(*this, key.data(), key.data() + key.size()); }

Value::Members Value::getMemberNames() const
{
    if (type() == nullValue) return {};
    if (type() != objectValue) throwLogicError(L"in Json::Value::getMemberNames(), value must be objectValue");
    Members names;
    names.reserve(m_value.m_map->size());
    for (const auto& entry : *m_value.m_map) names.emplace_back(entry.first.data(), entry.first.length());
    return names;
}

Value::const_iterator Value::begin() const
{
    if (!isContainer(type())) return {};
    return const_iterator(m_value.m_map->begin());
}

Value::const_iterator Value::end() const
{
    if (!isContainer(type())) return {};
    return const_iterator(m_value.m_map->end());
}

Value::iterator Value::begin()
{
    if (!isContainer(type())) return {};
    m_value.m_map->unseal();
    return iterator(m_value.m_map->begin());
}

Value::iterator Value::end()
{
    if (!isContainer(type())) return {};
    m_value.m_map->unseal();
    return iterator(m_value.m_map->end());
}

// ---- comments

void Value::setComment(const wchar_t* text, std::size_t length, CommentPlacement placement)
{
    if (text == nullptr) throwLogicError(L"assert json failed");
    std::wstring& slot = extras().text[placement];
    slot.clear();
    if (length > 0 && text[length - 1] == L'\n') --length;
    if (length == 0 || text[0] == L'\0') return;
    if (text[0] != L'/') throwLogicError(L"in Json::Value::setComment(): Comments must start with /");
    // The whole length is kept: a U+0000 read inside a block comment must not cut off its "*/".
    if (length > kMaxCopyLength) length = kMaxCopyLength;
    slot.assign(text, length);
}

void Value::setComment(const std::wstring& text, CommentPlacement placement)
{
    setComment(text.c_str(), text.size(), placement);
}

bool Value::hasComment(CommentPlacement placement) const
{
    const Extras* held = findExtras();
    return held != nullptr && !held->text[placement].empty();
}

std::wstring Value::getComment(CommentPlacement placement) const
{
    const Extras* held = findExtras();
    return held != nullptr ? held->text[placement] : std::wstring();
}

// ---- extras and offsets

Value::Extras& Value::extrasAt(std::uint32_t number) { return numbered<Extras>().at(number); }

Value::Extras& Value::extras()
{
    if (!offsetsAside()) {
        const std::ptrdiff_t start = m_start;
        const std::ptrdiff_t limit = start + span();
        const std::uint32_t number = numbered<Extras>().take();
        // A map sealed over this value would not drop its extras.
        detail::noteUncounted();
        Extras& held = extrasAt(number);
        held.start = start;
        held.limit = limit;
        m_start = static_cast<std::int32_t>(number);
        m_word |= kSpanAside;
    }
    return extrasAt(static_cast<std::uint32_t>(m_start));
}

void Value::dropExtras() noexcept
{
    const auto number = static_cast<std::uint32_t>(m_start);
    Extras& held = extrasAt(number);
    for (auto& text : held.text) std::wstring().swap(text);
    held.start = held.limit = 0;
    numbered<Extras>().give(number);
    m_start = 0;
    m_word &= ~kSpanAside;
}

std::ptrdiff_t Value::extrasStart() const { return extrasAt(static_cast<std::uint32_t>(m_start)).start; }

std::ptrdiff_t Value::extrasLimit() const { return extrasAt(static_cast<std::uint32_t>(m_start)).limit; }

void Value::setOffsetsSlowly(std::ptrdiff_t start, std::ptrdiff_t limit)
{
    if (fitsInline(start, limit)) {
        // Back into the value when nothing else needs the extras.
        if (!extrasAt(static_cast<std::uint32_t>(m_start)).hasComments()) {
            dropExtras();
            setOffsets(start, limit);
            return;
        }
    }
    Extras& held = extras();
    held.start = start;
    held.limit = limit;
}

// ---- comparison

namespace {
bool equalMaps(const Value::ObjectValues& a, const Value::ObjectValues& b);
}  // namespace

bool Value::operator==(const Value& other) const
{
    if (type() != other.type()) return false;
    switch (type()) {
    case nullValue: return true;
    case intValue: return m_value.m_int == other.m_value.m_int;
    case uintValue: return m_value.m_uint == other.m_value.m_uint;
    case realValue: return m_value.m_real == other.m_value.m_real;
    case booleanValue: return m_value.m_bool == other.m_value.m_bool;
    case stringValue: return detail::equalTexts(m_value.m_string, other.m_value.m_string);
    default: return equalMaps(*m_value.m_map, *other.m_value.m_map);
    }
}

namespace {

// Apart, so that a comparison of scalars and texts, the usual one, is a small leaf.
[[gnu::noinline]] bool equalMaps(const Value::ObjectValues& a, const Value::ObjectValues& b)
{
    if (a.size() != b.size()) return false;
    return detail::nested([&] {
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (!(ia->first == ib->first) || !(ia->second == ib->second)) return false;
        }
        return true;
    });
}

}  // namespace

bool Value::operator<(const Value& other) const { return compareOrder(*this, other) < 0; }

// Three-way, so that each pair of nested values is compared once.
int Value::compareOrder(const Value& a, const Value& b)
{
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.type() != b.type()) return order(a.type(), b.type());
    switch (a.type()) {
    case nullValue: return 0;
    case intValue: return order(a.m_value.m_int, b.m_value.m_int);
    case uintValue: return order(a.m_value.m_uint, b.m_value.m_uint);
    case realValue: return order(a.m_value.m_real, b.m_value.m_real);
    case booleanValue: return order(a.m_value.m_bool, b.m_value.m_bool);
    case stringValue:
        return detail::compareTexts(a.m_value.m_string, b.m_value.m_string);
    default: {
        const ObjectValues& ma = *a.m_value.m_map;
        const ObjectValues& mb = *b.m_value.m_map;
        if (ma.size() != mb.size()) return order(ma.size(), mb.size());
        return detail::nested([&] {
            for (auto ia = ma.begin(), ib = mb.begin(); ia != ma.end(); ++ia, ++ib) {
                if (int keys = compareKeys(ia->first, ib->first)) return keys;
                if (int values = compareOrder(ia->second, ib->second)) return values;
            }
            return 0;
        });
    }
    }
}

// ---- iterators

ValueIteratorBase::ValueIteratorBase(const Value::ObjectValues::iterator& current)
    : m_current(current), m_isNull(false)
{
}

bool ValueIteratorBase::operator==(const ValueIteratorBase& other) const
{
    if (m_isNull || other.m_isNull) return m_isNull == other.m_isNull;
    return m_current == other.m_current;
}

std::uint64_t hashOf(const Value& value) noexcept
{
    constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDu;
    std::uint64_t h = 0;
    switch (value.type()) {
    case nullValue: break;
    case intValue: h = static_cast<std::uint64_t>(value.asInt64()); break;
    case uintValue: h = value.asUInt64(); break;
    case realValue: {
        // 0.0 and -0.0 are equal; a NaN equals nothing.
        const double real = value.asDouble();
        if (real != 0.0) std::memcpy(&h, &real, sizeof h);
        break;
    }
    case booleanValue: h = value.asBool() ? 1 : 0; break;
    case stringValue: h = detail::hashText(detail::ValueAccess::text(value)); break;
    default: h = value.size(); break;
    }
    h = (h ^ (static_cast<std::uint64_t>(value.type()) << 56)) * kMultiplier;
    return h ^ (h >> 33);
}

void detail::ValueAccess::membersInOrder(Value& container, std::vector<Value*>& out)
{
    out.clear();
    if (!isContainer(container.type())) return;
    Value::ObjectValues& map = *container.m_value.m_map;
    map.unseal();
    out.resize(map.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = &map.at(i).second;
}

bool detail::ValueAccess::assignUtf8(Value& value, std::string_view bytes)
{
    if (!detail::shortAsciiWithoutZero(bytes.data(), bytes.size()) &&
        !detail::wellFormedUtf8(bytes.data(), bytes.size()))
        return false;
    char* text = detail::makeUtf8TextQuickly(bytes.data(), bytes.size());
    if (value.type() != nullValue) value.releasePayload();
    value.m_value.m_string = text;
    value.setType(stringValue);
    return true;
}

void membersInOrder(Value& container, std::vector<Value*>& out) { detail::ValueAccess::membersInOrder(container, out); }

bool assignUtf8(Value& value, std::string_view bytes) { return detail::ValueAccess::assignUtf8(value, bytes); }

}  // namespace Json
