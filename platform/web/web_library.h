// The interface of libplatform_web.so, the WebKitGTK side of the web view control, which the
// desktop backend opens with dlopen at the first web view: other programs and the headless
// tests never load WebKit. C types only; the views are GtkWidget pointers.
//
// Threads: the desktop backend's UI thread only.
#pragma once

extern "C" {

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
};

// The library's table (VekoWebLibraryVersion).
const VekoWebLibrary* VekoWebLibraryInterface();
}

inline constexpr int VekoWebLibraryVersion = 1;
