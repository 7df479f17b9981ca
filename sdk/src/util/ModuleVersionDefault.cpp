// Kept apart from its callers so that no call is bound to this weak default at compile time.
extern "C" __attribute__((weak)) const char* VekoModuleVersionText() { return ""; }
