// CItemTradeDetailGraph: the drawn element of the trade-detail window ("ItemTradeDetail"): the
// trade list of one contract on the whole element, the day's recent trades ("PartTick") without a
// big-deal filter. It follows the window's "ActiveStock" and draws nothing before an item record
// has been applied.
//
// Threads: as the item information panel: OnHPMsg and OnVekoNotify (the centres' workers) only
// post through the message agent, the subscriber's callbacks only count and post; the rest runs
// on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/tick/TickListGraph.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/MsgReceiver.h"

class IIQuoteSubscriber;

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

class CItemTradeDetailGraph : public TickListGraphParent, public Veko::Kernel::MsgReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using UnitHandle = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>;

    static constexpr std::uint32_t MarketsReinitialised = 30007;
    static const std::uint32_t RelayedNotices[3];

    explicit CItemTradeDetailGraph(ElementHost* host);
    ~CItemTradeDetailGraph() override;

    // Once, on the first show.
    void Initialize();
    // Message 10044.
    void ReloadSettings();
    void RegisterMessages();
    void UnregisterMessages();

    // Stock binding.
    void SetStockKey(const Veko::STKPTR& key, bool force);
    void FollowActiveStock(bool force);
    // Message 1027: the window's "ActiveStock" applied again, its "ActiveBlock" mended first;
    // nothing when the window asks to skip its persistent data.
    void SyncWithWindowData(int skipPersistent);
    void ApplyItemData(const Veko::BaseItemData& record);
    void SaveWindowData();
    void OnMarketReinit(int marketId);
    void Resubscribe();
    void ResetForMarket();
    // Takes over the array.
    void OnCentreNotice(std::uint32_t msgId, Json::Value* array);
    void RefreshData();
    void OnSeriesFlush();

    // The trade list's parent face.
    void FormatPrice(int price, std::wstring& out) override;
    void OnEnterSelection(const std::wstring& kind) override;
    void OnColumnsLaidOut(int reason) override;
    virtual void RequestSeries(const std::wstring& dataType);
    // Every trade of the series, unfiltered.
    virtual void ReloadList(int value);
    void SortRows();
    void ScrollList(int value, bool repaintNow);
    void MeasureRows();
    void ApplyListTheme();

    // CBaseUI.
    int OnDestroyElement() override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam) override;
    int HandleMessage(const MSG* message) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void OnTimer(UINT elementTimerId) override;

    // MsgReceiver.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    void SetOwner(OwnerHandle owner);
    // The end of the panel's life: nothing posts to the owner afterwards.
    void ReleaseOwner();
    UnitHandle PersistentUnit();

    OwnerHandle owner;
    Veko::Utility::Handle<IIQuoteSubscriber> subscriber;
    // The list, the parent part's `list`, on the whole element.
    CTickListGraph* listChild { nullptr };
    Veko::STKPTR stock { -1, L"", -1, -1 };
    Veko::BaseItemData item;
    // Set once an item record has been applied: nothing is drawn before.
    bool readyFlag { false };
    bool timeZoneFlag { false };
    int followValue { 0 };
    std::int32_t seriesSnapshot { 0 };
    int seriesTicks { 0 };
    int itemApplications { 0 };
    int seriesReads { 0 };

private:
    void ReadOptions(bool atConstruction);

    UnitHandle m_persistentUnit;
    std::vector<std::uint8_t> m_seriesBuffer;
};
