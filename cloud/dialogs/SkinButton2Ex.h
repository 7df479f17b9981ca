// CSkinButton2Ex: the cloud service dialog's large buttons. A frame picture drawn over the whole
// button and the button's own picture drawn into its picture rectangle, both strips of state
// frames (normal, hover, pressed), and the text under the picture in the state's font and
// colour. The pictures are borrowed. UI thread only.
#pragma once

#include <array>

#include "controls/SkinButton2.h"

namespace zrcloud {

class CSkinButton2Ex : public CSkinButton2 {
public:
    CSkinButton2Ex();
    ~CSkinButton2Ex() override;

    // The picture drawn into the picture rectangle; frame counts below 1 count as 1.
    void SetBgImageInfo(Gdiplus::Image* image, int frames);
    void SetFrameImage(Gdiplus::Image* image, int frames);
    void SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetTextColor(COLORREF colour) { SetTextColor(colour, colour, colour); }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    RECT m_rcPicture {};

    // The frame a state shows of a strip of `frames`; -1 for a state that shows none.
    static int FrameOf(UINT state, int frames);

private:
    Gdiplus::Image* m_picture { nullptr };
    int m_pictureFrames { 1 };
    Gdiplus::Image* m_frame { nullptr };
    int m_frameFrames { 1 };
    std::array<COLORREF, 3> m_textColours {};  // normal, hover, pressed
};

}  // namespace zrcloud
