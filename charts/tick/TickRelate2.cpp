// The trade lines' view of the tick chart.
#include <cmath>
#include <cstdlib>

#include "charts/component/ChartHelpers.h"
#include "charts/tick/TickGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "platform/format.h"
#include "platform/winuser.h"

int CTickRelate2::GetTopOffset() { return m_chart->Model().topMargin; }

void CTickRelate2::GetMainRect(RECT* rect)
{
    if (rect) *rect = m_chart->PriceAreaRect();
}

void CTickRelate2::GetPriceAreaRect(RECT* rect) { GetMainRect(rect); }

// The result is in screen coordinates, which ClipCursor needs when TradeLineConfineCursor passes
// the rectangle on.
void CTickRelate2::GetMainRectOnScreen(RECT* rect)
{
    if (!rect) return;
    *rect = m_chart->PriceAreaRect();
    m_chart->RectToHost(rect);
    // The rectangle is converted as its two corner points. Without a host window it stays as
    // RectToHost left it.
    if (HWND host = GetHwnd()) MapWindowPoints(host, HWND(), reinterpret_cast<POINT*>(rect), 2);
}

HWND CTickRelate2::GetHwnd() { return m_chart->GetHost() ? m_chart->GetHost()->hwnd : HWND(); }

// Multiplies the price text by the price factor: with a factor of 2, "10.5" becomes "21.000000". A
// factor within 1e-8 of 1 leaves the text untouched, with its own number of decimals.
void CTickRelate2::GetCursorPriceText(std::wstring& text)
{
    text = m_chart->PriceText();
    const double factor = GetPriceFactor();
    if (std::fabs(factor - 1.0) <= 1e-8) return;
    // Only a text that reads as a number is scaled.
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    // wcstod leaves end at the start of the text when it finds no number there.
    if (end == text.c_str()) return;
    text = platform::FormatW(L"%f", value * factor);
}

std::shared_ptr<Veko::BaseItemData> CTickRelate2::GetStockInfo() { return m_chart->Item(); }

Veko::STKPTR CTickRelate2::GetStockKey() { return m_chart->Contract(); }

double CTickRelate2::GetPriceFactor() { return m_chart->UnitRate(); }

bool CTickRelate2::IsShowOrderLines() { return GetTickLineSwitches().orderLines == 1; }
bool CTickRelate2::IsShowPositionLines() { return GetTickLineSwitches().positionLines == 1; }
bool CTickRelate2::IsShowPositionProfit() { return GetTickLineSwitches().positionProfit == 1; }
bool CTickRelate2::IsShowConditionLines() { return GetTickLineSwitches().conditionLines == 1; }
bool CTickRelate2::IsShowStopLines() { return GetTickLineSwitches().stopLines == 1; }

void CTickRelate2::CloseMagnifier() { m_chart->magnifierHover = false; }

int CTickRelate2::GetLabelSideX() { return m_chart->LastAverageX(); }

void CTickRelate2::GetAxisLabelRect(RECT* rect)
{
    if (!rect) return;
    *rect = m_chart->LocalRect();
    // A right margin of 0 gives left equal to right, which DrawTradeLineBoxes takes to mean that
    // there is no axis strip.
    rect->left = rect->right - m_chart->Model().rightMargin;
}

bool CTickRelate2::IsShowLineDetails() { return m_chart->LineDetails(); }

CBaseUI* CTickRelate2::GetGraph() { return m_chart; }

// Takes the row from the magnifier when there is one and from the chart's cursor otherwise, then
// turns it into a price on the contract's tick.
double CTickRelate2::GetMagnifierPrice()
{
    CMagnifierI* magnifier = m_chart->Magnifier();
    const int y = magnifier ? magnifier->GetPoint().y : m_chart->Model().cursorY;
    const double rate = m_chart->GetPriceRate();
    double price = m_chart->Model().YToValue(y, false) / rate;
    const double tick = zrgraph::GetContractPriceTick(m_chart->Contract());
    // A tick of 0, or nearly 0, leaves nothing to round to.
    if (tick > 1e-8) zrgraph::RoundToTick(price, tick);
    return price;
}
