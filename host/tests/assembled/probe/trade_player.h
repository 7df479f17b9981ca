// The user of the trade stand-in's windows, for the end-to-end trading test: the probe's
// "trade ..." command lines run "ShowTrade", play "交易登录" and the order line of "模拟交易"
// at the controls' screen points (TradeWindows.h) and write both accounts' figures, as the
// running account component holds them, with the account messages counted:
//
//   trade show                      runs "ShowTrade" (login=1 / trade=1: which window is shown)
//   trade login USER PASSWORD       types both into "交易登录" and clicks "登录" (error=...)
//   trade order CODE PRICE VOLUME buy|sell open|close   the order line, then "买入"/"卖出"
//   trade cancel TEXT               selects the first order line holding TEXT, clicks "撤单"
//   trade close                     closes "模拟交易" (the logout)
//   trade smart CODE EXCHANGE VOLUME TIMEOUT   "InsertSmartOrder" at "挂单价" with a chase
//   trade refresh block|paced       the entity account's full refresh at once, or paced
//   trade figures                   writes "<VEKO_ASSEMBLED_DIR>/trade.json"
//
// Main thread only (the handler keeps its records under its own lock).
#pragma once

#include <sstream>
#include <string>

#include "sdk/component/MsgHandler.h"
#include "sdk/core/Handle.h"

namespace assembled {

class TradePlayer {
public:
    TradePlayer();
    ~TradePlayer();
    // True when the verb was a trade line; its facts go to `answer`.
    bool Run(const std::string& verb, std::istringstream& words, std::ostringstream& answer);
    void Stop();

private:
    class Messages;
    void Figures(std::ostringstream& answer);
    void Smart(std::istringstream& words, std::ostringstream& answer);

    Veko::Utility::Handle<Messages> m_messages;
};

}  // namespace assembled
