// Base of every quote answer parser: walks an answer body by the template of its id and
// reports each field and array record through virtual operations.
//
// A parser object is used by one thread at a time; no locks inside. Fields are handed over
// as pointers into the body (read them with memcpy, little-endian, at any offset).
//
// Bad bodies never lead to a read outside the body or a record: a present scalar that does
// not fit fails the walk; a record field that does not fit ends its record; a text counts
// only with its terminator inside; mask bits past a short mask read 0; an array whose count
// exceeds what the remaining bytes can hold fails before reporting anything.
#pragma once

#include "quotecom/packet_template.h"
#include "sdk/json/value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Veko::QuoteCom {

class DynPackageParser {
public:
    DynPackageParser() = default;
    DynPackageParser(const DynPackageParser&) = delete;
    DynPackageParser& operator=(const DynPackageParser&) = delete;
    virtual ~DynPackageParser() = default;

    // 1 on success; a failed walk writes "解析错误, TemplateID: <id>" to standard output, 0.
    virtual int Parse(const std::uint8_t* body, int length);
    virtual int GetTemplateID() const = 0;
    // A fresh instance of the same class, without a template.
    virtual std::unique_ptr<DynPackageParser> Clone() const = 0;
    virtual void OnBegin() {}
    virtual void OnField(int id, const void* value, int type) = 0;
    virtual void OnArrayBegin(const std::wstring& /*name*/, int /*count*/) {}
    virtual void OnArrayRecords(const std::wstring& /*name*/) {}
    virtual void OnRecordBegin(int /*index*/, const std::wstring& /*name*/) {}
    virtual void OnRecordField(int /*index*/, const std::wstring& /*name*/, int /*id*/, const void* /*value*/, int /*type*/) {}
    virtual void OnRecordEnd(int /*index*/, const std::wstring& /*name*/) {}
    virtual void OnArrayEnd(const std::wstring& /*name*/) {}
    virtual void OnEnd() {}

    // Places a copy of the template; BuildTables derives the walking tables from it.
    void SetTemplate(const PacketTemplate& packetTemplate) { m_template = packetTemplate; }
    // The JSON form the registry and the decoders hand over; odd members take the defaults
    // of the walking tables.
    void SetTemplate(const Json::Value& packetTemplate);
    bool HasTemplate() const { return m_template.has_value(); }
    void BuildTables();

    // With skipRecords the records are stepped over without their record operations.
    // A parser without a template reads nothing and returns false.
    bool Walk(const std::uint8_t* body, int length, bool skipRecords);

    // Wire size of a field of type `type` starting at `at`, limited to `end`; nothing when it
    // does not fit (a text without its terminator before `end`).
    static std::optional<std::size_t> FieldSize(int type, const std::uint8_t* at, const std::uint8_t* end);

private:
    struct ArrayTable {
        std::wstring name;
        bool mask { true };
        std::vector<int> fieldTypes;
        std::vector<int> fieldIds;
    };

    bool WalkArray(const std::uint8_t* body, std::size_t length, std::size_t& position, const ArrayTable& array,
                   int type, bool skipRecords);
    void BuildMaskedTables();
    // The scalar items of a masked body, visiting only those whose bit is set.
    bool WalkMasked(const std::uint8_t* body, std::size_t length, std::size_t position, const std::uint8_t* mask,
                    std::size_t maskLength, bool skipRecords);

    std::optional<PacketTemplate> m_template;
    bool m_mask { true };
    std::vector<int> m_itemTypes;
    std::vector<int> m_itemIds;
    std::vector<ArrayTable> m_arrays;
    // For the masked walk: the items before the first of type none count; for each item its
    // scalar's number (scalars before it), the first array at or after it, and each scalar's item.
    std::size_t m_itemLimit { 0 };
    std::vector<std::size_t> m_scalarsBefore;
    std::vector<std::size_t> m_nextArray;
    std::vector<std::size_t> m_scalarItems;
    bool m_tablesBuilt { false };
};

}  // namespace Veko::QuoteCom
