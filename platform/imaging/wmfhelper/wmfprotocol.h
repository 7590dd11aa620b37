#pragma once
// What the program and the metafile drawing helper (zv-wmf-render) say to each other. The
// program starts the helper with
//     zv-wmf-render size   <memory MiB> <CPU seconds>
//     zv-wmf-render render <memory MiB> <CPU seconds> <least width> <least height>
// and hands it the metafile on its standard input (a least size of 0 0 asks for the whole
// picture). The helper limits its own memory and CPU time first, checks the metafile
// (wmf::checkInput), then answers one line
//     ZVWMF <picture width> <picture height> <bitmap width> <bitmap height>
// (the bitmap size as wmf::renderSize gives it; 0 0 for size) and, for render, follows it with
// a PNG of the bitmap size. The program limits the wall-clock time and the bytes it reads, and
// may end the helper after the first line.

#include <QtGlobal>

namespace zv::wmf::protocol {

constexpr char kProgramName[] = "zv-wmf-render";
constexpr char kSizeLineTag[] = "ZVWMF";
constexpr qsizetype kMaxSizeLine = 64;

enum ExitCode { Done = 0, Usage = 1, Refused = 2, Unreadable = 3, DrawFailed = 4 };

} // namespace zv::wmf::protocol
