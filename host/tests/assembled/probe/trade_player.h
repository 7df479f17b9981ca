// The user of the trade stand-in's windows, for the end-to-end trading test: the probe's
// "trade ..." command lines run "ShowTrade", play "交易登录" and the order line of "模拟交易"
// at the controls' screen points (TradeWindows.h) and write both accounts' figures, as the
// running account component holds them, with the account messages counted:
//
//   trade show                      runs "ShowTrade" (login=1 / trade=1: which window is shown)
//   trade login USER PASSWORD [KIND]   types both into "交易登录", picks the account kind
//                                   ("67") in "类型" and clicks "登录" (kind=: the row picked, error=...)
//   trade order CODE PRICE VOLUME buy|sell open|close   the order line, then "买入"/"卖出"
//   trade cancel TEXT               selects the first order line holding TEXT, clicks "撤单"
//   trade close                     closes "模拟交易" (the logout)
//   trade smart CODE EXCHANGE VOLUME TIMEOUT   "InsertSmartOrder" at "挂单价" with a chase
//   trade refresh block|paced       the entity account's full refresh at once, or paced
//   trade figures                   writes "<VEKO_ASSEMBLED_DIR>/trade.json" (its "messages"
//                                   also hold the cancel answers' headers under "6022", its
//                                   "identities" each virtual account's entity accounts held)
//   trade point MARKET CODE ask|bid a quote list's point order at the best ask or bid as the
//                                   report makes it: the login tool's check (the prompt when it
//                                   fails), 1002 for the add-in's earlier window, then 1001
//                                   (checked=, window=, price=)
//   trade check MARKET CODE...      the login tool's check of the instruments (can=)
//   trade addin                     the shown order window (addin=1, caption, code, price)
//   trade addin buy|sell LOTS yes|no|unattended   the lots typed, then "买入"/"卖出", the
//                                   confirmation answered, or left to the unattended default
//   trade panel normal|fast MARKET CODE   the content window "CWDlgTradeNormal" or
//                                   "CWFastMousePanel" of the instrument in a page of its own
//   trade panelbuy PRICE LOTS yes|no|unattended   the traditional panel's price and lots, "买"
//   trade ladder new|cancel RAWPRICE 0|1 [yes|no]   the ladder's double-click order or a tag's
//                                   cancel icon, as its request (raw ladder prices)
//   trade drag OLDPRICE NEWPRICE yes|no   an order line of the working order at OLDPRICE
//                                   dropped at NEWPRICE ("DragAndModifyOrder")
//   trade page rankings|boards [MARKET CODE]   the quote-function component's rankings page
//                                   ("HotSortWindow") or quote boards page ("QuoteBoard") in a page
//                                   of its own, active; for the boards the instrument is added to
//                                   the own stocks first ("InsertCustomStock")
//   trade pagerows                  the rankings' first rows (codes=CODE,CODE..., first=CODE and
//                                   firstmarket=MARKET of the first list that has rows)
//   trade pageclick rankings CODE   the mouse over the price of the instrument's ranking row, then
//                                   a click on it (row=, price=: the clicked text)
//   trade pageclick boards bid|ask  a press on the first board's price box, handed to the page as
//                                   the frame hands it its input (price=: the quote's price)
//   trade page tquote               the option T-quote ("OptionTReportChart") in a page of its own
//   trade pageclick tquote CODE bid|ask   the option of market 2000 selected ("ChangeStock"), then
//                                   a click on its bid or ask cell in the call or put grid
//                                   (located=, row=, price=: the quote's price)
//   trade page strategy             the option strategy window ("OptionStrategy") in a page of its
//                                   own
//   trade strategy choose UNDERLYING MONTH   a click on the catalogue's first system strategy
//                                   (the first of "基本策略"), then the underlying and the month picked
//                                   in their selectors as a user picks them (underlyings=, months=:
//                                   the selectors' texts joined by ",", picked=)
//   trade strategy order COPIES yes|no|unattended   份数 typed, then "下单", "组合下单" answered
//                                   so (boxes=, box=: the last box's text, lines joined by "|")
//   trade strategy query            the lines of the trade query add-in's window in the strategy
//                                   window (query=0 without it; lines=, joined by "|")
//   trade boxes                     the message boxes shown so far (boxes=, last=)
//   trade contract MARKET CODE      the engine's "ContractInfo" (found=, f54=, f63=, f245=)
//   trade publicorder COPIES CODE:buy|sell:LOTS... yes|no|unattended   the combination order's
//                                   request and body of those legs of market 2000 handed to
//                                   "VKTAddinPublic", "组合下单" answered so (answer=, box=: its
//                                   text, lines joined by "|")
//
// Main thread only (the handler keeps its records under its own lock).
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/component/MsgHandler.h"
#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"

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
    void PublicOrder(std::istringstream& words, std::ostringstream& answer);
    void Smart(std::istringstream& words, std::ostringstream& answer);
    void Point(std::istringstream& words, std::ostringstream& answer);
    void Addin(std::istringstream& words, std::ostringstream& answer);
    void Panel(std::istringstream& words, std::ostringstream& answer);
    void PanelOrder(const std::string& what, std::istringstream& words, std::ostringstream& answer);
    void QuotePage(std::istringstream& words, std::ostringstream& answer);
    void QuotePageRows(std::ostringstream& answer);
    void Strategy(std::istringstream& words, std::ostringstream& answer);
    void QuotePageClick(std::istringstream& words, std::ostringstream& answer);
    void ClickTQuotePrice(const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window, std::istringstream& words,
                          const std::string& code, std::ostringstream& answer);

    // The add-in windows the point orders opened, with their add-in, as the report keeps them.
    std::map<int, std::wstring> m_addinWindows;
    // The panels' and quote pages' pages: one host window each, the content windows they hold.
    // The message boxes shown since the start, kept across the answers' clears.
    std::vector<std::wstring> m_boxes;
    void TakeBoxes();
    std::map<std::string, std::pair<HWND, Veko::Utility::Handle<Veko::Interface::ContentWindowI>>> m_panels;
    // The instrument of the boards page.
    Veko::STKPTR m_boardStock;

    Veko::Utility::Handle<Messages> m_messages;
};

}  // namespace assembled
