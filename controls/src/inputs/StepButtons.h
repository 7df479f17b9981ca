// What the version-1 spin edits share: the minus and plus pictures of the theme (three frames
// each: normal, hot, pressed), their layout by dock type, and the auto-repeat of a held
// button. Internal.
#pragma once

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrctrls {

// The theme's step pictures, owned. Without a picture a button is 20 pixels wide and as high
// as the control, and draws the plain glyph instead.
class StepPictures {
public:
    StepPictures();
    ~StepPictures();
    StepPictures(const StepPictures&) = delete;
    StepPictures& operator=(const StepPictures&) = delete;

    // Scaled width of one frame; 0 means as wide as the default.
    int ButtonWidth() const { return m_width; }
    int ButtonHeight() const { return m_height; }
    // Frame 0 normal, 1 hot, 2 pressed of the button's picture, stretched over it.
    void Draw(HDC dc, const RECT& button, bool plus, int frame, COLORREF border) const;

    static constexpr int FrameCount = 3;
    static constexpr int DefaultWidth = 20;

private:
    HBITMAP m_down;
    HBITMAP m_up;
    int m_width { DefaultWidth };
    int m_height { 0 };
};

// Dock type 0 both buttons at the left, 1 minus left and plus right, others both at the
// right; the edit takes the rest from y = 1 to h - 1.
void LayoutStepButtons(int dockType, int b, const RECT& client, RECT& down, RECT& up, RECT& edit);

// A held button steps at once, again when timer 1 (100 ms) has started timer 2, and at each
// 50-ms tick of timer 2 until it stops.
class StepRepeat {
public:
    static constexpr UINT_PTR DelayTimer = 1;
    static constexpr UINT_PTR RepeatTimer = 2;

    void Start(HWND hwnd, int direction);
    // The direction to step for this timer, 0 for none.
    int OnTimer(HWND hwnd, UINT_PTR id);
    void Stop(HWND hwnd);
    bool Active() const { return m_direction != 0; }

private:
    int m_direction { 0 };
};

// The two picture step buttons of a version-1 spin edit, over the fields the control keeps:
// a press marks a button, steps at once and repeats while held; hot tracking is decided by
// the first move after the pointer enters.
class HeldStepButtons {
public:
    HeldStepButtons(RECT& up, RECT& down, int& upPressed, int& downPressed, int& state, bool& tracked,
                    StepRepeat& repeat)
        : up(up), down(down), upPressed(upPressed), downPressed(downPressed), state(state), tracked(tracked),
          repeat(repeat)
    {
    }

    // +1 or -1 for a press on a button widened by one pixel left and right, which it marks
    // pressed; 0 elsewhere.
    int Press(HWND hwnd, POINT point);
    // Starts the repeat and takes the capture.
    void Hold(HWND hwnd, int direction);
    // Ends the repeat after a release: state hot, capture released.
    void Release(HWND hwnd);
    // Ends a repeat whose release will never come (the capture went elsewhere).
    void Cancel(HWND hwnd);
    void FirstMove(HWND hwnd, POINT point);
    void Leave(HWND hwnd);
    // The buttons' picture frames, double-buffered; the minus button's area first filled
    // white when asked.
    void Paint(HWND hwnd, const StepPictures& pictures, COLORREF border, bool whiteUnderMinus);

private:
    RECT& up;
    RECT& down;
    int& upPressed;
    int& downPressed;
    int& state;
    bool& tracked;
    StepRepeat& repeat;
};

}  // namespace zrctrls
