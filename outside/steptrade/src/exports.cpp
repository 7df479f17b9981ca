// The trade-API stand-in's C entry points: each checks its arguments and hands the work to the
// library's state; none waits for a user's thread or calls the callback itself.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library.h"
#include "record_set.h"
#include "sdk/codec/sha256.h"
#include "steptrade/step_api.h"
#include "steptrade/step_script.h"

using steptrade::Field;
using steptrade::Library;
using steptrade::Record;
using steptrade::RecordSet;

namespace {

constexpr int kApiVersion = 100;

Library& Lib()
{
    return Library::Instance();
}

std::string Decimal(int number)
{
    return std::to_string(number);
}

int IntOf(std::string_view text)
{
    const std::string s(text);
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

int SetField(int handle, bool base, std::string_view key, std::string_view value, bool add)
{
    return Lib().WithSet(
        handle,
        [&](RecordSet& set) {
            Record* record = base ? &set.Base() : set.Current();
            if (!record)
                return -1;
            set.Set(*record, key, value, add);
            return 0;
        },
        -1);
}

int GetField(int handle, bool base, std::string_view key, char* value, int size)
{
    if (!value || size <= 0)
        return -1;
    return Lib().WithSet(
        handle,
        [&](RecordSet& set) {
            const Record* record = base ? &set.Base() : set.Current();
            const Field* f = record ? set.Find(*record, key) : nullptr;
            if (!f)
                return -1;
            steptrade::CopyText(set.Value(*f), value, size);
            return int(f->valueLength);
        },
        -1);
}

int GetInt(int handle, bool base, std::string_view key)
{
    return Lib().WithSet(
        handle,
        [&](RecordSet& set) {
            const Record* record = base ? &set.Base() : set.Current();
            const Field* f = record ? set.Find(*record, key) : nullptr;
            return f ? IntOf(set.Value(*f)) : 0;
        },
        0);
}

int FieldByPos(int handle, bool base, int position, char* name, int nameSize, char* value, int valueSize)
{
    if (!name || !value || nameSize <= 0 || valueSize <= 0 || position < 0)
        return 0;
    return Lib().WithSet(
        handle,
        [&](RecordSet& set) {
            const Record* record = base ? &set.Base() : set.Current();
            if (!record || std::size_t(position) >= record->fields.size())
                return 0;
            const Field& f = record->fields[std::size_t(position)];
            steptrade::CopyText(set.Key(f), name, nameSize);
            steptrade::CopyText(set.Value(f), value, valueSize);
            return 1;
        },
        0);
}

template <typename F>
int OnSet(int handle, F use)
{
    return Lib().WithSet(handle, use, 0);
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

int StepApi_Init(void) { return Lib().Init(); }
int StepApi_Release(void) { return Lib().Release(); }
int StepApi_GetApiVersion(void) { return kApiVersion; }
int StepApi_CreateUser(void) { return Lib().CreateUser(); }
int StepApi_CloseUser(int user) { return Lib().CloseUser(user); }

int StepApi_SetAddr(int user, const char* address)
{
    const auto u = Lib().FindUser(user);
    if (!u || !address)
        return -1;
    u->SetAddress(address);
    return 0;
}

int StepApi_SetHQAddr(int user, const char* address)
{
    // The stand-in serves no quotes: the address is taken and not used.
    return Lib().FindUser(user) && address ? 0 : -1;
}

int StepApi_SetConfigPath(int user, const char* path)
{
    return Lib().FindUser(user) && path ? 0 : -1;
}

int StepApi_SetCallBackFunc(const void* table, int bytes) { return Lib().SetCallback(table, bytes); }
int StepApi_CreateRequestHandle(int user) { return Lib().CreateHandle(user); }
int StepApi_CreateResponseHandle(int user) { return Lib().CreateHandle(user); }
int StepApi_ReleaseMemory(int user, int handle) { return Lib().ReleaseHandle(user, handle); }
int StepApi_Request(int user, int request, int response) { return Lib().Request(user, request, response); }

int StepApi_VKSTEP_Init(int handle)
{
    return Lib().WithSet(handle, [](RecordSet& set) { return set.Clear(), 0; }, -1);
}

int StepApi_VKSTEP_Free(int handle) { return Lib().FreeHandle(handle); }

int StepApi_VKSTEP_InitRecord(int handle)
{
    return Lib().WithSet(
        handle,
        [](RecordSet& set) {
            Record* r = set.Current();
            return r ? (r->fields.clear(), 0) : -1;
        },
        -1);
}

int StepApi_VKSTEP_AppendRecord(int handle)
{
    return Lib().WithSet(handle, [](RecordSet& set) { return set.Append(), 0; }, -1);
}

int StepApi_VKSTEP_DeleteCurrRecord(int handle)
{
    return Lib().WithSet(handle, [](RecordSet& set) { return set.DeleteCurrent() ? 0 : -1; }, -1);
}

int StepApi_VKSTEP_GotoFirst(int handle)
{
    return OnSet(handle, [](RecordSet& set) { return set.First() ? 1 : 0; });
}

int StepApi_VKSTEP_GotoNext(int handle)
{
    return OnSet(handle, [](RecordSet& set) { return set.Next() ? 1 : 0; });
}

int StepApi_VKSTEP_GetCurrRecNo(int handle)
{
    return Lib().WithSet(handle, [](RecordSet& set) { return set.Current() ? set.CurrentIndex() : -1; }, -1);
}

int StepApi_VKSTEP_GetRecNum(int handle)
{
    return OnSet(handle, [](RecordSet& set) { return int(set.RecordCount()); });
}

int StepApi_VKSTEP_GetTotalRecNum(int handle)
{
    return OnSet(handle, [](RecordSet& set) {
        const Field* total = set.Find(set.Base(), "7");
        return total ? IntOf(set.Value(*total)) : int(set.RecordCount());
    });
}

int StepApi_VKSTEP_SetFieldValueINT(int handle, int field, int value)
{
    return SetField(handle, false, Decimal(field), Decimal(value), false);
}

int StepApi_VKSTEP_SetFieldValueString(int handle, int field, const char* value)
{
    return value ? SetField(handle, false, Decimal(field), value, false) : -1;
}

int StepApi_VKSTEP_AddFieldValueINT(int handle, int field, int value)
{
    return SetField(handle, false, Decimal(field), Decimal(value), true);
}

int StepApi_VKSTEP_AddFieldValueString(int handle, int field, const char* value)
{
    return value ? SetField(handle, false, Decimal(field), value, true) : -1;
}

int StepApi_VKSTEP_GetFieldValueInt(int handle, int field) { return GetInt(handle, false, Decimal(field)); }

int StepApi_VKSTEP_GetFieldValueString(int handle, int field, char* value, int size)
{
    return GetField(handle, false, Decimal(field), value, size);
}

int StepApi_VKSTEP_IsEmptyRec(int handle)
{
    return Lib().WithSet(
        handle,
        [](RecordSet& set) {
            const Record* r = set.Current();
            return !r || r->fields.empty() ? 1 : 0;
        },
        -1);
}

int StepApi_VKSTEP_SetBaseRecFieldValueString(int handle, int field, const char* value)
{
    return value ? SetField(handle, true, Decimal(field), value, false) : -1;
}

int StepApi_VKSTEP_SetBaseRecFieldValueINT(int handle, int field, int value)
{
    return SetField(handle, true, Decimal(field), Decimal(value), false);
}

int StepApi_VKSTEP_GetBaseRecFieldValueINT(int handle, int field) { return GetInt(handle, true, Decimal(field)); }

int StepApi_VKSTEP_GetBaseRecFieldValueString(int handle, int field, char* value, int size)
{
    return GetField(handle, true, Decimal(field), value, size);
}

int StepApi_VKSTEP_SetFieldValueString_StringID(int handle, const char* id, const char* value)
{
    return id && value ? SetField(handle, false, id, value, false) : -1;
}

int StepApi_VKSTEP_GetFieldValueString_StringID(int handle, const char* id, char* value, int size)
{
    return id ? GetField(handle, false, id, value, size) : -1;
}

int StepApi_VKSTEP_GetBaseRecFieldByPos(int handle, int position, char* name, int nameSize, char* value,
                                        int valueSize)
{
    return FieldByPos(handle, true, position, name, nameSize, value, valueSize);
}

int StepApi_VKSTEP_GetFieldByPos(int handle, int position, char* name, int nameSize, char* value, int valueSize)
{
    return FieldByPos(handle, false, position, name, nameSize, value, valueSize);
}

int StepApi_VKSTEP_EncryptValueString(int user, const char* value, char* out, int* size, const char* second)
{
    (void)user;  // the form is the same for every user
    if (!value || !out || !size || *size <= 0)
        return -1;
    const std::string text = "E1:" + Veko::Utility::Sha256Hex(std::string(second ? second : "") + value);
    if (*size <= int(text.size())) {
        out[0] = '\0';
        return -1;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    *size = int(text.size());
    return 0;
}

const char* StepScript_Sent(int user)
{
    thread_local std::string text;
    const auto u = Lib().FindUser(user);
    const auto sent = u ? u->Sent() : std::nullopt;
    if (!sent)
        return nullptr;
    text = *sent;
    return text.c_str();
}

int StepScript_Deliver(int user, const char* json)
{
    const auto u = Lib().FindUser(user);
    if (!u || !json)
        return -1;
    auto answer = u->EmptySet();
    if (!answer->FromJson(json, nullptr))
        return -1;
    return u->Deliver(std::move(answer)) ? 0 : -1;
}

int StepScript_AnswerNextSend(int user, const char* json)
{
    const auto u = Lib().FindUser(user);
    if (!u || !json)
        return -1;
    auto answer = std::make_unique<steptrade::RecordSet>();
    if (!answer->FromJson(json, nullptr))
        return -1;
    return u->AnswerNextSend(std::move(answer)) ? 0 : -1;
}

}  // extern "C"
#pragma GCC visibility pop
