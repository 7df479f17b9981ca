// The bases of the trade operation dialogs: CVkDlgOperate2 (second generation, on CVkDlg2) and
// CVkDlgOperate (first generation, on CVkDlg). They keep the dialog's identity (menu entry,
// function text, account, work area), remember the requests and smart orders the dialog sent so
// that answers for other windows are filtered out, turn Tab, Enter, Up and Down into overridable
// operations, check a close against the closable position and announce a change of contract to
// the linked windows. No trading logic of their own.
//
// Threads: UI thread only; nothing is locked.
#pragma once

#include <map>
#include <string>

#include "controls/ControlsExport.h"
#include "controls/VkDlg.h"
#include "platform/afx/afxstr.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

class ZRCTRLS_API CVkDlgOperate2 : public CVkDlg2 {
    DECLARE_DYNAMIC(CVkDlgOperate2)

public:
    // The message numbers the filter tells apart.
    static constexpr long StepAnswerMsg = 58007020;
    static constexpr long SmartOrderNoticeMsg = 58007154;

    CVkDlgOperate2(UINT templateId, CWnd* parent);
    ~CVkDlgOperate2() override;

    // Identity, given by the owner.
    void SetMenuInfo(long menuId, const CString& text, DWORD data);
    void SetFuncStr(const wchar_t* text);
    CString GetFuncStr() const { return m_strFuncStr; }
    void SetExtStr(const wchar_t* text);
    void SetWorkArea(long area) { m_nWorkArea = area; }
    void SetAccountID(const Json::Value& account) { m_jsonOperAccount = account; }
    void SetAccountID(Json::Value& account, bool) { m_jsonOperAccount = account; }
    // A negative type leaves the one set before.
    void SetAccountType(long type);
    // The answer to UiVersionQueryMsg.
    void SetUIVersion(int version) { m_nUIVersion = version; }

    // Whether a close of `wanted` lots in `direction` ('0' buy, '1' sell) may go on against the
    // positions; `quantity` gets the lots to close. Beyond the closable total the user is asked
    // (default No) whether to close the total instead.
    bool ConfirmOverClose(const Json::Value& positions, int direction, int wanted, int& quantity);

    virtual void InitUI() {}
    virtual void InitWindow() {}
    // The trade background colour of the theme becomes the dialog's.
    virtual void InitParam();
    virtual void ResetWindow() {}
    virtual void SetHint() {}
    virtual void SleepAction() { m_bActive = false; }
    virtual int StartOperate() { return 0; }
    virtual void OnPreDestroy() {}
    virtual int KeyUpOrDown(unsigned) { return 0; }
    virtual void EnableOperate(int) {}
    virtual void GetOperateData(const Json::Value&) {}
    virtual void SetMenuFuncKey(const wchar_t* key);
    virtual void InitOrderParam(const Json::Value&) {}
    virtual void InitPopupOrderParam(const Json::Value&) {}
    virtual void KeyAddOrSubtract(unsigned) {}
    virtual int IsLastFocusBeforeOperate(long) { return 0; }
    // True when a centre message (id, [payload, payload2]) concerns this dialog.
    virtual bool OnSubVekoMsg(long id, const Json::Value& pair);
    virtual void ProcessAction(const std::wstring&, const Json::Value&, std::wstring&) {}
    virtual int ConfirmOperate(const Json::Value&, const Json::Value&, const Json::Value&) { return 0; }
    virtual void EraseReqNo(long number);
    virtual Json::Value GetReqNo(long number);
    // Kept under its "5" when that is above 0.
    virtual void SetReqNo(Json::Value& request);
    virtual void SyncPrice(const Json::Value&) {}
    virtual void SaveStrategyOrder(Json::Value& order);
    virtual void EraseStrategyOrder(const std::wstring& id);
    virtual Json::Value GetStrategyOrder(const std::wstring& id);
    virtual void ChangeStock(const Veko::STKPTR&, const Json::Value&) {}
    // Tells the linked windows of the new contract when the trade configuration wants linkage.
    virtual void CallStockChangeInstruct(const Veko::STKPTR& stock, const Json::Value& params);

    BOOL OnInitDialog() override;
    BOOL PreTansMsg(MSG* msg) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual DWORD GetGestureStatus(CPoint) { return 0; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COLORREF m_clrTradeBack { RGB(244, 244, 244) };
    int m_nUIVersion { 1 };
    HFONT m_hFirstFont {};
    HFONT m_hCtrlFont {};
    bool m_bActive { true };
    std::map<long, Json::Value> m_mapReqNo;
    Json::Value m_jsonOperAccount;
    std::map<std::wstring, Json::Value> m_mapStrategyOrders;
    CString m_strMenuFuncKey;
    CString m_strFuncStr;
    CString m_strMenuText;
    CString m_strExtStr;
    DWORD m_dwMenuData { 0 };
    long m_nMenuId { 0 };
    long m_nAccountType { -1 };
    long m_nWorkArea { 0 };

private:
    void MakeFonts();
};

class ZRCTRLS_API CVkDlgOperate : public CVkDlg {
    DECLARE_DYNAMIC(CVkDlgOperate)

public:
    CVkDlgOperate(UINT templateId, CWnd* parent);
    ~CVkDlgOperate() override;

    void SetMenuInfo(long menuId, CString text, DWORD data);
    void SetFuncStr(wchar_t* text);
    CString GetFuncStr() const { return m_strFuncStr; }
    void SetExtStr(wchar_t* text);
    void SetWorkArea(long area) { m_nWorkArea = area; }
    void SetAccountID(const Json::Value& account) { m_jsonOperAccount = account; }
    void SetAccountID(Json::Value& account, bool) { m_jsonOperAccount = account; }
    void SetAccountType(long type);

    virtual void InitParam() {}
    // The first-generation theme's trade background becomes the dialog's.
    virtual void InitUI();
    virtual void InitWindow() {}
    virtual void ResetWindow() {}
    virtual void SetHint() {}
    virtual int StartOperate() { return 0; }
    virtual int CheckOperateData() { return 0; }
    virtual int ConfirmOperate(const Json::Value&, const Json::Value&, const Json::Value&) { return 0; }
    virtual void ChangeStock(const Json::Value&) {}
    virtual void EnableOperate(int) {}
    virtual void KeyUpOrDown(unsigned) {}
    virtual void GetOperateData(const Json::Value&) {}
    virtual int IsLastFocusBeforeOperate(long) { return 0; }
    virtual void ProcessAction(std::wstring, const Json::Value&, std::wstring&) {}
    virtual void ActiveAction();
    virtual void SleepAction();
    virtual void InitOrderParam(const Json::Value&) {}
    virtual void InitPopupOrderParam(const Json::Value&) {}
    virtual void SetMenuFuncKey(wchar_t* key);
    virtual void SubscribeMsg() {}
    virtual void UnSubscribeMsg() {}
    // Announces the stock text through the "AnnounceStockChanged" instruction and a "Linkage"
    // function activity, while the linkage flag is set.
    virtual void CallStockChangeInstruct(std::wstring stockText);
    virtual void KeyAddOrSubtract(unsigned) {}
    // A message that reached the dialog as a window message: `id` becomes wParam and `pair` the
    // JSON lParam points at; then the same filter as CVkDlgOperate2::OnSubVekoMsg.
    virtual bool OnVekoMsg(unsigned wParam, long lParam, unsigned long& id, Json::Value*& pair);
    virtual void SetReqNo(Json::Value& request);
    virtual Json::Value GetReqNo(long number);
    virtual void EraseReqNo(long number);
    virtual void SaveStrategyOrder(Json::Value& order);
    virtual Json::Value GetStrategyOrder(std::wstring id);
    virtual void EraseStrategyOrder(std::wstring id);

    BOOL OnInitDialog() override;
    BOOL PreTansMsg(MSG* msg) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    COLORREF m_clrTradeBack { RGB(244, 244, 244) };
    bool m_bActive { true };
    bool m_bLinkage { true };
    std::map<long, Json::Value> m_mapReqNo;
    Json::Value m_jsonOperAccount;
    std::map<std::wstring, Json::Value> m_mapStrategyOrders;
    CString m_strMenuFuncKey;
    CString m_strFuncStr;
    CString m_strMenuText;
    CString m_strExtStr;
    DWORD m_dwMenuData { 0 };
    long m_nMenuId { 0 };
    long m_nAccountType { -1 };
    long m_nWorkArea { 0 };
};
