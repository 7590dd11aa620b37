#pragma once
// An open album for the picture operations' tests: a ControlState whose album folder (and
// information folder, with sFolder and rFolder) is a fresh test folder, holding pictures
// of the given names, sizes and titles.

#include "control/base/controlstate.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace zv::test {

inline orvi::ControlState openAlbum(const QStringList& names, bool createFiles = false,
                                    const QString& mode = orvi::kModeWritable)
{
    orvi::ControlState state;
    const QString folder = tempDir();
    QDir(folder).mkpath(QStringLiteral("sFolder"));
    QDir(folder).mkpath(QStringLiteral("rFolder"));
    state.OpenAlbFolder = folder;
    state.AlbInfoFolder = folder;
    state.InfoSFolder = folder + QStringLiteral("/sFolder");
    state.InfoRFolder = folder + QStringLiteral("/rFolder");
    state.AlbOpened = true;
    state.AlbOpenMode = mode;
    state.Album.PicN = int16_t(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        orvi::PictureInfo& rec = state.Pictures[size_t(i)];
        rec.FileName = names[i];
        rec.OriginFileName = names[i];
        rec.FileSize = int32_t(100 * (i + 1));
        rec.Title = QStringLiteral("t") + QString::number(i);
        state.Album.TotalSize += rec.FileSize;
        if (createFiles)
            writeFile(folder + QLatin1Char('/') + names[i], tinyJpeg(8, 6));
    }
    return state;
}

// A movie file whose main header gives the frame time, the number of frames and the frame
// size, padded to `length` bytes.
inline void writeMovie(const QString& path, quint32 microsecondsPerFrame, quint32 frames, quint32 width, quint32 height,
                       qint64 length)
{
    QByteArray header(121, '\0');
    const auto put32 = [&header](int offset, quint32 value) {
        for (int i = 0; i < 4; ++i)
            header[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    header.replace(0, 4, "RIFF");
    header.replace(8, 4, "AVI ");
    put32(32, microsecondsPerFrame);
    put32(48, frames);
    put32(64, width);
    put32(68, height);
    writeFile(path, header);
    QFile(path).resize(length);
}

// The FileName of the first PicN pictures, joined by blanks.
inline QString namesOf(const orvi::ControlState& state)
{
    QStringList names;
    for (int i = 0; i < state.Album.PicN; ++i)
        names << state.Pictures[size_t(i)].FileName;
    return names.join(QLatin1Char(' '));
}

} // namespace zv::test
