// The album and picture properties of the control: direct reads and writes of the open
// album's record and picture table under the shared rules (empty values while closed or
// out of range; lets ignored while closed or "ReadOnly"; a taken let marks the album
// edited, also when the value did not change). The spare variant values take only what
// the information files can store, so that one let never makes every later save fail;
// typed titles and comments store the Windows forms of the JIS look-alikes.

#include "control/album/ORVI.h"

#include "control/base/controlsetup.h"
#include "control/base/olevariant.h"
#include "control/pictures/albumguards.h"
#include "control/pictures/thumbnailmaker.h"
#include "platform/text/jislookalike.h"

#include <QTimer>

namespace orvi {

namespace {

// A null picture yields a value-initialised T (empty string, 0, false or an empty variant), which
// is how closed albums and bad numbers read.
template <typename T> T fieldOf(const PictureInfo* picture, T PictureInfo::*field)
{
    return picture ? picture->*field : T{};
}

} // namespace

PictureInfo* ORVI::picture(int16_t PicNo)
{
    // The pointer points into m_state.Pictures and stays valid only while that table is not
    // resized.
    if (!m_state.AlbOpened || !IsPictureNumber(m_state, PicNo))
        return nullptr;
    return &m_state.Pictures[PicNo];
}

PictureInfo* ORVI::pictureForLet(int16_t PicNo)
{
    // Every picture let goes through this, so a closed album or a mode that AlbumChangeable
    // rejects gives null.
    return AlbumChangeable(m_state) ? picture(PicNo) : nullptr;
}

template <typename T> void ORVI::letAlbumField(T AlbumInfo::*field, const T& value)
{
    if (!AlbumChangeable(m_state))
        return;
    // Edited is set after the write, whether or not the value changed.
    m_state.Album.*field = value;
    m_state.Edited = true;
}

template <typename T> void ORVI::letPictureField(int16_t PicNo, T PictureInfo::*field, const T& value)
{
    if (PictureInfo* p = pictureForLet(PicNo)) {
        p->*field = value;
        m_state.Edited = true;
    }
}

std::optional<QVariant> ORVI::storableLet(const QVariant& value)
{
    // When the value cannot be stored, ErrMsg names its type, ErrOccur is emitted, and the field
    // keeps its old value.
    std::optional<QVariant> stored = storableVariant(value);
    if (!stored) {
        m_state.ErrMsg = QStringLiteral("アルバム情報に保存できない値です。(") + QString::fromLatin1(value.typeName()) +
                         QLatin1Char(')');
        emit ErrOccur(m_state.ErrMsg);
    }
    return stored;
}

bool ORVI::storableTextLet(const QString& value, const ReadTexts& read)
{
    // The record's readTexts go to the check together with the new text.
    if (isStorableText(value, &read))
        return true;
    m_state.ErrMsg =
        QStringLiteral("アルバム情報に保存できない文字が含まれています。") + QStringLiteral("\r\n") + value;
    emit ErrOccur(m_state.ErrMsg);
    return false;
}

std::optional<QString> ORVI::storableFreeText(const QString& value, const ReadTexts& read)
{
    // The text is converted first, so the check and the stored value both use the converted form.
    const QString stored = zv::toWindowsLookAlikes(value);
    if (!storableTextLet(stored, read))
        return std::nullopt;
    return stored;
}

void ORVI::letAlbumVariant(QVariant AlbumInfo::*field, const QVariant& value)
{
    // Checked before storableLet, so a let while closed or read-only raises no error signal.
    if (!AlbumChangeable(m_state))
        return;
    if (const std::optional<QVariant> stored = storableLet(value))
        letAlbumField(field, *stored);
}

void ORVI::letPictureVariant(int16_t PicNo, QVariant PictureInfo::*field, const QVariant& value)
{
    // In the same way, a bad picture number or a locked album is ignored silently, before the
    // value check.
    if (!pictureForLet(PicNo))
        return;
    if (const std::optional<QVariant> stored = storableLet(value))
        letPictureField(PicNo, field, *stored);
}

// ---- Album properties ----

QString ORVI::AlbTitle()
{
    return m_state.AlbOpened ? m_state.Album.AlbTitle : QString();
}

void ORVI::setAlbTitle(const QString& value)
{
    if (!AlbumChangeable(m_state))
        return;
    // textEdited runs only when the title was actually stored.
    if (const std::optional<QString> stored = storableFreeText(value, m_state.Album.readTexts)) {
        letAlbumField(&AlbumInfo::AlbTitle, *stored);
        textEdited();
    }
}

QString ORVI::AlbComment()
{
    return m_state.AlbOpened ? m_state.Album.AlbComment : QString();
}

void ORVI::setAlbComment(const QString& value)
{
    if (!AlbumChangeable(m_state))
        return;
    if (const std::optional<QString> stored = storableFreeText(value, m_state.Album.readTexts)) {
        letAlbumField(&AlbumInfo::AlbComment, *stored);
        textEdited();
    }
}

double ORVI::AlbDate()
{
    return m_state.AlbOpened ? m_state.Album.AlbDate : 0.0;
}

// A typed date is the user's as a title is: on the disk a few seconds later.
void ORVI::setAlbDate(double value)
{
    // textEdited is called even when the let was ignored; it starts the timer only if the album is
    // open and has edits.
    letAlbumField(&AlbumInfo::AlbDate, value);
    textEdited();
}

int16_t ORVI::PicN()
{
    return m_state.AlbOpened ? m_state.Album.PicN : int16_t(0);
}

int32_t ORVI::TotalSize()
{
    return m_state.AlbOpened ? m_state.Album.TotalSize : 0;
}

int16_t ORVI::IndexPicNo()
{
    return m_state.AlbOpened ? m_state.Album.IndexPicNo : int16_t(0);
}

void ORVI::setIndexPicNo(int16_t value)
{
    // Any int16_t is stored; it is not checked against PicN here.
    letAlbumField(&AlbumInfo::IndexPicNo, value);
}

bool ORVI::ReadOnlyAlb()
{
    return m_state.AlbOpened && m_state.Album.ReadOnlyAlb;
}

// Marks or unmarks the album and switches the mode with it; allowed in every mode so
// that a "ReadOnly" album can be unlocked. The host closes the album right after, so
// the mark is saved.
void ORVI::setReadOnlyAlb(bool value)
{
    // Only a closed album blocks this let; AlbumChangeable is not consulted, unlike the other
    // lets.
    if (!m_state.AlbOpened)
        return;
    m_state.Album.ReadOnlyAlb = value;
    if (value) {
        // TempReadOnly records whether the mode was temporary. For example, temporary, then true,
        // then false returns to temporary; writable returns to writable. Setting true while
        // already read-only leaves TempReadOnly as it was.
        if (m_state.AlbOpenMode.compare(kModeWritable, Qt::CaseInsensitive) == 0)
            m_state.TempReadOnly = false;
        else if (m_state.AlbOpenMode.compare(kModeTemporary, Qt::CaseInsensitive) == 0)
            m_state.TempReadOnly = true;
        m_state.AlbOpenMode = kModeReadOnly;
    } else {
        m_state.AlbOpenMode = m_state.TempReadOnly ? kModeTemporary : kModeWritable;
    }
    // Edited is set even in read-only mode, so the close writes the mark.
    m_state.Edited = true;
}

QVariant ORVI::ExAlbInfo0()
{
    return m_state.AlbOpened ? m_state.Album.ExAlbInfo0 : QVariant();
}

void ORVI::setExAlbInfo0(const QVariant& value)
{
    letAlbumVariant(&AlbumInfo::ExAlbInfo0, value);
}

QVariant ORVI::ExAlbInfo1()
{
    return m_state.AlbOpened ? m_state.Album.ExAlbInfo1 : QVariant();
}

void ORVI::setExAlbInfo1(const QVariant& value)
{
    letAlbumVariant(&AlbumInfo::ExAlbInfo1, value);
}

bool ORVI::WritableDisk()
{
    return m_state.AlbOpened && m_state.WritableDisk;
}

bool ORVI::RenameAbleFolder()
{
    return m_state.AlbOpened && m_state.RenameAbleFolder;
}

bool ORVI::PicInfoAfiBeeing()
{
    return m_state.AlbOpened && m_state.PicInfoAfiBeeing;
}

bool ORVI::MatchSpace()
{
    return m_state.AlbOpened && m_state.MatchSpace;
}

ReadTexts ORVI::AlbumReadTexts()
{
    return m_state.AlbOpened ? m_state.Album.readTexts : ReadTexts();
}

ReadTexts ORVI::PictureReadTexts(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::readTexts);
}

// ---- Picture properties ----

QString ORVI::OriginFileName(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::OriginFileName);
}

void ORVI::setOriginFileName(int16_t PicNo, const QString& value)
{
    // The check uses the text as given, without the look-alike conversion that titles and comments
    // get.
    if (const PictureInfo* p = pictureForLet(PicNo); p && storableTextLet(value, p->readTexts))
        letPictureField(PicNo, &PictureInfo::OriginFileName, value);
}

QString ORVI::FileName(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::FileName);
}

QString ORVI::FileType(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::FileType);
}

double ORVI::ModifiedDate(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::ModifiedDate);
}

double ORVI::TakeDate(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::TakeDate);
}

void ORVI::setTakeDate(int16_t PicNo, double value)
{
    // As with setAlbDate, textEdited is called even when the let was ignored.
    letPictureField(PicNo, &PictureInfo::TakeDate, value);
    textEdited();
}

int16_t ORVI::PicWidth(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::PicWidth);
}

int16_t ORVI::PicHeight(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::PicHeight);
}

int32_t ORVI::FileSize(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::FileSize);
}

int32_t ORVI::ModFileSize(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::ModFileSize);
}

QString ORVI::Title(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Title);
}

// A movie's thumbnail shows its title, so a new title re-makes it.
void ORVI::setTitle(int16_t PicNo, const QString& value)
{
    PictureInfo* p = pictureForLet(PicNo);
    if (!p)
        return;
    const std::optional<QString> stored = storableFreeText(value, p->readTexts);
    if (!stored)
        return;
    // The title is stored before the remake, so a remade movie thumbnail shows the new title.
    p->Title = *stored;
    // Only movie pictures are remade; other pictures only get the new title.
    if (IsMoviePicture(m_state, *p))
        remakeMovieThumbnail(PicNo);
    m_state.Edited = true;
    textEdited();
}

void ORVI::textEdited()
{
    if (m_state.AlbOpened && m_state.Edited && m_textSaveTimer)
        m_textSaveTimer->start(int(m_textSaveSchedule.edited(m_clock.elapsed(), m_textSaveTimer->isActive())));
}

QString ORVI::Comment(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Comment);
}

void ORVI::setComment(int16_t PicNo, const QString& value)
{
    // The pointer is used only to read readTexts; the write goes through letPictureField.
    const PictureInfo* p = pictureForLet(PicNo);
    if (!p)
        return;
    if (const std::optional<QString> stored = storableFreeText(value, p->readTexts)) {
        letPictureField(PicNo, &PictureInfo::Comment, *stored);
        textEdited();
    }
}

bool ORVI::Selected(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Selected);
}

// The selection mark may change in every mode; only outside "ReadOnly" does it count
// as an edit.
void ORVI::setSelected(int16_t PicNo, bool value)
{
    // picture() is used instead of pictureForLet, so the mark changes in read-only mode too.
    PictureInfo* p = picture(PicNo);
    if (!p)
        return;
    p->Selected = value;
    if (!IsReadOnlyMode(m_state))
        m_state.Edited = true;
}

int16_t ORVI::ThumbL(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::ThumbL);
}

int16_t ORVI::ThumbT(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::ThumbT);
}

int16_t ORVI::ThumbW(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::ThumbW);
}

int16_t ORVI::ThumbH(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::ThumbH);
}

bool ORVI::Fliped(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Fliped);
}

int32_t ORVI::RotAngle(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::RotAngle);
}

int32_t ORVI::Intensity(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Intensity);
}

int32_t ORVI::Contrast(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Contrast);
}

int32_t ORVI::Gamma(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Gamma);
}

int32_t ORVI::Hue(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Hue);
}

int32_t ORVI::Saturation(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Saturation);
}

int32_t ORVI::Sharpen(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Sharpen);
}

bool ORVI::Triming(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::Triming);
}

int32_t ORVI::TrimBackColor(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::TrimBackColor);
}

bool ORVI::PicModified(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::PicModified);
}

bool ORVI::NonOverScan(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::NonOverScan);
}

void ORVI::setNonOverScan(int16_t PicNo, const bool& value)
{
    // No textEdited here, so this let does not schedule the text-save timer.
    letPictureField(PicNo, &PictureInfo::NonOverScan, value);
}

QVariant ORVI::OpPicInfo0(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::OpPicInfo0);
}

void ORVI::setOpPicInfo0(int16_t PicNo, const QVariant& value)
{
    letPictureVariant(PicNo, &PictureInfo::OpPicInfo0, value);
}

QVariant ORVI::OpPicInfo1(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::OpPicInfo1);
}

void ORVI::setOpPicInfo1(int16_t PicNo, const QVariant& value)
{
    letPictureVariant(PicNo, &PictureInfo::OpPicInfo1, value);
}

QVariant ORVI::OpPicInfo2(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::OpPicInfo2);
}

void ORVI::setOpPicInfo2(int16_t PicNo, const QVariant& value)
{
    letPictureVariant(PicNo, &PictureInfo::OpPicInfo2, value);
}

QVariant ORVI::OpPicInfo3(int16_t PicNo)
{
    return fieldOf(picture(PicNo), &PictureInfo::OpPicInfo3);
}

void ORVI::setOpPicInfo3(int16_t PicNo, const QVariant& value)
{
    letPictureVariant(PicNo, &PictureInfo::OpPicInfo3, value);
}

bool ORVI::InvDispFile(int16_t PicNo)
{
    // InvDispFile is indexed only after picture() accepts PicNo, so it needs an entry for every
    // valid picture number.
    return picture(PicNo) != nullptr && m_state.InvDispFile[PicNo];
}

} // namespace orvi
