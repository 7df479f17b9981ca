/*
 * Holds one replaceable function that makes screen toolbars; while none is set, MakeScreenToolbar
 * returns null.
 */
#include "frame/screens/ScreenToolbarMaker.h"

#include <atomic>

#include "platform/afx/afxwnd.h"

namespace {

std::atomic<ScreenToolbarMaker> g_maker { nullptr };

}  // namespace

// Returns the previous maker, so a caller can put it back.
ScreenToolbarMaker SetScreenToolbarMaker(ScreenToolbarMaker maker) { return g_maker.exchange(maker); }

std::unique_ptr<CWnd> MakeScreenToolbar(CWnd* screen, int screenNumber)
{
    // Loaded once, so a concurrent change cannot make it null between test and call.
    const ScreenToolbarMaker maker = g_maker.load();
    return maker ? maker(screen, screenNumber) : nullptr;
}
