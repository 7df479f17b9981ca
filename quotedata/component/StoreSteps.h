// Steps of the data component on its stores and files: the quote snapshots ("real.pb" in each
// market's folder) and the settings made from the downloaded "forex.ini" and "forfur.ini".
//
// Threads: any. The snapshot walks hold the market table's lock throughout and each market's
// record lock around its file, so no market comes or goes while its file is written or read.
#pragma once

#include "sdk/json/value.h"

namespace Veko::DataMgr {

inline constexpr const wchar_t* ForexRateAddress = L"jpath://KRLT/Veko/System/Quote/ForexRate";
inline constexpr const wchar_t* UnitConversionAddress = L"jpath://KRLT/Veko/System/Quote/UnitConversion";

// Every market in table order; a market whose file cannot be made is skipped.
void SaveQuoteSnapshots();
// Every market in table order; a missing file, or one not written for the market's present
// item count, leaves the market as it is.
void RestoreQuoteSnapshots();

// Section "FOREX" as texts -> one number per key (leading text that is no number gives 0).
Json::Value ForexRatesFrom(const Json::Value& section);
// Section "PARAM" as texts -> {"ConversionRate", "ForeignUnit", "LocalUnit", "ConversionDeci",
// "ConversionType"} per key whose value has exactly five parts separated by "|".
Json::Value UnitConversionsFrom(const Json::Value& section);
// "DownloadFilesOK": both settings from the configuration folder's files; a section that is
// missing or empty leaves its setting as it was.
void ApplyDownloadedRates();
// "DownloadMkInfosOK": the server virtual-instrument map and the futures information.
void LoadMarketInfoFiles();

}  // namespace Veko::DataMgr
