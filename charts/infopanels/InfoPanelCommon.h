// What the info panels' drawn elements (the item information, order-book and trade-detail
// panels) do alike: the centres' registrations and their relays to the owner window, the stock
// binding through the quote service and the window's "ActiveStock", the quote requests, and the
// hover over the hot areas. The relays run on the centres' workers and only post; the rest runs
// on the user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "charts/element/BaseUI.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

class IIQuoteSubscriber;

namespace Json {
class Value;
}
namespace Veko {
class DataKey;
}
namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Kernel {
class MsgHandler;
class MsgReceiver;
}  // namespace Veko::Kernel
namespace Veko::Utility {
class JsonDataUnit;
}

namespace infopanelcommon {

using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
using UnitHandle = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>;
using SubscriberHandle = Veko::Utility::Handle<IIQuoteSubscriber>;

// `marketsMsg` of the high-priority centre and `notices` of the normal one on `handler` (none
// while detached), then the subscriber's quotes; and the reverse.
void RegisterMessages(Veko::Kernel::MsgHandler* handler, std::uint32_t marketsMsg,
                      std::span<const std::uint32_t> notices, IIQuoteSubscriber* subscriber);
void UnregisterMessages(Veko::Kernel::MsgHandler* handler, std::uint32_t marketsMsg,
                        std::span<const std::uint32_t> notices, IIQuoteSubscriber* subscriber);

// A centre's notice among `notices` posted to `panel` as ItemInfoCentreNoticeMsg with an array
// of the payload and, unless null, the extra.
void RelayNotice(CBaseUI& panel, std::span<const std::uint32_t> notices, std::uint32_t msgId,
                 const Json::Value& payload, const Json::Value& extra);
// Each market of the set `data` of `marketsMsg` posted to `panel` as ItemInfoMarketReinitMsg.
void RelayMarkets(CBaseUI& panel, std::uint32_t marketsMsg, std::uint32_t msgId, void* data);
// Through the message agent to the owner, the call's payload freed when it reaches nobody.
int PostToOwner(const OwnerHandle& owner, UINT message, WPARAM wParam, LPARAM lParam);
int SendToOwner(const OwnerHandle& owner, UINT message, WPARAM wParam, LPARAM lParam);

// The owner's persistent unit, fetched once into `cached`.
UnitHandle PersistentUnitOf(UnitHandle& cached, const OwnerHandle& owner);
// The centres' relays and the subscriber cut off (waiting for one that runs), then the owner.
void ReleaseOwner(Veko::Kernel::MsgReceiver& panel, IIQuoteSubscriber* subscriber, OwnerHandle& owner,
                  UnitHandle& persistentUnit);
// At the panel's end: the relays cut off, the subscriber detached, unsubscribed and let go.
void DropSubscriber(Veko::Kernel::MsgReceiver& panel, SubscriberHandle& subscriber);

// The record of a valid `key` unless it is the `shown` contract's and not forced; null else.
std::shared_ptr<Veko::BaseItemData> RecordForKey(const Veko::STKPTR& key, const Veko::BaseItemData& shown, bool force);
// The window's "ActiveStock"; false without a unit.
bool ActiveStockOf(const UnitHandle& unit, Veko::STKPTR& stock);
// "ActiveStock" of the window's data when it is a text; an invalid key else.
Veko::STKPTR ActiveStockIn(const Json::Value& data);
// What the panels that always follow the window take from its data (1027): the record of
// "ActiveStock", the shown contract's too. First "ActiveBlock" is mended, under the unit's
// lock, to the contract's system block when it is empty or does not hold the contract. Null
// without a unit, for an invalid key (the block then stays) or without a record.
std::shared_ptr<Veko::BaseItemData> RecordOfWindowData(const UnitHandle& unit);
// After `marketId` was reinitialised: the record of `stock` (or the market's first valid
// stock) when `stock` is of that market; null else.
std::shared_ptr<Veko::BaseItemData> RecordAfterReinit(int marketId, const Veko::STKPTR& stock);
// Message 1028: the unit locked and unlocked, so that a writer in progress has finished;
// nothing is written (the window keeps "ActiveStock" and "ActiveBlock" itself).
void SaveWindowData(const UnitHandle& unit);
// The series `key` dropped from the quote service.
void DropSeries(const Veko::STKPTR& stock, const std::wstring& dataType);

// Only `key` requested, then the subscriptions refreshed.
void RequestOnly(IIQuoteSubscriber& subscriber, const Veko::DataKey& key);
// Only `stock` and its quote requested.
void Resubscribe(IIQuoteSubscriber* subscriber, const Veko::STKPTR& stock);

// A left click on the visible panel activates its host window (10000).
void ActivateHostOnClick(CBaseUI& panel, const MSG* message);

// The extent of `text` in `font` (the DC's own without one) into `size`.
void MeasureText(HDC dc, HFONT font, const wchar_t* text, SIZE& size);

// The cursor in the panel's coordinates.
POINT CursorInPanel(CBaseUI& panel);
// `hover` kept while its area still holds `point` (false), else the first area that does, or
// empty (true).
bool TrackHover(const std::map<std::wstring, RECT>& areas, POINT point, std::wstring& hover);
// The hand over any of `areas`, else the arrow unless the left button is down; 1 for the hand.
int UpdateHandCursor(const std::map<std::wstring, RECT>& areas, POINT point);

}  // namespace infopanelcommon
