// The hidden-contract store over the real quote data: the column stage's base quote data
// service and user folder, contracts with a product code, named blocks, and a fresh store
// before and after each test.
#pragma once

#include <string>
#include <vector>

#include "platform/codec.h"
#include "sdk/files/JsonFile.h"
#include "sdk/quote/DataKey.h"
#include "shell/HiddenContractStore.h"
#include "futures/FuturesInfo.h"
#include "support/ColumnStage.h"

namespace zrfunctest {

class HiddenContractStage {
public:
    HiddenContractStage() { zrfunc::DestroyHiddenContractStore(); }
    ~HiddenContractStage()
    {
        zrfunc::DestroyHiddenContractStore();
        for (const Veko::DataKey& key : m_productKeys) columns.quotes.service->RemoveExtData(key);
        for (const std::wstring& block : m_blocks) columns.quotes.service->RemoveBlock(block);
        Veko::FuturesInfo::DestroyInstance();
    }

    // A contract the data service knows, of the variety `product` (its base data's "2004"),
    // whose variety description (its "ProductInfo") carries the same code; none for an empty one.
    Veko::STKPTR Contract(int marketId, const std::wstring& code, const std::wstring& name,
                          const std::wstring& product)
    {
        columns.Row(marketId, code, {}, name);
        Veko::DataKey key;
        key.Stock = Veko::STKPTR(marketId, code);
        key.DataType = L"FuturesBaseData";
        Json::Value base(Json::objectValue);
        base[L"2004"] = product;
        columns.quotes.service->SetExtDataRecord(key, base, false);
        m_productKeys.push_back(key);
        if (!product.empty()) {
            Json::Value description(Json::objectValue);
            description[L"12"] = std::to_wstring(marketId);
            description[L"2004"] = product;
            m_descriptions.append(description);
            Veko::FuturesInfo::Instance().BuildGroupInfo(m_descriptions);
        }
        return key.Stock;
    }
    // A block of the data service named `name`.
    void Block(const std::wstring& id, const std::wstring& name)
    {
        columns.quotes.service->GetOrCreateBlock(id)->SetName(name);
        m_blocks.push_back(id);
    }

    std::wstring FilePath() const
    {
        return platform::Utf8ToWide((columns.userFolder.Path() / "HidReportContracts.json").string());
    }
    Json::Value File() const { return Veko::Utility::ReadJsonFile(FilePath(), {}); }

    ColumnStage columns;

private:
    std::vector<Veko::DataKey> m_productKeys;
    std::vector<std::wstring> m_blocks;
    Json::Value m_descriptions { Json::arrayValue };
};

}  // namespace zrfunctest
