// The K-line chart's element messages that carry something: the crosshair linkage record that
// charts pass each other by address, the records in flight (the only addresses the page's
// "TransferMsg" may hand on), and what a posted message carries that its receiver frees.
//
// Threads: the records live on a sending chart's stack during its synchronous send, on the
// user-interface thread; the in-flight set takes its own lock so any thread may ask it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"
#include "sdk/quote/VirDate.h"

enum class CallPayload;

// Element message 1526: where a chart's crosshair stands. The three times are zero when hidden.
// 100 bytes, 4-byte packed: the trend chart sends the same record under its own names, and the
// combined windows' customers read the sender from it.
#pragma pack(push, 4)
struct KLineCrosshairLink {
    // -9999.0 when the pointer is outside the sender's main graph.
    double price { 0 };
    Veko::Utility::VirDate barTime;
    // For charts of day cycles (set by an intraday chart).
    Veko::Utility::VirDate dayTime;
    // For intraday charts (set by a chart of a day-or-longer cycle).
    Veko::Utility::VirDate intradayTime;
    // The sending chart's element id, which is also what its content window's GetHandle gives.
    std::int32_t sender { 0 };
    std::uint8_t shown { 0 };
    std::uint8_t padding[3] {};
};
#pragma pack(pop)
static_assert(sizeof(KLineCrosshairLink) == 100);
static_assert(offsetof(KLineCrosshairLink, sender) == 92);
static_assert(offsetof(KLineCrosshairLink, shown) == 96);

inline constexpr UINT KLineCrosshairLinkMsg = 1526;
inline constexpr double KLineOutsideMainPrice = -9999.0;

// True while a chart of this process is sending the record at this address.
bool IsKLineCrosshairLinkInFlight(std::uintptr_t address);

// Registers the record for the life of the guard (one synchronous send).
class KLineCrosshairLinkFlight {
public:
    explicit KLineCrosshairLinkFlight(const KLineCrosshairLink* record);
    ~KLineCrosshairLinkFlight();
    KLineCrosshairLinkFlight(const KLineCrosshairLinkFlight&) = delete;
    KLineCrosshairLinkFlight& operator=(const KLineCrosshairLinkFlight&) = delete;

private:
    std::uintptr_t m_address;
};

// What the message agent frees for an element message of the K-line chart that is not delivered:
// the string-table texts of 1025, 1026, 1036 and 10037 to 10039, the heap text of 1029.
CallPayload KLineMessagePayload(UINT message);
// The same for a message that reaches a content window without its chart.
void ReleaseKLineMessagePayload(UINT message, WPARAM wParam, LPARAM lParam);
