#include "combopanel/dock/PopOutTable.h"

#include <utility>

namespace vktframe {

PopOutTable& PopOutTable::Instance()
{
    // Never destroyed: its windows must not outlive the window system at the process's exit.
    static PopOutTable* const table = new PopOutTable();
    return *table;
}

PopOutRecord* PopOutTable::Find(const CVekoForm* frame)
{
    const auto found = m_records.find(frame);
    return found == m_records.end() ? nullptr : &found->second;
}

PopOutRecord* PopOutTable::FindWindow(HWND window)
{
    if (!window) return nullptr;
    for (auto& [frame, record] : m_records)
        if (record.window && record.window->GetSafeHwnd() == window) return &record;
    return nullptr;
}

PopOutRecord& PopOutTable::Add(PopOutRecord record)
{
    const CVekoForm* frame = record.frame;
    return m_records.insert_or_assign(frame, std::move(record)).first->second;
}

void PopOutTable::Close(const CVekoForm* frame)
{
    const auto found = m_records.find(frame);
    if (found == m_records.end()) return;
    std::unique_ptr<CPopupDialogEx> window = std::move(found->second.window);
    const WNDPROC previous = found->second.previousProc;
    m_records.erase(found);
    if (!window || !window->GetSafeHwnd()) return;
    // The window's own procedure again: the pop-out procedure answers only windows on record.
    if (previous) ::SetWindowLongPtrW(window->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    ::SendMessageW(window->GetSafeHwnd(), WM_CLOSE, 0, 0);
    if (window->GetSafeHwnd()) window->DestroyWindow();
}

void PopOutTable::SetPoppedOut(const CVekoForm* frame, bool poppedOut)
{
    if (poppedOut)
        m_poppedOut.insert(frame);
    else
        m_poppedOut.erase(frame);
}

std::vector<CVekoForm*> PopOutTable::FramesOf(HWND owner) const
{
    std::vector<CVekoForm*> frames;
    for (const auto& [frame, record] : m_records)
        if (record.owner == owner) frames.push_back(record.frame);
    return frames;
}

std::vector<CVekoForm*> PopOutTable::AllFrames() const
{
    std::vector<CVekoForm*> frames;
    for (const auto& [frame, record] : m_records) frames.push_back(record.frame);
    return frames;
}

}  // namespace vktframe
