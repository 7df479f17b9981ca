// A library that exports none of the trade-API entry points.
__attribute__((visibility("hidden"))) int BareLibraryNothing() { return 0; }
