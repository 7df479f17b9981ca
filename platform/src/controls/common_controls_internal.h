// Shared pieces of the list, tree, toolbar and date controls: their per-window state, the
// WM_NOTIFY records they send, and the calendar arithmetic the two date controls share.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "controls_internal.h"

namespace platform::controls {

// Like StateTable, but a handler keeps its state alive while it notifies the parent, which
// may destroy the control from inside the notification.
template <class T>
class SharedStateTable {
public:
    std::shared_ptr<T> Find(HWND hwnd)
    {
        auto it = Table().find(hwnd.value);
        return it == Table().end() ? nullptr : it->second;
    }
    std::shared_ptr<T> Create(HWND hwnd) { return Table()[hwnd.value] = std::make_shared<T>(); }
    void Erase(HWND hwnd) { Table().erase(hwnd.value); }

private:
    static std::unordered_map<std::uint32_t, std::shared_ptr<T>>& Table()
    {
        thread_local std::unordered_map<std::uint32_t, std::shared_ptr<T>> table;
        return table;
    }
};

// The window procedure of a control whose state lives in `table`: the state is made at
// WM_NCCREATE, dropped at WM_NCDESTROY, and kept alive while `handle` runs.
template <class T, class Handler>
LRESULT DispatchToState(SharedStateTable<T>& table, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, Handler&& handle)
{
    if (msg == WM_NCCREATE) table.Create(hwnd);
    if (msg == WM_NCCREATE || msg == WM_NCDESTROY) {
        const LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
        if (msg == WM_NCDESTROY) table.Erase(hwnd);
        return result;
    }
    const std::shared_ptr<T> state = table.Find(hwnd);
    if (!state) return DefWindowProcW(hwnd, msg, wp, lp);
    return handle(hwnd, *state, msg, wp, lp);
}

// Fills the record's header and sends it to the control's parent; 0 without a parent.
LRESULT SendNotify(HWND control, UINT code, NMHDR* header);
// The same to another window, as a drop-down reports to the control that owns it.
LRESULT SendNotifyTo(HWND target, HWND control, UINT code, NMHDR* header);
// A notification that is only its header (NM_CLICK, NM_RETURN...).
LRESULT SendPlainNotify(HWND control, UINT code);
// The parent's answer to one custom-draw stage; the record's header and stage are filled here.
LRESULT SendCustomDraw(HWND control, NMCUSTOMDRAW* record, DWORD stage);
// Draws `text` into `r` with the format, in the DC's font and colours.
void DrawCellText(HDC dc, std::wstring_view text, RECT r, UINT format);
int TextWidth(HDC dc, std::wstring_view text);
// The part of an item's text Windows shows: at most 259 characters; longer texts are kept whole.
// A view into `text`, so painting copies no cell.
std::wstring_view ShownText(const std::wstring& text);
std::wstring_view ShownText(std::wstring&&) = delete;
// Copies as much of `text` as fits, with the terminator, into a caller's buffer.
void CopyText(const std::wstring& text, LPWSTR out, int max);
SIZE ImageListSize(HIMAGELIST list);
// Rows a wheel message scrolls by (down positive), with the system's lines per notch.
int WheelRows(WPARAM wp);

// ---- Calendar arithmetic (proleptic Gregorian) ----
bool IsValidDate(const SYSTEMTIME& st);
bool IsValidTime(const SYSTEMTIME& st);
int DaysInMonth(int year, int month);
int DayOfWeek(int year, int month, int day);  // 0 Sunday
// Moves the date by whole days, keeping the time of day; the day of week is set.
SYSTEMTIME AddDays(const SYSTEMTIME& st, int days);
// Moves the date by whole months, the day clamped to the new month's length.
SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months);
SYSTEMTIME Today();
bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b);

LRESULT HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DateTimeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MonthCalProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace platform::controls
