// Json::Value: the one JSON value type of the system.
//
// Threads: a value has no lock. Read-only operations (kind tests, conversions, size, find,
// get, const operator[], iteration, comparison, the writers) may run on several threads at
// once; any writing operation, non-const operator[] included, needs exclusive access.
// Json::Value::null is shared by all threads and never changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/json/exceptions.h"

namespace Json {

using Int = std::int32_t;
using UInt = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using LargestInt = Int64;
using LargestUInt = UInt64;
using ArrayIndex = std::uint32_t;

// The numbering is also the order in which values of different kinds compare.
enum ValueType : unsigned char {
    nullValue = 0,
    intValue,
    uintValue,
    realValue,
    stringValue,
    booleanValue,
    arrayValue,
    objectValue,
};

enum CommentPlacement {
    commentBefore = 0,
    commentAfterOnSameLine,
    commentAfter,
    numberOfCommentPlacement,
};

class ValueIteratorBase;
class ValueIterator;
class ValueConstIterator;

namespace detail {

// Blocks of the member maps and texts (null when memory is out). Blocks taken one after the
// other lie side by side; any thread may give a block back.
void* takeBlock(std::size_t size) noexcept;
// The library's own way into a value.
struct ValueAccess;
void giveBlock(void* block) noexcept;
// Chunks the process holds, and their bytes (−1 when every block is a heap block of its own);
// for tests.
long heldChunks() noexcept;
long heldChunkBytes() noexcept;
// Faults in the pages the calling thread cuts next (the rest of both its streams' chunks and a
// spare whole chunk), for a thread about to idle before work that must not wait on them.
void prepareChunks() noexcept;
class GivenBlocks;
// Switches the calling thread to its stream of chunks for kept values, or back; see KeptBlocks.
bool beginKeeping() noexcept;
void endKeeping() noexcept;
}  // namespace detail

// While one lives on a thread, the blocks that thread takes come from chunks of its own for
// values that are kept long (the records a store keeps): a chunk goes back only once every block
// of it is freed, so one kept record among short-lived values would hold on to their whole chunk.
// Build, copy into and grow what a store keeps inside one; leave short-lived work outside.
// Nested ones change nothing. Under the address sanitizer every block is its own, and it does
// nothing.
class KeptBlocks {
public:
    KeptBlocks() noexcept : m_switched(detail::beginKeeping()) {}
    ~KeptBlocks()
    {
        if (m_switched) detail::endKeeping();
    }
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;

private:
    bool m_switched;
};

class Value {
    friend class ValueIteratorBase;
    friend struct detail::ValueAccess;
    friend class Reader;
    friend class FastWriter;
    friend class StyledWriter;

public:
    using Members = std::vector<std::wstring>;
    using iterator = ValueIterator;
    using const_iterator = ValueConstIterator;

    // Shared read-only null, returned by read-only accessors for missing members.
    static const Value null;

    // Key of the member map: an index, or a name that may hold U+0000.
    class CZString {
    public:
        enum DuplicationPolicy { noDuplication = 0, duplicate, duplicateOnCopy };

        explicit CZString(ArrayIndex index) : m_index(index) {}
        CZString(const wchar_t* str, unsigned length, DuplicationPolicy policy)
        {
            setBits(policy, length & 0x3FFFFFFFu);
            if (str != nullptr) setPointer(str);
        }
        CZString(const CZString& other);
        CZString(CZString&& other) noexcept;
        ~CZString();
        CZString& operator=(const CZString& other);
        CZString& operator=(CZString&& other) noexcept;

        // Index keys by number; names by their UTF-16LE bytes, the shorter first on a tie.
        bool operator<(const CZString& other) const;
        bool operator==(const CZString& other) const;

        ArrayIndex index() const { return m_index; }
        // Null for an index key.
        const wchar_t* data() const
        {
            return m_kind == kInlineName ? m_inline : (m_kind == kPointedName ? pointer() : nullptr);
        }
        unsigned length() const { return m_bits >> 2; }
        bool isName() const { return m_kind != kIndexKey; }

    private:
        friend class Value;

        enum Kind : unsigned char { kIndexKey, kPointedName, kInlineName };
        // Owned names this short (terminator included) live inside the key, in the room of the
        // pointer, which saves a heap block per member.
        static constexpr unsigned kInlineLength = 16;
        static constexpr unsigned kInlined = 3;

        // The bytes a key uses from its start: the rest of its room is never touched, so a
        // member's block ends there (keys inside members are never assigned to).
        static std::size_t footprint(Kind kind, unsigned length)
        {
            constexpr std::size_t kRoom = offsetof(CZString, m_inline);
            if (kind == kIndexKey) return kRoom;
            if (kind == kPointedName) return kRoom + sizeof(const wchar_t*);
            return kRoom + (length + 1) * sizeof(wchar_t);
        }
        // Whether an owned copy of a name this long lives inside the key.
        static bool fitsInside(unsigned length) { return length < kInlineLength; }
        // The footprint of a key that holds an owned copy of a name this long.
        static std::size_t ownedFootprint(unsigned length)
        {
            return footprint(fitsInside(length) ? kInlineName : kPointedName, length);
        }
        // Also the footprint of a copy or a move of this key.
        std::size_t footprint() const { return footprint(static_cast<Kind>(m_kind), length()); }

        void swap(CZString& other) noexcept;
        // Takes over the key of `other`, which is left without text; this key holds none.
        void take(CZString& other) noexcept;
        // Stores an owned copy of the name; this key holds none.
        void setOwnedCopy(const wchar_t* text, unsigned length);
        // The same, always held by pointer, as keys of members in place are.
        void setPointedCopy(const wchar_t* text, unsigned length);
        unsigned policy() const { return m_bits & 3u; }
        // Written as one word: a later read of the whole word then needs no merge of parts.
        void setBits(unsigned policy, unsigned length) { m_bits = (length << 2) | policy; }
        const wchar_t* pointer() const
        {
            const wchar_t* text = nullptr;
            __builtin_memcpy(&text, m_inline, sizeof(text));
            return text;
        }
        void setPointer(const wchar_t* text)
        {
            m_kind = kPointedName;
            __builtin_memcpy(m_inline, &text, sizeof(text));
        }

        // An index key holds its index; a name key its length (30 bits, above) and its
        // ownership (2 bits).
        union {
            ArrayIndex m_index;
            std::uint32_t m_bits;
        };
        unsigned char m_kind { kIndexKey };
        // A name's text, or the pointer to it kept byte by byte: the key then needs no 8-byte
        // alignment, and a member's block ends where its key's used bytes do.
        wchar_t m_inline[kInlineLength];
    };

    // One element or member: its value, which stays where it is while the map around it
    // changes, and its key.
    struct Member;
    // Elements or members in key order.
    class ObjectValues;

    constexpr Value() noexcept : m_value { .m_int = 0 } {}
    Value(ValueType type);
    Value(int value);
    Value(UInt value);
    Value(Int64 value);
    Value(UInt64 value);
    Value(double value);
    Value(const wchar_t* value);
    Value(const std::wstring& value);
    Value(bool value);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    // A string value of `bytes` when they are well-formed UTF-8 without a zero byte, kept as they
    // are (no decoding and encoding again); null for any other bytes.
    static Value fromUtf8(std::string_view bytes);

    Value& operator=(Value other) noexcept;
    void swap(Value& other) noexcept;
    // Exchanges kind and payload only; comments and offsets stay with their values.
    void swapPayload(Value& other) noexcept;

    ValueType type() const { return static_cast<ValueType>(m_word >> 24); }
    bool isNull() const { return type() == nullValue; }
    bool isBool() const { return type() == booleanValue; }
    bool isInt() const;
    bool isUInt() const;
    bool isInt64() const;
    bool isUInt64() const;
    bool isIntegral() const;
    bool isDouble() const { return type() == realValue; }
    bool isString() const { return type() == stringValue; }
    bool isArray() const { return type() == arrayValue; }
    bool isObject() const { return type() == objectValue; }

    std::wstring asString() const;
    const wchar_t* asCString() const;
    Int asInt() const;
    UInt asUInt() const;
    Int64 asInt64() const;
    UInt64 asUInt64() const;
    double asDouble() const;
    float asFloat() const;
    bool asBool() const;
    // A string value: the first character and its terminating U+0000.
    bool getString(const wchar_t** begin, const wchar_t** end) const;

    ArrayIndex size() const;
    bool empty() const;
    void clear();
    void resize(ArrayIndex newSize);

    Value& operator[](ArrayIndex index);
    Value& operator[](int index);
    const Value& operator[](ArrayIndex index) const;
    const Value& operator[](int index) const;
    Value& append(Value value);
    bool removeIndex(ArrayIndex index, Value* removed);

    Value& resolveReference(const wchar_t* key, const wchar_t* end);
    Value& operator[](const wchar_t* key);
    Value& operator[](const std::wstring& key);
    const Value* find(const wchar_t* key, const wchar_t* end) const;
    const Value& operator[](const wchar_t* key) const;
    const Value& operator[](const std::wstring& key) const;
    Value get(const wchar_t* key, const Value& defaultValue) const;
    Value get(const std::wstring& key, const Value& defaultValue) const;
    Value get(const wchar_t* key, const wchar_t* end, const Value& defaultValue) const;
    bool isMember(const wchar_t* key) const;
    bool isMember(const std::wstring& key) const;
    bool isMember(const wchar_t* key, const wchar_t* end) const;
    Value removeMember(const wchar_t* key);
    Value removeMember(const std::wstring& key);
    bool removeMember(const wchar_t* key, const wchar_t* end, Value* removed);
    Members getMemberNames() const;

    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();

    void setComment(const wchar_t* text, std::size_t length, CommentPlacement placement);
    void setComment(const std::wstring& text, CommentPlacement placement);
    bool hasComment(CommentPlacement placement) const;
    std::wstring getComment(CommentPlacement placement) const;

    std::wstring toStyledString() const;
    std::wstring toFastString() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }
    bool operator<(const Value& other) const;
    bool operator<=(const Value& other) const { return !(other < *this); }
    bool operator>(const Value& other) const { return other < *this; }
    bool operator>=(const Value& other) const { return !(*this < other); }

    // Offsets, in wide characters from the start of the parsed document.
    std::ptrdiff_t getOffsetStart() const { return offsetsAside() ? extrasStart() : m_start; }
    std::ptrdiff_t getOffsetLimit() const
    {
        return offsetsAside() ? extrasLimit() : static_cast<std::ptrdiff_t>(m_start) + span();
    }
    void setOffsetStart(std::ptrdiff_t start) { setOffsets(start, getOffsetLimit()); }
    void setOffsetLimit(std::ptrdiff_t limit) { setOffsets(getOffsetStart(), limit); }

private:
    // What few values have: comments, and offsets the value's own fields cannot hold. Kept in
    // a table beside the values under a number, so that a value stays 16 bytes and moves as
    // plain bytes.
    struct Extras;
    // A span field holding this has the extras' number in the start field.
    static constexpr std::uint32_t kSpanAside = 0xFFFFFF;
    static bool fitsInline(std::ptrdiff_t start, std::ptrdiff_t limit)
    {
        return start == static_cast<std::int32_t>(start) && limit >= start && limit - start < kSpanAside;
    }
    bool offsetsAside() const { return (m_word & kSpanAside) == kSpanAside; }
    std::uint32_t span() const { return m_word & kSpanAside; }
    void setType(ValueType type) { m_word = (m_word & kSpanAside) | (static_cast<std::uint32_t>(type) << 24); }
    void setOffsets(std::ptrdiff_t start, std::ptrdiff_t limit)
    {
        if (!offsetsAside() && fitsInline(start, limit)) {
            m_start = static_cast<std::int32_t>(start);
            m_word = (m_word & ~kSpanAside) | static_cast<std::uint32_t>(limit - start);
        } else {
            setOffsetsSlowly(start, limit);
        }
    }
    void setOffsetsSlowly(std::ptrdiff_t start, std::ptrdiff_t limit);
    std::ptrdiff_t extrasStart() const;
    std::ptrdiff_t extrasLimit() const;
    Extras& extras();
    const Extras* findExtras() const { return offsetsAside() ? &extrasAt(static_cast<std::uint32_t>(m_start)) : nullptr; }
    static Extras& extrasAt(std::uint32_t number);
    // Gives the extras back; the value then holds no offsets and no comments.
    void dropExtras() noexcept;

    // A string value from a decoded range, without an intermediate copy.
    Value(const wchar_t* begin, const wchar_t* end);

    static int compareOrder(const Value& a, const Value& b);
    void releasePayload() noexcept;
    const Value* findKey(const CZString& key) const;
    ObjectValues& mapForArrayWrite(const wchar_t* operation);

    union ValueHolder {
        LargestInt m_int;
        LargestUInt m_uint;
        double m_real;
        bool m_bool;
        char* m_string;  // a text (texts.h)
        ObjectValues* m_map;
    } m_value;
    // Values are many in a parsed document, so they are kept to 16 bytes: a start offset of up
    // to 2^31 characters and a text of fewer than 2^24 - 1 characters are held here, other
    // offsets in the extras.
    std::int32_t m_start { 0 };
    // The kind (top byte) and the text's length in characters (the rest).
    std::uint32_t m_word { 0 };
};

// The key comes last: a member's block holds only as much of it as it uses, so that an
// element or a short name does not carry the whole inline room. Members in place all have
// keys of one footprint: an index, or a name held by pointer.
// Constructed field by field and never copied whole, so that nothing writes past the key's
// footprint.
struct Value::Member {
    template <typename V, typename K>
    Member(V&& value, K&& key) : second(std::forward<V>(value)), first(std::forward<K>(key))
    {
    }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    static std::size_t blockSize(std::size_t keyFootprint) { return offsetof(Member, first) + keyFootprint; }

    Value second;
    CZString first;
};

// Elements or members in key order, held in one of two ways. A map made whole, by the reader
// or as a copy, holds its members in place right behind it, one after the other: one block
// for the map and all its members. A map that gains or loses a member keeps an array of its
// members' addresses instead, and each member it gains sits in a block of its own. Adding or
// removing a member thus moves no value: references to the others stay valid, while
// iterators of that map do not. A look-up is a binary search either way.
class Value::ObjectValues {
public:
    class iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Member;
        using difference_type = std::ptrdiff_t;
        using pointer = Member*;
        using reference = Member&;

        iterator() = default;
        // Members in place `stride` bytes apart, or with stride 0 the addresses of members.
        iterator(const char* at, std::uint32_t stride) : m_at(at), m_stride(stride) {}
        Member& operator*() const { return *get(); }
        Member* operator->() const { return get(); }
        iterator& operator++() { m_at += step(); return *this; }
        iterator operator++(int) { auto copy = *this; m_at += step(); return copy; }
        iterator& operator--() { m_at -= step(); return *this; }
        iterator operator--(int) { auto copy = *this; m_at -= step(); return copy; }
        bool operator==(const iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const iterator& other) const { return m_at != other.m_at; }
        const char* position() const { return m_at; }
        std::size_t step() const { return m_stride != 0 ? m_stride : sizeof(Member*); }

    private:
        Member* get() const
        {
            return m_stride != 0 ? reinterpret_cast<Member*>(const_cast<char*>(m_at))
                                 : *reinterpret_cast<Member* const*>(m_at);
        }

        const char* m_at { nullptr };
        std::uint32_t m_stride { 0 };
    };
    using const_iterator = iterator;

    // A map with room for `count` members in place, `stride` bytes each, for the caller to make
    // there and then count with placed(); with no room, an empty map.
    static ObjectValues* make(std::uint32_t count = 0, std::uint32_t stride = 0);
    static ObjectValues* copy(const ObjectValues& other);
    static void destroy(ObjectValues* map) noexcept;
    ObjectValues(const ObjectValues&) = delete;
    ObjectValues& operator=(const ObjectValues&) = delete;

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    iterator begin() const { return m_items ? iterator(reinterpret_cast<const char*>(m_items), 0) : iterator(slots(), m_stride); }
    iterator end() const
    {
        return m_items ? iterator(reinterpret_cast<const char*>(m_items + m_size), 0)
                       : iterator(slots() + static_cast<std::size_t>(m_size) * m_stride, m_stride);
    }
    Member& at(std::size_t index) const
    {
        return m_items ? *m_items[index] : *reinterpret_cast<Member*>(slots() + index * m_stride);
    }
    // The member with the highest key; the map is not empty.
    Member& back() const { return at(m_size - 1); }
    // An array's element at `index`, or null.
    Value* element(ArrayIndex index) const;

    iterator find(const CZString& key) const;
    iterator lower_bound(const CZString& key) const;
    // Stores a new member just before `hint`, where its key belongs.
    iterator emplace_hint(iterator hint, CZString&& key, Value&& value);
    // The member under this name, a new null one when there is none; the keys are names.
    Value& nameSlot(const wchar_t* name, unsigned length);
    void erase(iterator first, iterator last);
    void erase(iterator at);

    // The room for members in place, and the members made there.
    char* slots() const { return reinterpret_cast<char*>(const_cast<ObjectValues*>(this)) + sizeof(ObjectValues); }
    std::uint32_t stride() const { return m_stride; }
    void placed(std::uint32_t count) { m_size = m_placed = count; }
    // Whether the members lie in place, `stride()` bytes apart.
    bool inPlace() const { return m_items == nullptr; }
    // A map the reader made whole with its whole tree in blocks it counted: `blocks` in the
    // map's own chunk, the map's block included, and `names` holders of names in chunk number
    // `namesChunk`. Dropped, it gives them back by those counts without reading its members.
    // Whatever reaches a member for writing unseals the map first; nothing below a sealed map
    // can be reached for writing but through it. A chunk holds fewer than 2^16 blocks.
    void seal(std::uint32_t blocks, std::uint32_t namesChunk, std::uint32_t names)
    {
        m_capacity = blocks | names << 16;
        m_placed = namesChunk;
    }
    bool sealed() const { return m_items == nullptr && m_capacity != 0; }
    void unseal()
    {
        if (m_items != nullptr) return;
        m_capacity = 0;
        m_placed = m_size;
    }

private:
    ObjectValues() = default;
    ~ObjectValues();
    // Destroys the members of a map that holds them in place, handing their blocks to `given`.
    void releaseInPlace(detail::GivenBlocks& given) noexcept;
    // Hands a sealed map's blocks, its own included, to `given` by their counts.
    void giveSealed(detail::GivenBlocks& given) noexcept;
    std::size_t indexOf(iterator at) const { return static_cast<std::size_t>(at.position() - begin().position()) / at.step(); }
    bool holdsInPlace(const Member* member) const;
    // From members in place to their addresses, with room for `capacity` of them.
    void keepAddresses(std::uint32_t capacity);
    void grow();
    // Puts a member made in `block` into the array at `index`; gives the block back when that
    // fails.
    iterator place(std::size_t index, void* block);
    void eraseRange(std::size_t from, std::size_t to);

    // Null while the members lie in place.
    Member** m_items { nullptr };
    std::uint32_t m_size { 0 };
    // Of the array of addresses; while the members lie in place, 0, or a sealed map's blocks
    // in its own chunk (the low half) and holders of names.
    std::uint32_t m_capacity { 0 };
    // Members made in place (some may since be erased), and the bytes each takes. A sealed
    // map has all its members in place and keeps the chunk number of its names here instead.
    std::uint32_t m_placed { 0 };
    std::uint32_t m_stride { 0 };
};

// Iterates the elements or members in key order; begin == end for every other kind.
class ValueIteratorBase {
public:
    using difference_type = std::ptrdiff_t;

    bool operator==(const ValueIteratorBase& other) const;
    bool operator!=(const ValueIteratorBase& other) const { return !(*this == other); }
    // The member name; empty for an array element.
    std::wstring name() const { return std::wstring(nameView()); }
    // The same without a copy, valid while the member lives.
    std::wstring_view nameView() const
    {
        const Value::CZString& key = m_current->first;
        return key.isName() ? std::wstring_view(key.data(), key.length()) : std::wstring_view();
    }

protected:
    ValueIteratorBase() = default;
    explicit ValueIteratorBase(const Value::ObjectValues::iterator& current);
    Value& deref() const { return m_current->second; }
    void increment() { ++m_current; }

    Value::ObjectValues::iterator m_current {};
    bool m_isNull { true };
};

class ValueConstIterator : public ValueIteratorBase {
    friend class Value;

public:
    using value_type = const Value;
    using reference = const Value&;
    using pointer = const Value*;

    ValueConstIterator() = default;
    reference operator*() const { return deref(); }
    pointer operator->() const { return &deref(); }
    ValueConstIterator& operator++() { increment(); return *this; }
    ValueConstIterator operator++(int) { auto copy = *this; increment(); return copy; }

private:
    using ValueIteratorBase::ValueIteratorBase;
};

class ValueIterator : public ValueIteratorBase {
    friend class Value;

public:
    using value_type = Value;
    using reference = Value&;
    using pointer = Value*;

    ValueIterator() = default;
    reference operator*() const { return deref(); }
    pointer operator->() const { return &deref(); }
    ValueIterator& operator++() { increment(); return *this; }
    ValueIterator operator++(int) { auto copy = *this; increment(); return copy; }

private:
    using ValueIteratorBase::ValueIteratorBase;
};

}  // namespace Json
