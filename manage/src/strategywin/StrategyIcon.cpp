#include "manage/strategywin/StrategyIcon.h"

#include <array>
#include <cstdint>

#include "manage/strategywin/StrategyHtmlTip.h"
#include "platform/afx/afxres.h"

// The pictures' pixels, written at build time (see manage/cfg/icons/draw_strategy_icon.py).
namespace Veko::Strategy::IconPixels {
extern const std::uint32_t Size16[256];
extern const std::uint32_t Size21[441];
extern const std::uint32_t Size32[1024];
}  // namespace Veko::Strategy::IconPixels

namespace Veko::Strategy {

namespace {

platform::PixelBuffer Picture(int size, const std::uint32_t* pixels)
{
    platform::PixelBuffer picture;
    picture.width = size;
    picture.height = size;
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(size) * size);
    return picture;
}

const std::array<platform::PixelBuffer, 3>& Pictures()
{
    static const std::array<platform::PixelBuffer, 3> pictures { Picture(16, IconPixels::Size16),
                                                                 Picture(21, IconPixels::Size21),
                                                                 Picture(32, IconPixels::Size32) };
    return pictures;
}

}  // namespace

const platform::PixelBuffer* StrategyIconPicture(int size)
{
    for (const platform::PixelBuffer& picture : Pictures())
        if (picture.width == size) return &picture;
    return nullptr;
}

void RegisterStrategyIcon()
{
    CModuleResources& resources = AfxGetStaticResources();
    for (const platform::PixelBuffer& picture : Pictures())
        resources.Add(AfxResourceKind::Icon, IconSizeName(StrategyIconId, picture.width).c_str(), picture);
    resources.AddIcon(StrategyIconId, Pictures().back());
}

}  // namespace Veko::Strategy
