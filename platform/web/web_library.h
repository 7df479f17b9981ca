// The interface of libplatform_web.so, the WebKitGTK side of the web view control, which the
// desktop backend opens with dlopen at the first web view: other programs and the headless
// tests never load WebKit. C types only; the views are GtkWidget pointers.
//
// Threads: the desktop backend's UI thread only.
#pragma once

extern "C" {

// A right click: the WebKit hit test in the browsers' numbering (platform/web.h).
struct VekoWebContext {
    unsigned typeFlags;
    unsigned editFlags;
    const char* linkUri;    // never null
    const char* sourceUri;  // never null
    int media;              // platform::web::MediaKind
};

struct VekoWebMenuItem {
    int command;  // 0: a separator
    const char* text;
    int enabled;
};

struct VekoWebDownload {
    int id;
    long long received;
    long long total;
    long long speed;
    int complete;
    int canceled;
};

// What a browser view tells its owner; `user` is the owner's, given at its creation.
struct VekoWebBrowserCallbacks {
    void (*loadStarted)(void* user, int mainFrame, const char* uri);
    void (*addressChanged)(void* user, const char* uri);
    void (*titleChanged)(void* user, const char* title);
    // 1: handled; 0: the library opens a window of its own for kind Other.
    int (*newWindow)(void* user, const char* uri, int kind);
    // Fills at most `capacity` items and answers their count; -1 keeps WebKit's menu. The texts
    // stay valid until the next call.
    int (*contextMenu)(void* user, const VekoWebContext* context, VekoWebMenuItem* items, int capacity);
    // 1: the owner ran it; 0: a browser command the library runs.
    int (*command)(void* user, int command, const VekoWebContext* context);
    // A GDK key event that reached the view: press or release, its X key code and state.
    void (*key)(void* user, int press, unsigned keycode, unsigned state, int editable);
    // 0 cancels the download; else the library asks `chooseFile` where it goes.
    int (*downloadStarted)(void* user, int id, const char* suggestedName);
    // A new path (freed with free) or null when the user declined.
    char* (*chooseFile)(void* user, const char* suggestedName);
    void (*downloadUpdated)(void* user, const VekoWebDownload* state);
};

struct VekoWebLibrary {
    int version;
    // A new view with a reference of the caller's own, or null. Its pages run no scripts of
    // their own, reach no other file from a file, and cannot navigate away from the page last
    // loaded.
    void* (*create)();
    // Destroys the view and drops the caller's reference.
    void (*destroy)(void* view);
    // Loads the address (a "file://" URI or "about:blank").
    void (*load)(void* view, const char* uri);
    // 1 while the last load is under way.
    int (*loading)(void* view);
    // Reads document.body.innerText; `done` runs later on the same thread, with null when
    // nothing could be read.
    void (*readText)(void* view, void (*done)(void* user, const char* utf8), void* user);

    // A browser view: scripts on, links followed, its data kept below the two folders (null:
    // nothing kept). The callbacks and `user` outlive the view.
    void* (*createBrowser)(const VekoWebBrowserCallbacks* callbacks, void* user, const char* cacheFolder,
                           const char* dataFolder);
    // `origins` null-terminated; an empty script removes the last one.
    void (*setStartScript)(void* view, const char* script, const char* const* origins);
    void (*goBack)(void* view);
    void (*goForward)(void* view);
    void (*reload)(void* view);
    int (*canGoBack)(void* view);
    int (*canGoForward)(void* view);
    // "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "SelectAll".
    void (*editing)(void* view, const char* command);
    void (*print)(void* view);
    void (*cancelDownload)(void* view, int id);
    int (*editableFocus)(void* view);
};

// The library's table (VekoWebLibraryVersion).
const VekoWebLibrary* VekoWebLibraryInterface();
}

inline constexpr int VekoWebLibraryVersion = 2;
