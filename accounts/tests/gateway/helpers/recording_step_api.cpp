// A trade-API library for the gateway's tests: every entry point writes one line into a call
// log, record sets behave as the table says, and the by-position readers fill a buffer to its
// end without a terminator when the text does not fit, as a careless library may. Built three
// ways: whole (VKTradeAPI_Rec), without StepApi_CreateUser (VKTradeAPI_RecNoUser), and with
// StepApi_Init answering 1 (VKTradeAPI_RecInitFails).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "steptrade/step_api.h"

#ifndef RECORDING_INIT_RESULT
#define RECORDING_INIT_RESULT 0
#endif

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Set {
    std::string label;
    Fields base;
    std::vector<Fields> records;
    int current { -1 };
};

struct State {
    std::mutex lock;
    std::vector<std::string> log;
    std::map<int, Set> sets;
    int nextHandle { 1 };
    int nextUser { 101 };
    int requests { 0 };
    int requestCode { 0 };
    StepApiCallbackFunc callback { nullptr };
    // Recording_Log's text, valid until its next call.
    std::string logText;
};

// A plain static: a test may unload the library, and then takes its state with it.
State& S()
{
    static State state;
    return state;
}

void Log(const std::string& line)
{
    std::lock_guard guard(S().lock);
    S().log.push_back(line);
}

std::string Label(int handle)
{
    const auto found = S().sets.find(handle);
    return found == S().sets.end() ? "?" + std::to_string(handle) : found->second.label;
}

int NewSet(const char* label)
{
    std::lock_guard guard(S().lock);
    const int handle = S().nextHandle++;
    S().sets[handle].label = label;
    return handle;
}

void Put(Fields& fields, const std::string& id, const std::string& value)
{
    for (auto& [k, v] : fields)
        if (k == id) {
            v = value;
            return;
        }
    fields.emplace_back(id, value);
}

// Copies what fits; the terminator only when there is room for it.
void Raw(char* into, int size, const std::string& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), std::size_t(size));
    std::memcpy(into, text.data(), n);
    if (n < std::size_t(size)) into[n] = '\0';
}

int ByPosition(int handle, int position, char* name, int nameSize, char* value, int valueSize, bool base)
{
    std::lock_guard guard(S().lock);
    S().log.push_back(std::string(base ? "GetBaseRecFieldByPos(" : "GetFieldByPos(") + Label(handle) + "," +
                      std::to_string(position) + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end() || position < 0) return 0;
    const Set& set = found->second;
    if (!base && (set.current < 0 || set.current >= int(set.records.size()))) return 0;
    const Fields& fields = base ? set.base : set.records[std::size_t(set.current)];
    if (position >= int(fields.size())) return 0;
    Raw(name, nameSize, fields[std::size_t(position)].first);
    Raw(value, valueSize, fields[std::size_t(position)].second);
    return 1;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int StepApi_Init(void)
{
    Log("Init()");
    return RECORDING_INIT_RESULT;
}
__attribute__((visibility("default"))) int StepApi_GetApiVersion(void)
{
    Log("GetApiVersion()");
    return 7;
}
__attribute__((visibility("default"))) int StepApi_Release(void)
{
    Log("Release()");
    return 0;
}
#ifndef RECORDING_NO_CREATE_USER
__attribute__((visibility("default"))) int StepApi_CreateUser(void)
{
    std::lock_guard guard(S().lock);
    const int user = S().nextUser++;
    S().log.push_back("CreateUser()=" + std::to_string(user));
    return user;
}
#endif
__attribute__((visibility("default"))) int StepApi_CloseUser(int user)
{
    Log("CloseUser(" + std::to_string(user) + ")");
    return 0;
}
__attribute__((visibility("default"))) int StepApi_SetAddr(int user, const char* address)
{
    Log("SetAddr(" + std::to_string(user) + "," + address + ")");
    return 0;
}
__attribute__((visibility("default"))) int StepApi_SetHQAddr(int user, const char* address)
{
    Log("SetHQAddr(" + std::to_string(user) + "," + address + ")");
    return 0;
}
__attribute__((visibility("default"))) int StepApi_SetConfigPath(int user, const char* path)
{
    Log("SetConfigPath(" + std::to_string(user) + "," + path + ")");
    return 0;
}
__attribute__((visibility("default"))) int StepApi_SetCallBackFunc(const void* table, int bytes)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("SetCallBackFunc(" + std::to_string(bytes) + ")");
    if (table && bytes >= int(sizeof(void*))) std::memcpy(&S().callback, table, sizeof(void*));
    return 0;
}
__attribute__((visibility("default"))) int StepApi_CreateRequestHandle(int)
{
    Log("CreateRequestHandle()");
    return NewSet("req");
}
__attribute__((visibility("default"))) int StepApi_CreateResponseHandle(int)
{
    Log("CreateResponseHandle()");
    return NewSet("resp");
}
__attribute__((visibility("default"))) int StepApi_ReleaseMemory(int, int handle)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("ReleaseMemory(" + Label(handle) + ")");
    return S().sets.erase(handle) ? 0 : -1;
}
__attribute__((visibility("default"))) int StepApi_Request(int, int request, int response)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("Request(" + Label(request) + "," + Label(response) + ")");
    const auto found = S().sets.find(response);
    if (found == S().sets.end()) return -1;
    Put(found->second.base, "5", std::to_string(++S().requests));
    Put(found->second.base, "1", std::to_string(S().requestCode));
    return S().requestCode;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_Init(int handle)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("VKSTEP_Init(" + Label(handle) + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end()) return -1;
    Set empty;
    empty.label = found->second.label;
    found->second = std::move(empty);
    return 0;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_AppendRecord(int handle)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("AppendRecord(" + Label(handle) + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end()) return -1;
    found->second.records.emplace_back();
    found->second.current = int(found->second.records.size()) - 1;
    return 0;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_GotoFirst(int handle)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("GotoFirst(" + Label(handle) + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end() || found->second.records.empty()) return 0;
    found->second.current = 0;
    return 1;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_GotoNext(int handle)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("GotoNext(" + Label(handle) + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end() || found->second.current + 1 >= int(found->second.records.size())) return 0;
    ++found->second.current;
    return 1;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_SetBaseRecFieldValueString(int handle, int field,
                                                                                     const char* value)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("SetBaseRecFieldValueString(" + Label(handle) + "," + std::to_string(field) + "," + value + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end()) return -1;
    Put(found->second.base, std::to_string(field), value);
    return 0;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_SetBaseRecFieldValueINT(int handle, int field, int value)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("SetBaseRecFieldValueINT(" + Label(handle) + "," + std::to_string(field) + "," +
                      std::to_string(value) + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end()) return -1;
    Put(found->second.base, std::to_string(field), std::to_string(value));
    return 0;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_GetBaseRecFieldValueINT(int handle, int field)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("GetBaseRecFieldValueINT(" + Label(handle) + "," + std::to_string(field) + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end()) return 0;
    for (const auto& [k, v] : found->second.base)
        if (k == std::to_string(field)) return std::atoi(v.c_str());
    return 0;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_SetFieldValueString_StringID(int handle, const char* id,
                                                                                       const char* value)
{
    std::lock_guard guard(S().lock);
    S().log.push_back("SetFieldValueString_StringID(" + Label(handle) + "," + id + "," + value + ")");
    const auto found = S().sets.find(handle);
    if (found == S().sets.end() || found->second.current < 0) return -1;
    Put(found->second.records[std::size_t(found->second.current)], id, value);
    return 0;
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_GetBaseRecFieldByPos(int handle, int position, char* name,
                                                                               int nameSize, char* value, int valueSize)
{
    return ByPosition(handle, position, name, nameSize, value, valueSize, true);
}
__attribute__((visibility("default"))) int StepApi_VKSTEP_GetFieldByPos(int handle, int position, char* name,
                                                                        int nameSize, char* value, int valueSize)
{
    return ByPosition(handle, position, name, nameSize, value, valueSize, false);
}
// "ENC(second:value)", cut to the buffer with no terminator when it does not fit.
__attribute__((visibility("default"))) int StepApi_VKSTEP_EncryptValueString(int user, const char* value, char* out,
                                                                             int* size, const char* second)
{
    Log("EncryptValueString(" + std::to_string(user) + "," + std::to_string(*size) + ")");
    const std::string text = "ENC(" + std::string(second) + ":" + value + ")";
    Raw(out, *size, text);
    *size = int(text.size());
    return 0;
}

// The rows nobody calls: each says so in the log.
#define RECORDING_UNCALLED(name, ...)                                                  \
    __attribute__((visibility("default"))) int StepApi_##name(__VA_ARGS__)             \
    {                                                                                  \
        Log(#name);                                                                    \
        return 0;                                                                      \
    }
RECORDING_UNCALLED(VKSTEP_Free, int)
RECORDING_UNCALLED(VKSTEP_InitRecord, int)
RECORDING_UNCALLED(VKSTEP_DeleteCurrRecord, int)
RECORDING_UNCALLED(VKSTEP_GetCurrRecNo, int)
RECORDING_UNCALLED(VKSTEP_GetRecNum, int)
RECORDING_UNCALLED(VKSTEP_GetTotalRecNum, int)
RECORDING_UNCALLED(VKSTEP_SetFieldValueINT, int, int, int)
RECORDING_UNCALLED(VKSTEP_SetFieldValueString, int, int, const char*)
RECORDING_UNCALLED(VKSTEP_AddFieldValueINT, int, int, int)
RECORDING_UNCALLED(VKSTEP_AddFieldValueString, int, int, const char*)
RECORDING_UNCALLED(VKSTEP_GetFieldValueInt, int, int)
RECORDING_UNCALLED(VKSTEP_GetFieldValueString, int, int, char*, int)
RECORDING_UNCALLED(VKSTEP_IsEmptyRec, int)
RECORDING_UNCALLED(VKSTEP_GetBaseRecFieldValueString, int, int, char*, int)
RECORDING_UNCALLED(VKSTEP_GetFieldValueString_StringID, int, const char*, char*, int)
#undef RECORDING_UNCALLED

// ---- the test's side ---------------------------------------------------------------------------

// The call log since the last clear, one call a line. (No thread-local text: it would keep
// the library from being unloaded.)
__attribute__((visibility("default"))) const char* Recording_Log(void)
{
    std::lock_guard guard(S().lock);
    S().logText.clear();
    for (const auto& line : S().log) S().logText += line + "\n";
    return S().logText.c_str();
}
__attribute__((visibility("default"))) void Recording_Clear(void)
{
    std::lock_guard guard(S().lock);
    S().log.clear();
}
// The "1" that StepApi_Request answers from now on.
__attribute__((visibility("default"))) void Recording_SetRequestCode(int code)
{
    std::lock_guard guard(S().lock);
    S().requestCode = code;
}
// A set of the test's, labelled "ans": header fields, then records separated by a field id of
// "|"; ids and values alternate.
__attribute__((visibility("default"))) int Recording_Answer(const char* const* items, int count)
{
    const int handle = NewSet("ans");
    std::lock_guard guard(S().lock);
    Set& set = S().sets[handle];
    Fields* into = &set.base;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(items[i], "|") == 0) {
            set.records.emplace_back();
            into = &set.records.back();
            continue;
        }
        into->emplace_back(items[i], i + 1 < count ? items[i + 1] : "");
        ++i;
    }
    return handle;
}
// Runs the registered callback on this thread; -99 without one.
__attribute__((visibility("default"))) int Recording_Deliver(int user, int handle)
{
    StepApiCallbackFunc callback = nullptr;
    {
        std::lock_guard guard(S().lock);
        callback = S().callback;
    }
    return callback ? callback(user, handle) : -99;
}

}  // extern "C"
