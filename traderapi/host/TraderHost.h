// The trading host behind vktraderhost: logs in on the bridge, carries out one command at a time
// and prints one line per callback.
//
// Threads: the bridge calls the Spi on its connection and local-task threads; Run's caller (the
// main thread) carries out commands. `m_lock` guards everything below it; output lines are
// written whole under `m_outputLock`, so lines of two threads never mix.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "HostCommand.h"
#include "ThostFtdcTraderApi.h"

namespace Veko::TraderHost {

class TraderHost : public CThostFtdcTraderSpi {
public:
    using LineSink = std::function<void(const std::string&)>;

    // `api` is borrowed; the host never prints `password` and wipes its copy when destroyed.
    TraderHost(CThostFtdcTraderApi& api, HostOptions options, std::string password, LineSink output);
    ~TraderHost() override;

    // Registers the fronts and starts the bridge; true once a login was accepted within the
    // options' time.
    bool Start();
    // Carries out one command; false after "quit".
    bool Execute(const HostCommand& command);
    // Logs out, waiting a little for the answer.
    void Stop();

    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason) override;
    void OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int requestId, bool last) override;
    void OnRspUserLogout(CThostFtdcUserLogoutField* logout, CThostFtdcRspInfoField* info, int requestId, bool last) override;
    void OnRspOrderInsert(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField* info, int requestId, bool last) override;
    void OnRspOrderAction(CThostFtdcInputOrderActionField* action, CThostFtdcRspInfoField* info, int requestId, bool last) override;
    void OnRspQryOrder(CThostFtdcOrderField* order, CThostFtdcRspInfoField* info, int requestId, bool last) override;
    void OnRspQryTrade(CThostFtdcTradeField* trade, CThostFtdcRspInfoField* info, int requestId, bool last) override;
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* position, CThostFtdcRspInfoField* info, int requestId,
                                  bool last) override;
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* fund, CThostFtdcRspInfoField* info, int requestId,
                                bool last) override;
    void OnRspQryInstrument(CThostFtdcInstrumentField* instrument, CThostFtdcRspInfoField* info, int requestId,
                            bool last) override;
    void OnRtnOrder(CThostFtdcOrderField* order) override;
    void OnRtnTrade(CThostFtdcTradeField* trade) override;

private:
    void Print(const std::string& line);
    void SendLogin();
    // Marks `requestId` answered when `last`.
    void Answered(int requestId, bool last);
    // Sends with a fresh request id and waits for its last answer; false when it was not sent or
    // not answered in time.
    bool Ask(const std::function<int(int)>& send);
    // One of the account's lists, asked for the host's investor.
    template <class Query>
    void AskAbout(int (CThostFtdcTraderApi::*request)(Query*, int))
    {
        Ask([&](int id) {
            Query query {};
            std::snprintf(query.InvestorID, sizeof query.InvestorID, "%s", m_options.user.c_str());
            return (m_api.*request)(&query, id);
        });
    }
    void Order(const HostCommand& command);
    void Cancel(const std::string& orderRef);
    std::string ExchangeOf(const std::string& instrument);

    CThostFtdcTraderApi& m_api;
    const HostOptions m_options;
    std::string m_password;
    const LineSink m_output;
    std::mutex m_outputLock;

    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_nextRequest { 1 };
    std::set<int> m_waiting;                              // request ids whose last answer is due
    enum class Login { Pending, Accepted, Refused } m_login { Login::Pending };
    bool m_loggedOut { false };
    long m_nextOrderRef { 1 };
    std::map<std::string, CThostFtdcOrderField> m_orders;  // by order reference, the newest state
    std::map<std::string, std::string> m_exchanges;        // instrument → exchange
};

}  // namespace Veko::TraderHost
