// A STEP record set: a base record and records of (field id, value) texts in the order they
// were set, and a current record. Texts live in one arena (a set read from JSON keeps the text
// itself there), so reading an answer costs a few allocations and a field is reached by its
// position at once.
//
// The wire form is a UTF-8 JSON array [base, record...] of objects of texts; numbers and
// literals read as their text, null as an empty record. Threads: a set has no lock; its owner
// serialises the use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace steptrade {

struct Field {
    std::uint32_t key { 0 };
    std::uint32_t keyLength { 0 };
    std::uint32_t value { 0 };
    std::uint32_t valueLength { 0 };
};

struct Record {
    std::vector<Field> fields;
};

class RecordSet {
public:
    // Empty: a base record without fields, no records, none current.
    void Clear();

    Record& Base() { return m_base; }
    const Record& Base() const { return m_base; }
    // Null without a current record.
    Record* Current()
    {
        return m_current >= 0 && std::size_t(m_current) < m_records.size() ? &m_records[std::size_t(m_current)] : nullptr;
    }
    std::size_t RecordCount() const { return m_records.size(); }
    int CurrentIndex() const { return m_current; }
    void Append();
    bool DeleteCurrent();
    bool First();
    bool Next();

    std::string_view Key(const Field& f) const { return { m_arena.data() + f.key, f.keyLength }; }
    std::string_view Value(const Field& f) const { return { m_arena.data() + f.value, f.valueLength }; }
    // Replaces the value of the first field of that id, or appends the field; `add` always appends.
    void Set(Record& record, std::string_view key, std::string_view value, bool add = false);
    const Field* Find(const Record& record, std::string_view key) const;

    std::string ToJson() const;
    // False, with `why`, for text that is no such array (the set is then empty).
    bool FromJson(std::string_view text, std::string* why);

private:
    std::uint32_t Keep(std::string_view text);
    void AppendJson(std::string& out, const Record& record) const;

    std::string m_arena;
    Record m_base;
    std::vector<Record> m_records;
    int m_current { -1 };
};

// Copies a text into a buffer of `size` bytes, cut to size - 1 and NUL-terminated. Ids and
// values are mostly a few bytes: those go as two overlapping words, without a call.
inline void CopyText(std::string_view text, char* buffer, int size)
{
    const std::size_t n = std::min(text.size(), std::size_t(size) - 1);
    const char* from = text.data();
    if (n >= 8 && n <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(buffer, &head, 8);
        std::memcpy(buffer + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(buffer, &head, 4);
        std::memcpy(buffer + n - 4, &tail, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            buffer[i] = from[i];
    } else {
        std::memcpy(buffer, from, n);
    }
    buffer[n] = '\0';
}

}  // namespace steptrade
