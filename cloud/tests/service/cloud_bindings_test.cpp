// The cloud service's addresses, header sets and binding table, and the re-sent binding of a
// trade account, on a service whose thread does not run: what it would send stays queued.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "../support/CloudAccounts.h"
#include "../support/CloudStage.h"
#include "TradeStandIn.h"
#include "sdk/codec/base64.h"
#include "sdk/util/JsonConvert.h"

namespace cloudtest {
namespace {

using Veko::Service::CloudService;

// The broker "K" comes back as the part after "//PC//" in built addresses and as "orgNumber" in
// the custom block headers. The URL is the front part of the request that the last test finds
// queued.
Json::Value Config()
{
    Json::Value cfg(Json::objectValue);
    cfg[L"CloudBrokerID"] = L"K";
    cfg[L"ConditionOrderURL"] = L"https://127.0.0.1:9/trade";
    return cfg;
}

Json::Value User()
{
    // The headers take "sid" or "token" from the user's token and "uid" from the user id, so these
    // values reappear in the expected header sets.
    Json::Value user(Json::objectValue);
    user[L"loginName"] = L"13800000001";
    user[L"userId"] = L"100001";
    user[L"token"] = L"tok-1";
    return user;
}

// Base64 of the DER form of a PKCS#1 RSAPublicKey of a new key of `bits`.
std::wstring PublicKey(int bits)
{
    EVP_PKEY* key = EVP_RSA_gen(unsigned(bits));
    unsigned char* der = nullptr;
    // With a null `der`, i2d_PublicKey allocates the buffer itself and returns its length, so the
    // buffer has to go back through OPENSSL_free after the Base64 text is made.
    const int length = i2d_PublicKey(key, &der);
    const std::string text = Veko::Utility::Base64EncodeString(der, length);
    OPENSSL_free(der);
    EVP_PKEY_free(key);
    return platform::Utf8ToWide(text);
}

class CloudBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The account manager has to be on the stage before a test asks for the binding of an
        // account id. The trade engine is left out here, and the test that needs one adds it.
        stage.Add(accounts);
        Json::Value group(Json::objectValue);
        group[L"SeatGroup"] = L"VKSIM01";
        group[L"SeatGroupName"] = L"云席位";
        group[L"CloudCfg"] = Config();
        stage.seats->Set({ group });
        service->SetCloudConfig(Config());
    }

    // A binding of account 8001 on VKSIM01 under "17", its account logged in.
    void Bind()
    {
        Json::Value list(Json::arrayValue);
        Json::Value entry(Json::objectValue);
        // The list gives the id as a number while the bind record below gives it as text. Both
        // mean the entry "17", so the second call adds to the binding that the first one filed.
        entry[L"bindID"] = 17;
        entry[L"account"] = L"8001";
        entry[L"loginType"] = L"8";
        entry[L"type"] = L"VKSIM";
        entry[L"seatGroup"] = L"VKSIM01";
        list.append(entry);
        service->UpdateBindingList(list);
        Json::Value bind(Json::objectValue);
        for (const auto& [name, value] : { std::pair { L"bindID", L"17" }, { L"account", L"8001" },
                                           { L"loginType", L"8" }, { L"accountType", L"VKSIM" },
                                           { L"seatNum", L"VKSIM01" } })
            bind[name] = value;
        // The list entry brings the seat group, and this call logs the account in on the seat
        // VKSIM01.
        service->BindTradeAccount(bind);
        // Empties the queue, so that a test counting requests after Bind() sees just those it
        // caused itself.
        service->TakePendingRequests();
    }

    // Declared first, so it is built before the accounts and the service and destroyed after them.
    // The running test's name goes into the stage.
    CloudStage stage { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    Handle<CloudAccounts> accounts { new CloudAccounts };
    // Made directly and not with stage.Started(), so OnStart is not called and requests stay in
    // the queue for TakePendingRequests.
    Handle<CloudService> service { new CloudService };
};

TEST_F(CloudBindingsTest, AddressesFollowTheKindTable)
{
    // Filled as b, then a, while the expected addresses have a before b: the query follows the
    // sorted member names of the JSON object, not the order of insertion.
    Json::Value params(Json::objectValue);
    params[L"b"] = L"2";
    params[L"a"] = L"1";
    const std::wstring prefix = L"B//PC//K";
    // Three kinds put their parameters to use: the two query kinds with a question mark append
    // them, and "UnBind" moves BindID into the path. "Modify" without an id keeps an empty last
    // part. The kind is matched with its case, so "register" gets the bare prefix just as an
    // unknown kind does. In the escaped case a space becomes %20, and 席 becomes the two GBK bytes
    // CF AF, not the three bytes of UTF-8.
    const struct {
        const wchar_t* kind;
        Json::Value params;
        std::wstring url;
    } cases[] = {
        { L"QueryBoundAccounts", params, prefix + L"//binding//list?a=1&b=2" },
        { L"QueryBoundAccounts", Json::Value(), prefix + L"//binding//list" },
        { L"QueryTempInfo", params, prefix + L"//condition//tempinfo?a=1&b=2" },
        { L"UnBind", ParseJsonText(L"{\"BindID\":\"17\"}"), prefix + L"//binding//detail//17" },
        { L"Modify", Json::Value(), prefix + L"//binding//detail//" },
        { L"Register", params, prefix + L"//registration//detail" },
        { L"Bind", Json::Value(), prefix + L"//binding//detail" },
        { L"AddConditionOrder", params, prefix + L"//condition//detail" },
        { L"BulkDeleteConditionOrders", params, prefix + L"//condition//detail" },
        { L"StopConditionOrder", params, prefix + L"//condition//status" },
        { L"QueryUntriggeredConditionOrder", params, prefix + L"//condition//undonelist" },
        { L"QueryAllConditionOrder", params, prefix + L"//condition//list" },
        { L"register", params, prefix },
        { L"Nothing", params, prefix },
        // Values are escaped: one with "&" and "=" stays one value.
        { L"QueryBoundAccounts", ParseJsonText(L"{\"seatNum\":\"a&b=c 席\",\"n\":7}"),
          prefix + L"//binding//list?n=7&seatNum=a%26b%3Dc%20%CF%AF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(service->MakeRequestURL(L"B", c.kind, c.params), c.url) << platform::WideToUtf8(c.kind);
    // Without a broker id its place in the path stays, but empty: "//PC//" is followed directly by
    // "//registration", which gives four slashes in a row.
    service->SetCloudConfig(Json::Value(Json::objectValue));
    EXPECT_EQ(service->MakeRequestURL(L"B", L"Register", Json::Value()), L"B//PC////registration//detail");
    // A service that was not given any configuration builds the same empty broker part.
    CloudService fresh;
    EXPECT_EQ(fresh.MakeRequestURL(L"B", L"Nothing", Json::Value()), L"B//PC//");
}

TEST_F(CloudBindingsTest, HeaderSetsCarryTheUserAndTheBroker)
{
    // Before a login "sid" and "uid" are still sent, as empty texts, and are not left out.
    const Json::Value loggedOut = service->AddJsonHeaders(L"Bind");
    EXPECT_EQ(loggedOut, ParseJsonText(L"{\"Content-Type\":\"application/json\",\"sid\":\"\",\"uid\":\"\"}"));
    service->SetLoginUser(User());
    EXPECT_EQ(service->AddJsonHeaders(L""),
              ParseJsonText(L"{\"Content-Type\":\"application/json\",\"sid\":\"tok-1\",\"uid\":\"100001\"}"));
    // The custom block kinds have a set of their own: the token goes under "token" in place of
    // "sid", and the broker id, the system and the version are added.
    EXPECT_EQ(service->AddJsonHeaders(L"UploadCustomBlock"),
              ParseJsonText(L"{\"Content-Type\":\"application/json\",\"token\":\"tok-1\",\"uid\":\"100001\","
                            L"\"orgNumber\":\"K\",\"OS\":\"PC\",\"version\":\"1.0.0.1\"}"));
    EXPECT_EQ(service->AddJsonHeaders(L"DownloadCustomBlock")[L"token"].asString(), L"tok-1");
}

TEST_F(CloudBindingsTest, TheListFilesEachBindingUnderItsWholeNumber)
{
    // Seven entries, of which three are filed. Among the others are an array as id, 1099511627776,
    // which is 2 to the power of 40 and too large for a 32-bit int, and an element that is no
    // object. A bad entry does not stop the ones after it from being read.
    const Json::Value list = ParseJsonText(
        L"[{\"bindID\":12,\"account\":\"a\",\"loginType\":\"8\",\"type\":\"T\",\"seatGroup\":\"G\",\"seatGroupName\":\"N\"},"
        L"{\"bindID\":\"13\",\"account\":\"b\"},{\"bindID\":[1],\"account\":\"c\"},{\"bindID\":1099511627776},"
        L"{\"bindID\":-1,\"account\":\"d\"},{\"bindID\":14.0,\"account\":7},\"no object\"]");
    service->UpdateBindingList(list);
    const auto bindings = service->GetBindings();
    EXPECT_EQ(bindings.size(), 3u);
    const Json::Value first = service->GetBinding(L"12");
    // The table uses other names than the list does: "account" is read back as "249", "type" as
    // "53" and "seatGroup" as "SeatGroup". The id 12, a number in the list, is text here.
    EXPECT_EQ(first[L"249"].asString(), L"a");
    EXPECT_EQ(first[L"53"].asString(), L"T");
    EXPECT_EQ(first[L"SeatGroup"].asString(), L"G");
    EXPECT_EQ(first[L"SeatGroupName"].asString(), L"N");
    EXPECT_EQ(first[L"bindID"].asString(), L"12");
    // The list alone gives no seats; "SeatSet" comes with BindTradeAccount.
    EXPECT_FALSE(first.isMember(L"SeatSet"));
    // The account of this entry is the number 7, not a text, and must not turn up as "7".
    EXPECT_EQ(service->GetBinding(L"14")[L"249"].asString(), L"");
    EXPECT_TRUE(bindings.contains(L"-1"));
    // An object is read through the values of its members. One binding is left, not four, because
    // each list replaces the table and is not merged into it.
    service->UpdateBindingList(ParseJsonText(L"{\"x\":{\"bindID\":5}}"));
    EXPECT_EQ(service->GetBindings().size(), 1u);
    // A value that is neither list nor object still replaces the table, with an empty one.
    service->UpdateBindingList(Json::Value(L"text"));
    EXPECT_TRUE(service->GetBindings().empty());
}

TEST_F(CloudBindingsTest, BindingsGrowTheirSeatsAndAreFoundByThem)
{
    auto bind = [&](const wchar_t* seat) {
        Json::Value info(Json::objectValue);
        info[L"bindID"] = L"21";
        info[L"account"] = L"8001";
        info[L"loginType"] = L"8";
        info[L"accountType"] = L"VKSIM";
        info[L"seatNum"] = seat;
        return service->BindTradeAccount(info);
    };
    // The call that creates a binding returns it. Later calls for the same id return null, both
    // for the new seat B and for the seat A that is already there.
    const Json::Value made = bind(L"A");
    EXPECT_EQ(made[L"SeatSet"], ParseJsonText(L"[\"A\"]"));
    EXPECT_EQ(made[L"SeatGroupName"].asString(), L"");
    EXPECT_TRUE(bind(L"B").isNull());
    EXPECT_TRUE(bind(L"A").isNull());
    // The seats stand in the order they came, and the repeated A is not entered twice.
    EXPECT_EQ(service->GetBinding(L"21")[L"SeatSet"], ParseJsonText(L"[\"A\",\"B\"]"));
    // Login type, account and seat must all match: the next two lines change one of them each and
    // find nothing.
    EXPECT_EQ(service->FindBindingID(L"8", L"8001", L"B"), L"21");
    EXPECT_EQ(service->FindBindingID(L"8", L"8001", L"C"), L"");
    EXPECT_EQ(service->FindBindingID(L"9", L"8001", L"A"), L"");
    EXPECT_TRUE(service->RemoveBinding(L"21"));
    EXPECT_FALSE(service->RemoveBinding(L"21"));
    // Nothing was logged in: no account to re-send, no request.
    EXPECT_TRUE(service->TakePendingRequests().empty());
}

TEST_F(CloudBindingsTest, AnAccountsBindingIsTheOneOfItsSeatGroup)
{
    const auto account = accounts->Add(L"8001", L"trade-pw");
    Bind();
    // The account is given by its id. Its seat group, VKSIM01, picks the binding that came with
    // the same group in the list.
    EXPECT_EQ(service->GetBindingIDOfAccount(account->id), L"17");
    EXPECT_EQ(service->GetBindingIDOfAccount2(account->id), L"");
    // Changing the option is enough to lose the binding, so the group is read from the account at
    // each lookup and not remembered from the time of binding.
    account->SetOption(L"SeatGroup", Json::Value(L"OTHER"));
    EXPECT_EQ(service->GetBindingIDOfAccount(account->id), L"");
    EXPECT_EQ(service->GetBindingIDOfAccount(AccountKey(L"9999")), L"");
    service->Logout(Json::Value());
    // Puts the matching group back first, so that the empty answer below can only come from the
    // table that the logout cleared.
    account->SetOption(L"SeatGroup", Json::Value(L"VKSIM01"));
    EXPECT_EQ(service->GetBindingIDOfAccount(account->id), L"");
    EXPECT_TRUE(service->GetBinding(L"17").isNull());
}

TEST_F(CloudBindingsTest, ModifyingABindingNeedsAccountBindingKeyAndInformation)
{
    const Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    stage.Add(engine);
    service->SetLoginUser(User());
    const auto account = accounts->Add(L"8001", L"trade-pw");
    const std::wstring unbound = L"交易账号没有跟当前登陆的云进行绑定，不更新交易账号信息！";
    const std::wstring noInfo = L"穿透式信息获取失败，修改绑定信息失败";
    auto logged = [&](const std::wstring& text) {
        std::size_t n = 0;
        // Comparison binds tighter than && and +=, so each line adds 1 when both its text and its
        // id 16 match, and 0 otherwise.
        for (const SystemLine& line : stage.log->Lines()) n += line.text == text && line.id == 16;
        return n;
    };
    EXPECT_FALSE(service->ModifyBinding(AccountKey(L"9999"), 0));
    EXPECT_FALSE(service->ModifyBinding(account->id, 0));
    // Two refused calls, but one line of this text.
    EXPECT_EQ(logged(unbound), 1u);
    Bind();
    // Taken after Bind(), so that the comparison after the loop shows that an unusable key is
    // refused without any line in the log.
    const std::size_t lines = stage.log->Lines().size();
    // The four ways a key can fail here: none at all, text that is not Base64, good Base64 that
    // decodes to the four bytes "ABCD" and is no key, and a real RSA key of only 512 bits.
    for (const std::wstring& key : { std::wstring(), std::wstring(L"@@not base64@@"), std::wstring(L"QUJDRA=="),
                                     PublicKey(512) }) {
        service->SetPublicKey(key);
        EXPECT_FALSE(service->ModifyBinding(account->id, 0));
    }
    EXPECT_EQ(stage.log->Lines().size(), lines);
    service->SetPublicKey(PublicKey(2048));
    // The key is now usable, so the call gets as far as the account's information and fails there,
    // this time with a message.
    account->hasInfo = false;
    EXPECT_FALSE(service->ModifyBinding(account->id, 0));
    EXPECT_EQ(logged(noInfo), 1u);
    // None of the refusals above may leave a half-made request in the queue.
    EXPECT_TRUE(service->TakePendingRequests().empty());

    account->hasInfo = true;
    EXPECT_TRUE(service->ModifyBinding(account->id, 77));
    const auto sent = service->TakePendingRequests();
    // An ASSERT, because the lines below read sent[0], which does not exist in an empty queue.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 4);
    EXPECT_EQ(sent[0].msgId, 8);
    // The second argument of ModifyBinding comes back as the request's window.
    EXPECT_EQ(sent[0].hwnd, 77);
    EXPECT_EQ(sent[0].url, "https://127.0.0.1:9/trade//PC//K//binding//detail//17");
    EXPECT_EQ(sent[0].headers[L"sid"].asString(), L"tok-1");
    const Json::Value body = ParseJsonText(platform::Utf8ToWide(sent[0].body));
    EXPECT_EQ(body[L"seatNum"].asString(), L"VKSIM01");
    EXPECT_EQ(body[L"clientInfo"][L"2067"].asString(), L"info-mac");
    // An RSA result is as long as its key: 2048 bits are 256 bytes, counted here after the Base64
    // is undone.
    EXPECT_EQ(Veko::Utility::Base64DecodeString(platform::WideToUtf8(body[L"pwd"].asString())).size(), 256u);
    // The password given to accounts->Add must not stand in the body in clear.
    EXPECT_EQ(sent[0].body.find("trade-pw"), std::string::npos);

    // Without a trade engine the body carries no terminal information.
    stage.Drop(engine);
    // The missing engine costs the terminal information but not the request, unlike the missing
    // account information above.
    EXPECT_TRUE(service->ModifyBinding(account->id, 0));
    EXPECT_FALSE(ParseJsonText(platform::Utf8ToWide(service->TakePendingRequests()[0].body)).isMember(L"clientInfo"));
}

}  // namespace
}  // namespace cloudtest
