// SearchData: the search service's live index, one list per kind of item, each reloaded from its
// source (SearchSources.h) when a message says that the source changed:
//
//   10000569  a desktop window was made: all six, function keys first, trade contracts last
//   10000012  the instructions were indexed again: indicators
//   10000855  a shortcut list was saved: function keys
//   10000804  blocks changed: blocks
//   10000555, 10000556  a page was saved, the page manager closed with OK: pages
//   58007055, 58007056, 58007057  a trade account's state changed: trade contracts
//   30007 (high-performance)  a quote market was re-initialised: instruments
//   10000104 {"Step": "DownloadNameTablesOK"}  a login (or relogin) has its name tables:
//            instruments, for the name tables that come after a desktop was made (a login
//            after a start without one, a relogin)
//
// Which markets, accounts and "QueryIndex" word the lists load come from the category copies,
// taken once when the service loads (DistributeCategories).
//
// Threads: the loaders run on the thread that delivers their message (a centre's worker, or a
// sender's thread); queries read on the search box's thread. A loader builds its list outside
// the index lock and publishes it under the lock as a new immutable list, so a query that took
// a list scans it to the end, never a half-built one, and waits at most for one publish.
// A replaced list is freed by a later load once no query holds it (m_retired), so the search
// box's thread never pays for freeing one. m_loadLock keeps two loads from overlapping and
// guards m_retired; the index lock guards the published lists and the category copies. The
// loaders never hold the index lock while they ask a service.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "manage/search/SearchItem.h"
#include "manage/search/SearchSources.h"
#include "sdk/core/RecMutex.h"
#include "sdk/window/MsgReceiver.h"

namespace zrmanage {

inline constexpr std::uint32_t MsgDesktopCreated = 10000569;
inline constexpr std::uint32_t MsgBlocksChanged = 10000804;
inline constexpr std::uint32_t MsgPageSaved = 10000555;
inline constexpr std::uint32_t MsgPageListSaved = 10000556;
inline constexpr std::uint32_t MsgTradeLoggedIn = 58007055;
inline constexpr std::uint32_t MsgTradeAccountState = 58007056;
inline constexpr std::uint32_t MsgMarketsReinitialised = 30007;
inline constexpr std::uint32_t MsgLoginStep = 10000104;
inline constexpr const wchar_t* NameTablesLoadedStep = L"DownloadNameTablesOK";

class SearchData : public Veko::Kernel::MsgReceiver {
public:
    using SharedItems = std::shared_ptr<const SearchItems>;
    using SharedSlots = std::shared_ptr<const ContractSlots>;

    // The indicators come from the catalogue (the process's formula engine unless a test
    // gives another).
    explicit SearchData(std::shared_ptr<IndicatorCatalogue> catalogue = MakeQRCalcCatalogue());
    // Unregisters the messages and waits for a delivery in progress.
    ~SearchData() override;

    // Replaces the six category copies with the lines of those types (label "快捷键", "指标",
    // "板块", "页面", "合约" or "交易合约").
    void DistributeCategories(const SearchCategories& categories);
    // Registers the index for its messages at both centres.
    void RegisterSearchMessages();

    void LoadFunctionKeyItems();
    void LoadIndicatorItems();
    void LoadBlockItems();
    void LoadPageItems();
    void LoadContractItems();
    void LoadTradeContractItems();
    // The six, in the order of 10000569.
    void LoadAll();

    // The lists as published last; they never change.
    SharedItems FunctionKeyItems() const;
    SharedItems IndicatorItems() const;
    SharedItems BlockItems() const;
    SharedItems PageItems() const;
    SharedItems TradeContractItems() const;
    SharedItems ContractItems() const;
    SharedSlots ContractSlotMap() const;

    SearchCategories FunctionKeyCategories() const;
    SearchCategories IndicatorCategories() const;
    SearchCategories BlockCategories() const;
    SearchCategories PageCategories() const;
    SearchCategories ContractCategories() const;
    SearchCategories TradeContractCategories() const;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    using Guard = std::lock_guard<Veko::Utility::RecMutex>;

    void Publish(SharedItems& list, SearchItems&& items);
    // Keeps a replaced list until no query holds it, and frees those no query holds any more.
    void Retire(std::shared_ptr<const void> list);
    // A copy of a member, taken under the index lock.
    template <class T>
    T Read(const T& member) const;

    const std::shared_ptr<IndicatorCatalogue> m_catalogue;
    std::mutex m_loadLock;
    mutable Veko::Utility::RecMutex m_lock;
    SharedItems m_functionKeyItems;
    SharedItems m_indicatorItems;
    SharedItems m_blockItems;
    SharedItems m_pageItems;
    SharedItems m_tradeContractItems;
    SharedItems m_contractItems;
    SharedSlots m_contractSlots;
    SearchCategories m_functionKeyCategories;
    SearchCategories m_indicatorCategories;
    SearchCategories m_blockCategories;
    SearchCategories m_pageCategories;
    SearchCategories m_contractCategories;
    SearchCategories m_tradeContractCategories;
    std::vector<std::shared_ptr<const void>> m_retired;
};

}  // namespace zrmanage
