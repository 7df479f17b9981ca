/*
 * Keeps one image per path for the life of the process and hands out plain pointers that it goes
 * on owning, so callers must not delete them.
 */
#include "controls/ResourceMgr.h"

#include "platform/atlimage.h"
#include "theme/StraightImage.h"

using zrctrls::LoadStraight;
using zrctrls::Premultiply;

ResourceMgr& ResourceMgr::GetInstance()
{
    static ResourceMgr instance;
    return instance;
}

ResourceMgr::ResourceMgr()
{
    // The drawing layer's objects are made first, so that they outlive the images that the
    // cache deletes at exit.
    ::DeleteObject(::CreateSolidBrush(0));
}

ResourceMgr::~ResourceMgr()
{
    for (auto& [path, image] : m_images) delete image;
}

CImage* ResourceMgr::GetImage(const std::wstring& path, bool premultiplyAlpha, bool reload)
{
    const auto found = m_images.find(path);
    // The path alone is the key: a cached image comes back as it was first loaded, whatever
    // premultiplyAlpha says now.
    if (!reload && found != m_images.end()) return found->second;

    std::unique_ptr<CImage> image = LoadStraight(path);
    // A failed reload leaves the cached image in place.
    if (!image) return nullptr;
    if (premultiplyAlpha) Premultiply(*image);
    CImage* result = image.release();
    if (found != m_images.end()) {
        // Callers may still hold the old image, so it is kept aside instead of deleted.
        m_replaced.emplace_back(found->second);
        found->second = result;
    } else {
        m_images.emplace(path, result);
    }
    return result;
}
