#include "sdk/json/value.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "blocks.h"
#include "json_text.h"
#include "stack_room.h"

namespace Json {
namespace {

constexpr std::size_t kMaxStringLength = 2147483642u;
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

// String values: the characters up to the first U+0000, terminated.
wchar_t* duplicateAndPrefixStringValue(const wchar_t* text, std::size_t length)
{
    if (const wchar_t* zero = length ? std::wmemchr(text, L'\0', length) : nullptr)
        length = static_cast<std::size_t>(zero - text);
    if (length > kMaxStringLength)
        throwLogicError(L"in Json::Value::duplicateAndPrefixStringValue(): length too big for prefixing");
    auto* copy = static_cast<wchar_t*>(detail::takeBlockQuickly((length + 1) * sizeof(wchar_t)));
    if (copy == nullptr)
        throwRuntimeError(L"in Json::Value::duplicateAndPrefixStringValue(): Failed to allocate string value buffer");
    detail::copyWide(copy, text, length);
    copy[length] = L'\0';
    return copy;
}

bool isContainer(ValueType type) { return type == arrayValue || type == objectValue; }

// The maps themselves come from the same kept blocks as their members.
template <typename... Args>
Value::ObjectValues* newMap(Args&&... args)
{
    void* block = detail::takeBlockQuickly(sizeof(Value::ObjectValues));
    if (block == nullptr) throw std::bad_alloc();
    try {
        return new (block) Value::ObjectValues(std::forward<Args>(args)...);
    } catch (...) {
        detail::giveBlock(block);
        throw;
    }
}

void deleteMap(Value::ObjectValues* map) noexcept
{
    std::destroy_at(map);
    detail::giveBlock(map);
}

bool hasNoFraction(double value) { return std::modf(value, &value) == 0.0; }

bool inRange(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

constinit const Value Value::null;

// Each member is worth keeping small: the key's fields use the padding at the value's end.
static_assert(offsetof(Value::Member, first) < sizeof(Value));

// ---- member map

Value::ObjectValues::ObjectValues(const ObjectValues& other)
{
    if (other.m_size == 0) return;
    m_items = static_cast<Member**>(detail::takeBlockQuickly(other.m_size * sizeof(Member*)));
    if (m_items == nullptr) throw std::bad_alloc();
    m_capacity = other.m_size;
    try {
        for (; m_size < other.m_size; ++m_size) {
            const Member& from = *other.m_items[m_size];
            void* block = detail::takeBlockQuickly(Member::blockSize(from.first.footprint()));
            if (block == nullptr) throw std::bad_alloc();
            try {
                m_items[m_size] = new (block) Member(from.second, from.first);
            } catch (...) {
                detail::giveBlock(block);
                throw;
            }
        }
    } catch (...) {
        this->~ObjectValues();
        throw;
    }
}

Value::ObjectValues::~ObjectValues()
{
    for (std::uint32_t i = 0; i < m_size; ++i) {
        // The members of a large document are far apart in memory: ask for the next ones early.
        if (i + 2 < m_size) __builtin_prefetch(m_items[i + 2]);
        std::destroy_at(m_items[i]);
        detail::giveBlock(m_items[i]);
    }
    detail::giveBlock(m_items);
}

Value::ObjectValues::iterator Value::ObjectValues::lower_bound(const CZString& key) const
{
    Member* const* first = m_items;
    std::size_t count = m_size;
    while (count > 0) {
        const std::size_t half = count / 2;
        if (first[half]->first < key) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return iterator(first);
}

Value::ObjectValues::iterator Value::ObjectValues::find(const CZString& key) const
{
    // Small maps (option and flag objects above all) are searched for the equal key from the
    // front: a length test rejects most members without comparing their names in key order.
    constexpr std::uint32_t kWalked = 8;
    if (m_size <= kWalked) {
        for (std::uint32_t i = 0; i < m_size; ++i) {
            if (m_items[i]->first == key) return iterator(m_items + i);
        }
        return end();
    }
    const iterator it = lower_bound(key);
    return it != end() && it->first == key ? it : end();
}

void Value::ObjectValues::grow()
{
    if (m_capacity >= 0x80000000u) throw std::length_error("Json::Value member map too long");
    reallocate(m_capacity == 0 ? 8 : m_capacity * 2);
}

void Value::ObjectValues::reserve(std::uint32_t count)
{
    if (count > m_capacity) reallocate(count);
}

void Value::ObjectValues::reallocate(std::uint32_t capacity)
{
    auto* items = static_cast<Member**>(detail::takeBlockQuickly(capacity * sizeof(Member*)));
    if (items == nullptr) throw std::bad_alloc();
    if (m_size != 0) std::memcpy(items, m_items, m_size * sizeof(Member*));
    if (m_items != nullptr) detail::giveBlock(m_items);
    m_items = items;
    m_capacity = capacity;
}

Value::ObjectValues::iterator Value::ObjectValues::place(iterator hint, void* block)
{
    auto at = static_cast<std::size_t>(hint.position() - m_items);
    if (m_size == m_capacity) {
        try {
            grow();
        } catch (...) {
            std::destroy_at(static_cast<Member*>(block));
            detail::giveBlock(block);
            throw;
        }
    }
    if (at != m_size) std::memmove(m_items + at + 1, m_items + at, (m_size - at) * sizeof(Member*));
    m_items[at] = static_cast<Member*>(block);
    ++m_size;
    return iterator(m_items + at);
}

Value::ObjectValues::iterator Value::ObjectValues::emplace_hint(iterator hint, CZString&& key, Value&& value)
{
    void* block = detail::takeBlockQuickly(Member::blockSize(key.footprint()));
    if (block == nullptr) throw std::bad_alloc();
    new (block) Member(std::move(value), std::move(key));
    return place(hint, block);
}

Value& Value::ObjectValues::nameSlot(const wchar_t* name, unsigned length)
{
    // Maps this small are walked from the front: a text's members usually come in the same
    // order object after object, so the walk is well predicted and costs no call.
    constexpr std::uint32_t kWalked = 8;
    length &= 0x3FFFFFFFu;
    auto order = [name, length](const Member* member) {
        return detail::compareUtf16Bytes(member->first.data(), member->first.length(), name, length);
    };
    std::uint32_t at = m_size;
    // Members read from a text often arrive in key order, so try the end first.
    if (at != 0 && order(m_items[at - 1]) >= 0) {
        if (m_size <= kWalked) {
            at = 0;
            while (order(m_items[at]) < 0) ++at;
        } else {
            at = static_cast<std::uint32_t>(lower_bound(CZString(name, length, CZString::noDuplication)).position() - m_items);
        }
        const CZString& found = m_items[at]->first;
        if (found.length() == length && (length == 0 || std::wmemcmp(found.data(), name, length) == 0))
            return m_items[at]->second;
    }
    if (m_size == m_capacity) grow();
    void* block = detail::takeBlockQuickly(Member::blockSize(CZString::ownedFootprint(length)));
    if (block == nullptr) throw std::bad_alloc();
    auto* member = new (block) Member(Value(), CZString(ArrayIndex(0)));
    try {
        member->first.setOwnedCopy(name, length);
    } catch (...) {
        detail::giveBlock(block);
        throw;
    }
    if (at != m_size) std::memmove(m_items + at + 1, m_items + at, (m_size - at) * sizeof(Member*));
    m_items[at] = member;
    ++m_size;
    return member->second;
}

void Value::ObjectValues::erase(iterator first, iterator last)
{
    auto from = static_cast<std::size_t>(first.position() - m_items);
    auto to = static_cast<std::size_t>(last.position() - m_items);
    for (std::size_t i = from; i < to; ++i) {
        std::destroy_at(m_items[i]);
        detail::giveBlock(m_items[i]);
    }
    if (to != m_size) std::memmove(m_items + from, m_items + to, (m_size - to) * sizeof(Member*));
    m_size -= static_cast<std::uint32_t>(to - from);
}

void Value::ObjectValues::erase(iterator at) { erase(at, std::next(at)); }

// ---- CZString

Value::CZString::CZString(const wchar_t* str, unsigned length, DuplicationPolicy policy)
{
    setBits(policy, length & 0x3FFFFFFFu);
    if (str != nullptr) setPointer(str);
}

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
    if (m_kind == kPointedName && policy() == duplicate) detail::giveBlock(const_cast<wchar_t*>(pointer()));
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
    return m_bits >> 2 == other.m_bits >> 2 &&
        (length() == 0 || std::wmemcmp(data(), other.data(), length()) == 0);
}

// ---- construction

Value::Value(ValueType type)
    : m_type(type)
{
    switch (type) {
    case stringValue:
        m_value.m_string = duplicateAndPrefixStringValue(L"", 0);
        break;
    case arrayValue:
    case objectValue:
        m_value.m_map = newMap();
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

Value::Value(int value) : m_type(intValue) { m_value.m_int = value; }
Value::Value(UInt value) : m_type(uintValue) { m_value.m_uint = value; }
Value::Value(Int64 value) : m_type(intValue) { m_value.m_int = value; }
Value::Value(UInt64 value) : m_type(uintValue) { m_value.m_uint = value; }
Value::Value(double value) : m_type(realValue) { m_value.m_real = value; }
Value::Value(bool value) : m_type(booleanValue) { m_value.m_bool = value; }

Value::Value(const wchar_t* value)
    : m_type(stringValue)
{
    m_value.m_string = duplicateAndPrefixStringValue(value, std::wcslen(value));
}

Value::Value(const std::wstring& value)
    : m_type(stringValue)
{
    m_value.m_string = duplicateAndPrefixStringValue(value.data(), value.size());
}

Value::Value(const wchar_t* begin, const wchar_t* end)
    : m_type(stringValue)
{
    m_value.m_string = duplicateAndPrefixStringValue(begin, static_cast<std::size_t>(end - begin));
}

Value::Value(const Value& other)
    : m_start(other.m_start), m_limit(other.m_limit), m_type(other.m_type)
{
    switch (m_type) {
    case stringValue:
        m_value.m_string = duplicateAndPrefixStringValue(other.m_value.m_string, std::wcslen(other.m_value.m_string));
        break;
    case arrayValue:
    case objectValue:
        m_value.m_map = detail::nested([&] { return newMap(*other.m_value.m_map); });
        break;
    default:
        m_value = other.m_value;
        break;
    }
    if (other.m_extras != nullptr) {
        try {
            m_extras = new Extras(*other.m_extras);
        } catch (...) {
            releasePayload();
            throw;
        }
    }
}

Value::Value(Value&& other) noexcept
    : m_value(other.m_value), m_extras(other.m_extras), m_start(other.m_start), m_limit(other.m_limit),
      m_type(other.m_type)
{
    other.m_type = nullValue;
    other.m_value.m_int = 0;
    other.m_extras = nullptr;
    // An offset kept in the extras went with them.
    if (other.m_start == kOffsetAside) other.m_start = 0;
    if (other.m_limit == kOffsetAside) other.m_limit = 0;
}

Value::~Value()
{
    releasePayload();
    delete m_extras;
}

void Value::releasePayload() noexcept
{
    if (m_type == stringValue) {
        detail::giveBlock(m_value.m_string);
        return;
    }
    if (!isContainer(m_type)) return;
    ObjectValues* map = m_value.m_map;
    m_type = nullValue;
    if (!detail::deepOnThisStack()) {
        detail::nested([map] { deleteMap(map); });
        return;
    }
    // Deep down, the rest is taken apart without recursion (and without a thread, which a
    // destructor could not fail to start).
    std::vector<ObjectValues*> pending;
    for (;;) {
        for (auto& entry : *map) {
            Value& child = entry.second;
            if (isContainer(child.m_type) && !child.m_value.m_map->empty()) {
                pending.push_back(child.m_value.m_map);
                child.m_type = nullValue;
            }
        }
        deleteMap(map);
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
    std::swap(m_type, other.m_type);
}

void Value::swap(Value& other) noexcept
{
    swapPayload(other);
    std::swap(m_extras, other.m_extras);
    std::swap(m_start, other.m_start);
    std::swap(m_limit, other.m_limit);
}

// ---- kind tests

bool Value::isInt() const
{
    switch (m_type) {
    case intValue: return m_value.m_int >= kMinInt && m_value.m_int <= kMaxInt;
    case uintValue: return m_value.m_uint <= static_cast<UInt64>(kMaxInt);
    case realValue: return inRange(m_value.m_real, -2147483648.0, 2147483647.0) && hasNoFraction(m_value.m_real);
    default: return false;
    }
}

bool Value::isUInt() const
{
    switch (m_type) {
    case intValue: return m_value.m_int >= 0 && static_cast<UInt64>(m_value.m_int) <= kMaxUInt;
    case uintValue: return m_value.m_uint <= kMaxUInt;
    case realValue: return inRange(m_value.m_real, 0.0, 4294967295.0) && hasNoFraction(m_value.m_real);
    default: return false;
    }
}

bool Value::isInt64() const
{
    switch (m_type) {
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
    switch (m_type) {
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
    switch (m_type) {
    case nullValue: return text;
    case intValue: detail::appendInteger(text, m_value.m_int); return text;
    case uintValue: detail::appendUnsigned(text, m_value.m_uint); return text;
    case realValue: detail::appendReal(text, m_value.m_real); return text;
    case stringValue: return m_value.m_string;
    case booleanValue: return m_value.m_bool ? L"true" : L"false";
    default: throwLogicError(L"Type is not convertible to string");
    }
}

const wchar_t* Value::asCString() const
{
    if (m_type != stringValue) throwLogicError(L"in Json::Value::asCString(): requires stringValue");
    return m_value.m_string;
}

bool Value::getString(const wchar_t** begin, const wchar_t** end) const
{
    if (m_type != stringValue) return false;
    *begin = m_value.m_string;
    *end = m_value.m_string + std::wcslen(m_value.m_string);
    return true;
}

Int Value::asInt() const
{
    switch (m_type) {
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
    switch (m_type) {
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
    switch (m_type) {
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
    switch (m_type) {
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
    switch (m_type) {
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
    switch (m_type) {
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
    switch (m_type) {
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
    if (m_type == arrayValue) {
        const ObjectValues& map = *m_value.m_map;
        return map.empty() ? 0 : map.back().first.index() + 1;
    }
    if (m_type == objectValue) return static_cast<ArrayIndex>(m_value.m_map->size());
    return 0;
}

bool Value::empty() const
{
    if (m_type == nullValue || isContainer(m_type)) return size() == 0;
    return false;
}

void Value::clear()
{
    if (m_type != nullValue && !isContainer(m_type))
        throwLogicError(L"in Json::Value::clear(): requires complex value");
    m_start = 0;
    m_limit = 0;
    if (isContainer(m_type)) {
        Value emptied(m_type);
        swapPayload(emptied);
    }
}

void Value::resize(ArrayIndex newSize)
{
    if (m_type != nullValue && m_type != arrayValue)
        throwLogicError(L"in Json::Value::resize(): requires arrayValue");
    if (m_type == nullValue) *this = Value(arrayValue);
    const ArrayIndex oldSize = size();
    if (newSize == 0) {
        clear();
    } else if (newSize > oldSize) {
        (*this)[newSize - 1];
    } else {
        ObjectValues& map = *m_value.m_map;
        map.erase(map.lower_bound(CZString(newSize)), map.end());
    }
}

Value::ObjectValues& Value::mapForArrayWrite(const wchar_t* operation)
{
    if (m_type == nullValue) *this = Value(arrayValue);
    if (m_type != arrayValue) throwLogicError(operation);
    return *m_value.m_map;
}

Value& Value::operator[](ArrayIndex index)
{
    ObjectValues& map = mapForArrayWrite(L"in Json::Value::operator[](ArrayIndex): requires arrayValue");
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
    if (m_type == nullValue) return null;
    if (m_type != arrayValue) throwLogicError(L"in Json::Value::operator[](ArrayIndex)const: requires arrayValue");
    const auto it = m_value.m_map->find(CZString(index));
    return it == m_value.m_map->end() ? null : it->second;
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
    if (m_type != arrayValue) return false;
    ObjectValues& map = *m_value.m_map;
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
    if (m_type == nullValue) *this = Value(objectValue);
    if (m_type != objectValue) throwLogicError(L"in Json::Value::resolveReference(key, end): requires objectValue");
    return m_value.m_map->nameSlot(key, static_cast<unsigned>(end - key));
}

Value& Value::operator[](const wchar_t* key) { return resolveReference(key, key + std::wcslen(key)); }

Value& Value::operator[](const std::wstring& key) { return resolveReference(key.data(), key.data() + key.size()); }

const Value* Value::findKey(const CZString& key) const
{
    if (m_type == nullValue) return nullptr;
    if (m_type != objectValue)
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
    const Value* found = find(key, key + std::wcslen(key));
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
    return get(key, key + std::wcslen(key), defaultValue);
}

Value Value::get(const std::wstring& key, const Value& defaultValue) const
{
    return get(key.data(), key.data() + key.size(), defaultValue);
}

bool Value::isMember(const wchar_t* key, const wchar_t* end) const { return find(key, end) != nullptr; }

bool Value::isMember(const wchar_t* key) const { return isMember(key, key + std::wcslen(key)); }

bool Value::isMember(const std::wstring& key) const { return isMember(key.data(), key.data() + key.size()); }

bool Value::removeMember(const wchar_t* key, const wchar_t* end, Value* removed)
{
    if (m_type != objectValue) return false;
    ObjectValues& map = *m_value.m_map;
    const auto it = map.find(CZString(key, static_cast<unsigned>(end - key), CZString::noDuplication));
    if (it == map.end()) return false;
    if (removed != nullptr) *removed = std::move(it->second);
    map.erase(it);
    return true;
}

Value Value::removeMember(const wchar_t* key) { return removeMember(std::wstring(key)); }

Value Value::removeMember(const std::wstring& key)
{
    if (m_type == nullValue) return null;
    if (m_type != objectValue) throwLogicError(L"in Json::Value::removeMember(): requires objectValue");
    Value removed;
    removeMember(key.data(), key.data() + key.size(), &removed);
    return removed;
}

Value::Members Value::getMemberNames() const
{
    if (m_type == nullValue) return {};
    if (m_type != objectValue) throwLogicError(L"in Json::Value::getMemberNames(), value must be objectValue");
    Members names;
    names.reserve(m_value.m_map->size());
    for (const auto& entry : *m_value.m_map) names.emplace_back(entry.first.data(), entry.first.length());
    return names;
}

Value::const_iterator Value::begin() const
{
    if (!isContainer(m_type)) return {};
    return const_iterator(m_value.m_map->begin());
}

Value::const_iterator Value::end() const
{
    if (!isContainer(m_type)) return {};
    return const_iterator(m_value.m_map->end());
}

Value::iterator Value::begin()
{
    if (!isContainer(m_type)) return {};
    return iterator(m_value.m_map->begin());
}

Value::iterator Value::end()
{
    if (!isContainer(m_type)) return {};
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
    return m_extras != nullptr && !m_extras->text[placement].empty();
}

std::wstring Value::getComment(CommentPlacement placement) const
{
    return m_extras != nullptr ? m_extras->text[placement] : std::wstring();
}

// ---- offsets

Value::Extras& Value::extras()
{
    if (m_extras == nullptr) m_extras = new Extras();
    return *m_extras;
}

void Value::setOffsetAside(std::int32_t& field, std::ptrdiff_t offset)
{
    Extras& held = extras();
    (&field == &m_start ? held.start : held.limit) = offset;
    field = kOffsetAside;
}

// ---- comparison

bool Value::operator==(const Value& other) const
{
    if (m_type != other.m_type) return false;
    switch (m_type) {
    case nullValue: return true;
    case intValue: return m_value.m_int == other.m_value.m_int;
    case uintValue: return m_value.m_uint == other.m_value.m_uint;
    case realValue: return m_value.m_real == other.m_value.m_real;
    case booleanValue: return m_value.m_bool == other.m_value.m_bool;
    case stringValue: return std::wcscmp(m_value.m_string, other.m_value.m_string) == 0;
    default: {
        const ObjectValues& a = *m_value.m_map;
        const ObjectValues& b = *other.m_value.m_map;
        if (a.size() != b.size()) return false;
        return detail::nested([&] {
            for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
                if (!(ia->first == ib->first) || !(ia->second == ib->second)) return false;
            }
            return true;
        });
    }
    }
}

bool Value::operator<(const Value& other) const { return compareOrder(*this, other) < 0; }

// Three-way, so that each pair of nested values is compared once.
int Value::compareOrder(const Value& a, const Value& b)
{
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.m_type != b.m_type) return order(a.m_type, b.m_type);
    switch (a.m_type) {
    case nullValue: return 0;
    case intValue: return order(a.m_value.m_int, b.m_value.m_int);
    case uintValue: return order(a.m_value.m_uint, b.m_value.m_uint);
    case realValue: return order(a.m_value.m_real, b.m_value.m_real);
    case booleanValue: return order(a.m_value.m_bool, b.m_value.m_bool);
    case stringValue:
        return detail::compareUtf16Bytes(a.m_value.m_string, std::wcslen(a.m_value.m_string), b.m_value.m_string,
                                         std::wcslen(b.m_value.m_string));
    default: {
        const ObjectValues& ma = *a.m_value.m_map;
        const ObjectValues& mb = *b.m_value.m_map;
        if (ma.size() != mb.size()) return order(ma.size(), mb.size());
        return detail::nested([&] {
            for (auto ia = ma.begin(), ib = mb.begin(); ia != ma.end(); ++ia, ++ib) {
                if (int keys = order(ia->first, ib->first)) return keys;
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

}  // namespace Json
