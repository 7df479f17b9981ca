#include "simcodec/template_body_writer.h"

#include <cstring>

namespace Veko::Sim {

using QuoteCom::kTypeAnsiText;
using QuoteCom::kTypeArray;
using QuoteCom::kTypeBigArray;
using QuoteCom::kTypeDouble;
using QuoteCom::kTypeFloat;
using QuoteCom::kTypeInt16;
using QuoteCom::kTypeInt32;
using QuoteCom::kTypeInt8;
using QuoteCom::kTypeNone;
using QuoteCom::kTypeUtf16Text;

namespace {

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value)
{
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

std::int64_t AsInteger(const FieldValue* v)
{
    if (!v)
        return 0;
    if (auto i = std::get_if<std::int64_t>(v))
        return *i;
    if (auto d = std::get_if<double>(v))
        return static_cast<std::int64_t>(*d);
    return 0;
}

double AsDouble(const FieldValue* v)
{
    if (!v)
        return 0;
    if (auto d = std::get_if<double>(v))
        return *d;
    if (auto i = std::get_if<std::int64_t>(v))
        return static_cast<double>(*i);
    return 0;
}

std::vector<std::uint8_t> MaskBytes(const std::vector<bool>& bits)
{
    std::vector<std::uint8_t> mask((bits.size() + 7) / 8, 0);
    for (std::size_t k = 0; k < bits.size(); ++k)
        if (bits[k])
            mask[k / 8] |= static_cast<std::uint8_t>(0x80 >> (k % 8));
    return mask;
}

}  // namespace

TemplateBodyWriter::TemplateBodyWriter(const QuoteCom::PacketTemplate& packetTemplate) : m_template(packetTemplate) {}

void TemplateBodyWriter::Set(int id, FieldValue value)
{
    m_scalars[id] = std::move(value);
}

void TemplateBodyWriter::AddRecord(const std::wstring& arrayName, FieldValues fields)
{
    m_records[arrayName].push_back(std::move(fields));
}

void TemplateBodyWriter::AppendField(std::vector<std::uint8_t>& out, int type, const FieldValue* value)
{
    switch (type) {
    case kTypeAnsiText: {
        const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
        if (text)
            out.insert(out.end(), text->begin(), text->end());
        out.push_back(0);
        break;
    }
    case kTypeUtf16Text: {
        const std::u16string* text = value ? std::get_if<std::u16string>(value) : nullptr;
        if (text)
            for (char16_t unit : *text)
                Put<std::uint16_t>(out, unit);
        Put<std::uint16_t>(out, 0);
        break;
    }
    case kTypeInt8: out.push_back(static_cast<std::uint8_t>(AsInteger(value))); break;
    case kTypeInt16: Put(out, static_cast<std::uint16_t>(AsInteger(value))); break;
    case kTypeInt32: Put(out, static_cast<std::uint32_t>(AsInteger(value))); break;
    case kTypeFloat: Put(out, static_cast<float>(AsDouble(value))); break;
    case kTypeDouble:
        // 8-byte integers travel in double elements, bit for bit.
        if (const auto* i = value ? std::get_if<std::int64_t>(value) : nullptr)
            Put(out, *i);
        else
            Put(out, AsDouble(value));
        break;
    default: break;
    }
}

std::vector<std::uint8_t> TemplateBodyWriter::Build() const
{
    std::vector<std::uint8_t> out;
    Put(out, static_cast<std::uint16_t>(m_template.id));

    if (m_template.mask) {
        std::vector<bool> present;
        for (const auto& item : m_template.items) {
            if (item.type == kTypeNone)
                break;
            if (!item.IsArray())
                present.push_back(m_scalars.count(item.id) > 0);
        }
        const auto mask = MaskBytes(present);
        out.push_back(static_cast<std::uint8_t>(mask.size()));
        out.insert(out.end(), mask.begin(), mask.end());
    }

    for (const auto& item : m_template.items) {
        if (item.type == kTypeNone)
            break;
        if (!item.IsArray()) {
            const auto it = m_scalars.find(item.id);
            if (it == m_scalars.end() && m_template.mask)
                continue;
            AppendField(out, item.type, it == m_scalars.end() ? nullptr : &it->second);
            continue;
        }

        static const std::vector<FieldValues> kNoRecords;
        const auto found = m_records.find(item.name);
        const std::vector<FieldValues>& records = found == m_records.end() ? kNoRecords : found->second;
        if (item.type == kTypeArray)
            Put(out, static_cast<std::uint16_t>(records.size()));
        else
            Put(out, static_cast<std::int32_t>(records.size()));
        if (records.empty())
            continue;

        std::vector<bool> present(item.fields.size(), !item.mask);
        if (item.mask) {
            for (std::size_t j = 0; j < item.fields.size(); ++j)
                for (const FieldValues& r : records)
                    if (r.count(item.fields[j].id))
                        present[j] = true;
            const auto mask = MaskBytes(present);
            out.push_back(static_cast<std::uint8_t>(mask.size()));
            out.insert(out.end(), mask.begin(), mask.end());
        }
        for (const FieldValues& r : records) {
            std::vector<std::uint8_t> record;
            for (std::size_t j = 0; j < item.fields.size(); ++j) {
                if (item.fields[j].type == kTypeNone)
                    break;
                if (!present[j])
                    continue;
                const auto it = r.find(item.fields[j].id);
                AppendField(record, item.fields[j].type, it == r.end() ? nullptr : &it->second);
            }
            Put(out, static_cast<std::uint16_t>(record.size()));
            out.insert(out.end(), record.begin(), record.end());
        }
    }
    return out;
}

}  // namespace Veko::Sim
