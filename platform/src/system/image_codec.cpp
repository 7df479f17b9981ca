#include "platform/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "bmp_codec.h"

namespace platform {
namespace {

using detail::AcceptableSize;

struct ObjectUnref {
    void operator()(void* p) const { g_object_unref(p); }
};
template <class T>
using GPtr = std::unique_ptr<T, ObjectUnref>;

bool StartsWith(std::string_view bytes, std::string_view head)
{
    return bytes.size() >= head.size() && bytes.substr(0, head.size()) == head;
}

PixelBuffer FromPixbuf(GdkPixbuf* pixbuf)
{
    if (!pixbuf || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return {};
    }
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    if (!AcceptableSize(width, height) || channels < (alpha ? 4 : 3)) return {};
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
    PixelBuffer image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const guchar* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guchar* p = row + static_cast<size_t>(x) * channels;
            const std::uint32_t a = alpha ? p[3] : 0xFF;
            image.pixels[static_cast<size_t>(y) * width + x] = (a << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
        }
    }
    return image;
}

struct SizeCheck {
    bool refused { false };
};

void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data)
{
    // A header that claims a huge image must not make the loader allocate it.
    if (!AcceptableSize(width, height)) {
        static_cast<SizeCheck*>(data)->refused = true;
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

PixelBuffer DecodeWithPixbuf(std::string_view bytes, const char* type)
{
    GError* error = nullptr;
    GPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(type, &error));
    if (!loader) {
        g_clear_error(&error);
        return {};
    }
    SizeCheck check;
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &check);
    const bool written = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                                 bytes.size(), &error);
    g_clear_error(&error);
    // Closing always runs, so a truncated image is finished (and rejected) here.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), &error);
    g_clear_error(&error);
    if (!written || !closed || check.refused) return {};
    return FromPixbuf(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

std::uint32_t Be32(std::string_view b, size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<unsigned char>(b[at + 1]) << 16) | (static_cast<unsigned char>(b[at + 2]) << 8) |
           static_cast<unsigned char>(b[at + 3]);
}

// The loaders hand out what they decoded of a cut file; we want all or nothing, so the
// chunks must run whole up to IEND.
bool PngIsComplete(std::string_view b)
{
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = Be32(b, at);
        if (length > b.size() - at - 12) return false;
        if (b.substr(at + 4, 4) == "IEND") return true;
        at += 12 + length;
    }
    return false;
}

// Scan data escapes 0xFF, so an end-of-image marker after the last scan header is the real
// end (a thumbnail in the header has its own scan and end markers before it).
bool JpegIsComplete(std::string_view b)
{
    const size_t scan = b.rfind("\xFF\xDA");
    const size_t end = b.rfind("\xFF\xD9");
    return scan != std::string_view::npos && end != std::string_view::npos && end > scan;
}

PixelBuffer DecodePng(std::string_view bytes)
{
    return PngIsComplete(bytes) ? DecodeWithPixbuf(bytes, "png") : PixelBuffer {};
}

bool SaveWithPixbuf(const PixelBuffer& image, const char* type, bool keepAlpha, int quality, std::string& out)
{
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height) return false;
    GPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, keepAlpha, 8, image.width, image.height));
    if (!pixbuf) return false;
    const int channels = keepAlpha ? 4 : 3;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    guchar* data = gdk_pixbuf_get_pixels(pixbuf.get());
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            guchar* q = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
            q[0] = static_cast<guchar>(p >> 16);
            q[1] = static_cast<guchar>(p >> 8);
            q[2] = static_cast<guchar>(p);
            if (keepAlpha) q[3] = static_cast<guchar>(p >> 24);
        }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    const std::string qualityText = std::to_string(quality < 1 ? 1 : quality > 100 ? 100 : quality);
    const bool saved = quality > 0 ? gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, type, &error, "quality",
                                                               qualityText.c_str(), nullptr)
                                   : gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, type, &error, nullptr);
    g_clear_error(&error);
    if (saved) out.assign(buffer, size);
    g_free(buffer);
    return saved;
}

}  // namespace

PixelBuffer DecodeImage(std::string_view bytes)
{
    if (StartsWith(bytes, "BM")) return detail::DecodeBmp(bytes);
    if (StartsWith(bytes, std::string_view("\0\0\1\0", 4)) || StartsWith(bytes, std::string_view("\0\0\2\0", 4))) {
        return detail::DecodeIco(bytes, DecodePng);
    }
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return DecodePng(bytes);
    if (StartsWith(bytes, "\xFF\xD8\xFF") && JpegIsComplete(bytes)) return DecodeWithPixbuf(bytes, "jpeg");
    return {};
}

PixelBuffer LoadImageFile(const std::string& utf8Path)
{
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > (512 << 20)) return {};
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) return {};
    return DecodeImage(bytes);
}

bool EncodeImage(const PixelBuffer& image, ImageFormat format, std::string& out, int jpegQuality)
{
    switch (format) {
    case ImageFormat::Bmp:
        out = detail::EncodeBmp(image);
        return !out.empty();
    case ImageFormat::Png:
        return SaveWithPixbuf(image, "png", true, 0, out);
    case ImageFormat::Jpeg:
        return SaveWithPixbuf(image, "jpeg", false, jpegQuality, out);
    }
    return false;
}

bool SaveImageFile(const PixelBuffer& image, ImageFormat format, const std::string& utf8Path)
{
    std::string bytes;
    if (!EncodeImage(image, format, bytes)) return false;
    // A new file beside the old one, renamed over it, so a failed save leaves the old image.
    const std::string temp = utf8Path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), utf8Path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

}  // namespace platform
