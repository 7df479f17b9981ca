#include "gateway/CStepApiWrap.h"

#include <cstdint>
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
// mostly report the same field ids in the same order: a record whose ids are those of the last
// one made by name starts from a copy of its members (made whole, in one block) and takes its
// values in place, instead of adding its members one by one.
class RecordBuilder {
public:
    void Add(std::string_view id, std::string_view value)
    {
        // While a record's ids are those of the last one made by name, they need no copy.
        if (!m_following || m_count >= m_skeletonIds.size() || m_skeletonIds[m_count] != id) {
            KeepFollowedIds();
            SetId(m_count, id);
        }
        if (m_count == m_values.size()) m_values.emplace_back();
        m_values[m_count] = ValueOfText(value, m_text);
        ++m_count;
    }

    // The record of the fields added since the last one. Without fields it is an empty object
    // once an earlier one of the answer had a field, else null.
    Json::Value Take()
    {
        const std::size_t count = m_count;
        const bool sameIds = m_following && count == m_order.size();
        if (!sameIds) KeepFollowedIds();
        m_count = 0;
        m_following = true;
        if (count == 0) return m_anyField ? Json::Value(Json::objectValue) : Json::Value();
        m_anyField = true;
        return sameIds ? FromSkeleton(count) : ByName(count);
    }

private:
    void SetId(std::size_t at, std::string_view id)
    {
        if (at >= m_ids.size()) m_ids.resize(at + 1);
        m_ids[at].assign(id);
    }

    // The ids followed so far become ids of the record's own.
    void KeepFollowedIds()
    {
        if (!m_following) return;
        m_following = false;
        for (std::size_t i = 0; i < m_count; ++i) SetId(i, m_skeletonIds[i]);
    }

    Json::Value FromSkeleton(std::size_t count)
    {
        Json::Value record = m_skeleton;
        m_slots.clear();
        for (auto member = record.begin(); member != record.end(); ++member) m_slots.push_back(&*member);
        for (std::size_t i = 0; i < count; ++i) m_slots[m_order[i]]->swapPayload(m_values[i]);
        return record;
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
    // Whether every id of the record so far is the skeleton's at its place (and not in m_ids).
    bool m_following { true };
    bool m_anyField { false };
    std::wstring m_text;
    std::vector<std::wstring> m_names;
    Json::Value m_skeleton;
    std::vector<std::string> m_skeletonIds;
    std::vector<std::uint32_t> m_order;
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
            builder.Add(TextOfBuffer(name, NameBufferSize), TextOfBuffer(value.get(), ValueBufferSize));
        out.append(builder.Take());
    };
    readRecord(StepApi_VKSTEP_GetBaseRecFieldByPos);
    for (int current = StepApi_VKSTEP_GotoFirst(handle); current != 0; current = StepApi_VKSTEP_GotoNext(handle))
        readRecord(StepApi_VKSTEP_GetFieldByPos);
}

}  // namespace Veko::Account
