#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <sys/stat.h>

#include <algorithm>

#include "vekopython/PyErrors.h"
#include "vekopython/SysPath.h"

namespace Veko::Python {

void AddSysPath(const std::string& folder)
{
    std::string path = folder;
    std::replace(path.begin(), path.end(), '\\', '/');
    PyRun_SimpleString("import sys;");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        DebugPrint("无法访问的目录:%s\n", path.c_str());
        return;
    }
    PyObject* searchPath = PySys_GetObject("path");
    PyObject* text = PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size()));
    if (!searchPath || !PyList_Check(searchPath) || !text || PyList_Append(searchPath, text) != 0) ReportPythonError();
    Py_XDECREF(text);
}

}  // namespace Veko::Python
