// The application object's block, stock and address commands.
#include <ctime>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"
#include "tools/shell/ZRToolsApp.h"

namespace zrtools {

namespace {

using Veko::Utility::Handle;

Handle<Veko::Interface::BaseQuoteDataSvcI> BaseQuoteData()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

std::wstring LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    wchar_t text[32] {};
    std::wcsftime(text, std::size(text), L"%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

std::wstring GetVarietyFromCode(const std::wstring& code)
{
    for (std::size_t i = 1; i < code.size(); ++i) {
        if (IsAsciiDigit(code[i])) return code.substr(0, i);
    }
    return {};
}

Handle<Veko::Block> CZRToolsApp::CreateCustomBlock(int number, const std::wstring& name)
{
    const auto data = BaseQuoteData();
    if (!data) return {};
    const Handle<Veko::Block> block = data->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_" + std::to_wstring(number));
    if (block) {
        block->SetCustomTitle();
        block->SetProperty(L"板块分类", L"自定义板块");
        block->SetProperty(L"__CustomFields", L"BlockNo,");
        block->SetProperty(L"BlockNo", std::to_wstring(number));
        block->SetName(name);
        block->SetCreatedTime(LocalTimeText());
    }
    data->SaveCustomBlocks();
    return block;
}

void CZRToolsApp::GetActiveStockAndBlock(Veko::STKPTR& stock, std::wstring& block)
{
    stock = Veko::STKPTR(-1, L"", -1, -1);
    block.clear();
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return;
    const auto active = windows->GetActiveWindow();
    if (!active) return;
    active->DoCommand(L"SaveParam", {});
    const auto unit = active->GetPersistentDataUnit(0);
    if (!unit) return;
    const Json::Value data = unit->GetData();
    if (!data.isObject()) return;
    if (data[L"ActiveStock"].isString()) stock.FromText(data[L"ActiveStock"].asString());
    if (data[L"ActiveBlock"].isString()) block = data[L"ActiveBlock"].asString();
}

std::wstring CZRToolsApp::ReplaceVarietyInUrl(const Veko::STKPTR& stock, const std::wstring& address)
{
    if (stock.MarketID < 0) return address;
    const auto data = BaseQuoteData();
    if (!data) return address;
    const auto item = data->GetItemData(stock);
    if (!item) return address;
    const std::wstring variety = GetVarietyFromCode(item->BRCode);
    if (variety.empty()) return address;
    static const std::wstring segment = L"/au/";
    const std::wstring replacement = L"/" + variety + L"/";
    std::wstring result;
    result.reserve(address.size());
    std::size_t from = 0;
    for (std::size_t found = address.find(segment); found != std::wstring::npos; found = address.find(segment, from)) {
        result.append(address, from, found - from).append(replacement);
        from = found + segment.size();
    }
    return result.append(address, from, std::wstring::npos);
}

}  // namespace zrtools
