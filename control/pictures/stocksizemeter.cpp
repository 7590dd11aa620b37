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
    return zv::equalsIgnoreCase(state.AlbOpenMode, kModeTemporary) && !state.NonStockOpen;
}

StockSizeMeter::StockSizeMeter(ControlState& state) : m_state(state), m_active(InfoInStock(state))
{
    if (m_active)
        m_before = treeSize(m_state.AlbInfoFolder);
}

void StockSizeMeter::commit()
{
    if (!m_active)
        return;
    m_active = false;
    const double after = treeSize(m_state.AlbInfoFolder);
    StockRows::addToTotal(m_state, after - m_before);
}

} // namespace orvi
