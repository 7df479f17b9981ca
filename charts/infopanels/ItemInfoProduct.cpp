// What an item record gives the item information panel: decimals and price format, the level
// count, display category, group flag, virtual-contract flag, reference indices, the unit
// conversion of contracts quoted in other units, the subscriptions and the bottom tabs.
#include <cmath>

#include "charts/component/ChartHelpers.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "charts/layers/StockCategory.h"
#include "controls/CustomTab.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/UnitConversion.h"

using Veko::STKPTR;
using Veko::Interface::BaseQuoteDataSvcI;

namespace {

Veko::Utility::Handle<BaseQuoteDataSvcI> ItemInfoProductQuotes()
{
    return Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

constexpr int ItemInfoUnitCategory = 9;
constexpr int ItemInfoOptionCategory = 4;
constexpr int ItemInfoIndexCategory = 5;

bool ItemInfoFlagIn(int flag, std::initializer_list<int> flags)
{
    for (const int f : flags)
        if (f == flag) return true;
    return false;
}

}  // namespace

void CItemInfoGraph::BuildPriceFormat(int decimals)
{
    priceFormat = decimals < 0 ? std::wstring(L"%d") : platform::FormatW(L"%%.%df", decimals);
}

void CItemInfoGraph::ApplyItemData(const Veko::BaseItemData& record)
{
    ++itemApplications;
    if (record.MarketID != item.MarketID || record.VKCode != item.VKCode) LoadBigDealStandard();
    const auto takeRecord = [this](const Veko::BaseItemData& from) {
        item = from;
        stock = STKPTR(item.MarketID, item.VKCode, item.Market, item.Serial);
    };
    if (!IsVisible()) {
        takeRecord(record);
        return;
    }
    productInfoApplied = false;
    takeRecord(record);
    levelCount = zrgraph::GetQuoteLevelCount(item.MarketID, item.AskBidCount, quoteLevelSetting);
    category = GetStockCategory(stock);
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    virtualContract = virtuals && virtuals->IsVirtualContract(stock) ? 1 : 0;
    LoadGroupFlag();
    if (windowKind == 1 || windowKind == 2) RebuildBottomTabs();
    LoadReferenceIndices();
    if (subscriber) {
        subscriber->ClearStocks();
        subscriber->AddStock(stock);
        SubscribeRelatedStocks();
    }
    RequestSeries(ListDataType());
    hotAreas.clear();
    hoverName.clear();
    BuildPriceFormat(item.Deci);
    foreignUnit.clear();
    localUnit.clear();

    const auto quotes = ItemInfoProductQuotes();
    if (category == ItemInfoUnitCategory && quotes) {
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = L"ProductInfo";
        std::wstring product;
        const Json::Value info = quotes->GetExtData(key, true);
        if (!info.isNull()) product = GetField2004Text(info);
        if (product.empty()) product = GetVarietyFromCode(stock.VKCode);
        if (product.empty()) product = stock.VKCode;
        const bool found = ConvertQuoteUnit(product.c_str(), conversionRate, conversionDecimals, localUnit, foreignUnit);
        // The rate comes from downloaded files: one that would turn prices into 0, negatives or
        // infinities counts as no conversion at all.
        if (found && !(std::isfinite(conversionRate) && conversionRate > 0)) {
            conversionRate = 1.0;
            conversionDecimals = 1;
            localUnit.clear();
            foreignUnit.clear();
            unitConversion = false;
        } else if (!found) {
            unitConversion = false;
        }
        productInfoApplied = true;
    }
    if (category != ItemInfoUnitCategory) unitConversion = false;
    if (const UnitHandle transient = TransientUnit()) {
        Json::Value* data = transient->Lock();
        if (data) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"UnitConversion"] = unitConversion;
        }
        transient->Unlock();
    }
    if (quotes) {
        if (const auto fresh = quotes->GetItemData(stock)) {
            item = *fresh;
            priceDecimals = item.Deci;
            priceFactor = 1.0;
        }
    }
    if (unitConversion) {
        priceDecimals = conversionDecimals;
        priceFactor = conversionRate;
        BuildPriceFormat(conversionDecimals);
    } else {
        BuildPriceFormat(item.Deci);
        priceFactor = 1.0;
    }
    if (bottomTab == L"笔" || bottomTab == L"委") {
        LayoutListColumns();
        ScrollList(0, true);
        if (listChild) listChild->SetVisible(true);
        RedrawContent();
        if (bottomTab == L"笔") HideEmbeddedOrderArea();
        else UpdateEmbeddedOrderArea();
    }
    Invalidate();
}

void CItemInfoGraph::LoadGroupFlag()
{
    const auto quotes = ItemInfoProductQuotes();
    if (!quotes) return;
    groupFlag = quotes->GetGroup(item.MarketID, item.GroupID).Flag;
}

void CItemInfoGraph::LoadReferenceIndices()
{
    const auto quotes = ItemInfoProductQuotes();
    if (!quotes) return;
    referenceIndices.clear();
    for (const wchar_t* code : ReferenceIndexCodes) {
        if (item.MarketID == 1000 && item.VKCode == code) continue;
        if (const auto record = quotes->GetItemData(STKPTR(1000, code, -1, -1))) referenceIndices.push_back(*record);
    }
}

void CItemInfoGraph::SubscribeRelatedStocks()
{
    if (!subscriber) return;
    if (category == ItemInfoOptionCategory) {
        const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
        if (!options) return;
        if (const auto subject = options->GetSubjectStock(stock)) subscriber->AddStock(*subject);
        return;
    }
    if (category != ItemInfoIndexCategory) return;
    for (const Veko::BaseItemData& index : referenceIndices) {
        const STKPTR key(index.MarketID, index.VKCode, -1, -1);
        if (key.MarketID == stock.MarketID && Veko::CompareStockCode(key.VKCode, stock.VKCode) == 0) continue;
        subscriber->AddStock(key);
    }
}

void CItemInfoGraph::RebuildBottomTabs()
{
    if (!tab || !tab->GetSafeHwnd()) return;
    std::wstring remembered;
    tab->GetTabSheetName(tab->GetActiveTabSheet(), remembered);
    tab->ClearTab();
    tab->AddTabSheet(L"笔", L"", {});
    if (ItemInfoFlagIn(groupFlag, { 110, 112, 100, 101, 102, 211 })) tab->AddTabSheet(L"委", L"", {});
    if (virtualContract == 0 && ItemInfoFlagIn(groupFlag, { 110, 111, 102, 202, 112 })) tab->AddTabSheet(L"资", L"", {});
    int index = 0;
    if (!remembered.empty()) {
        for (int i = 0; i < tab->GetTabSheetCount(); ++i) {
            std::wstring name;
            tab->GetTabSheetName(i, name);
            if (name == remembered) {
                bottomTab = name;
                index = i;
                break;
            }
        }
    }
    if (bottomTab == L"笔") index = 0;
    else if (bottomTab == L"委") index = 1;
    else if (bottomTab == L"资") index = 2;
    if (index >= tab->GetTabSheetCount()) {
        bottomTab = L"笔";
        index = 0;
    }
    tab->SetActiveTabSheet(index, CCustomTab::ActiveKeepSub);
}
