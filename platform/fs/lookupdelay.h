#pragma once
// For tests: a disk that answers slowly, as a network share or a card reader does. Each entry
// of a folder listed takes this long to look up (0: as the disk answers).

namespace zv {

void setEntryLookupDelayForTests(int microseconds);

} // namespace zv
