// The contract combo box's type-ahead over 30,000 codes in 300 sub-groups ("r", then "rb")
// against a bare loop that upper-cases, searches and sorts the same codes; and the paint of an
// owner-drawn list of 1,000 items, every item drawn, and the open list window repainted whole.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "combos/StockSearch.h"
#include "controls/VkComboBox.h"
#include "platform/afx/afxwin.h"

namespace {

zrctrls::StockTables MakeTables()
{
    zrctrls::StockTables t;
    t.hasLevel3 = true;
    const wchar_t* groups[] = { L"R", L"C", L"S", L"中金" };
    for (int g = 0; g < 4; ++g) t.level1[groups[g]] = L"1";
    for (int s = 0; s < 300; ++s) {
        const std::wstring group = groups[s % 4];
        const std::wstring sub = (s % 3 == 0 ? L"rb" : s % 3 == 1 ? L"ru" : L"cu") + std::to_wstring(s);
        t.level2[group].push_back(sub);
        auto& codes = t.level3[sub];
        for (int c = 0; c < 100; ++c) codes.push_back(sub + L"_" + std::to_wstring(2400 + c));
    }
    return t;
}

void TypeAhead(benchmark::State& state)
{
    zrctrls::StockTables t = MakeTables();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zrctrls::SearchCodes(t, L"r", true));
        benchmark::DoNotOptimize(zrctrls::SearchCodes(t, L"rb", true));
    }
}
BENCHMARK(TypeAhead)->Unit(benchmark::kMillisecond);

// The least any search must do: upper-case every code, look for the text, sort the matches.
void BareLoop(benchmark::State& state)
{
    zrctrls::StockTables t = MakeTables();
    std::vector<const std::wstring*> all;
    for (const auto& [sub, codes] : t.level3)
        for (const std::wstring& c : codes) all.push_back(&c);
    for (auto _ : state) {
        for (const wchar_t* typed : { L"R", L"RB" }) {
            std::vector<std::wstring> found;
            std::wstring upper;
            for (const std::wstring* c : all) {
                upper = *c;
                for (wchar_t& ch : upper) ch = zrctrls::AsciiUpper(ch);
                if (upper.find(typed) != std::wstring::npos) found.push_back(*c);
            }
            std::sort(found.begin(), found.end());
            benchmark::DoNotOptimize(found);
        }
    }
}
BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond);

class PaintHost : public CWnd {};

void PaintOwnerDrawnList(benchmark::State& state)
{
    setenv("VEKO_HEADLESS", "1", 1);
    PaintHost host;
    host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU());
    CVkComboBox2 combo;
    combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 200, 300), &host, 1);
    for (int i = 0; i < 1000; ++i) combo.AddString((L"rb" + std::to_wstring(2400 + i)).c_str());
    HDC screen = ::GetDC(HWND());
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 20);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_COMBOBOX;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = dc;
    item.rcItem = RECT { 0, 0, 200, 20 };
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            item.itemID = static_cast<UINT>(i);
            item.itemState = i == 3 ? ODS_SELECTED : 0;
            combo.DrawItem(&item);
        }
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
}
BENCHMARK(PaintOwnerDrawnList)->Unit(benchmark::kMillisecond);

// The open drop list of 1,000 items invalidated whole and painted: its visible page, drawn by
// the combo box through its owner, and the list's frame and scroll bar.
void PaintOpenList(benchmark::State& state)
{
    setenv("VEKO_HEADLESS", "1", 1);
    PaintHost host;
    host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU());
    CVkComboBox2 combo;
    combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                 CRect(0, 0, 200, 300), &host, 1);
    for (int i = 0; i < 1000; ++i) combo.AddString((L"rb" + std::to_wstring(2400 + i)).c_str());
    combo.SetCurSel(500);
    combo.ShowDropDown(TRUE);
    COMBOBOXINFO info {};
    info.cbSize = sizeof info;
    combo.GetComboBoxInfo(&info);
    if (!info.hwndList || !::IsWindowVisible(info.hwndList)) {
        state.SkipWithError("the list did not open");
        return;
    }
    for (auto _ : state) ::RedrawWindow(info.hwndList, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    combo.ShowDropDown(FALSE);
}
BENCHMARK(PaintOpenList)->Unit(benchmark::kMillisecond);

}  // namespace
