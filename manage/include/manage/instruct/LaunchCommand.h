// Outside programs and documents named by a command text, as the instruction "CallEXE" and the
// calculator instruction start them. Nothing goes through a shell: a program is started by its
// absolute path with its parameters as separate arguments and is never waited for; a document
// or address goes to the desktop's opener.
//
// Threads: any thread; the calculator's notice, when there is no calculator, is a modal box over
// the main window and belongs to the user-interface thread.
#pragma once

#include <string>

namespace zrmanage {

enum class Launched {
    Nothing,
    Program,
    Document,
};

// The text is split at blanks; quotes (single or double) keep a run together and are dropped,
// a backslash keeps a quote, and an unbalanced quote makes the text nothing to launch. When the
// first part names an executable file (the program folder first, then PATH; a name with ".exe"
// is found without it), that program starts with the other parts as its arguments, each part
// one argument. Otherwise the first part is opened as a document, without parameters. A first
// part that begins with "-", holds a ".." folder step or a control character is neither
// started nor opened. "calc.exe" (or "calc"), when no such program exists, is the desktop's
// calculator, without parameters.
Launched LaunchCommand(const std::wstring& command);

// The desktop's calculator: the first of CalculatorPrograms found (the program folder, then
// PATH). Without one, an information box over the main window says which were tried, and the
// log says so once per call.
bool LaunchCalculator();
inline constexpr const wchar_t* CalculatorPrograms[] = { L"gnome-calculator", L"mate-calc", L"kcalc", L"galculator",
                                                         L"xcalc" };
inline constexpr const wchar_t* NoCalculatorText =
    L"未找到计算器程序（已试 gnome-calculator、mate-calc、kcalc、galculator、xcalc）";

}  // namespace zrmanage
