// The frame's instruction table: the 81 records in the order the instruction service lists
// them, each with the action Execute takes for it.
#pragma once

#include <iterator>
#include <span>

enum class FrameAction {
    Later,        // an operation of the frame's pages, bars, windows or screens, not built yet
    None,         // recognised; nothing is done
    Dialog,       // a modal dialog of the frame
    Notice,
    TopMost,
    FullScreen,
    Split,        // a window-splitting command to the page desktop
    TestTradeOff,
    TestLoadBlocks,
    TestLoadVmap,
    Page,         // a page or navigation instruction
    Screen,       // a screen instruction
    FrameWindow,  // a frame-window instruction: bar cells, the focused cell's type, exit
    Bar,          // a bar or theme instruction
    Content,      // a content-window, trade or web instruction
};

struct FrameInstructRow {
    const wchar_t* instruct;
    const wchar_t* name;
    const wchar_t* description;
    bool searchable;
    FrameAction action;
};

std::span<const FrameInstructRow> FrameInstructTable();
// The row of the name, compared exactly; null for none.
const FrameInstructRow* FindFrameInstruct(const wchar_t* name);
