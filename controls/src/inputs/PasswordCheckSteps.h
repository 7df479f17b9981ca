// The steps both trade-password re-check dialogs share: finding the account's stored password,
// comparing the typed one with it (scrambled for the second generation, an MD5 digest for the
// first), and the failure count of the trade engine's "UnLockFailTimes".
//
// Without a trade engine the count lives in this process instead (and each such step is
// logged), so the limit still holds; a missing engine never lets a check pass. Every copy of
// the typed text or of its scrambled or hashed form is wiped, and the forms are compared in
// constant time. UI thread only.
#pragma once

#include "inputs/SecretText.h"
#include "platform/wintypes.h"
#include "sdk/codec/scramble_check.h"
#include "sdk/json/value.h"

namespace zrctrls::pwdcheck {

// The whole option object of the account named by the record's "EAccountID"; null without a
// manager, an id or such an account.
Json::Value AccountOptions(const Json::Value& record);

// Option "58" equals the typed text scrambled under option "249"; false when either is empty
// or missing.
bool ScrambledMatches(const SecretText& typed, const Json::Value& options);
// Option "58" equals the upper-case MD5 digest of the typed text's ANSI form; false when it is
// empty or missing.
bool DigestMatches(const SecretText& typed, const Json::Value& options);

using Veko::Utility::NextFailureCount;

// The counter itself: the engine's property, else the process's. `className` names the dialog
// in the log.
class FailureCounter {
public:
    explicit FailureCounter(const wchar_t* className) : m_className(className) {}
    int Read() const;
    void Write(int count) const;
    // A correct entry: no failures, trading unlocked.
    void Clear() const;
    // The forced close: the counter starts again.
    void Reset() const;
    // The main trade window by the engine's "HwndMainTrade"; null without engine or window.
    HWND MainTradeWindow() const;

private:
    const wchar_t* m_className;
};

// The process's own count, for tests.
int LocalFailureCountForTesting();
void SetLocalFailureCountForTesting(int count);

}  // namespace zrctrls::pwdcheck
