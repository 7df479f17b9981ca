#include "gateway/CStepApiWrap.h"

#include <memory>

#include "gateway/BufferText.h"
#include "gateway/StepApiCallback.h"
#include "platform/module.h"
#include "sdk/json/json_helpers.h"

namespace Veko::Account {

namespace {

// Library names come from the platform table, an INI file: only a bare file name is loaded,
// never a path that leads out of the program's folders.
bool IsBareFileName(const std::wstring& name)
{
    return !name.empty() && name.find_first_of(L"/\\") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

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

    // One item is emptied and refilled for the header and every record: emptying keeps its
    // kind, so a record without fields is an object once anything before it had a field.
    Json::Value item;
    std::wstring id, text;
    const auto readFields = [&](auto readAt) {
        for (int position = 0; readAt(handle, position, name, NameBufferSize, value.get(), ValueBufferSize) > 0;
             ++position) {
            Utf8ToWide(TextOfBuffer(name, NameBufferSize), id);
            Utf8ToWide(TextOfBuffer(value.get(), ValueBufferSize), text);
            item[id] = text;
        }
    };
    const auto appendItem = [&] {
        const bool object = item.isObject();
        out.append(std::move(item));
        item = object ? Json::Value(Json::objectValue) : Json::Value();
    };
    readFields(StepApi_VKSTEP_GetBaseRecFieldByPos);
    appendItem();
    for (int current = StepApi_VKSTEP_GotoFirst(handle); current != 0; current = StepApi_VKSTEP_GotoNext(handle)) {
        readFields(StepApi_VKSTEP_GetFieldByPos);
        appendItem();
    }
}

}  // namespace Veko::Account
