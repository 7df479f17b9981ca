// The connection of a broker account: Open, Connect, Login, Logout, MarkDead and the quote
// subscriber that Connect makes.
#include <string>
#include <utility>
#include <vector>

#include "common/AccountLog.h"
#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "sdk/codec/md5.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/JPath.h"

namespace Veko::Account {

namespace {

// The quote session's login answer; element 6 carries the billing bit.
constexpr const wchar_t* QuoteLoginRecordPath = L"jpath://KRLT/Veko/System/Quote/RB";
constexpr Json::ArrayIndex QuoteLoginRecordMinSize = 100;
constexpr Json::ArrayIndex BillingFlagsElement = 6;
constexpr std::int32_t BillingBit = 8;
constexpr int LoginFunction = 6011;
constexpr int PlatformInfoFunction = 10100;
constexpr std::int32_t LogoutLogLevel = 8;

// The numbers the account's handler serves, in the order they are registered.
constexpr std::uint32_t HandledMsgIds[] = { Interface::CloudLoggedOutMsg, CloudHttpResultMsg,
                                            CloudUnusedMsg,               CloudAccountBoundMsg,
                                            Interface::MsgTimerFired,     CloudPushMsg,
                                            EAccountRawPushMsg,           EAccountRawPushMsg2 };

// A login record the account can use: an array whose field record has "67", "53" and "249".
bool IsUsableLogin(const Json::Value& login)
{
    // The size test comes first because element 1 is read next. Only presence is asked: a member
    // holding null still passes.
    if (!login.isArray() || login.size() < 2) return false;
    const Json::Value& fields = login[1u];
    return fields.isObject() && fields.isMember(L"67") && fields.isMember(L"53") && fields.isMember(L"249");
}

// A text, or a number in decimal; anything else is the empty text.
std::wstring AddressText(const Json::Value& value)
{
    if (value.isString()) return value.asString();
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    return {};
}

// The two optional members are treated differently: a missing "895" leaves no member, a missing
// "879" leaves a null one. IdentityDigest works on this object's text, so changing either choice
// would give such accounts another digest.
Json::Value KeyElementsIdentity(const Json::Value& fields)
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"EAccountID";
    id[L"Generator"] = L"KeyElements";
    if (fields.isMember(L"895")) id[L"895"] = fields[L"895"];
    id[L"879"] = fields.get(L"879", Json::Value());
    for (const wchar_t* key : { L"67", L"53", L"249" }) id[key] = fields.get(key, Json::Value());
    return id;
}

}  // namespace

std::wstring IdentityDigest(const Json::Value& identity)
{
    // The digest covers every UTF-16 byte of the text, so identities that differ late in the
    // text never share a billing unit.
    const std::string bytes = platform::WideToUtf16LE(identity.toFastString());
    const std::string hex = Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return std::wstring(hex.begin(), hex.end());
}

// The lock is held through OnQuoteData, not just while the pointer is read: once SetOwner(nullptr)
// has returned, no push is still running in the old owner on another thread.
void BaseEntityAccount::MyQuoteSubscriber::OnQuoteUpdate(const QuotePush* push, const Json::Value&)
{
    Matrix::CAutoLock guard(m_ownerLock);
    if (m_owner && push) m_owner->OnQuoteData(*push);
}

void BaseEntityAccount::MyQuoteSubscriber::SetOwner(BaseEntityAccount* owner)
{
    Matrix::CAutoLock guard(m_ownerLock);
    m_owner = owner;
}

Utility::Handle<BaseEntityAccount::MyQuoteSubscriber> BaseEntityAccount::GetQuoteSubscriber()
{
    Matrix::CAutoLock guard(subscriberLock);
    return quoteSubscriber;
}

// The handle is swapped out under the lock, so of two calls at once one does the unsubscribing and
// the other finds nothing and returns.
void BaseEntityAccount::ReleaseQuoteSubscriber()
{
    Utility::Handle<MyQuoteSubscriber> subscriber;
    {
        Matrix::CAutoLock guard(subscriberLock);
        subscriber = std::exchange(quoteSubscriber, {});
    }
    // Outside subscriberLock: clearing the owner waits for a running push, which may ask for
    // the subscriber.
    if (!subscriber) return;
    subscriber->Unsubscribe();
    subscriber->SetOwner(nullptr);
}

void BaseEntityAccount::AttachAccountHandler()
{
    AttachHandler();
    Matrix::CAutoLock guard(postSenderLock);
    postSender = m_msgHandler;
}

// postSender is emptied first, so that messages posted from then on carry no sender instead of a
// handler that is being taken down.
void BaseEntityAccount::DetachAccountHandler()
{
    {
        Matrix::CAutoLock guard(postSenderLock);
        postSender = {};
    }
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    DetachHandler();
}

// Reopens the trade API, which Logout closes, then has the manager bind this account. When the
// manager is missing or declines, the result is false although the API has been reopened.
bool BaseEntityAccount::Open()
{
    if (!tradeApi.Reopen()) return false;
    // The manager's RegisterAccountUser.
    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    return manager && manager->RebindEntityAccount(Utility::Handle<Interface::EntityAccountI>(this));
}

// Sets up the handler, the quote subscriber, the id and the records, then sends the login request.
// True means that the request was handed over or that the account was logged in already; the
// outcome comes later, in the library's answer. connectLock keeps Logout from running in between.
Json::Value BaseEntityAccount::Connect(const Json::Value& login, const Json::Value& address)
{
    Matrix::CAutoLock connectGuard(connectLock);
    if (loggedIn) return Json::Value(true);

    const Json::Value quoteLogin = ::GetJPathValue(QuoteLoginRecordPath);
    if (quoteLogin.isArray() && quoteLogin.size() >= QuoteLoginRecordMinSize) {
        const Json::Value& flags = quoteLogin[BillingFlagsElement];
        // Flags of 12 turn billing on (12 & 8 is 8), flags of 7 turn it off (7 & 8 is 0). Without
        // a full quote login record the earlier value stays.
        billingEnabled = flags.isInt() && (flags.asInt() & BillingBit) != 0;
    }

    AttachAccountHandler();
    for (const std::uint32_t msgId : HandledMsgIds) m_msgHandler->AddMsg(msgId);
    AddKindMsgs();

    ReleaseQuoteSubscriber();
    {
        Utility::Handle<MyQuoteSubscriber> subscriber(new MyQuoteSubscriber);
        // The owner is set before Subscribe, so that a push arriving at once is not dropped for
        // want of one.
        subscriber->SetOwner(this);
        subscriber->Subscribe();
        Matrix::CAutoLock guard(subscriberLock);
        quoteSubscriber = std::move(subscriber);
    }

    // The handler and the subscriber are in place by now, so a refused record returns false with
    // both still attached.
    if (!IsUsableLogin(login)) return Json::Value(false);
    const Json::Value& fields = login[1u];

    const Json::Value newId = KeyElementsIdentity(fields);
    Rename(newId);
    {
        Matrix::CAutoLock guard(identityLock);
        identity = newId;
    }

    {
        Matrix::CAutoLock guard(accountLock);
        for (const wchar_t* key : { L"895", L"879" })
            if (fields.isMember(key)) loginRecord[key] = fields[key];
        for (const wchar_t* key : { L"67", L"53", L"249" }) loginRecord[key] = fields[key];
        loginRecord[L"SvrAddr"] = address;
        loginRecord[L"Name"] = IdentityDigest(newId);
    }

    if (address.isArray()) {
        if (address.empty()) tradeApi.SetAddress(L"TRADEIP", std::wstring());
        for (const Json::Value& each : address) tradeApi.SetAddress(L"TRADEIP", AddressText(each));
    } else if (!address.isNull()) {
        const std::wstring text = AddressText(address);
        tradeApi.SetAddress(L"TRADEIP", text);
        // A text "host:7708:x" gives "host" and port 7708: the port stands between the first and
        // second colon, and _wtoi makes 0 of one that is not a number. A text without a colon
        // leaves the status record alone.
        if (const auto colon = text.find(L':'); colon != std::wstring::npos) {
            const std::wstring rest = text.substr(colon + 1);
            const std::wstring user = AddressText(fields[L"249"]);
            Matrix::CAutoLock guard(accountLock);
            statusRecord[L"TradeServerAddr"] = text.substr(0, colon);
            statusRecord[L"TradeServerPort"] = _wtoi(rest.substr(0, rest.find(L':')).c_str());
            if (!user.empty()) statusRecord[L"Username"] = user;
        }
    } else {
        tradeApi.SetAddress(L"TRADEIP", std::wstring());
    }

    // Said before the send: the library answers on a thread of its own, maybe before its request
    // call returns, and "Connecting" written after that answer left a logged-in link waiting.
    {
        Matrix::CAutoLock guard(accountLock);
        statusRecord[L"ConnectStatus"] = L"Connecting";
    }
    PostAccountMsg(EAccountStatusMsg, GetAccountID());
    tradeApi.SendRequest(login, LoginFunction);
    return Json::Value(true);
}

Json::Value BaseEntityAccount::Login(const Json::Value& login, const Json::Value& address)
{
    const Json::Value platformInfo = GetOption(L"PlatformInfo");
    // Asked for before the login request, and even when Connect then returns at once because the
    // account is logged in.
    if (!platformInfo.isNull()) Request(Json::Value(PlatformInfoFunction), platformInfo, Json::Value());
    return Connect(login, address);
}

// The refresh thread is ended before the tables and the link it may use are cleared. connectLock
// and refreshThreadLock are held during the join, so that thread must never wait for either.
Json::Value BaseEntityAccount::Logout(const Json::Value&)
{
    Matrix::CAutoLock connectGuard(connectLock);
    {
        Matrix::CAutoLock guard(refreshThreadLock);
        if (refreshThread) {
            // The stop is requested before the queries are released, so a thread woken by the
            // release can already see it.
            refreshThread->RequestStop();
            // Its blocking queries may wait on a link that is gone.
            blockTable.ReleaseAll();
            try {
                refreshThread->GetThreadControl().Join();
            } catch (...) {
                // A thread that never started has nothing to join.
            }
            refreshThread->SetAccount({});
            refreshThread = {};
        }
    }

    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">()) {
        Json::Value record(Json::objectValue);
        record[L"EAccountID"] = GetAccountID();
        log->Reserved9(LogoutLogLevel, record, L"登出", std::wstring(), AccountLogCategory);
    }
    // Cleared so that a later Connect does not stop at its early return.
    loggedIn = false;
    ReleaseQuoteSubscriber();

    // After the detach no tick can run a task, so the timers go with nothing left to start one.
    DetachAccountHandler();
    {
        Matrix::CAutoLock guard(accountLock);
        DropTimers();
    }
    ForgetCloudRequests();
    {
        // The four tables are emptied under one hold of the lock, so no other holder of it finds
        // some cleared and others not.
        Matrix::CAutoLock guard(pendingLock);
        pendingResults.clear();
        pendingByFunction.clear();
        pendingByNumber.clear();
        cancelsByNumber.clear();
    }
    ForgetAwaitedAnswers();
    tradeApi.Close();
    {
        Matrix::CAutoLock guard(accountLock);
        statusRecord[L"ConnectStatus"] = L"Failed";
    }
    PostAccountMsg(EAccountStatusMsg, GetAccountID());
    return Json::Value(true);
}

// Changes only the reported status: the link, the timers, the handler and loggedIn stay as they
// are.
void BaseEntityAccount::MarkDead()
{
    Matrix::CAutoLock guard(accountLock);
    statusRecord[L"ConnectStatus"] = L"Dead";
    PostAccountMsg(EAccountStatusMsg, GetAccountID());
}

// Logout calls this with accountLock held and it is taken again here, so that lock must be
// re-entrant. Ids are moved out and replaced by null, so a second call finds no timer to stop
// twice.
void BaseEntityAccount::DropTimers()
{
    Matrix::CAutoLock guard(accountLock);
    std::vector<Json::Value> ids;
    for (TimedTask& task : timedTasks) ids.push_back(std::exchange(task.timerId, Json::Value()));
    timedTasks.clear();
    for (Json::Value* id : { &dispatchTimerId, &autoCheckTimerId }) ids.push_back(std::exchange(*id, Json::Value()));
    {
        // Taken inside accountLock: code that needs both must keep this order, or two threads can
        // block each other.
        Matrix::CAutoLock movingStopGuard(movingStopLock);
        ids.push_back(std::exchange(conditionOrderTimerId, Json::Value()));
    }
    dispatchTimerStarted = false;
    const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!time) return;
    for (const Json::Value& id : ids) {
        if (id.isNull()) continue;
        time->StopTimer(id);
        time->DeleteTimer(id);
    }
}

// The handle is copied under the lock and the message posted after the lock is let go, so
// postSenderLock is never held while a receiver runs. After a detach the sender is empty, as for
// the status message at the end of Logout.
void BaseEntityAccount::PostAccountMsg(std::uint32_t msgId, Json::Value payload)
{
    Utility::Handle<Interface::MsgHandlerI> sender;
    {
        Matrix::CAutoLock guard(postSenderLock);
        sender = postSender;
    }
    PostJsonMsgMove(msgId, std::move(payload), sender.get());
}

}  // namespace Veko::Account
