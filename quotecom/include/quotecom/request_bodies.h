// Bodies of the quote server's requests: numbered fields joined by "|", composed as text and
// sent in the ANSI code page. Pure functions without state.
//
// Texts go out unescaped, so a "|" inside a user name, code, file name or plain password
// would forge fields: a builder of one such text refuses it (std::nullopt, distinct from the
// empty body that means "nothing to send"), and list builders leave such an instrument out.
#pragma once

#include "sdk/json/value.h"

#include <optional>
#include <string>
#include <vector>

namespace Veko::QuoteCom {

// Split point of list requests, in UTF-16 units.
constexpr std::size_t kBodySplitUnits = 4000;

struct QuoteInstrument {
    int marketId { -1 };
    std::wstring code;
};

// The members of a base-data item that the item holds.
struct BaseDataItem {
    std::optional<int> marketId {};
    std::optional<std::wstring> vkCode {};
    std::optional<int> groupId {};
    std::optional<int> serialFlag {};
};

// The integer members of a history request's parameters; absent ones take their defaults.
struct HistoryParams {
    std::optional<int> offset {};
    std::optional<int> startPos {};
    std::optional<int> count {};
    std::optional<int> direct {};
    std::optional<int> beginDate {};
    std::optional<int> endDate {};
    std::optional<int> beginTime {};
    std::optional<int> endTime {};
};

struct HistoryRequest {
    QuoteInstrument instrument;
    std::wstring dataType;
    std::wstring date;
};

struct HistoryBody {
    std::optional<std::string> body;  // empty: nothing to send; nullopt: refused
    int templateId { 0 };             // also given when the body is empty; 0 without a row
};

enum class BaseDataKind { StockBaseData = 2, BondInfoData = 4, OptionBaseData = 5, BondValueData = 19, FuturesBaseData = 103 };

std::optional<std::string> BuildPasswordLoginBody(const std::wstring& userName, const std::wstring& password,
                                                  int brokerId, int softwareVersion, unsigned softwareId,
                                                  const std::wstring& extraText, unsigned protocolVersion);
std::string BuildTokenLoginBody(unsigned token, int brokerId, unsigned protocolVersion);
std::string BuildNameTablesBody(int updateDate, int updateTime);

std::optional<std::string> BuildFileListBody(const std::wstring& name, int number);
std::optional<std::string> BuildFileChunkBody(const std::wstring& name, int number, int offset);
std::optional<std::string> BuildFileResumeBody(const std::wstring& name, int number, const std::wstring& localFile,
                                               int offset);

// Real-time quotes from a JSON description with "MarketIDAndGroupID" and "Fields"; empty
// without "MarketIDAndGroupID".
std::string BuildDynDataBodyFromJson(const Json::Value& description);
std::vector<std::string> BuildDynDataBodies(const std::vector<QuoteInstrument>& instruments,
                                            const std::vector<int>& fieldIds);
HistoryBody BuildHistoryBody(const HistoryRequest& key, const HistoryParams& params);
// The parameters' integer members "Offset", "StartPos", "Count", "Direct", "BeginDate",
// "EndDate", "BeginTime" and "EndTime"; others take their defaults.
HistoryBody BuildHistoryBody(const HistoryRequest& key, const Json::Value& parameters);
std::optional<std::string> BuildWeightBody(const QuoteInstrument& instrument);
// `hasResume` false: the market has no stored resume.
std::string BuildNameTableBody(int marketId, bool hasResume, int updateDate, int updateTime, unsigned checksum);
std::string BuildNameTableStatusBody();
std::optional<std::string> BuildPriceVolumeBody(const QuoteInstrument& instrument);
std::string BuildBaseDataBody(BaseDataKind kind, const std::vector<BaseDataItem>& items);
std::vector<std::string> BuildSubscribeBodies(const std::vector<QuoteInstrument>& instruments);
std::vector<std::string> BuildUnsubscribeBodies(const std::vector<QuoteInstrument>& instruments);
std::string BuildUnsubscribeAllBody();
std::string BuildMainFundBody(bool start);
std::optional<std::string> BuildChangePasswordBody(const std::wstring& userName, const std::wstring& oldPassword,
                                                   const std::wstring& newPassword);
std::string BuildRemoteLogBody(unsigned logId, const std::wstring& content, const std::wstring& encryptedKey,
                               const std::wstring& keyVersion);

}  // namespace Veko::QuoteCom
