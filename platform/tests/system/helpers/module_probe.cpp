// A small library for the module tests: one export, and a counter that shows whether
// the library was loaded anew.
extern "C" int ModuleProbeAnswer() { return 42; }
