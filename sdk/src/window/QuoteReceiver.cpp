#include "sdk/core/Lock.h"
#include "sdk/window/QuoteSubscriber.h"

namespace Veko::Kernel {

using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

void QuoteReceiver::MyQuoteSubscriber::OnQuoteUpdate(const QuotePush* push, const Json::Value& flags)
{
    LockT<RecMutex> lock(m_ownerLock);
    if (m_owner) m_owner->OnQuoteUpdate(push, flags);
}

void QuoteReceiver::MyQuoteSubscriber::OnRequestData(const DataKey* request, const Json::Value& extra)
{
    LockT<RecMutex> lock(m_ownerLock);
    if (m_owner) m_owner->OnRequestData(request, extra);
}

void QuoteReceiver::MyQuoteSubscriber::OnSeriesData(const DataKey* request, const Json::Value& extra)
{
    LockT<RecMutex> lock(m_ownerLock);
    if (m_owner) m_owner->OnSeriesData(request, extra);
}

void QuoteReceiver::MyQuoteSubscriber::OnText(const std::wstring* text, const Json::Value& extra)
{
    LockT<RecMutex> lock(m_ownerLock);
    if (m_owner) m_owner->OnText(text, extra);
}

void QuoteReceiver::MyQuoteSubscriber::OnRecord(const STKPTR* stock, const Json::Value& extra)
{
    LockT<RecMutex> lock(m_ownerLock);
    if (m_owner) m_owner->OnRecord(stock, extra);
}

void QuoteReceiver::MyQuoteSubscriber::SetOwner(QuoteReceiver* owner)
{
    LockT<RecMutex> lock(m_ownerLock);
    m_owner = owner;
}

QuoteReceiver::~QuoteReceiver() { ReleaseSubscriber(); }

void QuoteReceiver::OnQuoteUpdate(const QuotePush*, const Json::Value&) {}

void QuoteReceiver::OnRequestData(const DataKey*, const Json::Value&) {}

void QuoteReceiver::OnSeriesData(const DataKey*, const Json::Value&) {}

void QuoteReceiver::OnText(const std::wstring*, const Json::Value&) {}

void QuoteReceiver::OnRecord(const STKPTR*, const Json::Value&) {}

void QuoteReceiver::EnsureSubscriber()
{
    if (!m_subscriber) m_subscriber = Handle<MyQuoteSubscriber>(new MyQuoteSubscriber);
    m_subscriber->SetOwner(this);
    m_subscriber->Subscribe();
}

void QuoteReceiver::ReleaseSubscriber()
{
    if (!m_subscriber) return;
    m_subscriber->Unsubscribe();
    m_subscriber->SetOwner(nullptr);
    m_subscriber = Handle<MyQuoteSubscriber>();
}

Handle<QuoteReceiver::MyQuoteSubscriber> QuoteReceiver::GetSubscriber() { return m_subscriber; }

}  // namespace Veko::Kernel
