#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>

#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"

namespace Veko::Python {

namespace {

constexpr std::size_t PrintLimit = 1023;
constexpr std::size_t LineLimit = 511;

// The object's text as UTF-8; what does not encode becomes "?". Clears its own errors.
std::string TextOf(PyObject* object)
{
    if (!object) return {};
    PyObject* text = PyObject_Str(object);
    if (!text) {
        PyErr_Clear();
        return {};
    }
    PyObject* bytes = PyUnicode_AsEncodedString(text, "utf-8", "replace");
    Py_DECREF(text);
    if (!bytes) {
        PyErr_Clear();
        return {};
    }
    std::string result(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return result;
}

std::string AttrText(PyObject* object, const char* name)
{
    PyObject* attr = PyObject_GetAttrString(object, name);
    if (!attr) {
        PyErr_Clear();
        return {};
    }
    std::string text = TextOf(attr);
    Py_DECREF(attr);
    return text;
}

long AttrLong(PyObject* object, const char* name)
{
    PyObject* attr = PyObject_GetAttrString(object, name);
    if (!attr) {
        PyErr_Clear();
        return 0;
    }
    const long value = PyLong_Check(attr) ? PyLong_AsLong(attr) : 0;
    if (PyErr_Occurred()) PyErr_Clear();
    Py_DECREF(attr);
    return value;
}

// "<function>: <file>(line <n>)" of one traceback level.
std::string LevelLine(PyObject* level)
{
    std::string line;
    PyObject* frame = PyObject_GetAttrString(level, "tb_frame");
    if (!frame) {
        PyErr_Clear();
        return line;
    }
    if (PyFrame_Check(frame)) {
        PyObject* code = reinterpret_cast<PyObject*>(PyFrame_GetCode(reinterpret_cast<PyFrameObject*>(frame)));
        line = AttrText(code, "co_name") + ": " + AttrText(code, "co_filename") + "(line " +
            std::to_string(AttrLong(level, "tb_lineno")) + ")";
        Py_XDECREF(code);
    }
    Py_DECREF(frame);
    if (line.size() > LineLimit) line.resize(LineLimit);
    return line;
}

// One line per level of the traceback, from the native caller's side to where it was raised.
std::string TracebackLines(PyObject* traceback)
{
    std::string lines;
    PyObject* level = traceback;
    Py_XINCREF(level);
    while (level && level != Py_None) {
        lines += LevelLine(level) + "\n";
        PyObject* next = PyObject_GetAttrString(level, "tb_next");
        if (!next) PyErr_Clear();
        Py_DECREF(level);
        level = next;
    }
    Py_XDECREF(level);
    return lines;
}

// Fetches and clears the pending error; its text, empty without an error value.
std::string TakeErrorText()
{
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // An error raised as a bare class (as a thread's asynchronous TimeoutError is) gets its
    // value here.
    if (type) PyErr_NormalizeException(&type, &value, &traceback);
    if (!value) {
        Py_XDECREF(type);
        Py_XDECREF(traceback);
        return {};
    }
    std::string text = TextOf(value) + "\n" + TracebackLines(traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return text;
}

}  // namespace

void DebugPrintText(const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
}

void DebugPrint(const char* format, ...)
{
    char buffer[PrintLimit + 1];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length < 0) return;
    DebugPrintText(std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), PrintLimit)));
}

void ReportPythonError()
{
    if (!Py_IsInitialized()) return;
    GilGuard gil;
    const std::string text = TakeErrorText();
    if (!text.empty()) DebugPrintText(text);
}

std::string GetPythonErrorText()
{
    std::string text = TakeErrorText();
    if (!text.empty()) DebugPrintText(text);
    return text;
}

}  // namespace Veko::Python
