#pragma once
// Keeps the control's TotalStockSize right around an operation that creates or deletes
// derived files: when the open album's information lives in a stock folder ("Temporary",
// also when opened without stock), the information folder's tree is measured when the meter
// is made and again at commit(), and the difference is added.

#include "control/base/controlstate.h"

namespace orvi {

class StockSizeMeter
{
public:
    // Reads where the open album keeps its information; adds to the stock's total.
    explicit StockSizeMeter(ControlState& state) : StockSizeMeter(state, state) {}
    StockSizeMeter(const OpenedAlbum& album, StockState& stock);
    // Measures again and adds the difference; only the first call counts.
    void commit();

private:
    const OpenedAlbum& m_album;
    StockState& m_stock;
    bool m_active = false;
    double m_before = 0;
};

// True when the open album keeps its information in a stock folder.
bool InfoInStock(const OpenedAlbum& state);

} // namespace orvi
