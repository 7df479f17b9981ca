#include "charts/infopanels/IIQuoteSubscriber.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/BaseUI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {
using IIOwnerLock = std::lock_guard<OwnerLock>;
}  // namespace

void IIQuoteSubscriber::SetOwner(CBaseUI* owner)
{
    IIOwnerLock guard(m_ownerLock);
    m_owner = owner;
}

void IIQuoteSubscriber::DetachOwner()
{
    IIOwnerLock guard(m_ownerLock);
    m_owner = nullptr;
}

void IIQuoteSubscriber::AwaitText(const std::wstring& text)
{
    std::lock_guard guard(m_awaitedLock);
    m_awaited.insert(text);
}

void IIQuoteSubscriber::AddPending(std::int32_t kind) { m_queue.Add(kind); }

std::int32_t IIQuoteSubscriber::GetPending(std::int32_t kind) { return m_queue.Get(kind); }

void IIQuoteSubscriber::ResetPending(std::int32_t kind) { m_queue.Reset(kind); }

void IIQuoteSubscriber::ClearPending() { m_queue.Clear(); }

bool IIQuoteSubscriber::IsBusy(std::int32_t kind) { return m_queue.IsBusy(kind); }

void IIQuoteSubscriber::SetBusy(std::int32_t kind, bool busy) { m_queue.SetBusy(kind, busy); }

bool IIQuoteSubscriber::PassesQueue(std::int32_t kind) { return !DataQueueControl() || m_queue.CountAndPass(kind); }

void IIQuoteSubscriber::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    IIOwnerLock guard(m_ownerLock);
    if (!m_owner || !push) return;
    // Only the wanted stocks: an instrument named only by a data request gets no quote.
    if (!IsStockWanted(push->Stock, false)) return;
    if (!PassesQueue(IIQuoteUpdateKind)) return;
    // The container outlives every library it loaded: its global is read without taking a
    // reference.
    Veko::Interface::ContainerI* container = Veko::Kernel::g_container.load(std::memory_order_acquire);
    if (!container) return;
    // A panel's pushes are nearly all of its one contract: its text is formed once. The owner
    // lock keeps one callback at a time here.
    const Veko::STKPTR& stock = push->Stock;
    if (!m_textValid || stock.MarketID != m_textMarket || stock.VKCode != m_textCode) {
        m_text = stock.ToText();
        m_textMarket = stock.MarketID;
        m_textCode = stock.VKCode;
        m_textValid = true;
    }
    const std::int32_t id = container->AddString(m_text);
    m_owner->PostMsg(IIQuoteUpdateMsg, 0, id);
}

void IIQuoteSubscriber::OnSeriesData(const Veko::DataKey* request, const Json::Value&)
{
    if (!request) return;
    IIOwnerLock guard(m_ownerLock);
    if (!m_owner) return;
    if (!IsSeriesWanted(*request)) return;
    if (!PassesQueue(IISeriesDataKind)) return;
    // Only what is posted needs its kind.
    m_owner->PostMsg(IISeriesDataMsg, SeriesParamOf(request->DataType), 0);
}

void IIQuoteSubscriber::OnText(const std::wstring* text, const Json::Value&)
{
    if (!text) return;
    IIOwnerLock guard(m_ownerLock);
    std::lock_guard awaited(m_awaitedLock);
    // Delivered at most once per AwaitText, owner or not.
    if (m_awaited.erase(*text) == 0) return;
    if (!m_owner) return;
    m_owner->PostMsg(IITextAnswerMsg, reinterpret_cast<WPARAM>(new std::wstring(*text)), 0);
}

WPARAM IIQuoteSubscriber::SeriesParamOf(const std::wstring& dataType)
{
    if (dataType == L"Tick") return 1;
    if (dataType == L"PartTick") return 0;
    return static_cast<WPARAM>(-1);
}

CallPayload IIQuoteSubscriber::PayloadOf(UINT message)
{
    switch (message) {
    case IIQuoteUpdateMsg: return CallPayload::StringTableText;
    // The answer's text travels in wParam.
    case IITextAnswerMsg: return CallPayload::HeapTextInWParam;
    default: return CallPayload::None;
    }
}
