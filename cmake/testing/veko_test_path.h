// The paths a test program is built with (fixtures, golden pictures, programs and libraries of
// the build), looked up when the program runs. They are kept out of the compile commands, so
// that a compiler cache can serve one clone's objects to another clone in another folder.
#pragma once

namespace vekotest {

// The path registered under the name for the test program, else for every test program;
// a name nobody registered ends the program with a message.
const char* Path(const char* program, const char* name);

}  // namespace vekotest

namespace vekotest {

// The same path as a wide text.
const wchar_t* WidePath(const char* program, const char* name);

// A path of the build (UTF-8) as a wide text, kept for the program's life.
const wchar_t* Widen(const char* path);

}  // namespace vekotest
