// ReportQuoteSubscriber: waits for the subscription service's text pushes of the keys its
// owner announced, and hands each awaited key back once: to the receiver when one is set,
// otherwise as window message 10000 (wParam a heap std::wstring the window frees) to the
// window while it lives. Its owner fills the stock and request sets through the base.
//
// Threads: OnText runs on a high-performance centre worker; AddPendingText and the owner's
// setters on the UI thread. `lock` guards window, receiver and pendingTexts.
#pragma once

#include <set>
#include <string>

#include "sdk/core/RecMutex.h"
#include "sdk/window/QuoteSubscriber.h"

class CWnd;

namespace zrfunc {

inline constexpr unsigned PendingTextMsg = 10000;

// The owner's mailbox; it takes ownership of the text.
class PendingTextReceiver {
public:
    virtual ~PendingTextReceiver() = default;
    virtual void TakeText(std::wstring* text) = 0;
};

class ReportQuoteSubscriber : public Veko::Kernel::QuoteSubscriber {
public:
    ReportQuoteSubscriber() = default;
    ~ReportQuoteSubscriber() override;

    // An empty text is ignored.
    void AddPendingText(const std::wstring& text);
    CWnd* GetWindow();

    void OnText(const std::wstring* text, const Json::Value& extra) override;

    // Set by the owner under `lock`.
    CWnd* window { nullptr };
    PendingTextReceiver* receiver { nullptr };
    Veko::Utility::RecMutex lock;

private:
    std::set<std::wstring> pendingTexts;
};

}  // namespace zrfunc
