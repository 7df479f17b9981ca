// DlgStrategyMgr: the strategy management window "\t策略管理平台": a filter by strategy type,
// a grid of the manager's instances (a check box, name, instrument, period, state, type) and
// the buttons 启动, 停止, 修改参数, 查看说明, 删除策略 and 载入更多策略. Modeless; made once by
// the manager, shown and centred on every request, hidden when closed. The manager's four
// instance notices refresh it.
//
// Threads: the notices arrive on the normal centre's workers; they only post window message
// 10000 (20000) to the dialog, and every refresh runs on the UI thread, as does all else.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "manage/strategywin/StrategyDialogFrame.h"
#include "sdk/window/MsgReceiver.h"

class CVekoGrid;

namespace Veko::Strategy {

inline constexpr UINT StrategyRefreshMsg = 10000;
inline constexpr WPARAM StrategyRefreshCode = 20000;

class DlgStrategyMgr : public CStrategyDialogFrame, public Kernel::MsgReceiver {
public:
    // One listed instance.
    struct Row {
        std::wstring stgyId;
        std::wstring name;
        std::wstring instrument;
        std::wstring period;
        std::uint8_t state { 0 };
        std::uint8_t type { 0 };
        std::uint8_t ticked { 0 };
    };
    static constexpr int AllTypes = 255;

    explicit DlgStrategyMgr(CWnd* parent = nullptr);
    ~DlgStrategyMgr() override;

    // Modeless, from template 2000.
    BOOL Create(CWnd* parent);

    const std::vector<Row>& Rows() const { return m_rows; }
    int Filter() const { return m_filter; }
    CVekoGrid& Grid() { return *m_grid; }
    int RefreshCount() const { return m_refreshes; }
    // The instance notices heard so far, on any thread.
    int NoticesHeard() const { return m_noticesHeard.load(); }

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnFilter(UINT id);
    afx_msg void OnStart();
    afx_msg void OnStop();
    afx_msg void OnEditParams();
    afx_msg void OnExplain();
    afx_msg void OnDelete();
    afx_msg void OnLoadMore();
    afx_msg void OnClose();
    afx_msg LRESULT OnRefreshMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Refresh(int filter);
    void ListRows(int filter);
    void BuildGrid();
    void CopyTicks();
    void UpdateButtons();
    void OnGridClick(int row, int col, bool headerBox);
    int TickedCount() const;
    const Row* FirstTicked() const;
    // The message box of a wrong selection.
    void Tell(const wchar_t* text);
    void ShowExplanation(const std::wstring& text);
    void ShowLoadStrategy();

    std::unique_ptr<CVekoGrid> m_grid;
    int m_filter { AllTypes };
    std::vector<Row> m_rows;
    int m_refreshes { 0 };
    std::atomic<int> m_noticesHeard { 0 };
};

}  // namespace Veko::Strategy
