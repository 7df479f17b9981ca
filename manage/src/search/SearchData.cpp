#include "manage/search/SearchData.h"

#include <string_view>
#include <utility>

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/JsonGetters.h"

namespace zrmanage {

namespace {

const SearchData::SharedItems& EmptyItems()
{
    static const SearchData::SharedItems empty = std::make_shared<const SearchItems>();
    return empty;
}

}  // namespace

SearchData::SearchData(std::shared_ptr<IndicatorCatalogue> catalogue)
    : m_catalogue(std::move(catalogue)),
      m_functionKeyItems(EmptyItems()),
      m_indicatorItems(EmptyItems()),
      m_blockItems(EmptyItems()),
      m_pageItems(EmptyItems()),
      m_tradeContractItems(EmptyItems()),
      m_contractItems(EmptyItems()),
      m_contractSlots(std::make_shared<const ContractSlots>())
{
}

SearchData::~SearchData() { DetachHandler(); }

void SearchData::DistributeCategories(const SearchCategories& categories)
{
    Guard guard(m_lock);
    for (SearchCategories* copy : { &m_functionKeyCategories, &m_indicatorCategories, &m_blockCategories,
                                    &m_pageCategories, &m_contractCategories, &m_tradeContractCategories })
        copy->clear();
    for (const SearchCategory& category : categories) {
        const std::wstring& label = category.Label;
        if (BeginsWith(label, L"快捷键"))
            m_functionKeyCategories.push_back(category);
        else if (BeginsWith(label, L"指标"))
            m_indicatorCategories.push_back(category);
        else if (BeginsWith(label, L"板块"))
            m_blockCategories.push_back(category);
        else if (BeginsWith(label, L"页面"))
            m_pageCategories.push_back(category);
        else if (BeginsWith(label, L"合约"))
            m_contractCategories.push_back(category);
        else if (BeginsWith(label, L"交易合约"))
            m_tradeContractCategories.push_back(category);
    }
}

void SearchData::RegisterSearchMessages()
{
    if (!m_msgHandler) return;
    for (const std::uint32_t id : { MsgDesktopCreated, MsgTradeLoggedIn, MsgTradeAccountState,
                                    Veko::Interface::TradeLockChangedMsg, Veko::Interface::MsgInstructsReloaded,
                                    Veko::Interface::MsgShortcutsChanged, MsgBlocksChanged, MsgPageSaved,
                                    MsgPageListSaved })
        m_msgHandler->AddMsg(id);
    m_msgHandler->AddHPMsg(MsgMarketsReinitialised);
    m_msgHandler->AddMsg(MsgLoginStep);
}

void SearchData::LoadFunctionKeyItems()
{
    std::lock_guard load(m_loadLock);
    Publish(m_functionKeyItems, BuildFunctionKeyItems());
}

void SearchData::LoadIndicatorItems()
{
    std::lock_guard load(m_loadLock);
    const SearchCategories lines = IndicatorCategories();
    Publish(m_indicatorItems, BuildIndicatorItems(*m_catalogue, lines.empty() ? std::wstring() : lines.front().Category));
}

void SearchData::LoadBlockItems()
{
    std::lock_guard load(m_loadLock);
    Publish(m_blockItems, BuildBlockItems());
}

void SearchData::LoadPageItems()
{
    std::lock_guard load(m_loadLock);
    Publish(m_pageItems, BuildPageItems());
}

void SearchData::LoadContractItems()
{
    std::lock_guard load(m_loadLock);
    ContractLists lists = BuildContractItems(ContractCategories());
    SharedItems items = std::make_shared<const SearchItems>(std::move(lists.Items));
    SharedSlots slots = std::make_shared<const ContractSlots>(std::move(lists.Slots));
    {
        Guard guard(m_lock);
        std::swap(m_contractItems, items);
        std::swap(m_contractSlots, slots);
    }
    Retire(std::move(items));
    Retire(std::move(slots));
}

void SearchData::LoadTradeContractItems()
{
    std::lock_guard load(m_loadLock);
    Publish(m_tradeContractItems, BuildTradeContractItems(TradeContractCategories()));
}

void SearchData::LoadAll()
{
    LoadFunctionKeyItems();
    LoadIndicatorItems();
    LoadBlockItems();
    LoadPageItems();
    LoadContractItems();
    LoadTradeContractItems();
}

void SearchData::Publish(SharedItems& list, SearchItems&& items)
{
    SharedItems fresh = std::make_shared<const SearchItems>(std::move(items));
    {
        Guard guard(m_lock);
        std::swap(list, fresh);
    }
    Retire(std::move(fresh));
}

void SearchData::Retire(std::shared_ptr<const void> list)
{
    // A retired list is never handed out again: one that only this vector holds stays free.
    m_retired.push_back(std::move(list));
    std::erase_if(m_retired, [](const std::shared_ptr<const void>& retired) { return retired.use_count() == 1; });
}

template <class T>
T SearchData::Read(const T& member) const
{
    Guard guard(m_lock);
    return member;
}

SearchData::SharedItems SearchData::FunctionKeyItems() const { return Read(m_functionKeyItems); }
SearchData::SharedItems SearchData::IndicatorItems() const { return Read(m_indicatorItems); }
SearchData::SharedItems SearchData::BlockItems() const { return Read(m_blockItems); }
SearchData::SharedItems SearchData::PageItems() const { return Read(m_pageItems); }
SearchData::SharedItems SearchData::TradeContractItems() const { return Read(m_tradeContractItems); }
SearchData::SharedItems SearchData::ContractItems() const { return Read(m_contractItems); }
SearchData::SharedSlots SearchData::ContractSlotMap() const { return Read(m_contractSlots); }

SearchCategories SearchData::FunctionKeyCategories() const { return Read(m_functionKeyCategories); }
SearchCategories SearchData::IndicatorCategories() const { return Read(m_indicatorCategories); }
SearchCategories SearchData::BlockCategories() const { return Read(m_blockCategories); }
SearchCategories SearchData::PageCategories() const { return Read(m_pageCategories); }
SearchCategories SearchData::ContractCategories() const { return Read(m_contractCategories); }
SearchCategories SearchData::TradeContractCategories() const { return Read(m_tradeContractCategories); }

void SearchData::OnHPMsg(std::uint32_t msgId, void*, const Json::Value&)
{
    if (msgId == MsgMarketsReinitialised) LoadContractItems();
}

void SearchData::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    switch (msgId) {
    case MsgDesktopCreated: LoadAll(); break;
    case Veko::Interface::MsgInstructsReloaded: LoadIndicatorItems(); break;
    case Veko::Interface::MsgShortcutsChanged: LoadFunctionKeyItems(); break;
    case MsgBlocksChanged: LoadBlockItems(); break;
    case MsgPageSaved:
    case MsgPageListSaved: LoadPageItems(); break;
    case MsgTradeLoggedIn:
    case MsgTradeAccountState:
    case Veko::Interface::TradeLockChangedMsg: LoadTradeContractItems(); break;
    case MsgLoginStep:
        if (JsonGetWString(payload, L"Step", L"") == NameTablesLoadedStep) LoadContractItems();
        break;
    default: break;
    }
}

}  // namespace zrmanage
