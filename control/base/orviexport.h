#pragma once
// ORVI_EXPORT marks what the shared library ORVI offers the program: the control, its
// interface and the records, files and paths the program reads itself. The control's
// code is compiled with hidden visibility, so everything unmarked stays inside the
// library (tests of the internals link the same objects statically).

#define ORVI_EXPORT __attribute__((visibility("default")))
