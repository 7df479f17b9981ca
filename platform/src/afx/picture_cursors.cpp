// Icons and cursors from pictures that modules register in code, and LoadCursorW over them
// and the system cursors.
#include <algorithm>
#include <map>
#include <mutex>

#include "afx_internal.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxres.h"

namespace platform::afx {

HICON IconFromPicture(const platform::PixelBuffer& picture, bool cursor)
{
    if (picture.empty()) return HICON();
    CBitmap color;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the bitmap top-down, so its first row in memory is the top one.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    if (!color.Attach(::CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0)) || !bits) return HICON();
    // The copy length comes from the picture, so pixels must hold exactly width times height
    // values.
    std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<std::uint32_t*>(bits));
    ICONINFO icon;
    icon.fIcon = cursor ? FALSE : TRUE;
    icon.hbmColor = color;
    icon.hbmMask = color;
    return ::CreateIconIndirect(&icon);
}

HCURSOR SharedCursorFromPicture(const platform::PixelBuffer& picture)
{
    static std::mutex mutex;
    static std::map<const platform::PixelBuffer*, HCURSOR> made;
    std::lock_guard lock(mutex);
    // The key is the picture's address: a picture must stay in place while its cursor is in use,
    // and later changes to its pixels do not show. The lock also covers creation, so two threads
    // cannot make the same cursor twice. A failed attempt leaves the slot null and is tried again
    // next time.
    HCURSOR& slot = made[&picture];
    if (!slot) slot = IconFromPicture(picture, true);
    return slot;
}

}  // namespace platform::afx

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    constexpr DWORD kNameNotFound = 1814;  // ERROR_RESOURCE_NAME_NOT_FOUND
    if (!name) {
        ::SetLastError(kNameNotFound);
        return HCURSOR();
    }
    HCURSOR found;
    // Without an instance only numeric names are looked up; a string name falls through to the
    // error.
    if (!instance) {
        if (IS_INTRESOURCE(name)) found = platform::SystemCursor(reinterpret_cast<ULONG_PTR>(name));
    } else if (AFX_MODULE_STATE* state = platform::afx::ModuleStateOf(instance)) {
        if (const auto* picture = state->m_resources.Find<platform::PixelBuffer>(AfxResourceKind::Cursor, name))
            found = platform::afx::SharedCursorFromPicture(*picture);
    }
    if (!found) ::SetLastError(kNameNotFound);
    return found;
}
