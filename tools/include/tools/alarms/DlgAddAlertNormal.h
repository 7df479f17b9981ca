// CDlgAddAlertNormal (template 20006): the price alarm of one ordinary contract, added (mode 0)
// or changed (mode 1). It shows the contract with a small live quote, five limits each switched
// by its box, and the sound; 确定 hands the limits to the condition-order requests and waits for
// the cloud's answer (40098), which it shows before it closes.
//
// Quotes come on the quote workers: the subscriber only queues the contract (once while it is
// queued) and posts 40007, so a burst of pushes is drawn once on the window's thread.
//
// Threads: the user-interface thread, but for the subscriber's callback.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/window/QuoteSubscriber.h"
#include "sdk/window/SolePool.h"
#include "controls/VkColorStatic.h"
#include "controls/VkImageButton2.h"
#include "tools/shell/AmountEdit.h"

namespace zrtools {

// The five limits in their order: record key, box, input.
struct AlarmLimit {
    const wchar_t* key;
    int box;
    int input;
    bool price;  // shown with the item's decimals, kept as a real number
};
inline constexpr AlarmLimit AlarmLimits[] = {
    { L"PriceUpLimit", 20009, 20017, true },   { L"PriceDownLimit", 20010, 20018, true },
    { L"CurVolUpLimit", 20011, 20019, false }, { L"VolumeUpLimit", 20012, 20020, false },
    { L"AmountUpLimit", 20013, 20021, false },
};

// The condition set a record chose: ConditionList[ConditionChoiced − 1]; null when the choice is
// out of range.
Json::Value ChosenConditions(const Json::Value& record);
// The leading number of a typed text, 0 without one.
double LeadingValue(const std::wstring& text);

class CDlgAddAlertNormal : public CDialog {
public:
    static constexpr int TemplateId = 20006;
    static constexpr UINT QuoteArrivedMsg = 40007;
    static constexpr UINT CloudAnswerMsg = 40098;
    static constexpr int CodeId = 20056, NameId = 13004;
    static constexpr int NowId = 32784, ChangeId = 32783, PercentId = 32785, VolumeId = 32786;
    static constexpr int SoundId = 20023, ListenId = 20022, BrowseId = 20015;
    static constexpr int InputLimit = 9;

    class MyQuoteSubscriber : public Veko::Kernel::QuoteSubscriber {
    public:
        void SetWindow(HWND window);
        void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
        void OnRequestData(const Veko::DataKey*, const Json::Value&) override {}
        void OnSeriesData(const Veko::DataKey*, const Json::Value&) override {}
        void OnText(const std::wstring*, const Json::Value&) override {}
        void OnRecord(const Veko::STKPTR*, const Json::Value&) override {}
        bool Take(Veko::STKPTR& stock) { return m_pending.Take(stock); }

    private:
        std::atomic<std::uint32_t> m_window { 0 };
        CSolePool<Veko::STKPTR> m_pending;
    };

    explicit CDlgAddAlertNormal(const Json::Value& alarm, CWnd* parent = nullptr);
    ~CDlgAddAlertNormal() override;

    static const platform::DialogTemplate& Template();
    void SetAlarm(const Json::Value& alarm) { m_alarm = alarm; }
    void SetStock(const Veko::STKPTR& stock) { m_stock = stock; }
    void SetCaption(const std::wstring& caption) { m_caption = caption; }
    int m_mode { 0 };

    // What 确定 hands on, from the boxes and inputs as they are.
    Json::Value BuildAlarm();
    Veko::Utility::Handle<MyQuoteSubscriber> Subscriber() const { return m_subscriber; }
    // The drawn texts of a quote cell: its label and its value.
    std::wstring CellText(int id, int index);
    int Refreshes() const { return m_refreshes; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBox(UINT id);
    afx_msg void OnListen();
    afx_msg void OnBrowse();
    afx_msg LRESULT OnQuoteArrived(WPARAM, LPARAM);
    afx_msg LRESULT OnCloudAnswer(WPARAM id, LPARAM answer);
    DECLARE_MESSAGE_MAP()

private:
    void LoadConditions();
    void RefreshQuote();
    COLORREF ThemeColour(const wchar_t* name) const;

    Json::Value m_alarm;
    Veko::STKPTR m_stock;
    std::wstring m_caption;
    std::wstring m_conditionOrderUrl;
    int m_changeMode { 1 };
    std::map<std::wstring, COLORREF> m_colours;
    Veko::Utility::Handle<MyQuoteSubscriber> m_subscriber;
    CAmountEdit m_inputs[5];
    CVkColorStatic2 m_cells[4];
    CVkImageButton2 m_listen;
    int m_refreshes { 0 };
};

}  // namespace zrtools
