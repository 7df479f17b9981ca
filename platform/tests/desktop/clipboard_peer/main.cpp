// The other program on the clipboard: reads what is offered or offers something of its own.
//   get-text           prints the clipboard's text
//   get-image          prints the clipboard image's size as WxH
//   set-text TEXT      offers TEXT, prints "ready", and keeps it until another owner takes over
//   set-garbage        the same with an image whose bytes are not an image
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string g_text;

void OfferText(GtkClipboard*, GtkSelectionData* data, guint, gpointer)
{
    gtk_selection_data_set_text(data, g_text.c_str(), -1);
}

void OfferGarbage(GtkClipboard*, GtkSelectionData* data, guint, gpointer)
{
    static const guchar bytes[] = "\x89PNG not really";
    gtk_selection_data_set(data, gdk_atom_intern("image/png", FALSE), 8, bytes, sizeof bytes);
}

// Called when another owner takes the clipboard.
void Lost(GtkClipboard*, gpointer) { gtk_main_quit(); }

int Hold(GtkClipboard* clipboard, GtkTargetList* targets, GtkClipboardGetFunc get)
{
    int n = 0;
    GtkTargetEntry* table = gtk_target_table_new_from_list(targets, &n);
    const bool owned = gtk_clipboard_set_with_data(clipboard, table, static_cast<guint>(n), get, Lost, nullptr);
    gtk_target_table_free(table, n);
    gtk_target_list_unref(targets);
    if (!owned) return 1;
    // The X server knows the new owner before anyone is told to look.
    gdk_display_sync(gdk_display_get_default());
    std::printf("ready\n");
    std::fflush(stdout);
    g_timeout_add_seconds(30, [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }, nullptr);
    gtk_main();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv) || argc < 2) return 2;
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!std::strcmp(argv[1], "get-text")) {
        gchar* text = gtk_clipboard_wait_for_text(clipboard);
        std::printf("%s\n", text ? text : "(none)");
        const int code = text ? 0 : 1;
        g_free(text);
        return code;
    }
    if (!std::strcmp(argv[1], "get-image")) {
        GdkPixbuf* image = gtk_clipboard_wait_for_image(clipboard);
        if (!image) {
            std::printf("(none)\n");
            return 1;
        }
        std::printf("%dx%d\n", gdk_pixbuf_get_width(image), gdk_pixbuf_get_height(image));
        g_object_unref(image);
        return 0;
    }
    if (!std::strcmp(argv[1], "set-text") && argc > 2) {
        g_text = argv[2];
        GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
        gtk_target_list_add_text_targets(targets, 0);
        return Hold(clipboard, targets, OfferText);
    }
    if (!std::strcmp(argv[1], "set-garbage")) {
        GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
        gtk_target_list_add(targets, gdk_atom_intern("image/png", FALSE), 0, 0);
        return Hold(clipboard, targets, OfferGarbage);
    }
    return 2;
}
