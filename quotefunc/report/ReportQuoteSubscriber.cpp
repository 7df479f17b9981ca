/*
 * Matches pushed texts against a set of announced ones: AddPendingText inserts, and OnText erases
 * under the same lock before it passes on a heap copy, so a text announced twice before its push
 * is still delivered once.
 */
#include "report/ReportQuoteSubscriber.h"

#include <memory>
#include <mutex>

#include "platform/afx/afxwin.h"

namespace zrfunc {

namespace {

using SubscriberGuard = std::lock_guard<Veko::Utility::RecMutex>;

}  // namespace

ReportQuoteSubscriber::~ReportQuoteSubscriber()
{
    SubscriberGuard guard(lock);
    pendingTexts.clear();
}

void ReportQuoteSubscriber::AddPendingText(const std::wstring& text)
{
    if (text.empty()) return;
    SubscriberGuard guard(lock);
    pendingTexts.insert(text);
}

CWnd* ReportQuoteSubscriber::GetWindow()
{
    SubscriberGuard guard(lock);
    return window;
}

void ReportQuoteSubscriber::OnText(const std::wstring* text, const Json::Value&)
{
    if (!text) return;
    SubscriberGuard guard(lock);
    if (pendingTexts.erase(*text) == 0) return;
    auto copy = std::make_unique<std::wstring>(*text);
    if (receiver) {
        receiver->TakeText(copy.release());
        return;
    }
    // The window's handle is read here, on the worker; the post is all that touches it.
    const HWND hwnd = window ? window->GetSafeHwnd() : HWND();
    if (!hwnd || !IsWindow(hwnd)) return;
    // Ownership passes to the message only when the post succeeded; after a failure the unique_ptr
    // still frees the copy.
    if (PostMessageW(hwnd, PendingTextMsg, reinterpret_cast<WPARAM>(copy.get()), 0)) copy.release();
}

}  // namespace zrfunc
