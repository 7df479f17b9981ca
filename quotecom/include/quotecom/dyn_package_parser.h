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
    // One item of a walk, in template order: a scalar or record field (its id, type and
    // fixed wire size, 0 when FieldSize must look) or an array (its index in m_arrays). A
    // field of fixed size opens a run of such fields that follow it without a gap: `run`
    // of them from here on, `runBytes` long, this one `offset` bytes into the run's start.
    struct Step {
        int id { 0 };
        int type { kTypeNone };
        std::uint32_t size { 0 };
        std::uint32_t offset { 0 };
        std::uint32_t run { 0 };
        std::uint32_t runBytes { 0 };
    };
    // What a presence mask lets through, kept for the next walk with the same mask: answers
    // mostly repeat their masks, so the steps are worked out once, not per field.
    struct MaskedSteps {
        bool known { false };
        std::vector<std::uint8_t> mask;  // the mask they were worked out for
        std::vector<Step> steps;

        bool Matches(const std::uint8_t* bytes, std::size_t n) const
        {
            if (!known || n != mask.size())
                return false;
            const std::uint8_t* const kept = mask.data();
            for (std::size_t i = 0; i < n; ++i)
                if (bytes[i] != kept[i])
                    return false;
            return true;
        }
        void Keep(const std::uint8_t* bytes, std::size_t n)
        {
            known = true;
            mask.assign(bytes, bytes + n);
        }
    };
    struct ArrayTable {
        std::wstring name;
        bool mask { true };
        std::vector<int> fieldTypes;
        std::vector<int> fieldIds;
        MaskedSteps fields;  // the record fields of the last mask
    };

    bool WalkArray(const std::uint8_t* body, std::size_t length, std::size_t& position, ArrayTable& array,
                   int type, bool skipRecords);
    // The steps of the items before the first scalar of type none, those of the mask only
    // (none: every item); ItemSteps works them out for a new mask and keeps them.
    std::vector<Step> BuildItemSteps(const std::uint8_t* mask, std::size_t maskLength) const;
    const std::vector<Step>& ItemSteps(const std::uint8_t* mask, std::size_t maskLength);
    // The same for the record fields of an array, up to the first of type none.
    static const std::vector<Step>& FieldSteps(ArrayTable& array, const std::uint8_t* mask, std::size_t maskLength);
    // Fills in the runs of fields of fixed size.
    static void MarkRuns(std::vector<Step>& steps);

    std::optional<PacketTemplate> m_template;
    bool m_mask { true };
    std::vector<int> m_itemTypes;
    std::vector<int> m_itemIds;
    std::vector<ArrayTable> m_arrays;
    std::vector<Step> m_allSteps;  // every item present, as without a mask
    MaskedSteps m_maskedSteps;     // the items of the last mask
    bool m_tablesBuilt { false };
};

}  // namespace Veko::QuoteCom
