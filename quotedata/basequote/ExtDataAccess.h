// The extended data of instruments as the base quote data service hands it out: the ext-data
// store by market and kind, "ProductInfo" built from the futures information, and the save
// tasks of the store's save thread.
//
// Threads: any thread. The store locks itself. "ProductInfo" holds the table lock and the
// stock's market items lock while it reads the futures base data (store locks inside).
#pragma once

#include <string>

#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

namespace Veko::BaseQuote {

inline constexpr const wchar_t* ProductInfoKind = L"ProductInfo";
inline constexpr const wchar_t* FuturesBaseDataKind = L"FuturesBaseData";

// With `save`, the kind of the key's market is queued for writing.
void SetExtDataRecord(const DataKey& key, const Json::Value& data, bool save);
// With `load`, a value the store lacks is looked for in the market's file of the kind.
bool GetExtDataValue(const DataKey& key, Json::Value& out, bool load);
Json::Value GetExtData(const DataKey& key, bool load);
// Also deletes the market's file of the kind.
void RemoveExtData(const DataKey& key);
// Text that is not a JSON object is dropped.
void QueueExtDataTask(const std::wstring& text);

}  // namespace Veko::BaseQuote
