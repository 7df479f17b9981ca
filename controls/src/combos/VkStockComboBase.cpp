/*
 * Lets the user reach a contract code by picking through nested lists or by typing part of it. A
 * click starts the pick at the groups; each choice then refills the same list with the next level
 * and reopens it, with m_nPickState recording the stage. Typing switches to the search in
 * SearchCodes instead. Refilling wipes the edit text, so both paths put it back afterwards, the
 * pick through a posted message. The m_bSecond flag, fixed at construction, selects between two
 * variants of this behaviour.
 */
#include <algorithm>

#include "combos/ComboPaint.h"
#include "combos/StockSearch.h"
#include "controls/VkStockCombox.h"
#include "platform/wincaret.h"

using zrctrls::StockTables;

IMPLEMENT_DYNAMIC(CVkStockComboBase, CComboBox)

BEGIN_MESSAGE_MAP(CVkStockComboBase, CComboBox)
    ON_WM_LBUTTONDOWN()
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnCbnDropdown)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnCbnSelChange)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnCbnEditChange)
END_MESSAGE_MAP()

CVkStockComboBase::CVkStockComboBase(bool secondGeneration, HFONT font)
    : m_bSecond(secondGeneration), m_tables(std::make_unique<StockTables>())
{
    // Attach takes ownership, so the caller must not delete the font it passed.
    m_font.Attach(font);
}

CVkStockComboBase::~CVkStockComboBase() = default;

BOOL CVkStockComboBase::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CComboBox::Create(style, rect, parent, id);
}

void CVkStockComboBase::SetLevel1(Names level1) { m_tables->level1 = zrctrls::CopyInOrder<zrctrls::CodeNames>(level1); }
void CVkStockComboBase::SetLevel2(Lists level2) { m_tables->level2 = zrctrls::CopyInOrder<zrctrls::CodeLists>(level2); }
void CVkStockComboBase::SetLevel4(Lists level4) { m_tables->level4 = zrctrls::CopyInOrder<zrctrls::CodeLists>(level4); }

void CVkStockComboBase::SetLevel3(Lists level3)
{
    m_tables->level3 = zrctrls::CopyInOrder<zrctrls::CodeLists>(level3);
    // Set even for an empty table, and kept by Clear: it records that a third level was supplied,
    // not that it has entries.
    m_tables->hasLevel3 = true;
}

void CVkStockComboBase::Clear()
{
    m_tables->level1.clear();
    m_tables->level2.clear();
    m_tables->level4.clear();
    if (m_tables->hasLevel3) m_tables->level3.clear();
}

LRESULT CVkStockComboBase::OnSetComboxText(WPARAM, LPARAM)
{
    ::SetWindowTextW(m_hWnd, m_strRemembered.c_str());
    return 0;
}

void CVkStockComboBase::OnLButtonDown(UINT, CPoint)
{
    // Must precede Default, which opens the list and thereby runs OnCbnDropdown while this call is
    // still in progress.
    m_nPickState = StockPickPressed;
    Default();
}

void CVkStockComboBase::SendFontToList()
{
    COMBOBOXINFO info;
    if (zrctrls::ComboInfo(m_hWnd, info) && info.hwndList)
        ::SendMessageW(info.hwndList, WM_SETFONT, static_cast<WPARAM>(m_font.GetSafeHandle().value), TRUE);
}

void CVkStockComboBase::FillList(const std::vector<std::wstring>& entries, bool insert)
{
    ResetContent();
    int at = 0;
    for (const std::wstring& e : entries) {
        // InsertString keeps the given order even in a sorted combo; AddString lets such a combo
        // choose the place.
        if (insert) InsertString(at++, e.c_str());
        else AddString(e.c_str());
    }
}

void CVkStockComboBase::OnCbnDropdown()
{
    if (m_nPickState == StockPickPressed) {
        SendFontToList();
        // Taken before FillList, whose ResetContent also clears the edit field. OnSetComboxText
        // reuses it after later picks.
        m_strRemembered = zrctrls::ComboText(m_hWnd);
        std::vector<std::wstring> groups;
        groups.reserve(m_tables->level1.size());
        for (const auto& entry : m_tables->level1) groups.push_back(entry.first);
        FillList(groups, true);
        ::SetWindowTextW(m_hWnd, m_strRemembered.c_str());
    } else if (m_nPickState == StockPickTyping) {
        ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    }
}

BOOL CVkStockComboBase::OnCbnSelChange()
{
    // CBN_SELCHANGE arrives before the edit field shows the new choice. Setting the same selection
    // again updates it, so that ComboText reads the picked entry.
    SetCurSel(GetCurSel());
    const std::wstring picked = zrctrls::ComboText(m_hWnd);
    SendFontToList();
    StockTables& t = *m_tables;
    if (m_nPickState == StockPickPressed) {
        if (!m_bSecond) ResetContent();
        const auto found = t.level2.find(picked);
        if (found != t.level2.end()) {
            zrctrls::SortUtf16(found->second);
            FillList(found->second, true);
            // The state must change before ShowDropDown, which triggers OnCbnDropdown: still in
            // the pressed state, that would refill the list with groups.
            m_nPickState = StockPickSecond;
            ShowDropDown(TRUE);
            // Posted rather than called, so the text is restored after the control has finished
            // handling the selection.
            PostMessage(RestoreMessage());
        }
    } else if (m_nPickState == StockPickSecond && t.Level3() && !t.level3.empty()) {
        const auto found = t.level3.find(picked);
        if (found != t.level3.end()) {
            zrctrls::SortUtf16(found->second);
            FillList(found->second, true);
            PostMessage(RestoreMessage());
            m_nPickState = StockPickThird;
            ShowDropDown(TRUE);
            PostMessage(RestoreMessage());
        } else if (!m_bSecond) {
            FillList({ picked }, false);
            SetCurSel(0);
        }
    } else if (m_nPickState == StockPickThird && !m_bSecond && !t.level4.empty()) {
        // An empty Level-4 list names no final text.
        const auto found = t.level4.find(picked);
        if (found != t.level4.end() && !found->second.empty()) {
            FillList({ found->second.front() }, false);
            SetCurSel(0);
        }
    }
    // FALSE lets the parent window receive the notification as well.
    return FALSE;
}

BOOL CVkStockComboBase::OnCbnEditChange()
{
    // Set first, so that opening the list below does not make OnCbnDropdown replace the matches
    // with groups.
    m_nPickState = StockPickTyping;
    StockTables& t = *m_tables;
    if (!t.level4.empty()) return FALSE;
    const std::wstring typed = zrctrls::ComboText(m_hWnd);
    if (typed.empty()) return FALSE;
    COMBOBOXINFO info;
    // The caret is read before ResetContent clears the edit field. The end of the text serves when
    // the edit control cannot be found, and for the first generation in every case.
    int caret = static_cast<int>(typed.size());
    if (zrctrls::ComboInfo(m_hWnd, info) && info.hwndItem)
        caret = HIWORD(static_cast<DWORD>(::SendMessageW(info.hwndItem, EM_GETSEL, 0, 0)));
    if (!m_bSecond) caret = static_cast<int>(typed.size());

    std::size_t found = 0;
    if (!t.level2.empty()) {
        ResetContent();
        zrctrls::TypeAhead result = zrctrls::SearchCodes(t, typed, m_bSecond);
        if (result.exact) {
            // The first generation shows what it found before the match; the second nothing.
            if (!m_bSecond)
                for (const std::wstring& c : result.candidates) AddString(c.c_str());
            ShowDropDown(FALSE);
            ::SetWindowTextW(m_hWnd, result.exact->c_str());
            // An exact match differs in case at most, so the typed length covers the whole code
            // and selects all of it.
            SetEditSel(0, static_cast<int>(typed.size()));
            return FALSE;
        }
        if (m_bSecond) SendMessage(WM_SETREDRAW, FALSE);
        for (const std::wstring& c : result.candidates) AddString(c.c_str());
        if (m_bSecond) SendMessage(WM_SETREDRAW, TRUE);
        found = result.candidates.size();
    }
    if (!m_bSecond && found > 0) {
        // Selecting the first match overwrites the edit field, which is why the typed text and
        // caret are put back at the end.
        SetCurSel(0);
        ShowDropDown(TRUE);
    } else {
        ShowDropDown(FALSE);
    }
    ::SetWindowTextW(m_hWnd, typed.c_str());
    SetEditSel(caret, caret);
    return FALSE;
}
