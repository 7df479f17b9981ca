// The stand-in's trade configuration, "Veko.Platform.Service.VKTConfig": a JSON document of
// sections (fixtures/TradeStandIn.json) read once at the start and kept in memory.
//
// "OrderDefaults" holds the futures defaults of the order operations, "AccountOptions" the
// "…无需确认" options per entity account ({identity: {option: bool}}), all off when absent. The
// two confirmations ask one Yes/No message box whose default button is No, so a run nobody
// answers never sends an order.
//
// Any thread may call the readers; one lock guards the document. The confirmations run a modal
// box and belong on the UI thread.
#pragma once

#include <mutex>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VKTConfigI.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* ConfigName = L"Veko.Platform.Service.VKTConfig";

class TradeConfig : public Kernel::ServiceInterface, public Interface::VKTConfigI {
public:
    // `document`: an object of sections, each an object of keys.
    explicit TradeConfig(Json::Value document);
    // The document of a JSON file; empty when it cannot be read.
    static Json::Value ReadDocument(const std::wstring& path);

    bool GetConfigValue(const std::wstring& section, const std::wstring& key, Json::Value& value) override;
    bool IsMsgBoxAtTradeButton() override;
    bool GetSection(const std::wstring& name, Json::Value& value) override;
    bool IsPwdErrorLimitOn(const Json::Value& unused = Json::Value()) override;
    int GetPwdErrorLimit(const Json::Value& unused = Json::Value()) override;
    bool IsLockOnMinimize(const Json::Value& unused = Json::Value()) override;
    bool IsMoneyBarHidden(const Json::Value& unused = Json::Value()) override;

    bool WriteSetting(const std::wstring& group, const std::wstring& key, const Json::Value& value) override;
    bool ReadSetting(const std::wstring& group, const std::wstring& key, Json::Value& value) override;
    bool AfterOrderSent(const std::wstring& category, int code, const Json::Value& account,
                        const Json::Value& request) override;
    // Asks "确认下单" with the order's contract, side, offset, price and volume.
    bool ConfirmInsertOrder(const std::wstring& category, const Json::Value& account, const Json::Value& request,
                            const Json::Value& options, std::uint32_t window, bool flag) override;
    bool ConfirmTrade(const std::wstring& category, const std::wstring& question, const Json::Value& details,
                      std::uint32_t window) override;
    bool IsOrderCheckEnabled() override;
    bool IsLinkageOn() override;
    void AfterOpenOrderSent(const Json::Value& account, const Json::Value& request) override;
    bool GetAccountOption(const Json::Value& account, const std::wstring& option) override;
    bool CancelSameSideOnOverClose(const std::wstring& category, const Json::Value& order) override;
    bool GetDefaultHedgeFlag(std::wstring& flag, const std::wstring& category) override;
    bool GetCategorySwitch(const std::wstring& category) override;
    bool GetOpenPriceType(std::wstring& type, const std::wstring& category) override;
    int GetOpenPriceOffset(const std::wstring& category) override;
    bool GetClosePriceType(std::wstring& type, const std::wstring& category) override;
    int GetClosePriceOffset(const std::wstring& category) override;
    bool IsOpenLegFirst(const std::wstring& category) override;
    bool LimitPasswordFailures(const Json::Value& unused) override;
    int GetPasswordFailureLimit(const Json::Value& unused) override;
    bool NeedTradePasswordCheck(const Json::Value& unused) override;
    bool SupportsGIS(const Json::Value& contract) override;
    // Kept in memory, as the whole document is.
    bool SetSection(const std::wstring& name, const Json::Value& value) override;

    // The stand-in's own: how often the two after-send notes came.
    int OrdersSentCount();
    int OpenOrdersSentCount();

private:
    Json::Value Member(const wchar_t* section, const wchar_t* key);
    // The defaults' member as text, bool or int, `fallback` when absent or of another type.
    std::wstring DefaultText(const wchar_t* key, const wchar_t* fallback);
    bool DefaultBool(const wchar_t* key, bool fallback);
    int DefaultInt(const wchar_t* key, int fallback);

    std::mutex m_lock;
    Json::Value m_document;
    int m_ordersSent { 0 };
    int m_openOrdersSent { 0 };
};

}  // namespace Veko::TradeStandIn
