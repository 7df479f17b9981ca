// The control library's exported C functions that fill and read the order panels' small choice
// controls: the shareholder-code combo box of a stock account, the stock market-price types,
// the futures and option price types, and the hedge flag. The choices carry what the trade
// add-ins send on: shareholder items a bit value (1, 2 Shanghai A primary and other, 4, 8
// Shenzhen A, 16 Shanghai B, 32 Shenzhen B, 64 anything else), price types a one-character
// code. Controls are told apart by their run-time class name. UI thread only.
#pragma once

#include <string>

#include "controls/ControlsExport.h"

class CComboBox;
class CString;
class CWnd;

namespace Json {
class Value;
}

extern "C" {
// The shareholder codes of the account record's entity account ("EAccountID"), primary ones
// first, the first selected. Nothing for a combo box without window or a record without
// "EAccountID". Raises NullHandleException without the entity-account manager.
ZRCTRLS_API void VKUI_InitGddm(const Json::Value& account, CComboBox* combo);
// Selects the first item of the exchange ("SHSE-A", "SZSE-A", "SHSE-B", "SZSE-B", else the
// others); none keeps the selection.
ZRCTRLS_API void VKUI_ChangeGddm(CComboBox* combo, const CString& exchange);
// Selects the first item whose label contains the code; none keeps the selection.
ZRCTRLS_API void VKUI_ChangeGddmByGddm(CComboBox* combo, CString code);
// The exchange of the selected item; an item of no known exchange (or none selected) leaves
// `exchange` as it was.
ZRCTRLS_API void VKUI_GetExchangeByGddm(CComboBox* combo, CString& exchange);
// The seat number of the shareholder code; an unknown code leaves `seat` as it was.
ZRCTRLS_API void VKUI_GetXwhByGddm(const Json::Value& account, const CString& code, std::wstring* seat);
// The first shareholder code of the market; an unknown market leaves `code` as it was.
ZRCTRLS_API void VKUI_GetGddmByScdm(const Json::Value& account, const std::wstring& market, std::wstring* code);

// The stock market-price types of the exchange (five for "SZSE-A", two otherwise) into a
// "CComboBox" (the first selected) or a "CVkPriceHSpinEdit"; other classes are left alone.
ZRCTRLS_API void VKUI_InitStockMarKetPrice(CWnd* control, CString exchange);
// The chosen type's code; 0 for a null, window-less, hidden or other control, CB_ERR for a
// combo box without selection.
ZRCTRLS_API int VKUI_GetStockMarKetPrice(CWnd* control);
ZRCTRLS_API void VKUI_ChangeStockMarKetPrice(CWnd* control, int code);

// The futures and option price types into a "CVkPriceHSpinEdit", "CVkPriceHSpinEdit2" or
// "CVkPriceVSpinEdit2"; other classes are left alone. Arbitrage: 1 2 3 4 5 d e.
ZRCTRLS_API void VKUI_InitArbitragePrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitCffexOPrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitDecOPrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitGFEXOPrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitIneFPrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitShfeFPrice(CWnd* edit);
// 1 2 3 5 4 j d e i.
ZRCTRLS_API void VKUI_InitShfeOptionPrice(CWnd* edit);
// 1 2 3 4 5 9 a b c d e.
ZRCTRLS_API void VKUI_InitCffexFPrice(CWnd* edit);
// 1 2 3 4 5 6 d e.
ZRCTRLS_API void VKUI_InitCZCEFPrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitDecFPrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitDefaultPrice(CWnd* edit);
ZRCTRLS_API void VKUI_InitGFEXFPrice(CWnd* edit);
// By the exchange code: 0 the short list 1 2 3 4 5; '1' '2' '4' '8' '9' 'c' 'e' 'f'
// arbitrage; '7' CFFEX futures; 'a' 1 2 3 5 4; any other CZCE futures.
ZRCTRLS_API void VKUI_InitFuturePrice(CWnd* edit, unsigned exchangeCode);

// Selects the first item carrying `itemData`, else the first item.
ZRCTRLS_API void VKUI_ChangeHedge(CComboBox* combo, int itemData);
}
