// The connection-error hook, the position volumes and the working-order watch of a broker account.
#include <cmath>
#include <string>
#include <utility>

#include "common/AccountMessages.h"
#include "common/AsciiUpper.h"
#include "entity/BaseEntityAccount.h"
#include "entity/billing/CommonFunc.h"
#include "platform/crt.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Account {

namespace {

std::wstring RecordText(const Json::Value& record, const wchar_t* name)
{
    if (!record.isObject() || !record.isMember(name)) return {};
    const Json::Value& value = record[name];
    return value.isString() ? value.asString() : std::wstring();
}

std::int64_t VolumeOf(const Json::Value& record) { return _wtoi64(RecordText(record, L"137").c_str()); }

bool IsFinalStatus(const std::wstring& status)
{
    return status == L"3" || status == L"4" || status == L"5" || status == L"E";
}

}  // namespace

void BaseEntityAccount::OnConnectError(Json::Value& answer)
{
    if (!answer.isArray() || answer.empty()) return;
    // No answer comes over a link that is gone.
    ForgetAwaitedAnswers();
    const Json::Value& header = answer[0u];
    Json::Value message(Json::objectValue);
    message[L"AccountID"] = GetAccountID();
    message[L"ErrorCode"] = RecordText(header, L"1");
    message[L"ErrorMsg"] = RecordText(header, L"2");
    {
        Matrix::CAutoLock guard(accountLock);
        statusRecord[L"Connect"] = false;
        statusRecord[L"ConnectStatus"] = L"Failed";
    }
    // The session is gone with its link: a Connect that found loggedIn still set would answer
    // true and never log in again.
    loggedIn.exchange(false);
    PostAccountMsg(EAccountStatusMsg, GetAccountID());
    PostAccountMsg(EAccountConnectErrorMsg, std::move(message));
}

bool BaseEntityAccount::GroupPositionVolumeByToday(const Json::Value& filter, std::int64_t& today,
                                                   std::int64_t& total, std::int64_t& todayCount,
                                                   std::int64_t& totalCount)
{
    today = total = todayCount = totalCount = 0;
    const Json::Value positions = GetPositions(filter);
    if (!positions.isArray()) return true;
    // Without a filter the whole cache comes back, and its element 0 is the header, no position.
    for (Json::ArrayIndex i = filter.isNull() ? 1 : 0; i < positions.size(); ++i) {
        total += VolumeOf(positions[i]);
        ++totalCount;
    }
    return true;
}

bool BaseEntityAccount::HasPositions()
{
    Matrix::CAutoLock guard(accountLock);
    return positionCache.isArray() && positionCache.size() >= 2;
}

void BaseEntityAccount::WatchWorkingOrder(const Json::Value& order)
{
    if (!ServerHasNoPush) return;
    const auto quoteData = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quoteData) return;
    Matrix::CAutoLock guard(accountLock);
    const std::wstring number = RecordText(order, L"65");
    if (workingOrderWatch.count(number)) return;
    if (IsFinalStatus(AsciiUpper(RecordText(order, L"156")))) return;

    const STKPTR instrument = FindSTKPTR(EnsureCommonFunc().MakeContractKey(order));
    const bool limitCounts = RecordText(order, L"40") == L"2" ||
                             (order.isObject() && order.isMember(L"127") &&
                              (RecordText(order, L"127") == L"0" || RecordText(order, L"127").empty()));
    std::int32_t price = 0;
    if (limitCounts) {
        if (const auto item = quoteData->GetItemData(instrument)) {
            const double limit = _wtof(RecordText(order, L"129").c_str());
            // A decimal text such as "3.3" reads a hair below its value; the nudge keeps the
            // truncation from losing a whole quote unit.
            const double product = limit * item->PriceRate;
            const double scaled = std::trunc(product + (product >= 0 ? 1e-6 : -1e-6));
            if (std::isfinite(scaled) && std::abs(scaled) < 2147483647.0) price = std::int32_t(scaled);
        }
    }
    const wchar_t direction = RecordText(order, L"112") == L"0" ? L'0' : L'1';
    workingOrderWatch[number] = { instrument, price, direction };
    ++watchedInstruments[instrument];
}

void BaseEntityAccount::WatchBookedOrder(const Json::Value& order)
{
    Matrix::CAutoLock guard(accountLock);
    const std::size_t instruments = watchedInstruments.size();
    WatchWorkingOrder(order);
    if (ServerHasNoPush && watchedInstruments.size() > instruments) ResubscribeQuotes();
}

}  // namespace Veko::Account
