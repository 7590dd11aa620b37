#pragma once
// A maker's list of photos to print and the copies of them kept in the maker's work
// folder: adding the pictures handed over by the main window (with their work names,
// copied files and thumbnails), deleting entries with their files, moving an entry, and
// reading a typed number of copies. The album the pictures came from is never written.
// UI thread (questions go through the prompt service).

#include "app/foundation/makerpictures.h"
#include "control/base/pictureinfo.h"
#include "control/base/readtexts.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace zv {

constexpr int kMaxMakerEntries = 300;

struct PrintList
{
    int PrintN = 0;
    std::array<QString, kMaxMakerEntries> PrintAlbFolders;
    std::array<QString, kMaxMakerEntries> PrintFileNames; // the picture's name in its album
    orvi::PictureTable PrintPics{};                       // FileName: the work name
    // 32-bit in memory (the file keeps 16 bits): sums over 300 entries of 300 copies.
    std::array<int32_t, kMaxMakerEntries> PrintCopies{};
    std::array<int32_t, kMaxMakerEntries> PrintedCopies{};
    // The bytes the folder and file names were read with (the pictures keep their own).
    orvi::ReadTexts readTexts{};

    void clearEntry(int i);
};

// The pictures handed over by the main window and the album they come from.
struct PicturesToAdd
{
    int SelPicN = 0;
    const orvi::PictureTable* SelPics = nullptr;
    QString OpenAlbFolder;   // the album's folder
    QString AlbumInfoFolder; // the folder holding its sFolder and rFolder
};

// The parts of a maker's list that adding pictures fills: the count and, per entry, the
// album folder, the picture's name there and its record. makerName ("プリントメーカー",
// "ページメーカー") begins the adding messages' titles and texts; initEntry sets the rest of
// a maker's own entry when it has been added.
struct MakerEntries
{
    int& count;
    std::array<QString, kMaxMakerEntries>& albFolders;
    std::array<QString, kMaxMakerEntries>& fileNames;
    orvi::PictureTable& pics;
    QString makerName;
    std::function<void(int)> initEntry;
};

// Adds the pictures to the list, copying each picture (or its corrected copy) and its
// thumbnail into workFolder; dataFolder serves the name probe.
void AddPicturesToMakerList(PrintList& list, const PicturesToAdd& pictures, const QString& workFolder,
                            const QString& dataFolder);
void AddPicturesToMakerEntries(const MakerEntries& list, const PicturesToAdd& pictures, const QString& workFolder,
                               const QString& dataFolder);
// Tells that the maker's work folder could not be made (why names the folder and the system's
// reason): the pictures handed over are not added and the list cannot be kept.
void TellMakerWorkFolderUnusable(const QString& makerName, const QString& why);

// Removes entries first..last (inclusive, 0-based), moving the later ones up and emptying
// the freed slots; their files are deleted first.
void RemoveMakerEntries(PrintList& list, int first, int last, const QString& workFolder);
// Deletes what the maker made and its record proves: each entry's picture and thumbnails
// (by the work names its list holds), then its own files (the information files that are
// that list, entry images), each when it is there. A file of the user's in its work folder
// stays. Every file is tried; the message naming each that could not go and why, or empty.
QString DeleteMakerFiles(const QString& workFolder, const QStringList& workNames, const QStringList& ownFiles);
// Removes every entry with its picture and thumbnails, and the maker's own files; anything
// else in the work folder is not the maker's and stays. The message of the files that could
// not go, or empty.
QString RemoveAllMakerEntries(PrintList& list, const QString& workFolder, const QStringList& ownFiles);
// Moves the entry at from to to, the entries between moving one place towards from.
void MoveMakerEntry(PrintList& list, int from, int to);

// A typed number of copies: the number rounded half to even when it is then 1 to 300.
enum class CopiesInput { Empty, NotNumeric, OutOfRange, Valid };
CopiesInput ParseCopies(const QString& text, int& copies);
// A piece of typed text that reads as a decimal number (blanks around it allowed).
bool ReadsAsNumber(const QString& text, double& value);

} // namespace zv
