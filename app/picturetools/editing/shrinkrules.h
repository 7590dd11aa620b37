#pragma once
// Widget-free rules of the reduction window: reading the ratio, the output box and the
// quality, the output size of each picture, the file-name box, the checks of an execution
// (through the prompt service) and the making of the copies. UI thread.

#include "app/picturetools/editing/editingvalues.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv {

inline constexpr int kShrinkSizeLimit = 5000;

// "a/b" or a number; nothing when not numeric (or a zero denominator).
struct ShrinkFraction
{
    double numerator = 1;
    double denominator = 1;
};
std::optional<ShrinkFraction> parseShrinkRatio(const QString& text);
// (100 - quality) x 2.53 + 2, rounded half to even: 100 gives 2, 80 gives 53, 0 gives 255.
int shrinkQualityFactor(double quality);
// The copy's size by ratio (category 0) or fitted into the box (category 1).
QSize shrinkOutputSize(int picWidth, int picHeight, int category, const ShrinkFraction& ratio, QSize box);

// The names of the file-name box: one a line (CR LF), "n:name" or a bare name.
QStringList shrinkNameLines(const QString& text);
// "1:name" lines joined by CR LF.
QString shrinkNamesText(const QStringList& names);
// The box renumbered from 1 with every name given the extension (lower case).
QString renumberedNames(const QString& text, const QString& type);
// The confirmation before the copies are made.
QString shrinkConfirmText(const QStringList& names);
// A name that cannot be one visible file name in the folder (no folder parts, no leading dot).
bool isUnfitFileName(const QString& name);

// What the window holds at execution.
struct ShrinkForm
{
    int category = 0;       // 0 ratio, 1 box
    QString ratioText;      // Combo1
    QString boxText;        // Combo2
    int fileType = 0;       // 0 JPG, 1 BMP
    QString jpgQualityText; // Combo4(0)
    QString bmpBitsText;    // Combo4(1)
    QString folderText;     // Text1
    QString namesText;      // Text2
};
// The values the checks settle.
struct ShrinkPlan
{
    ShrinkFraction ratio;
    QSize box;
    int qualityFactor = 53;
    int bmpBits = 24;
    QString folder;
    QStringList names;
    // Settings taken at execution.
    QString ShrinkRatio;
    QString OutPicSize;
    QString OutPicGrade_JPG;
    QString OutPicGrade_BMP;
};
// CheckShrinkParameters: every refusal shows one message titled "パラメータチェック" (empty
// entries end silently); questions go through the prompt service. True when the copies
// may be made.
bool CheckShrinkParameters(const ShrinkInput& input, const ShrinkForm& form, ShrinkPlan& plan);
// Where a run of MakeShrinkFiles stopped: the first picture that failed (index into
// SelPics), its source file and why, and the pictures (indexes) whose copies were written.
struct ShrinkStop
{
    int index = -1;
    QString source;
    QString reason;
    QList<int> made;
};
// The message that tells which picture stopped a run and what becomes of the copies
// written.
QString ShrinkStopMessage(const ShrinkStop& stop, int count);
// MakeShrinkFiles: the pictures run on all cores while the window keeps painting, each copy
// written under a temporary name and renamed into place; false when a picture fails (no
// picture starts after it; the copies made stay; *stop, when given, says where, why and
// which were made). progress(part) with the part of the run done (0..1), as the pictures'
// decodes, reductions and encodes go on.
bool MakeShrinkFiles(const ShrinkInput& input, const ShrinkForm& form, const ShrinkPlan& plan,
                     const std::function<void(double part)>& progress = {}, ShrinkStop* stop = nullptr);
// The loaded source of a picture of the open album: its corrected copy when it has one.
QString shrinkSourcePath(const ShrinkInput& input, const orvi::PictureInfo& rec);

} // namespace zv
