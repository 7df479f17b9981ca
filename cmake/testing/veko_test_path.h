// The paths a test program is built with (fixtures, golden pictures, programs and libraries of
// the build), looked up when the program runs. They are kept out of the compile commands, so
// that a compiler cache can serve one clone's objects to another clone in another folder.
#pragma once

namespace vekotest {

// The path registered under the name and key (its program's name, or the key the build makes
// from the path itself), else for every test program; a name nobody registered ends the
// program with a message.
const char* Path(const char* key, const char* name);

}  // namespace vekotest

namespace vekotest {

// The same path as a wide text.
const wchar_t* WidePath(const char* key, const char* name);

// A path of the build (UTF-8) as a wide text, kept for the program's life.
const wchar_t* Widen(const char* path);

}  // namespace vekotest
