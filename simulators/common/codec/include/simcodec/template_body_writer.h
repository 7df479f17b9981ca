// Writes answer bodies by a packet template: the mirror of the terminal's template walk.
//
// Scalars are set by field id, records by array name. With a masked template, only the
// scalars that were set are written and marked in the presence mask; without one, every
// scalar is written (zero or empty when not set). A masked array writes a record field when
// any of its records sets it (the mask is one for all records); other records write zero.
#pragma once

#include "quotecom/packet_template.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Veko::Sim {

// Integers for int8/int16/int32, doubles for float/double, bytes for ANSI texts (written
// with their zero), UTF-16 for unicode texts. An integer given for a double element is
// written as an 8-byte integer: the template grammar has no 64-bit integer type.
using FieldValue = std::variant<std::int64_t, double, std::string, std::u16string>;
using FieldValues = std::map<int, FieldValue>;

class TemplateBodyWriter {
public:
    explicit TemplateBodyWriter(const QuoteCom::PacketTemplate& packetTemplate);

    void Set(int id, FieldValue value);
    void AddRecord(const std::wstring& arrayName, FieldValues fields);

    // Template id (2 bytes), presence mask, then the items in template order.
    std::vector<std::uint8_t> Build() const;

    // The wire form of one value as a field of `type`.
    static void AppendField(std::vector<std::uint8_t>& out, int type, const FieldValue* value);

private:
    const QuoteCom::PacketTemplate& m_template;
    FieldValues m_scalars;
    std::map<std::wstring, std::vector<FieldValues>> m_records;
};

}  // namespace Veko::Sim
