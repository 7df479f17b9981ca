#include "gateway/CStepApiWrap.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/BareFileName.h"
#include "gateway/BufferText.h"
#include "gateway/StepApiCallback.h"
#include "platform/module.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/value_fill.h"

namespace Veko::Account {

namespace {

// A value text as JSON: well-formed UTF-8 is kept as it is, other bytes are decoded as
// Utf8ToWide does (through `room`).
Json::Value ValueOfText(std::string_view bytes, std::wstring& room)
{
    Json::Value value = Json::Value::fromUtf8(bytes);
    if (!value.isNull()) return value;
    Utf8ToWide(bytes, room);
    return Json::Value(room);
}

// Makes the objects of one answer from its fields, record by record. The records of an answer
// mostly report the same field ids in the same order: while a record's ids are those of the
// last one made by name, it is a copy of that one's members (made whole, in one block) whose
// values are set in place as they come, instead of an object made member by member.
class RecordBuilder {
public:
    // A field whose id the library wrote into `name`, a buffer of `nameSize` bytes.
    void Add(char* name, int nameSize, std::string_view value)
    {
        name[nameSize - 1] = '\0';
        // An id followed is shorter than the buffer: its bytes and terminator are compared
        // in place, without measuring the name.
        if (m_following && m_count < m_skeletonIds.size() &&
            std::memcmp(name, m_skeletonIds[m_count].c_str(), m_skeletonIds[m_count].size() + 1) == 0) {
            if (m_count == 0) StartFromSkeleton();
            Json::Value& slot = *m_slots[m_order[m_count]];
            if (!Json::assignUtf8(slot, value)) {
                Json::Value decoded = ValueOfText(value, m_text);
                slot.swapPayload(decoded);
            }
            ++m_count;
            return;
        }
        Depart();
        SetId(m_count, TextOfBuffer(name, nameSize));
        if (m_count == m_values.size()) m_values.emplace_back();
        m_values[m_count] = ValueOfText(value, m_text);
        ++m_count;
    }

    // The record of the fields added since the last one. Without fields it is an empty object
    // once an earlier one of the answer had a field, else null.
    Json::Value Take()
    {
        const std::size_t count = m_count;
        const bool sameIds = m_following && count != 0 && count == m_order.size();
        if (!sameIds) Depart();
        m_count = 0;
        m_following = true;
        if (count == 0) return m_anyField ? Json::Value(Json::objectValue) : Json::Value();
        m_anyField = true;
        if (sameIds) return std::move(m_record);
        return ByName(count);
    }

private:
    void SetId(std::size_t at, std::string_view id)
    {
        if (at >= m_ids.size()) m_ids.resize(at + 1);
        m_ids[at].assign(id);
    }

    void StartFromSkeleton()
    {
        m_record = m_skeleton;
        Json::membersInOrder(m_record, m_slots);
    }

    // The record leaves the skeleton: the ids and values it followed it with become fields of
    // its own.
    void Depart()
    {
        if (!m_following) return;
        m_following = false;
        if (m_values.size() < m_count) m_values.resize(m_count);
        for (std::size_t i = 0; i < m_count; ++i) {
            SetId(i, m_skeletonIds[i]);
            m_values[i] = Json::Value();
            m_values[i].swapPayload(*m_slots[m_order[i]]);
        }
        m_record = Json::Value();
    }

    Json::Value ByName(std::size_t count)
    {
        Json::Value record(Json::objectValue);
        m_names.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Utf8ToWide(m_ids[i], m_names[i]);
            record[m_names[i]].swapPayload(m_values[i]);
        }
        MakeSkeleton(record, count);
        return record;
    }

    // The record's members with null values, and where each field's value goes in it; none
    // when an id came twice (the later value won).
    void MakeSkeleton(const Json::Value& record, std::size_t count)
    {
        m_order.clear();
        m_skeletonIds.clear();
        if (record.size() != count) return;
        m_skeleton = record;
        std::unordered_map<std::wstring_view, std::uint32_t> ranks;
        std::uint32_t rank = 0;
        for (auto member = m_skeleton.begin(); member != m_skeleton.end(); ++member, ++rank) {
            *member = Json::Value();
            ranks.emplace(member.nameView(), rank);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto found = ranks.find(m_names[i]);
            if (found == ranks.end()) {
                m_order.clear();
                return;
            }
            m_order.push_back(found->second);
        }
        m_skeletonIds.assign(m_ids.begin(), m_ids.begin() + std::ptrdiff_t(count));
    }

    std::vector<std::string> m_ids;
    std::vector<Json::Value> m_values;
    std::size_t m_count { 0 };
    // Whether every id of the record so far is the skeleton's at its place: its values are then
    // in m_record, a copy of the skeleton, and its ids in no list of its own.
    bool m_following { true };
    bool m_anyField { false };
    std::wstring m_text;
    std::vector<std::wstring> m_names;
    Json::Value m_skeleton;
    std::vector<std::string> m_skeletonIds;
    std::vector<std::uint32_t> m_order;
    Json::Value m_record;
    std::vector<Json::Value*> m_slots;
};

}  // namespace

CStepApiWrap::CStepApiWrap(const std::wstring& fileName)
{
    if (Bind(fileName) == 1) {
        if (StepApi_Init() == 0) {
            // The library copies the table during the call; its size is the table's own.
            const StepApiCallbackFunc table[1] = { &::StepApiCallback };
            StepApi_SetCallBackFunc(table, int(sizeof table));
        }
    }
    if (StepApi_GetApiVersion) StepApi_GetApiVersion();
}

CStepApiWrap::~CStepApiWrap()
{
    if (StepApi_Release) {
        StepApi_Release();
        StepApi_Release = nullptr;
    }
}

int CStepApiWrap::Bind(const std::wstring& fileName)
{
    if (!IsBareFileName(fileName)) return 0;
    HMODULE module = ::GetModuleHandleW(fileName.c_str());
    if (!module) module = ::LoadLibraryW(fileName.c_str());
    if (!module) return 0;
#define VEKO_STEP_API_BIND(name) name = reinterpret_cast<decltype(name)>(::GetProcAddress(module, #name));
    STEP_API_ENTRIES(VEKO_STEP_API_BIND)
#undef VEKO_STEP_API_BIND
    // A library without them cannot serve a user: refused at binding, as if it were missing.
    if (!HasCalledEntries()) {
        Unbind();
        return 0;
    }
    return 1;
}

void CStepApiWrap::Unbind()
{
#define VEKO_STEP_API_CLEAR(name) name = nullptr;
    STEP_API_ENTRIES(VEKO_STEP_API_CLEAR)
#undef VEKO_STEP_API_CLEAR
}

bool CStepApiWrap::HasCalledEntries() const
{
    // Only the version, the release, the user's creation, the configuration path and the
    // encryption are tested before they are called.
    return StepApi_Init && StepApi_CloseUser && StepApi_SetAddr && StepApi_SetCallBackFunc &&
           StepApi_CreateRequestHandle && StepApi_CreateResponseHandle && StepApi_ReleaseMemory && StepApi_Request &&
           StepApi_VKSTEP_Init && StepApi_VKSTEP_AppendRecord && StepApi_VKSTEP_GotoFirst && StepApi_VKSTEP_GotoNext &&
           StepApi_VKSTEP_SetBaseRecFieldValueString && StepApi_VKSTEP_SetBaseRecFieldValueINT &&
           StepApi_VKSTEP_GetBaseRecFieldValueINT && StepApi_VKSTEP_SetFieldValueString_StringID &&
           StepApi_VKSTEP_GetBaseRecFieldByPos && StepApi_VKSTEP_GetFieldByPos && StepApi_SetHQAddr;
}

void CStepApiWrap::ReadResponse(int handle, Json::Value& out) const
{
    out = Json::Value(Json::arrayValue);
    if (!StepApi_VKSTEP_GetBaseRecFieldByPos) return;
    char name[NameBufferSize] = {};
    const auto value = std::make_unique<char[]>(ValueBufferSize);

    RecordBuilder builder;
    const auto readRecord = [&](auto readAt) {
        for (int position = 0; readAt(handle, position, name, NameBufferSize, value.get(), ValueBufferSize) > 0;
             ++position)
            builder.Add(name, NameBufferSize, TextOfBuffer(value.get(), ValueBufferSize));
        out.append(builder.Take());
    };
    readRecord(StepApi_VKSTEP_GetBaseRecFieldByPos);
    for (int current = StepApi_VKSTEP_GotoFirst(handle); current != 0; current = StepApi_VKSTEP_GotoNext(handle))
        readRecord(StepApi_VKSTEP_GetFieldByPos);
}

}  // namespace Veko::Account
