#pragma once
// The album control as the program's tests use it: the user's data folder and documents
// folder given, a user with full rights, the stock table read.

#include "control/IORVI.h"
#include "platform/imaging/imagingcomponent.h"

#include <QString>

namespace zv::test {

inline void prepareControl(orvi::IORVI& c, const QString& userFolder, const QString& documents)
{
    c.SetCurrentUserFolder(userFolder);
    c.setMyDocumentFolder(documents);
    c.setLimitOfRightsUser(false);
    c.setStockNMax(3000);
    c.ReOpenStockInfo();
}

} // namespace zv::test
