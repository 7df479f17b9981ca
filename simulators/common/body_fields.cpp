#include "common/body_fields.h"

#include <charconv>
#include <cstdint>

namespace sim {
namespace {

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

bool BodyFields::Parse(std::string_view body)
{
    m_fields.clear();
    m_error.clear();
    if (body.empty())
        return true;
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t bar = std::min(body.find('|', start), body.size());
        const std::string_view part = body.substr(start, bar - start);
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            m_error = "part without \"=\" at byte " + std::to_string(start);
            m_fields.clear();
            return false;
        }
        const std::string_view number = TrimBlanks(part.substr(0, eq));
        int value = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || value < 0) {
            m_error = "bad field number at byte " + std::to_string(start);
            m_fields.clear();
            return false;
        }
        std::string_view text = part.substr(eq + 1);
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        m_fields.emplace_back(value, std::string(text));
        start = bar + 1;
    }
    return true;
}

bool BodyFields::Has(int number) const
{
    for (const auto& f : m_fields)
        if (f.first == number)
            return true;
    return false;
}

std::optional<std::string> BodyFields::Get(int number) const
{
    for (const auto& f : m_fields)
        if (f.first == number)
            return f.second;
    return std::nullopt;
}

std::vector<std::string> BodyFields::GetAll(int number) const
{
    std::vector<std::string> values;
    for (const auto& f : m_fields)
        if (f.first == number)
            values.push_back(f.second);
    return values;
}

std::optional<long long> BodyFields::GetInt(int number) const
{
    const auto text = Get(number);
    if (!text || text->empty())
        return std::nullopt;
    long long value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

bool IsGbkText(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = std::uint8_t(bytes[i]);
        if (c < 0x80)
            continue;
        if (c == 0x80 || c == 0xFF || i + 1 >= bytes.size())
            return false;
        const auto t = std::uint8_t(bytes[++i]);
        if (t < 0x40 || t == 0x7F || t == 0xFF)
            return false;
    }
    return true;
}

}  // namespace sim
