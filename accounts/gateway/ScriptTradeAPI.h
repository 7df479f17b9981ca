// ScriptTradeAPI: the trade-API user of one broker account, the one way the system talks to
// its library. It owns the account's CStepApiWrap and the user the library made for it: it
// opens and closes the user, sets the trade and quote addresses, sends one JSON request as a
// STEP request and answers the library's immediate outcome, and encrypts values with the
// library's own routine. Answers come later, through StepApiCallback.
//
// States: closed (no wrapper, user 0); bound without a user (the library has no
// StepApi_CreateUser, or it gave 0); open (wrapper and user). Close leads from open to closed
// and leaves the bound state as it is.
//
// Threads: every operation takes the recursive lock for its whole run, so one account's library
// is never called twice at once; different accounts call theirs at the same time. Close is the
// exception: it empties user and wrapper under the lock and closes the user after it, because
// a library may wait in StepApi_CloseUser for a running callback that sends through this user.
// The wrapper handle has a lock of its own that is never held across a library call, so
// GetStepApiWrap (the callback thread's way to the reader) never waits for an operation.
// GetUserHandle reads without a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "gateway/CStepApiWrap.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::Account {

class ScriptTradeAPI {
public:
    // "1" of a request made while there is no library user.
    static constexpr const wchar_t* NoUserCode = L"-8";

    // Told of every request the library was given, with SendRequest's result, on the sender's
    // thread while the user's lock is held: it may take no lock that is held around a send.
    class SendListener {
    public:
        virtual ~SendListener() = default;
        virtual void OnRequestSent(int functionNo, const Json::Value& result) = 0;
    };

    ScriptTradeAPI() = default;
    virtual ~ScriptTradeAPI();
    ScriptTradeAPI(const ScriptTradeAPI&) = delete;
    ScriptTradeAPI& operator=(const ScriptTradeAPI&) = delete;

    // Binds the library (a bare file name) and creates the user; the configuration path goes
    // to the library in the ANSI code page. A user still open is closed first.
    void Init(const std::wstring& libraryFile, const std::wstring& configPath);
    // Keeps the names for Reopen without opening anything.
    void SetLibrary(const std::wstring& libraryFile, const std::wstring& configPath);
    // Init again with the kept names when there is no wrapper; true exactly when the library
    // was given the configuration path.
    bool Reopen();
    // Closes the user and drops the wrapper; a wrapper without a user stays. Always 1.
    int Close();
    // "TRADEIP" or "HQIP" (exactly); the address in UTF-8. Nothing without a user.
    void SetAddress(const std::wstring& kind, const std::wstring& address);
    // `data`: [header fields, record, ...], objects of texts keyed by field number. The result
    // holds "3" (the function), "5" (the request number) and "1" (the library's code, "-8"
    // without a user) as texts.
    Json::Value SendRequest(const Json::Value& data, int functionNo);
    // The listener lives as long as this user; null for none.
    void SetSendListener(SendListener* listener);
    // The library's encrypted form of `value`; empty without a wrapper or its routine.
    std::wstring EncryptValueString(const std::wstring& value, const std::wstring& second);

    // The library file Init or SetLibrary was given last.
    std::wstring GetLibraryFile() const;
    // The library's user, 0 when there is none.
    std::int32_t GetUserHandle() const { return m_user.load(); }
    // A counted reference to the wrapper, for reading an answer on the callback's thread;
    // empty when there is none.
    Utility::Handle<CStepApiWrap> GetStepApiWrap() const;

private:
    // Init's steps: true when the configuration path was handed over.
    bool Open();
    Utility::Handle<CStepApiWrap> TakeWrapper();

    std::wstring m_libraryFile;
    std::wstring m_configPath;
    mutable Utility::RecMutex m_lock;
    std::atomic<std::int32_t> m_user { 0 };
    // Guards m_wrapper alone; written only under m_lock.
    mutable std::mutex m_wrapperLock;
    Utility::Handle<CStepApiWrap> m_wrapper;
    std::atomic<SendListener*> m_listener { nullptr };
};

}  // namespace Veko::Account
