/*
 * Receives the message agent's messages for a multi-stock window and answers outside questions
 * about that window on its behalf. The object is registered with the agent from construction to
 * destruction, and OnAgentMsg sorts what arrives into repainting, queued work, cell activation and
 * chart synchronisation. The window is reached through m_owner, which Owner() casts anew at each
 * use, so an owner that is missing or of another type yields null. The query methods then answer
 * with defaults instead of failing.
 */
#include "charts/combo/MulComboUI.h"

#include <cstdint>
#include <memory>

#include "charts/combo/WMultiStockCombo.h"
#include "charts/kline/KLineMessages.h"
#include "platform/wingdi.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/value.h"
#include "sdk/window/ContentWindowI.h"

namespace zrgraph {

CMulComboUI::CMulComboUI() { GetWndMsgAgent()->AddReceiver(this); }

CMulComboUI::~CMulComboUI()
{
    // The agent must not keep a pointer to a destroyed receiver. It may be gone already at this
    // point, hence the test.
    if (WndMsgAgent* agent = GetWndMsgAgent()) agent->RemoveReceiver(this);
    ::ReleaseCapture();
    m_owner = {};
}

CWMultiStockCombo* CMulComboUI::Owner() const { return dynamic_cast<CWMultiStockCombo*>(m_owner.get()); }

std::wstring CMulComboUI::WindowMgrText() const
{
    // The conversion to the base comes before the cast to a number: with several bases the address
    // of that part can differ from this, and a reader turning the number back into a CMsgCustomer
    // pointer needs the base's own address.
    const CMsgCustomer* customer = this;
    return std::to_wstring(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(customer)));
}

void CMulComboUI::OnAgentMsg(UINT message, LPARAM lParam)
{
    switch (message) {
    case MulComboRepaintFramesMsg:
        PaintFrames();
        return;
    case MulComboQueuedMsg:
        RunQueued(Owner(), reinterpret_cast<MultiStockNotifyRecord*>(lParam));
        return;
    case MulComboActivateCellMsg:
        ActivateCell(HWND(static_cast<std::uint32_t>(lParam)));
        return;
    case MulComboShowInfoMsg:
        // lParam is the address of the sender's bool. Without an owner it is left untouched, so
        // the value the sender put there stands.
        if (CWMultiStockCombo* owner = Owner(); owner && lParam) *reinterpret_cast<bool*>(lParam) = owner->m_showInfo;
        return;
    case MulComboSyncChartsMsg:
        SyncCharts(lParam);
        return;
    case MulComboViewTypeMsg:
        // Any content window answers its type.
        if (m_owner && lParam) *reinterpret_cast<std::wstring*>(lParam) = m_owner->GetType();
        return;
    default:
        return;
    }
}

// Takes ownership of the record and of the value inside it, so both must have come from new and a
// record may be delivered once. A record without a value reaches the owner as a null JSON value.
void CMulComboUI::RunQueued(CWMultiStockCombo* owner, MultiStockNotifyRecord* record)
{
    if (!record) return;
    // The record is ours whether or not the owner is still there.
    std::unique_ptr<MultiStockNotifyRecord> held(record);
    std::unique_ptr<Json::Value> value(record->value);
    if (owner) owner->OnQueuedMsg(record->number, value ? *value : Json::Value());
}

void CMulComboUI::PaintFrames()
{
    CWMultiStockCombo* owner = Owner();
    // The parent must be tested, because GetDC on a null window gives the device context of the
    // whole screen and the frames would be painted there.
    if (!owner || !m_shown || !m_parent) return;
    HDC dc = ::GetDC(m_parent);
    if (!dc) return;
    for (CDlgTemplate* frame : owner->m_cellFrames)
        if (frame) frame->Paint(dc, nullptr);
    ::ReleaseDC(m_parent, dc);
}

void CMulComboUI::ActivateCell(HWND window)
{
    ::PostMessageW(m_parent, MulComboActivateCellMsg, 0, 0);
    CWMultiStockCombo* owner = Owner();
    if (!owner || !window) return;
    const auto& cells = owner->m_cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellWindows& cell = cells[i];
        // The handle may belong to the chart or to the info panel of a cell; either one activates
        // the whole cell.
        const bool matches = (cell.chart && cell.chart->GetHandle() == window) || (cell.info && cell.info->GetHandle() == window);
        if (!matches) continue;
        // The stock is stored here as well as in SetActiveCell, since that method skips a cell
        // that is active already and then writes nothing.
        if (const auto unit = owner->GetPersistentDataUnit(0); unit && cell.chart) {
            std::wstring stock;
            cell.chart->OnMsg(MultiStockStockTextMsg, reinterpret_cast<WPARAM>(&stock), 0);
            Json::Value* data = unit->Lock();
            (*data)[L"ActiveStock"] = stock;
            unit->Unlock();
        }
        owner->SetActiveCell(static_cast<int>(i));
        return;
    }
}

void CMulComboUI::SyncCharts(LPARAM lParam)
{
    CWMultiStockCombo* owner = Owner();
    const auto* record = reinterpret_cast<const KLineCrosshairLink*>(lParam);
    // The record is only borrowed: it is passed on as the WPARAM of each chart message and not
    // freed here. The sending chart is left out below, so its own position does not come back to
    // it.
    if (!owner || !record) return;
    // The trend and K-line charts' one record; a chart window's handle is its element's id.
    const HWND sender(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(record->sender)));
    // A copy: a chart taking over the record may change the cells.
    const std::vector<CellWindows> cells = owner->m_cells;
    for (const CellWindows& cell : cells)
        if (cell.chart && cell.chart->GetHandle() != sender)
            cell.chart->OnMsg(MulComboSyncChartsMsg, static_cast<WPARAM>(lParam), 0);
}

bool CMulComboUI::HasWindow() const { return Owner() != nullptr; }

std::uint16_t CMulComboUI::GetCurrentLayout()
{
    const CWMultiStockCombo* owner = Owner();
    return owner ? owner->m_layoutCode : DefaultLayoutCode;
}

std::optional<ButtonBarPages> CMulComboUI::GetPageInfo()
{
    const CWMultiStockCombo* owner = Owner();
    ButtonBarPages pages;
    if (!owner || !owner->GetPageInfo(pages.index, pages.count)) return std::nullopt;
    return pages;
}

std::wstring CMulComboUI::GetWindowType()
{
    const CWMultiStockCombo* owner = Owner();
    return owner ? owner->m_viewType : std::wstring();
}

Json::Value CMulComboUI::Do(const Json::Value& input)
{
    CWMultiStockCombo* owner = Owner();
    return owner ? owner->Do(input) : Json::Value();
}

HWND CMulComboUI::GetWindowHandle()
{
    const CWMultiStockCombo* owner = Owner();
    return owner ? owner->GetHandle() : HWND();
}

}  // namespace zrgraph
