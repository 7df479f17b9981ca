// The trade-API library's C interface: users (one per broker account's link), record sets
// (a base record and records of fields, addressed by field number or field id text) and
// requests whose answers and pushes come back through one registered callback. The stand-in
// "VKTradeAPI_Sim.dll" (libVKTradeAPI_Sim.so) speaks the trade simulator's STEP wire.
//
// Results: handles and user numbers are positive; 0 or a negative number is a failure (an
// unknown or released handle, a null buffer, a size of 0 or less, a position past the end).
// Texts are NUL-terminated UTF-8; every buffer written is NUL-terminated within its size.
//
// Threads: every entry point may be called from any thread. Answers and pushes reach the
// callback on one library thread per user, never from inside an entry point; a response handle
// lives only while its callback runs. StepApi_Request never waits for that thread.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The callback: the user and the response handle; its result goes back to nobody.
typedef int (*StepApiCallbackFunc)(int user, int response);

// Counted: each Init wants one Release; the last Release closes every user.
int StepApi_Init(void);
int StepApi_Release(void);
int StepApi_GetApiVersion(void);

int StepApi_CreateUser(void);
// Drops the user's queued answers and waits for its running callback, unless called from it.
int StepApi_CloseUser(int user);
// "host:port": the user's library thread connects; a refused or lost link gives one 57003
// {"1": negative, "2": text}, and nothing reconnects by itself. "script:" is the test mode.
int StepApi_SetAddr(int user, const char* address);
int StepApi_SetHQAddr(int user, const char* address);
int StepApi_SetConfigPath(int user, const char* path);
// Copies a table of callback pointers (the first is the callback); `bytes` must hold at least
// one pointer.
int StepApi_SetCallBackFunc(const void* table, int bytes);

int StepApi_CreateRequestHandle(int user);
int StepApi_CreateResponseHandle(int user);
int StepApi_ReleaseMemory(int user, int handle);
// Sends the request and fills the response's base record alone: "5" the user's request
// number (from 1) and "1" 0 when sent, -1 without a link. The answer comes to the callback.
int StepApi_Request(int user, int request, int response);

int StepApi_VKSTEP_Init(int handle);
int StepApi_VKSTEP_Free(int handle);
int StepApi_VKSTEP_InitRecord(int handle);
int StepApi_VKSTEP_AppendRecord(int handle);
int StepApi_VKSTEP_DeleteCurrRecord(int handle);
// Non-zero when a record is current afterwards.
int StepApi_VKSTEP_GotoFirst(int handle);
int StepApi_VKSTEP_GotoNext(int handle);
// The current record's place from 0, -1 without one.
int StepApi_VKSTEP_GetCurrRecNo(int handle);
int StepApi_VKSTEP_GetRecNum(int handle);
// The base record's "7" when it holds a number, else the records held.
int StepApi_VKSTEP_GetTotalRecNum(int handle);
// Set replaces a field's value (or appends the field); Add appends it, also when it is there.
int StepApi_VKSTEP_SetFieldValueINT(int handle, int field, int value);
int StepApi_VKSTEP_SetFieldValueString(int handle, int field, const char* value);
int StepApi_VKSTEP_AddFieldValueINT(int handle, int field, int value);
int StepApi_VKSTEP_AddFieldValueString(int handle, int field, const char* value);
int StepApi_VKSTEP_GetFieldValueInt(int handle, int field);
// The text into `value` (at most size - 1 bytes); its whole length, or -1 without the field.
int StepApi_VKSTEP_GetFieldValueString(int handle, int field, char* value, int size);
int StepApi_VKSTEP_IsEmptyRec(int handle);
int StepApi_VKSTEP_SetBaseRecFieldValueString(int handle, int field, const char* value);
int StepApi_VKSTEP_SetBaseRecFieldValueINT(int handle, int field, int value);
int StepApi_VKSTEP_GetBaseRecFieldValueINT(int handle, int field);
int StepApi_VKSTEP_GetBaseRecFieldValueString(int handle, int field, char* value, int size);
int StepApi_VKSTEP_SetFieldValueString_StringID(int handle, const char* id, const char* value);
int StepApi_VKSTEP_GetFieldValueString_StringID(int handle, const char* id, char* value, int size);
// The field at a position (from 0) of the base record or the current record: greater than 0
// when it is there; both buffers then hold its id and value, cut to their sizes.
int StepApi_VKSTEP_GetBaseRecFieldByPos(int handle, int position, char* name, int nameSize, char* value,
                                        int valueSize);
int StepApi_VKSTEP_GetFieldByPos(int handle, int position, char* name, int nameSize, char* value, int valueSize);
// A one-way form of the value: "E1:" and the hex SHA-256 of `second` and `value`. `*size` is the
// buffer's size on entry and the text's length after; 0 on success.
int StepApi_VKSTEP_EncryptValueString(int user, const char* value, char* out, int* size, const char* second);

#ifdef __cplusplus
}
#endif

// The 39 names in the order of the trade-API libraries' table, for binding them by name:
// STEP_API_ENTRIES(X) expands X(name) for each.
#define STEP_API_ENTRIES(X)                                                                                     \
    X(StepApi_Init) X(StepApi_GetApiVersion) X(StepApi_Release) X(StepApi_CreateUser) X(StepApi_CloseUser)     \
    X(StepApi_SetAddr) X(StepApi_SetCallBackFunc) X(StepApi_CreateRequestHandle) X(StepApi_CreateResponseHandle) \
    X(StepApi_ReleaseMemory) X(StepApi_Request) X(StepApi_VKSTEP_Init) X(StepApi_VKSTEP_Free)                   \
    X(StepApi_VKSTEP_InitRecord) X(StepApi_VKSTEP_AppendRecord) X(StepApi_VKSTEP_DeleteCurrRecord)              \
    X(StepApi_VKSTEP_GotoFirst) X(StepApi_VKSTEP_GotoNext) X(StepApi_VKSTEP_GetCurrRecNo)                       \
    X(StepApi_VKSTEP_GetRecNum) X(StepApi_VKSTEP_GetTotalRecNum) X(StepApi_VKSTEP_SetFieldValueINT)             \
    X(StepApi_VKSTEP_SetFieldValueString) X(StepApi_VKSTEP_AddFieldValueINT)                                    \
    X(StepApi_VKSTEP_AddFieldValueString) X(StepApi_VKSTEP_GetFieldValueInt)                                    \
    X(StepApi_VKSTEP_GetFieldValueString) X(StepApi_VKSTEP_IsEmptyRec)                                          \
    X(StepApi_VKSTEP_SetBaseRecFieldValueString) X(StepApi_VKSTEP_SetBaseRecFieldValueINT)                      \
    X(StepApi_VKSTEP_GetBaseRecFieldValueINT) X(StepApi_VKSTEP_GetBaseRecFieldValueString)                      \
    X(StepApi_VKSTEP_SetFieldValueString_StringID) X(StepApi_VKSTEP_GetFieldValueString_StringID)               \
    X(StepApi_VKSTEP_GetBaseRecFieldByPos) X(StepApi_VKSTEP_GetFieldByPos)                                      \
    X(StepApi_VKSTEP_EncryptValueString) X(StepApi_SetHQAddr) X(StepApi_SetConfigPath)
