#pragma once
// The checks made on a Windows metafile before any of it reaches the metafile library, and the
// size its bitmap is drawn at. Both the program and the drawing helper use them; they need no
// more than Qt Core.

#include <QByteArrayView>
#include <QSize>
#include <QString>

namespace zv::wmf {

// True when the bytes start like a placeable or a plain Windows metafile.
bool looksLikeWmf(QByteArrayView bytes);

// Empty when the metafile is whole and every size in it lies within the file: the header's
// largest record, and each record up to the end-of-file record. Otherwise why it is refused.
// The metafile library allocates what the header claims before it reads a record, so a
// 24-byte file could otherwise ask for gigabytes.
QString checkInput(QByteArrayView bytes);

// No real metafile comes near this size; a larger file is refused before anything reads it.
constexpr qint64 kMaxFileBytes = qint64(64) << 20;

// The side no drawn bitmap exceeds: a larger metafile is drawn reduced.
constexpr int kMaxRenderSide = 4096;

// The bitmap size for a metafile whose picture is `full` pixels: as small as still covers
// minimumSize in both directions (the whole picture without one), never larger than the
// picture, and at most maxSide on either side, keeping the proportions.
QSize renderSize(QSize full, QSize minimumSize, int maxSide = kMaxRenderSide);

} // namespace zv::wmf
