// IIQuoteSubscriber: the quote subscription of one info-panel element. It drops what the panel
// did not ask for, counts and holds back repeated notifications while the panel is busy with a
// kind (when the data-queue control is on), and posts the rest to the panel:
//   1025 (0, id of the container's string-table entry holding the instrument's text) for a
//        quote update of a wanted instrument; the panel reads the entry and removes it;
//   1026 (1 for "Tick", 0 for "PartTick", -1 otherwise; 0) for a wanted instrument's requested
//        series;
//   1029 (a new std::wstring copy of an awaited text; 0), which the panel deletes.
//
// Threads: the callbacks run on the high-performance centre's workers, several at once, each
// under the owner lock from start to end, post included; DetachOwner takes the same lock, so no
// post addresses the panel once it returned. The busy flags and counts of the queue control take
// no lock of the subscriber's; the awaited-text lock is only ever taken after the owner lock,
// never before it. The panel's calls run on the
// user-interface thread without the owner lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "charts/common/OwnerLock.h"
#include "charts/common/QueueCounters.h"
#include "platform/wintypes.h"
#include "sdk/window/QuoteSubscriber.h"

class CBaseUI;
enum class CallPayload;

inline constexpr UINT IIQuoteUpdateMsg = 1025;
inline constexpr UINT IISeriesDataMsg = 1026;
inline constexpr UINT IITextAnswerMsg = 1029;

// The notification kinds of the queue control.
enum IIUpdateKind : std::int32_t {
    IIQuoteUpdateKind = 1,
    IISeriesDataKind = 2,
};

class IIQuoteSubscriber : public Veko::Kernel::QuoteSubscriber {
public:
    IIQuoteSubscriber() = default;

    void SetOwner(CBaseUI* owner);
    // Waits for a callback that is posting; none posts afterwards.
    void DetachOwner();

    // The text is posted once when it arrives; awaiting it again allows one more.
    void AwaitText(const std::wstring& text);
    void AddPending(std::int32_t kind);
    // 0 for a kind never counted, which stays absent.
    std::int32_t GetPending(std::int32_t kind);
    // A kind never counted stays absent.
    void ResetPending(std::int32_t kind);
    void ClearPending();
    // False for a kind never set.
    bool IsBusy(std::int32_t kind);
    void SetBusy(std::int32_t kind, bool busy);

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    void OnSeriesData(const Veko::DataKey* request, const Json::Value& extra) override;
    void OnText(const std::wstring* text, const Json::Value& extra) override;

    // The 1026 wParam of a series kind.
    static WPARAM SeriesParamOf(const std::wstring& dataType);
    // What a panel's PostMsg hands the message agent with one of these messages, so that a
    // call that reaches no panel frees its string-table entry or text.
    static CallPayload PayloadOf(UINT message);

private:
    // Counts the kind and answers whether it may be posted now.
    bool PassesQueue(std::int32_t kind);

    CBaseUI* m_owner { nullptr };
    OwnerLock m_ownerLock;
    QueueCounters m_queue;
    std::set<std::wstring> m_awaited;
    std::mutex m_awaitedLock;
    // The text of the contract pushed last, under the owner lock.
    bool m_textValid { false };
    std::int32_t m_textMarket { 0 };
    std::wstring m_textCode;
    std::wstring m_text;
};
