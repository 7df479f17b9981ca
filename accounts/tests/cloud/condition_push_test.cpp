// Cloud pushes about condition orders come over the real road: `vksim push` on 127.0.0.1, the
// quote transport's push session made through the session manager, the kernel's normal centre,
// and the account's handler.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/CloudStage.h"
#include "cloud_account.h"
#include "common/AccountMessages.h"
#include "quotecom/net/connect_mgr.h"
#include "quotecom/sessmgr/session_mgr_svc.h"
#include "sdk/component/SessionI.h"
#include "sdk/util/JsonConvert.h"

namespace conditionpush_test {

using accounttest::CloudAccount;
using accounttest::CloudServiceDouble;
using accounttest::CloudStage;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const std::wstring& text) { return ParseJsonText(text); }

class ConditionPushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.running->Register(CloudPushMsg, stage.heard);
        // As the quote transport's component starts it.
        Veko::QuoteCom::ConnectMgr::Instance().Start();
        stage.Add(sessions);
        ASSERT_FALSE(account->Connect(Json::Value(), Json::Value()).asBool());
        account->AddAccountID(NewEAccountID());

        char folder[] = "/tmp/cloudpush-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
        vksim = std::make_unique<simtest::SpawnedVksim>(std::vector<std::string> { "push", "--port-file", m_folder + "/push.port" });
        ASSERT_TRUE(vksim->Started());
        const std::string ready = vksim->ReadLine(std::chrono::seconds(10));
        ASSERT_EQ(ready.rfind("READY push ", 0), 0u) << ready;
        const int port = std::atoi(ready.substr(11).c_str());

        Json::Value type(Json::objectValue);
        type[L"SessionType"] = L"MsgSession";
        session = sessions->CreateSession(type);
        ASSERT_TRUE(session);
        Json::Value login(Json::objectValue);
        login[L"Address"] = L"127.0.0.1";
        login[L"Port"] = port;
        login[L"Username"] = L"tester";
        login[L"BrokerID"] = L"0";
        session->Login(login);
        // The subscription is in place once an injected message comes back through the centre.
        bool through = false;
        for (int round = 0; round < 50 && !through; ++round) {
            Inject(L"5", L"probe");
            through = stage.heard->WaitFor(CloudPushMsg, 1, std::chrono::milliseconds(200));
        }
        ASSERT_TRUE(through);
    }
    void TearDown() override
    {
        if (session) session->Logout(Json::Value());
        session = {};
        sessions->OnStop();
        Veko::QuoteCom::ConnectMgr::Instance().Stop();
        if (vksim) vksim->Write("stop\n");
        account->Logout(Json::Value());
        ::unlink((m_folder + "/push.port").c_str());
        ::rmdir(m_folder.c_str());
    }
    void Inject(const std::wstring& messageType, const std::wstring& par)
    {
        Json::Value message(Json::objectValue);
        message[L"msg_type"] = messageType;
        message[L"par"] = par;
        Json::Value injection(Json::objectValue);
        injection[L"orgcode"] = L"0";
        injection[L"message"] = message;
        std::wstring line = L"inject " + injection.toFastString();
        while (!line.empty() && line.back() == L'\n') line.pop_back();
        vksim->Write(std::string(line.begin(), line.end()) + "\n");
    }

    CloudStage stage { true };
    Handle<Veko::QuoteCom::SessionMgrSvc> sessions { new Veko::QuoteCom::SessionMgrSvc };
    Handle<CloudAccount> account { new CloudAccount };
    std::unique_ptr<simtest::SpawnedVksim> vksim;
    Handle<Veko::Interface::SessionI> session;
    std::string m_folder;
};

TEST_F(ConditionPushTest, AStatusPushReachesTheAccountThroughThePushSession)
{
    // An order the account does not hold is read again from the cloud.
    Inject(L"4", L"25,15,a,b,c,d,e,f,g,7");
    ASSERT_TRUE(stage.cloud->WaitRequests(1));
    ASSERT_EQ(stage.cloud->Requests().size(), 1u);
    EXPECT_EQ(CloudServiceDouble::SuffixOf(stage.cloud->Requests()[0]), "15?type=1");
    EXPECT_EQ(stage.cloud->Requests()[0].msgId, 24);

    // A stop reached for a held order of type "2" sets its status and says which stop it was.
    account->Answer(23, LR"({"result": {"list": [{"id": 15, "bindId": 7, "type": "2", "status": "22",
        "conditionValue": "{}"}], "total": 1}})");
    Inject(L"6", L"24,15,a,b,c,d,e,f,g,7,2");
    ASSERT_TRUE(stage.heard->WaitFor(StopLossProfitMsg, 1));
    EXPECT_EQ(stage.heard->Of(StopLossProfitMsg)[0], Json(LR"({"StopLossProfitType": "2"})"));
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false)[0u][L"Status"], Json::Value(L"24"));
}

}  // namespace conditionpush_test
