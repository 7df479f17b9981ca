// CStepApiWrap: the 39 entry points of one trade-API library, bound by name. Construction
// binds the library (reusing it when it is already loaded), initialises it and registers the
// process's answer callback StepApiCallback; destruction releases it. Several wrappers may
// share one loaded library; nothing unloads a library.
//
// A library that is not found, is not a bare file name, or lacks an entry point the system
// calls without testing leaves every entry empty: its users then have no library user.
//
// Threads: the wrapper has no lock. Its owner (ScriptTradeAPI) calls the entry points under
// its own lock; ReadResponse runs on the library's callback thread, which holds its own
// reference to the wrapper, so a Close on another thread never frees it under the reader.
#pragma once

#include <string>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "steptrade/step_api.h"

namespace Veko::Account {

class CStepApiWrap : public virtual Utility::Shared {
public:
    // Bytes of the buffers ReadResponse hands the library for a field id and a value.
    static constexpr int NameBufferSize = 32;
    static constexpr int ValueBufferSize = 65536;

    // `fileName` as a platform table gives it, such as "VKTradeAPI_CTP.dll".
    explicit CStepApiWrap(const std::wstring& fileName);
    ~CStepApiWrap() override;
    CStepApiWrap(const CStepApiWrap&) = delete;
    CStepApiWrap& operator=(const CStepApiWrap&) = delete;

    // 1 when the library was found (loaded already, or loaded now) and accepted, else 0.
    int Bind(const std::wstring& fileName);
    // Replaces `out` with the handle's record set: [header, record 1, ...], every key the field
    // id text the library reports and every value its text. A header without fields is null;
    // a record without fields is an empty object, or null while nothing before it had a field.
    void ReadResponse(int handle, Json::Value& out) const;

    // The entry points in table order (steptrade/step_api.h), each empty until bound.
#define VEKO_STEP_API_MEMBER(name) decltype(&::name) name { nullptr };
    STEP_API_ENTRIES(VEKO_STEP_API_MEMBER)
#undef VEKO_STEP_API_MEMBER

private:
    void Unbind();
    // Whether every entry point the system calls without testing is there.
    bool HasCalledEntries() const;
};

}  // namespace Veko::Account
