// The library's one application object. Kept apart so that only the library itself, never a
// test linking the objects, holds it.
#include "frame/app/CZRFrameApp.h"

CZRFrameApp theApp;
