// The numbered fields of a quote request body: "1=10|2=3|3=2000|4=rb2405".
//
// Fields keep their order and their repeats (lists send "|3=..|4=.." pairs again and again),
// values stay bytes in the ANSI code page. Login bodies write "|13 =" and "|11 = ": blanks
// around a field number and the one blank after "=" are not part of the value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

class BodyFields {
public:
    // False (and no fields) when a part has no "=" or no decimal field number.
    bool Parse(std::string_view body);

    const std::vector<std::pair<int, std::string>>& Fields() const { return m_fields; }
    std::size_t Size() const { return m_fields.size(); }
    bool Has(int number) const;
    // The first value of a field.
    std::optional<std::string> Get(int number) const;
    std::vector<std::string> GetAll(int number) const;
    // The first value read as a decimal integer; nullopt when missing or not a number.
    std::optional<long long> GetInt(int number) const;
    const std::string& Error() const { return m_error; }

private:
    std::vector<std::pair<int, std::string>> m_fields;
    std::string m_error;
};

// Whether bytes are well-formed GBK (ASCII, or a lead byte 0x81-0xFE with a trail byte
// 0x40-0xFE other than 0x7F).
bool IsGbkText(std::string_view bytes);

}  // namespace sim
