#include "record_set.h"

#include <algorithm>
#include <cstring>

namespace steptrade {

namespace {

// The JSON reader of a record set: one pass over the text. The arena starts as a copy of the
// text, so a text without escapes (most of them) is kept where it stands; an escaped one is
// unescaped onto the arena's end.
class Reader {
public:
    Reader(std::string_view text, std::string& arena) : m_text(text), m_arena(arena) { m_arena.assign(text); }

    bool Blank()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r' || m_text[m_at] == '\n'))
            ++m_at;
        return m_at < m_text.size();
    }
    bool Take(char c)
    {
        // Answers come without blanks: the character is most often right there.
        if ((m_at < m_text.size() && m_text[m_at] == c) || (Blank() && m_text[m_at] == c)) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool AtEnd()
    {
        Blank();
        return m_at == m_text.size();
    }
    bool AtQuote() { return (m_at < m_text.size() && m_text[m_at] == '"') || (Blank() && m_text[m_at] == '"'); }
    // A text, a number or a literal; its place in the arena and its length.
    bool Scalar(std::uint32_t& at, std::uint32_t& length)
    {
        if (m_at < m_text.size() && m_text[m_at] == '"')
            return Text(at, length);
        if (!Blank())
            return false;
        if (m_text[m_at] == '"')
            return Text(at, length);
        const std::size_t start = m_at;
        while (m_at < m_text.size() && std::strchr("+-.0123456789eEtrufalsn", m_text[m_at]) && m_text[m_at] != '\0')
            ++m_at;
        const std::string_view word = m_text.substr(start, m_at - start);
        if (word.empty())
            return false;
        at = std::uint32_t(start);
        length = word == "null" ? 0 : std::uint32_t(word.size());
        return true;
    }
    bool Null()
    {
        Blank();
        if (m_text.substr(m_at, 4) != "null")
            return false;
        m_at += 4;
        return true;
    }
    std::string_view Rest() const { return m_text.substr(m_at, 16); }

private:
    bool Text(std::uint32_t& at, std::uint32_t& length)
    {
        const char* const base = m_text.data();
        const char* const end = base + m_text.size();
        const char* p = base + m_at + 1;
        const char* const start = p;
        while (p < end && *p != '"' && *p != '\\')
            ++p;
        if (p >= end)
            return false;
        if (*p == '"') {
            at = std::uint32_t(start - base);
            length = std::uint32_t(p - start);
            m_at = std::size_t(p - base) + 1;
            return true;
        }
        // Escaped: the text is unescaped onto the arena's end.
        at = std::uint32_t(m_arena.size());
        m_arena.append(start, std::size_t(p - start));
        for (;;) {
            m_at = std::size_t(p - base) + 1;
            if (!Escape())
                return false;
            p = base + m_at;
            const char* piece = p;
            while (p < end && *p != '"' && *p != '\\')
                ++p;
            m_arena.append(piece, std::size_t(p - piece));
            if (p >= end)
                return false;
            if (*p == '"')
                break;
        }
        m_at = std::size_t(p - base) + 1;
        length = std::uint32_t(m_arena.size() - at);
        return true;
    }
    bool Escape()
    {
        if (m_at >= m_text.size())
            return false;
        const char c = m_text[m_at++];
        switch (c) {
        case '"': case '\\': case '/': m_arena.push_back(c); return true;
        case 'b': m_arena.push_back('\b'); return true;
        case 'f': m_arena.push_back('\f'); return true;
        case 'n': m_arena.push_back('\n'); return true;
        case 'r': m_arena.push_back('\r'); return true;
        case 't': m_arena.push_back('\t'); return true;
        case 'u': break;
        default: return false;
        }
        std::uint32_t cp = 0;
        if (!Hex(cp))
            return false;
        if (cp >= 0xD800 && cp < 0xDC00 && m_text.substr(m_at, 2) == "\\u") {
            m_at += 2;
            std::uint32_t low = 0;
            if (!Hex(low) || low < 0xDC00 || low >= 0xE000)
                return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // a lone surrogate
        }
        Utf8(cp);
        return true;
    }
    bool Hex(std::uint32_t& cp)
    {
        if (m_at + 4 > m_text.size())
            return false;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_at++];
            const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0)
                return false;
            cp = cp << 4 | std::uint32_t(d);
        }
        return true;
    }
    void Utf8(std::uint32_t cp)
    {
        if (cp < 0x80) {
            m_arena.push_back(char(cp));
        } else if (cp < 0x800) {
            m_arena.push_back(char(0xC0 | cp >> 6));
            m_arena.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            m_arena.push_back(char(0xE0 | cp >> 12));
            m_arena.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            m_arena.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            m_arena.push_back(char(0xF0 | cp >> 18));
            m_arena.push_back(char(0x80 | (cp >> 12 & 0x3F)));
            m_arena.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            m_arena.push_back(char(0x80 | (cp & 0x3F)));
        }
    }

    std::string_view m_text;
    std::string& m_arena;
    std::size_t m_at { 0 };
};

void AppendJsonText(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

}  // namespace

void RecordSet::Clear()
{
    m_arena.clear();
    m_base.fields.clear();
    m_records.clear();
    m_current = -1;
}

void RecordSet::Append()
{
    m_records.emplace_back();
    m_current = int(m_records.size()) - 1;
}

bool RecordSet::DeleteCurrent()
{
    if (!Current())
        return false;
    m_records.erase(m_records.begin() + m_current);
    if (std::size_t(m_current) >= m_records.size())
        m_current = int(m_records.size()) - 1;
    return true;
}

bool RecordSet::First()
{
    m_current = m_records.empty() ? -1 : 0;
    return m_current >= 0;
}

bool RecordSet::Next()
{
    if (m_current < 0 || std::size_t(m_current) + 1 >= m_records.size())
        return false;
    ++m_current;
    return true;
}

std::uint32_t RecordSet::Keep(std::string_view text)
{
    const auto at = std::uint32_t(m_arena.size());
    m_arena.append(text);
    return at;
}

void RecordSet::Set(Record& record, std::string_view key, std::string_view value, bool add)
{
    // The arena may move while the texts are kept: find the field first.
    Field* existing = nullptr;
    if (!add)
        for (Field& f : record.fields)
            if (Key(f) == key) {
                existing = &f;
                break;
            }
    if (existing) {
        existing->value = Keep(value);
        existing->valueLength = std::uint32_t(value.size());
        return;
    }
    Field f;
    f.key = Keep(key);
    f.keyLength = std::uint32_t(key.size());
    f.value = Keep(value);
    f.valueLength = std::uint32_t(value.size());
    record.fields.push_back(f);
}

const Field* RecordSet::Find(const Record& record, std::string_view key) const
{
    for (const Field& f : record.fields)
        if (Key(f) == key)
            return &f;
    return nullptr;
}

void RecordSet::AppendJson(std::string& out, const Record& record) const
{
    out.push_back('{');
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (i)
            out.push_back(',');
        AppendJsonText(out, Key(record.fields[i]));
        out.push_back(':');
        AppendJsonText(out, Value(record.fields[i]));
    }
    out.push_back('}');
}

std::string RecordSet::ToJson() const
{
    std::string out = "[";
    AppendJson(out, m_base);
    for (const Record& r : m_records) {
        out.push_back(',');
        AppendJson(out, r);
    }
    out.push_back(']');
    return out;
}

bool RecordSet::FromJson(std::string_view text, std::string* why)
{
    Clear();
    Reader in(text, m_arena);
    auto fail = [&](const std::string& what) {
        Clear();
        if (why)
            *why = what;
        return false;
    };
    if (!in.Take('['))
        return fail("not a JSON array");
    std::size_t width = 0;  // records of one answer are alike: the last one's fields
    for (bool first = true;; first = false) {
        Record record;
        record.fields.reserve(width);
        if (!in.Null()) {
            if (!in.Take('{'))
                return fail("an element that is no object");
            if (!in.Take('}')) {
                do {
                    Field f;
                    if (!in.AtQuote() || !in.Scalar(f.key, f.keyLength) || !in.Take(':') || !in.Scalar(f.value, f.valueLength))
                        return fail("a member that is no text near \"" + std::string(in.Rest()) + "\"");
                    record.fields.push_back(f);
                } while (in.Take(','));
                if (!in.Take('}'))
                    return fail("an object not closed");
            }
        }
        width = record.fields.size();
        if (first)
            m_base = std::move(record);
        else
            m_records.push_back(std::move(record));
        if (in.Take(']'))
            break;
        if (!in.Take(','))
            return fail("an array not closed");
    }
    if (!in.AtEnd())
        return fail("text after the array");
    return true;
}


}  // namespace steptrade
