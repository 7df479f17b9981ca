// A parent that records the tab strip's WM_NOTIFY records and answers them, and a strip with
// plain fonts inside it.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "controls/CustomTab2.h"
#include "tabs_fixture.h"

namespace tabstest {

// A copy of one notification. The fields are the 32-bit integers that follow the NMHDR, in the
// sender's order.
struct Note {
    UINT code;
    HWND from;
    UINT_PTR id;
    std::vector<std::int32_t> fields;
};

class NotifySink : public CWnd {
public:
    std::vector<Note> notes;
    // Returned for each WM_NOTIFY, so a test sets it before the action that asks the parent.
    LRESULT answer { 0 };
    std::function<void(const Note&)> onNote;  // runs while the strip waits for the answer

    // Returns copies in order of arrival. The result is empty if the code never came, so tests
    // index it with at(), which throws instead of reading past the end.
    std::vector<Note> Of(UINT code) const
    {
        std::vector<Note> found;
        for (const Note& n : notes)
            if (n.code == code) found.push_back(n);
        return found;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        int fields = 0;
        // Tells how many integers follow the header for each code. An unlisted code gets 0, and
        // then nothing beyond the header is read.
        switch (header->code) {
        case CTN_SHEETMOVE: fields = 2; break;
        case CTN_SHEETSELECTED: fields = 1; break;
        case CTN_SHEETRBUTTONCLICK: fields = 3; break;
        case CTN_ADDSHEET: fields = 2; break;
        case CTN_MOUSEMOVE: fields = 3; break;
        case CTN_EXBTNCLICK: fields = 3; break;
        default: break;
        }
        Note note { header->code, header->hwndFrom, header->idFrom, std::vector<std::int32_t>(fields) };
        // The integers begin directly after the NMHDR. They are copied now because the sender's
        // record need not outlive the message.
        if (fields) std::memcpy(note.fields.data(), header + 1, fields * sizeof(std::int32_t));
        notes.push_back(note);
        // Passes the local copy, not an element of `notes`: the handler may cause another
        // notification, and that push_back could move the stored elements. The note is stored
        // first, so nested ones follow it.
        if (onNote) onNote(note);
        EXPECT_EQ(wParam, header->idFrom);
        return answer;
    }
};

// Republishes base members as public so that tests can compare sheet rectangles, widths and arrow
// state.
class ProbeTab : public CCustomTab2 {
public:
    using CCustomTab2::CCustomTab2;
    using CCustomTab2::m_addButton;
    using CCustomTab2::m_arrowsShown;
    using CCustomTab2::m_glyph;
    using CCustomTab2::m_nextArrow;
    using CCustomTab2::m_prevArrow;
    using CCustomTab2::m_sheetArea;
    using CCustomTab2::m_sheets;
};

// A negative height asks for a character height in pixels rather than a cell height.
inline LOGFONTW PlainFont(int height = -12)
{
    LOGFONTW font {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    std::wcscpy(font.lfFaceName, L"DejaVu Sans");
    return font;
}

// A horizontal strip 300 x 24 at (10, 10) of a recording parent.
class TabStrip : public Host {
protected:
    // The sink is created before the strip because it is its parent. The three states share one
    // font, so a sheet's text width does not change when it becomes active or hovered.
    TabStrip()
    {
        CCustomTab2::RegisterWindowClass();
        sink.Create(AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 400, 300 }, &host, 50);
        tab.SetFreeTextFont(PlainFont());
        tab.SetActiveTextFont(PlainFont());
        tab.SetMouseHoverTextFont(PlainFont());
        EXPECT_TRUE(tab.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 10, 10, 310, 34 }, &sink, 1113));
        hl::PumpUntilIdle();
    }

    void AddSheets(std::initializer_list<const wchar_t*> names, const Json::Value& value = Json::Value())
    {
        // The data string is built from the name, "data A" for sheet A, so a test can tell which
        // sheet it belongs to.
        for (const wchar_t* name : names) tab.AddTabSheet(name, std::wstring(L"data ") + name, value);
        hl::PumpUntilIdle();
    }
    // Joins the names in strip order, so a reordering can be checked against a single string.
    std::wstring Names() const
    {
        std::wstring all;
        for (const CustomTabSheet& s : tab.m_sheets) all += s.name;
        return all;
    }
    // The middle of a sheet, clear of its slanted edges.
    POINT Middle(int index) const
    {
        // Reads the current layout, so the sheets must have been laid out; AddSheets pumps
        // messages for that reason. The index is not checked.
        const RECT& r = tab.m_sheets[index].rect;
        return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    // Declared before the strip, so the strip is destroyed first and its parent object still
    // exists at that moment.
    NotifySink sink;
    ProbeTab tab { false };
};

}  // namespace tabstest
