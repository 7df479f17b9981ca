// A working cloud condition order of the active trade account on its contract's chart: a line
// at the trigger price (or the benchmark, or the monitored start price) with a label of the
// condition, direction, offset and volume, a "条件" tag and a "删除" button. The button deletes
// the order ("DeleteConditionOrder"), a drop moves it after a confirmation
// ("DragAndModifyDrawLineConditionOrder" or "ModifyProfitLossConditionOrder", with a 2501 log
// line), a click with the draw-line order eraser ends it ("EndDrawLineOrder"). The instructions
// belong to the trade add-in; the line never moves itself.
//
// User-interface thread, under the manager's lock.
#pragma once

#include <string>

#include "charts/tradelines/TradeLine.h"

class CConditionLine : public CTradeLine {
public:
    explicit CConditionLine(TradeLineMgr* mgr);

    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    void SetData(const Json::Value& data) override;
    int OnMouseMove(UINT flags, POINT point, int& kind) override;
    void OnDelete() override;
    bool OnDropAtPrice(double price) override;
    bool OnLabelClick(POINT point) override;

    std::wstring GetPriceText();
    std::wstring GetOperator();
    std::wstring GetDirection();
    std::wstring GetVolumeText();
    std::wstring GetSubType();
    std::wstring GetOffsetLabel();
    std::wstring GetChangePercentText(double price);
    std::wstring GetChangePercentLabel(double price);
    void EndDrawLineOrder();

    // The label of the last drawing.
    const std::wstring& LastLabel() const { return m_lastLabel; }
    // The row of the last drawing.
    int LastRow() const { return m_lastRow; }

private:
    // The change of `price` against the benchmark in percent; false when there is none.
    bool ChangePercent(double price, double& percent);
    // The idle line's condition text (extended in `condition`) and price from the record; a
    // percentage order (103, 203) keeps its benchmark's name and has its price from the quote.
    double IdleCondition(int flag, int choice, const std::wstring& direction, std::wstring& condition);
    // The idle line's price in this drawing.
    double IdlePrice();
    std::wstring DraggedCondition(double price, int flag, int choice, const std::wstring& direction);
    std::wstring LabelOf(const std::wstring& op, const std::wstring& condition, const std::wstring& direction);
    // "ConditionID" as an integer; false when it is absent or of another type.
    bool ConditionNumber(int& id);
    // The instruction with {"ConditionID", "BindID"} of this order and the active account.
    void SendOrderInstruction(const wchar_t* instruction);

    int m_dragRow { 0 };
    std::wstring m_lastLabel;
    int m_lastRow { 0 };
    // What the record says, read when it is set: a repaint reads no record.
    std::wstring m_direction;
    int m_flag { 0 };
    int m_choice { 0 };
    std::wstring m_benchmark;
    std::wstring m_idleCondition;
    double m_idlePrice { 0 };
    std::wstring m_idleLabel;
};

// Log texts of the trade lines are cut at this many characters.
inline constexpr std::size_t TradeLineLogTextLimit = 1023;
std::wstring CutTradeLineLogText(std::wstring text);
