// ResourceMgr: the process-wide cache of images loaded from files, so that a picture shared by
// many buttons is decoded once. It owns every image until the process ends; callers never
// delete them. UI thread only, no lock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"

class CImage;

class ZRCTRLS_API ResourceMgr {
public:
    // The one instance, made on first use.
    static ResourceMgr& GetInstance();

    // The cached image of `path`, or else the file loaded, premultiplied when asked, cached and
    // returned; `reload` always reads the file. Null, with the cache unchanged, when the file
    // is missing, empty or cannot be decoded.
    CImage* GetImage(const std::wstring& path, bool premultiplyAlpha, bool reload);

    ResourceMgr(const ResourceMgr&) = delete;
    ResourceMgr& operator=(const ResourceMgr&) = delete;

private:
    ResourceMgr();
    ~ResourceMgr();

    std::map<std::wstring, CImage*> m_images;
    // A reloaded path's earlier image: callers may still draw it.
    std::vector<std::unique_ptr<CImage>> m_replaced;
};
