// The desktop backend's clipboard: our copies offered on the CLIPBOARD selection, and other
// programs' offers read on demand. GTK runs its main loop inside the reads; the backend's
// handlers only record input then, so no window procedure runs in them.
#include "desktop_links.h"

#if defined(VEKO_HAVE_GTK3)
#include <gdk/gdkx.h>

#include <mutex>
#include <optional>

#include "desktop_gtk.h"
#include "platform/codec.h"

namespace platform::desktop::gtk {
namespace {

// The number attached to each target in Publish; GTK hands it back to OnGet to tell which form a
// requester wants.
enum Target : guint { kText = 1, kImage = 2 };

// Copying an Offer copies the bare image pointer without taking a reference, so the single
// reference travels with the offer and just one holder may release it.
struct Offer {
    std::string text;  // UTF-8
    bool hasText { false };
    GdkPixbuf* image { nullptr };
};

// Offers made on other threads wait here for the UI thread.
std::mutex g_pendingLock;
// Holds the newest offer alone: a later one replaces it before it is published.
std::optional<Offer> g_pending;

// What OnGet serves. It outlives the loss of the selection, until the next Publish or
// StopClipboard releases it.
Offer g_offer;
bool g_owner = false;

GtkClipboard* Clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

bool OnUiThread() { return D().running && user::CurrentThreadId() == D().thread; }

// Resetting the struct drops the released pointer too, so a second call does nothing.
void ClearOffer(Offer& offer)
{
    if (offer.image) g_object_unref(offer.image);
    offer = Offer {};
}

// Turns 0xAARRGGBB pixels into the R, G, B, A bytes of a pixbuf: 0x80FF4020 becomes FF 40 20 80.
// The caller owns the returned reference; null means the allocation failed.
GdkPixbuf* PixbufOf(const PixelBuffer& image)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
    if (!pixbuf) return nullptr;
    guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            guchar* out = data + static_cast<size_t>(y) * stride + x * 4;
            out[0] = (p >> 16) & 0xFF;
            out[1] = (p >> 8) & 0xFF;
            out[2] = p & 0xFF;
            out[3] = p >> 24;
        }
    return pixbuf;
}

// Called when a requester asks for the data, not when it is offered, so g_offer must stay intact
// while we own the selection.
void OnGet(GtkClipboard*, GtkSelectionData* data, guint info, gpointer)
{
    if (info == kText && g_offer.hasText) gtk_selection_data_set_text(data, g_offer.text.c_str(), -1);
    if (info == kImage && g_offer.image) gtk_selection_data_set_pixbuf(data, g_offer.image);
}

void OnClear(GtkClipboard*, gpointer) { g_owner = false; }

// Takes over the offer's image reference. An offer with neither text nor image yields no targets,
// and then only a selection of our own is cleared; another program's stays.
void Publish(Offer offer)
{
    ClearOffer(g_offer);
    g_offer = offer;
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    if (g_offer.hasText) gtk_target_list_add_text_targets(list, kText);
    if (g_offer.image) gtk_target_list_add_image_targets(list, kImage, TRUE);
    int n = 0;
    GtkTargetEntry* table = gtk_target_table_new_from_list(list, &n);
    if (n > 0 && gtk_clipboard_set_with_data(Clipboard(), table, static_cast<guint>(n), OnGet, OnClear, nullptr)) {
        // Set after the call, because replacing our own earlier contents runs OnClear, which
        // resets the flag.
        g_owner = true;
    } else if (g_owner) {
        gtk_clipboard_clear(Clipboard());
        g_owner = false;
    }
    gtk_target_table_free(table, n);
    gtk_target_list_unref(list);
    // Other programs see the new owner at once, not at our next wait.
    gdk_display_flush(gdk_display_get_default());
}

// Runs directly on the UI thread or as an idle callback. If several callbacks were queued, the
// first takes the latest offer and the others find nothing.
gboolean PublishPending(gpointer)
{
    std::optional<Offer> offer;
    {
        std::lock_guard<std::mutex> guard(g_pendingLock);
        // Taking the offer out under the lock lets Publish call GTK without holding it.
        offer.swap(g_pending);
    }
    if (offer && D().running) Publish(*offer);
    else if (offer && offer->image) g_object_unref(offer->image);
    return G_SOURCE_REMOVE;
}

}  // namespace

// The waiting offer is dealt with first, so that an idle callback still queued finds nothing; the
// image goes only after the selection is given up.
void StopClipboard()
{
    PublishPending(nullptr);
    if (g_owner) gtk_clipboard_clear(Clipboard());
    g_owner = false;
    ClearOffer(g_offer);
}

}  // namespace platform::desktop::gtk

namespace platform::desktop::links {

using namespace platform::desktop::gtk;

// A null pointer means that form is absent, while a non-null empty string still counts as text.
void OfferClipboard(const std::wstring* text, const PixelBuffer* image)
{
    if (!D().running) return;
    Offer offer;
    if (text) offer.text = WideToUtf8(*text), offer.hasText = true;
    if (image && !image->empty()) offer.image = PixbufOf(*image);
    {
        std::lock_guard<std::mutex> guard(g_pendingLock);
        // The replaced offer was never published, so its image has no other holder to release it.
        if (g_pending && g_pending->image) g_object_unref(g_pending->image);
        g_pending = offer;
    }
    // Published by the UI thread, which owns GTK.
    if (OnUiThread()) PublishPending(nullptr);
    else g_idle_add(PublishPending, nullptr);
}

// False also when nobody owns the selection, or when called off the UI thread.
bool ForeignClipboard()
{
    if (!OnUiThread()) return false;
    // Asked of the X server: the notice of a lost selection may still wait in the queue. GDK
    // also knows other programs' windows that asked us for data; those are not ours.
    GdkDisplay* display = gdk_display_get_default();
    const ::Window owner = XGetSelectionOwner(gdk_x11_display_get_xdisplay(display), gdk_x11_get_xatom_by_name("CLIPBOARD"));
    if (owner == None) return false;
    GdkWindow* known = gdk_x11_window_lookup_for_display(display, owner);
    return !known || gdk_window_get_window_type(known) == GDK_WINDOW_FOREIGN;
}

bool ForeignHasText()
{
    DisplayWork work;
    return ForeignClipboard() && gtk_clipboard_wait_is_text_available(Clipboard());
}

bool ForeignHasImage()
{
    DisplayWork work;
    return ForeignClipboard() && gtk_clipboard_wait_is_image_available(Clipboard());
}

// On failure `out` is left as it was; an empty text still counts as read.
bool ReadForeignText(std::wstring& out)
{
    DisplayWork work;
    if (!ForeignClipboard()) return false;
    gchar* text = gtk_clipboard_wait_for_text(Clipboard());
    if (!text) return false;
    out = Utf8ToWide(text);
    g_free(text);
    return true;
}

bool ReadForeignImage(PixelBuffer& out)
{
    DisplayWork work;
    if (!ForeignClipboard()) return false;
    GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(Clipboard());
    if (!pixbuf) return false;
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
    out.width = width;
    out.height = height;
    // Widened before multiplying, so the product is not computed in int.
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Steps by the pixbuf's own channel count and row stride, as rows may be padded: with
            // 3 channels, pixel 2 starts at byte 6.
            const guchar* p = data + static_cast<size_t>(y) * stride + x * channels;
            // Without alpha there is no fourth byte to read, so the pixel is made opaque: FF 40 20
            // becomes 0xFFFF4020.
            const std::uint32_t a = alpha ? p[3] : 0xFF;
            out.pixels[static_cast<size_t>(y) * width + x] = (a << 24) | (std::uint32_t(p[0]) << 16) |
                                                            (std::uint32_t(p[1]) << 8) | p[2];
        }
    g_object_unref(pixbuf);
    return !out.empty();
}

}  // namespace platform::desktop::links

#else

namespace platform::desktop::links {
// Without GTK, offers are dropped and each query or read reports nothing, leaving `out` untouched.
void OfferClipboard(const std::wstring*, const PixelBuffer*) {}
bool ForeignClipboard() { return false; }
bool ForeignHasText() { return false; }
bool ForeignHasImage() { return false; }
bool ReadForeignText(std::wstring&) { return false; }
bool ReadForeignImage(PixelBuffer&) { return false; }
}  // namespace platform::desktop::links

#endif
