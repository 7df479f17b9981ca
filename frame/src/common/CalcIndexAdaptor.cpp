#include "frame/common/CalcIndexAdaptor.h"

#include <cstring>

#include "sdk/util/CodePage.h"

namespace {

std::shared_ptr<CalcEngineI>& Engine()
{
    static std::shared_ptr<CalcEngineI> engine;
    return engine;
}

const unsigned char* Bytes(const tag_INDEXINFO* record) { return reinterpret_cast<const unsigned char*>(record); }

std::uint16_t Read16(const unsigned char* bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void Write16(std::vector<unsigned char>& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// Up to the first zero byte, at most `limit` bytes.
std::string ReadText(const unsigned char* bytes, std::size_t offset, std::size_t limit)
{
    const char* start = reinterpret_cast<const char*>(bytes + offset);
    std::size_t length = 0;
    while (length < limit && start[length] != '\0') ++length;
    return std::string(start, length);
}

// The field ends where the next one starts; the last byte stays zero.
void WriteText(std::vector<unsigned char>& bytes, std::size_t offset, std::size_t room, const std::string& text)
{
    const std::size_t length = std::min(text.size(), room - 1);
    std::memcpy(bytes.data() + offset, text.data(), length);
}

}  // namespace

void SetCalcEngine(std::shared_ptr<CalcEngineI> engine) { Engine() = std::move(engine); }

int CalcIndexAdaptor::GetIndexCount() { return Engine() ? Engine()->GetIndexCount() : 0; }

const tag_INDEXINFO* CalcIndexAdaptor::GetIndexInfo(int position)
{
    return Engine() ? Engine()->GetIndexInfo(position) : nullptr;
}

int CalcIndexAdaptor::GetGroupNum(std::int16_t kind) { return Engine() ? Engine()->GetGroupNum(kind) : 0; }

int CalcIndexAdaptor::GetGroupID(std::int16_t kind, int position)
{
    return Engine() ? Engine()->GetGroupID(kind, position) : 0;
}

const char* CalcIndexAdaptor::GetGroupName(std::int16_t kind, int group)
{
    return Engine() ? Engine()->GetGroupName(kind, group) : nullptr;
}

bool ReadCalcIndexInfo(const tag_INDEXINFO* record, CalcIndexFields& out)
{
    if (!record) return false;
    const unsigned char* bytes = Bytes(record);
    out.kind = Read16(bytes, calcindex::KindOffset);
    out.group = Read16(bytes, calcindex::GroupOffset);
    // An unterminated text stops at the limit, inside the record.
    out.name = ReadText(bytes, calcindex::NameOffset, calcindex::TextLimit);
    out.desc = ReadText(bytes, calcindex::DescOffset, calcindex::TextLimit);
    out.overlay = Read16(bytes, calcindex::OverlayOffset);
    out.flags = Read16(bytes, calcindex::FlagsOffset);
    return true;
}

bool GetCalcGroupName(std::int16_t kind, int group, std::wstring& out)
{
    const char* name = CalcIndexAdaptor::GetGroupName(kind, group);
    if (!name) return false;
    std::size_t length = 0;
    while (length < calcindex::TextLimit && name[length] != '\0') ++length;
    out = GbkToWide(std::string(name, length).c_str());
    return true;
}

void CalcRecordTable::AddRecord(const CalcIndexFields& fields)
{
    std::vector<unsigned char> bytes(calcindex::RecordSize, 0);
    Write16(bytes, calcindex::KindOffset, fields.kind);
    Write16(bytes, calcindex::GroupOffset, fields.group);
    WriteText(bytes, calcindex::NameOffset, calcindex::DescOffset - calcindex::NameOffset, fields.name);
    WriteText(bytes, calcindex::DescOffset, calcindex::OverlayOffset - calcindex::DescOffset, fields.desc);
    Write16(bytes, calcindex::OverlayOffset, fields.overlay);
    Write16(bytes, calcindex::FlagsOffset, fields.flags);
    m_records.push_back(std::move(bytes));
}

void CalcRecordTable::AddNullRecord() { m_records.emplace_back(); }

void CalcRecordTable::AddRawRecord(std::vector<unsigned char> bytes)
{
    // Short records are padded so every fixed offset stays inside the record.
    if (bytes.size() < calcindex::RecordSize) bytes.resize(calcindex::RecordSize, 0);
    m_records.push_back(std::move(bytes));
}

void CalcRecordTable::AddGroup(std::int16_t kind, int id, const std::string& gbkName)
{
    m_groups.push_back({ kind, Group { id, gbkName } });
}

int CalcRecordTable::GetIndexCount() { return static_cast<int>(m_records.size()); }

const tag_INDEXINFO* CalcRecordTable::GetIndexInfo(int position)
{
    if (position < 0 || position >= static_cast<int>(m_records.size()) || m_records[position].empty()) return nullptr;
    return reinterpret_cast<const tag_INDEXINFO*>(m_records[position].data());
}

int CalcRecordTable::GetGroupNum(std::int16_t kind)
{
    int count = 0;
    for (const auto& [k, group] : m_groups)
        if (k == kind) ++count;
    return count;
}

int CalcRecordTable::GetGroupID(std::int16_t kind, int position)
{
    int at = 0;
    for (const auto& [k, group] : m_groups)
        if (k == kind && at++ == position) return group.id;
    return 0;
}

const char* CalcRecordTable::GetGroupName(std::int16_t kind, int group)
{
    for (const auto& [k, entry] : m_groups)
        if (k == kind && entry.id == group) return entry.name.c_str();
    return nullptr;
}
