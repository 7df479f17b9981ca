// The combined window's active stock: the ChangeStock command, the stock list for previous and
// next stock that the cell's windows share, and the linkage activity of a change.
#include <cwctype>

#include "WndComboData.h"
#include "charts/combo/CWWndCombo.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/data/StockListUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonGetters.h"

namespace combostock {

auto Advance() { return Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">(); }
auto Quotes() { return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

Veko::Interface::BaseQuoteDataSvcI::BlockHandle FindBlock(const std::wstring& id)
{
    const auto quotes = Quotes();
    return quotes ? quotes->FindBlock(id) : Veko::Interface::BaseQuoteDataSvcI::BlockHandle();
}

// Same market, codes equal ignoring case.
bool SameStock(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    return a.MarketID == b.MarketID && Veko::CompareStockCode(a.VKCode, b.VKCode) == 0;
}

Json::Value StockCommand(const Veko::STKPTR& stock, const std::wstring& block, bool subscribeNow)
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = L"ChangeStock";
    command[L"Stock"] = stock.ToText();
    command[L"Block"] = block;
    command[L"SubscribeNow"] = subscribeNow;
    return command;
}

void DoOn(const CWWndCombo::ContentWindowHandle& window, const Json::Value& command)
{
    if (auto* commands = window ? dynamic_cast<Veko::Interface::Do2I*>(window.get()) : nullptr) commands->Do(command);
}

// The option "内容窗口.K线/走势/闪电图.默认初始化品种版块" of "行情配置".
std::wstring DefaultBlockName()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return {};
    const auto reference = options->GetOptionDataRef();
    const Json::Value* tree = reference ? reference->GetValue() : nullptr;
    if (!tree || !tree->isObject()) return {};
    return JsonGetWString(tree->get(L"行情配置", Json::Value()), L"内容窗口.K线/走势/闪电图.默认初始化品种版块", L"");
}

}  // namespace combostock

void CWWndCombo::GetInitialStock(Veko::STKPTR& stock, std::wstring& block)
{
    const std::wstring name = combostock::DefaultBlockName();
    const auto advance = combostock::Advance();
    if (!advance || !combostock::Quotes()) return;
    if (const auto found = combostock::FindBlock(name)) {
        block = name;
        if (!found->Contains(stock)) {
            const std::vector<Veko::STKPTR> stocks = found->GetStocks();
            if (!stocks.empty()) stock = stocks.front();
        }
        return;
    }
    advance->GetStockBlockValue(stock, block, true, -1);
}

void CWWndCombo::ApplyStockChange(const Json::Value& command)
{
    const std::wstring stockText = JsonGetWString(command, L"Stock", L"");
    Veko::STKPTR stock = stockText.empty() ? Veko::STKPTR() : Veko::STKPTR::FromText(stockText.c_str());
    std::wstring block = JsonGetWString(command, L"Block", L"");
    const bool getDefault = JsonGetBool(command, L"GetDefaultStk", true);

    // The option group follows the underlying.
    if (m_linkageGroup == 1001 && stock.MarketID >= 0) {
        if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">()) {
            if (options->IsOption(stock)) {
                if (const std::shared_ptr<Veko::STKPTR> subject = options->GetSubjectStock(stock)) stock = *subject;
            }
        }
    }

    const auto advance = combostock::Advance();
    if (advance && combostock::Quotes() && getDefault) {
        if (!block.empty()) {
            const auto found = combostock::FindBlock(block);
            if (found && stock.MarketID < 0) {
                const std::vector<Veko::STKPTR> stocks = found->GetStocks();
                if (!stocks.empty()) stock = stocks.front();
            }
        } else if (stock.MarketID < 0) {
            GetInitialStock(stock, block);
        } else if (const auto active = combostock::FindBlock(m_activeBlock); !active) {
            GetInitialStock(stock, block);
        } else if (active->Contains(stock)) {
            block = m_activeBlock;
        } else {
            for (const std::wstring& preferred : GetUIPropertyMgr()->settings.preferredBlocks) {
                const auto candidate = combostock::FindBlock(preferred);
                if (candidate && candidate->Contains(stock)) {
                    block = preferred;
                    break;
                }
            }
            if (block.empty()) block = advance->GetStockBlockName(stock, true);
            if (block.empty()) block = advance->GetStockBlockName(stock, false);
            if (block.empty()) GetInitialStock(stock, block);
        }

        // a. The active stock and block, kept in the persistent data.
        if (!m_persistentUnit) m_persistentUnit = GetPersistentDataUnit(0);
        if (m_persistentUnit) {
            Json::Value* data = m_persistentUnit->Lock();
            m_activeBlock = block;
            m_activeStock = stock;
            if (data && combodata::MakeObject(*data)) {
                if (stock.MarketID >= 0) (*data)[L"ActiveStock"] = stock.ToText();
                if (!m_activeBlock.empty()) (*data)[L"ActiveBlock"] = m_activeBlock;
            }
            m_persistentUnit->Unlock();
        }

        // b. A list another window of the cell left.
        const auto transient = GetTransientDataUnit(0);
        if (transient) {
            const Json::Value* data = transient->Lock();
            if (data && data->isObject()) {
                const Json::Value& given = (*data)[L"StockList"];
                if (!given.isNull()) {
                    m_stockList.clear();
                    if (given.isArray()) {
                        for (const Json::Value& entry : given) {
                            Veko::STKPTR listed;
                            listed.FromJson(entry);
                            m_stockList.push_back(std::move(listed));
                        }
                    }
                }
                const Json::Value& shared = (*data)[L"Stocks"];
                if (m_stockList.empty() && !(shared.isInt64() && shared.asInt64() == 0))
                    m_stockList = ReadStockListUnit(shared);
            }
            transient->Unlock();
        }

        // c. A new block brings its own list, which the cell's windows then share.
        const std::wstring previousBlock = JsonGetWString(m_persistentSnapshot, L"ActiveBlock", L"");
        if (!block.empty() && !previousBlock.empty() && (block != previousBlock || m_stockList.empty())) {
            m_stockList.clear();
            if (const auto found = combostock::FindBlock(block)) m_stockList = found->GetStocks();
            if (!m_stockList.empty() && transient) {
                const std::wstring key = SaveStockListUnit(m_stockList);
                Json::Value replaced;
                Json::Value* data = transient->Lock();
                if (data && combodata::MakeObject(*data)) {
                    replaced = (*data)[L"Stocks"];
                    (*data)[L"Stocks"] = key;
                }
                transient->Unlock();
                // Readers copy the list under the transient lock: the old one can go at once.
                DropStockListUnit(replaced);
                m_ownStocksKey = key;
            }
        }

        // d. Where the active stock stands in the list.
        m_activeStockIndex = m_stockList.empty() ? -1 : static_cast<std::int32_t>(m_stockList.size()) - 1;
        for (std::size_t i = 0; i < m_stockList.size(); ++i) {
            if (combostock::SameStock(m_stockList[i], m_activeStock)) {
                m_activeStockIndex = static_cast<std::int32_t>(i);
                break;
            }
        }
        if (m_activeStockIndex >= 0) combodata::SetMember(m_persistentUnit, L"ActiveStockIndex", Json::Value(m_activeStockIndex));

        // e.
        if (m_persistentUnit) m_persistentSnapshot = m_persistentUnit->GetData();
    }

    if (!m_pQuotationList) return;
    CMiniQuotationList& list = m_pQuotationList->List();
    if (!list.m_stockSet.count(m_activeStock) && !m_activeBlock.empty()) list.SetSourceIfChanged(m_activeBlock);
    if (m_activeStock.MarketID >= 0) {
        list.SelectStock(m_activeStock);
        list.ScrollToStock(m_activeStock);
        m_pQuotationList->Resubscribe();
    }
    if (m_persistentUnit && m_pQuotationList->m_firstRowPending) {
        const Json::Value data = m_persistentUnit->GetData();
        const std::wstring sortKey = JsonGetWString(data, L"QLSortType", L"");
        if (!sortKey.empty()) {
            list.m_ascending = JsonGetBool(data, L"Ascending", false) ? 1 : 0;
            list.m_sortColumn = SortKeyToColumn(sortKey);
            list.m_sortPending = true;
        }
    }
}

void CWWndCombo::ChangeStock(const Json::Value& command, bool fromLinkage)
{
    const Veko::STKPTR old = m_activeStock;
    ApplyStockChange(command);
    Json::Value forwarded = command;
    if (!combodata::MakeObject(forwarded)) forwarded = Json::Value(Json::objectValue);
    forwarded[L"Function"] = L"ChangeStock";
    // Copies: a window may replace the parts while it handles the command.
    const ContentWindowHandle left = m_leftTopWindow;
    const ContentWindowHandle right = m_rightWindow;
    combostock::DoOn(left, forwarded);
    combostock::DoOn(right, forwarded);
    if (combostock::SameStock(old, m_activeStock) || fromLinkage) return;
    Json::Value activity(Json::objectValue);
    Json::Value& param = activity[L"ActivityParam"];
    param[L"Stock"] = m_activeStock.ToText();
    param[L"Block"] = m_activeBlock;
    param[L"SourceType"] = GetType();
    param[L"InChildFrame"] = m_inChildFrame;
    activity[L"Function"] = L"Linkage";
    activity[L"Type"] = L"Stock";
    PostLinkageActivity(activity);
}

void CWWndCombo::PostLinkageActivity(const Json::Value& activity)
{
    if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">())
        activities->DoActivity(activity, ContentWindowHandle(this));
}

void CWWndCombo::ForwardCycleChange(const Json::Value& params)
{
    Json::Value forwarded = params;
    if (!combodata::MakeObject(forwarded)) forwarded = Json::Value(Json::objectValue);
    forwarded[L"Function"] = L"LinkageChangeCycle";
    for (const ContentWindowHandle& window : { m_rightWindow, m_leftTopWindow }) {
        if (window && window->GetType() == L"KLineChart") combostock::DoOn(window, forwarded);
    }
}

void CWWndCombo::GoPrevNextStock(bool next)
{
    const std::wstring& type = GetType();
    if (type == L"VekoReport" || type == L"VekoOptionTReport") {
        Json::Value command(Json::objectValue);
        command[L"Function"] = next ? L"NextStock" : L"PrevStock";
        for (const ContentWindowHandle& window : { m_rightWindow, m_leftTopWindow }) combostock::DoOn(window, command);
        return;
    }
    StepStock(next ? 1 : -1);
}

void CWWndCombo::StepStock(int step)
{
    if (!m_changeStockEnabled) return;
    for (const ContentWindowHandle& window : { m_leftTopWindow, m_rightWindow }) {
        if (!window) continue;
        const std::shared_ptr<std::wstring> answer = window->DoCommand(L"EnableNextStock", {});
        if (answer && *answer == L"Disable") return;
    }
    if (m_stockList.empty()) {
        std::wstring block = m_activeBlock;
        if (block.empty()) {
            if (const auto advance = combostock::Advance()) block = advance->GetStockBlockName(m_activeStock, true);
        }
        if (const auto found = combostock::FindBlock(block)) m_stockList = found->GetStocks();
        // A list loaded only now steps from where the active stock stands in it, not from
        // the position kept while there was no list.
        for (std::size_t i = 0; i < m_stockList.size(); ++i) {
            if (!combostock::SameStock(m_stockList[i], m_activeStock)) continue;
            m_activeStockIndex = static_cast<std::int32_t>(i);
            break;
        }
    }
    m_activeStockIndex += step;
    if (m_activeStockIndex < 0) {
        m_activeStockIndex = static_cast<std::int32_t>(m_stockList.size()) - 1;
        zrgraph::ShowFlushMsgBox(L"回到最后一个品种！");
    } else if (m_activeStockIndex >= static_cast<std::int32_t>(m_stockList.size())) {
        m_activeStockIndex = 0;
        zrgraph::ShowFlushMsgBox(L"回到第一个品种！");
    }
    if (m_stockList.empty()) return;
    ChangeStock(combostock::StockCommand(m_stockList[m_activeStockIndex], m_activeBlock, m_subscribeNow), false);
}
