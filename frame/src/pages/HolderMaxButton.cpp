// The cell's maximise button: its pictures, its place in the cell's top-right corner, its
// visibility by the cell's state, and the maximised state told to the window.
#include "frame/pages/ContentWindowHolder.h"

#include "controls/SkinButton.h"
#include "frame/main/LayoutTree.h"
#include "frame/theme/FrameTheme.h"
#include "platform/gdiplus.h"
#include "platform/winuser.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

constexpr const wchar_t* ButtonGroup = L"切分窗口资源";
// In index order: maximise, restore, active maximise, active restore, hover.
constexpr const wchar_t* DefaultPictures[] = { L"最大化", L"最小化", L"激活最大化", L"激活最小化", L"悬浮最大最小化" };
constexpr std::size_t MaximiseImage = 0;
constexpr std::size_t RestoreImage = 1;
constexpr std::size_t ActiveMaximiseImage = 2;
constexpr std::size_t ActiveRestoreImage = 3;
constexpr std::size_t HoverImage = 4;
constexpr int DefaultButtonSize = 14;
constexpr int CornerInset = 2;

Gdiplus::Bitmap* ImageAt(const std::vector<Gdiplus::Bitmap*>& images, std::size_t index)
{
    return index < images.size() ? images[index] : nullptr;
}

}  // namespace

void ContentWindowHolder::CreateMaxButton()
{
    m_maxButton = std::make_unique<CSkinButton>();
    if (::IsWindow(m_pageWindow)) m_maxButton->Create(L"最大化/还原", CWnd::FromHandle(m_pageWindow), MaxButtonId);
    const bool made = ::IsWindow(m_maxButton->GetSafeHwnd());
    if (made) {
        m_maxButton->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_maxButton->ShowWindow(SW_SHOW);
    }
    LoadDefaultButtonImages();
    if (made) {
        m_maxButton->SetBgImageInfo(ImageAt(m_buttonImages, MaximiseImage), 1);
        const COLORREF background = GetFrameColor(FrameColor::Background);
        m_maxButton->SetBGColor(background, background, background);
        m_maxButton->SetFocuseBgImage(ImageAt(m_buttonImages, HoverImage));
        m_maxButton->Invalidate();
        m_maxButton->SetTipMsg(L"最大化\r\n");
    }
    m_maximized = false;
}

void ContentWindowHolder::LoadDefaultButtonImages()
{
    m_buttonImages.clear();
    for (const wchar_t* name : DefaultPictures) m_buttonImages.push_back(GetSkinImage(ButtonGroup, name));
}

void ContentWindowHolder::LoadWindowButtonImages()
{
    const Unit unit = m_window ? m_window->GetTransientDataUnit(0) : Unit();
    if (!unit) return;
    std::wstring keys[4];
    {
        const Json::Value* data = unit->Lock();
        int i = 0;
        for (const wchar_t* key : { L"MaxBtnImagePath", L"MaxBtnImageName", L"RestoreBtnImagePath", L"RestoreBtnImageName" })
            keys[i++] = JsonGetWString(*data, key, L"");
        unit->Unlock();
    }
    m_buttonImages.clear();
    if (!keys[0].empty() && !keys[1].empty() && !keys[2].empty() && !keys[3].empty()) {
        Gdiplus::Bitmap* maximise = GetSkinImage(keys[0], keys[1]);
        Gdiplus::Bitmap* restore = GetSkinImage(keys[2], keys[3]);
        if (maximise && restore) m_buttonImages = { maximise, restore };
    }
    if (m_buttonImages.empty()) LoadDefaultButtonImages();
    UpdateMaxButton(false, false);
}

RECT ContentWindowHolder::ComputeButtonRect() const
{
    int width = DefaultButtonSize;
    int height = DefaultButtonSize;
    if (Gdiplus::Bitmap* reference = ImageAt(m_buttonImages, MaximiseImage)) {
        width = static_cast<int>(reference->GetWidth());
        height = static_cast<int>(reference->GetHeight());
    }
    width = ScaleX(width);
    height = ScaleY(height);
    return { m_cellRect.right - width - CornerInset, m_cellRect.top + CornerInset, m_cellRect.right - CornerInset,
             m_cellRect.top + CornerInset + height };
}

void ContentWindowHolder::UpdateMaxButton(bool noMove, bool relative)
{
    if (!m_maxButton || !::IsWindow(m_maxButton->GetSafeHwnd())) return;
    m_buttonRect = ComputeButtonRect();
    if (!noMove && m_window) {
        const int width = m_cellRect.right - m_cellRect.left;
        const int height = m_cellRect.bottom - m_cellRect.top - m_captionHeight;
        if (relative)
            m_window->Move(0, 0, width, height);
        else
            m_window->Move(m_cellRect.left, m_cellRect.top + m_captionHeight, width, height);
    }
    m_maxButton->MoveWindow(&m_buttonRect, TRUE);
    const COLORREF background = GetFrameColor(FrameColor::Background);
    m_maxButton->SetBGColor(background, background, background);

    const unsigned state = m_node ? m_node->state : 0;
    const bool active = (state & NodeFocused) != 0;
    Gdiplus::Bitmap* image = nullptr;
    if (!m_node || (state & NodePoppedOut)) {
        // The picture stays: the cell shows no button.
        if (!noMove) ShowMaxButton(false);
        return;
    }
    if (state & NodeMaximised) {
        image = active && ImageAt(m_buttonImages, ActiveRestoreImage) ? ImageAt(m_buttonImages, ActiveRestoreImage)
                                                                       : ImageAt(m_buttonImages, RestoreImage);
        if (!noMove) ShowMaxButton(true);
    } else if (active && ImageAt(m_buttonImages, ActiveMaximiseImage)) {
        image = ImageAt(m_buttonImages, ActiveMaximiseImage);
        if (!noMove) ShowMaxButton(true);
    } else {
        image = ImageAt(m_buttonImages, MaximiseImage);
    }
    m_maxButton->SetBgImageInfo(image, 1);
    m_maxButton->Invalidate();
}

void ContentWindowHolder::ShowMaxButton(bool show)
{
    if (!m_maxButton || !::IsWindow(m_maxButton->GetSafeHwnd())) return;
    const HWND button = m_maxButton->GetSafeHwnd();
    ::ShowWindow(button, show ? SW_SHOW : SW_HIDE);
    if (show) ::SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void ContentWindowHolder::ReloadButtonImages()
{
    LoadDefaultButtonImages();
    UpdateMaxButton(true, false);
    Repaint();
}

void ContentWindowHolder::SetMaximized(bool maximized)
{
    m_maximized = maximized;
    if (!m_window) return;
    TextMap params { { L"State", maximized ? L"MAX" : L"Normal" } };
    if (!m_undoTypes.empty()) params[L"PreWindow"] = m_undoTypes.back();
    m_window->DoCommand(L"MaximizeEvent", params);
}
