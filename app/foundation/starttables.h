#pragma once
// The start tables: built once before any window exists and read by the whole program
// (picture extensions, trash numbers, zoom steps, paper sizes, picture-search items).
// frmMain owns the one instance and hands references to the parts that read it.

#include "app/foundation/printtables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>

namespace zv {

// One item that the bookshelf search offers; the search keeps the user's choices here.
struct SearchItem
{
    QString Key;
    QString Caption;
    int16_t MatchMode = 0;
    QVariant ConditionA;
    QVariant ConditionB;
};

struct StartTables
{
    static constexpr int kTrashFree = 9999;

    QStringList PicExt; // the ten picture extensions, in their fixed order
    int PicExtN = 0;
    std::array<int16_t, 1000> TrashNos{}; // kTrashFree marks a free slot
    std::array<int16_t, 11> RealSizeMagList{};
    PrintTables print; // the paper table is filled here, the rest by its users
    QList<SearchItem> SearchItems;
    // The bookshelf search's result table is its own; the start only fixes its size.
    int16_t SearchResultMax = 300;
    int16_t SearchItemNo = 0;

    void InitTables();
};

} // namespace zv
