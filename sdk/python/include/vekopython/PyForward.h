// The interpreter's object type, named without the interpreter's headers, which stay in the
// sources that use them.
#pragma once

struct _object;
typedef struct _object PyObject;
