// The browser views of libplatform_web.so (webkit_browser.cpp), entered through the library
// table of webkit_view.cpp.
#pragma once

#include "web_library.h"

namespace vekoweb {

void* CreateBrowser(const VekoWebBrowserCallbacks* callbacks, void* user, const char* cacheFolder,
                    const char* dataFolder);
void SetStartScript(void* view, const char* script, const char* const* origins);
void GoBack(void* view);
void GoForward(void* view);
void Reload(void* view);
int CanGoBack(void* view);
int CanGoForward(void* view);
void Editing(void* view, const char* command);
void Print(void* view);
void CancelDownload(void* view, int id);
int EditableFocus(void* view);
// Whether the view is one of CreateBrowser's (a browser loads what it is given).
bool IsBrowserView(void* view);

}  // namespace vekoweb
