#include "entity/kinds/FuturesProduct.h"

#include "common/AsciiUpper.h"
#include "entity/billing/CommonFunc.h"
#include "entity/kinds/FuturesKeys.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Account {

namespace {

// Trailing decimal digits removed, the first character always kept.
std::wstring WithoutTrailingDigits(std::wstring code)
{
    while (code.size() > 1 && code.back() >= L'0' && code.back() <= L'9') code.pop_back();
    return code;
}

}  // namespace

FuturesProductTest::FuturesProductTest()
    : m_call(L"^SR[0-9]+C[0-9]+$", std::regex::ECMAScript), m_put(L"^SR[0-9]+P[0-9]+$", std::regex::ECMAScript)
{
}

bool FuturesProductTest::IsMatchedProduct(const Json::Value& record, const Lookups& lookups) const
{
    const std::wstring exchange = KindMemberText(record, L"ExchangeCode", L"");
    std::wstring code = AsciiUpper(KindMemberText(record, L"ContractCode", L""));
    std::wstring product = AsciiUpper(KindMemberText(record, L"ProductCode", L""));
    if (exchange.empty() || code.empty() || product.empty()) return false;

    Json::Value named(Json::objectValue);
    named[L"ExchangeCode"] = exchange;
    named[L"ContractCode"] = code;
    const STKPTR instrument =
        lookups.findInstrument ? lookups.findInstrument(EnsureCommonFunc().MakeContractKey(named)) : STKPTR(-1, L"");
    const bool option = instrument.MarketID >= 0 && lookups.isOption && lookups.isOption(instrument);
    if (option) {
        if (product == L"SRC") return std::regex_match(code, m_call);
        if (product == L"SRP") return std::regex_match(code, m_put);
        if (const auto cut = product.rfind(L"_O"); cut != std::wstring::npos) product.resize(cut);
        if (lookups.subjectCode)
            if (const auto subject = lookups.subjectCode(instrument)) code = AsciiUpper(*subject);
    }
    return WithoutTrailingDigits(code) == product;
}

FuturesProductTest::Lookups FuturesProductTest::ServiceLookups(std::function<STKPTR(const Json::Value&)> findInstrument)
{
    Lookups lookups;
    lookups.findInstrument = std::move(findInstrument);
    lookups.isOption = [](const STKPTR& instrument) {
        const auto options = Kernel::GetNamedService<Interface::OptionsDataSvcI, L"OptionsDataSvc">();
        return options && options->IsOption(instrument);
    };
    lookups.subjectCode = [](const STKPTR& option) -> std::optional<std::wstring> {
        const auto options = Kernel::GetNamedService<Interface::OptionsDataSvcI, L"OptionsDataSvc">();
        const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        if (!options || !quotes) return std::nullopt;
        const auto subject = options->GetSubjectStock(option);
        if (!subject) return std::nullopt;
        const auto item = quotes->GetItemData(*subject);
        if (!item) return std::nullopt;
        return item->VKCode;
    };
    return lookups;
}

}  // namespace Veko::Account
