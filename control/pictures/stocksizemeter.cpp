#include "control/pictures/stocksizemeter.h"

#include "control/stock/folderlists.h"
#include "control/stock/stockrows.h"
#include "platform/text/textcompare.h"

namespace orvi {

namespace {

double treeSize(const QString& folder)
{
    bool limitReached = false;
    return GetFolderTreeSizeLimited(folder, 0, 0, limitReached);
}

} // namespace

bool InfoInStock(const OpenedAlbum& state)
{
    // A visit opened without stock still keeps its information in a stock folder while it is
    // open (and after a silent close): the total counts it, as a walk of the stock root would.
    return zv::equalsIgnoreCase(state.AlbOpenMode, kModeTemporary);
}

StockSizeMeter::StockSizeMeter(const OpenedAlbum& album, StockState& stock)
    : m_album(album), m_stock(stock), m_active(InfoInStock(album))
{
    if (m_active)
        m_before = treeSize(m_album.AlbInfoFolder);
}

void StockSizeMeter::commit()
{
    if (!m_active)
        return;
    m_active = false;
    const double after = treeSize(m_album.AlbInfoFolder);
    StockRows::addToTotal(m_stock, after - m_before);
}

} // namespace orvi
