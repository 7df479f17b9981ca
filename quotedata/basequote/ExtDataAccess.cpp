#include "basequote/ExtDataAccess.h"

#include <cstdio>

#include "basequote/JsonText.h"
#include "extdata/ExtDataMgr.h"
#include "futures/FuturesInfo.h"
#include "platform/codec.h"
#include "sdk/json/json_helpers.h"
#include "quotetables/MarketScope.h"

namespace Veko::BaseQuote {
namespace {

// The variety of a futures contract: "2004" of its base data; its own code when the table or
// the store does not know it.
std::wstring ProductOf(const STKPTR& stock)
{
    std::wstring product = stock.VKCode;
    QuoteTables::MarketScope market(MarketTable::Instance(), stock);
    if (!market || QuoteTables::ResolveSerial(*market, stock) < 0) return product;
    DataKey baseKey;
    baseKey.Stock = stock;
    baseKey.DataType = FuturesBaseDataKind;
    const Json::Value baseData = GetExtData(baseKey, true);
    if (baseData.isNull()) return product;
    const Json::Value& variety = JsonGetMember(baseData, L"2004");
    return variety.isString() ? variety.asString() : std::wstring();
}

}  // namespace

void SetExtDataRecord(const DataKey& key, const Json::Value& data, bool save)
{
    ExtDataMgr& store = ExtDataMgr::Instance();
    store.SetExtDataValue(key, data);
    if (save) store.QueueSave(key);
}

bool GetExtDataValue(const DataKey& key, Json::Value& out, bool load)
{
    ExtDataMgr& store = ExtDataMgr::Instance();
    out = store.FindExtDataValue(key);
    if (out.isNull() && load) {
        store.LoadExtData(key);
        out = store.FindExtDataValue(key);
    }
    return !out.isNull();
}

Json::Value GetExtData(const DataKey& key, bool load)
{
    if (key.DataType == ProductInfoKind) return FuturesInfo::Instance().GetGroupInfo(key.Stock.MarketID, ProductOf(key.Stock));
    ExtDataMgr& store = ExtDataMgr::Instance();
    Json::Value value = store.FindExtDataValue(key);
    if (value.isNull() && load) value = store.LoadExtData(key);
    return value;
}

void RemoveExtData(const DataKey& key)
{
    ExtDataMgr::Instance().RemoveExtDataValue(key);
    const std::wstring path = ExtDataMgr::ExtDataFilePath(key.Stock.MarketID, key.DataType);
    if (!path.empty()) std::remove(platform::WideToUtf8(path).c_str());
}

void QueueExtDataTask(const std::wstring& text)
{
    Json::Value task;
    if (ParseJsonText(text, task) && task.isObject()) ExtDataMgr::Instance().PushTask(task);
}

}  // namespace Veko::BaseQuote
