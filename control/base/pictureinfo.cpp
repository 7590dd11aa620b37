/*
 * Replaces each spare picture value that isEmptyVariant counts as empty, an empty text included,
 * with its 16-bit default.
 */
#include "control/base/pictureinfo.h"

#include "control/base/olevariant.h"

namespace orvi {

namespace {
void defaultIfEmpty(QVariant& value, short fallback)
{
    if (isEmptyVariant(value))
        value = QVariant::fromValue<short>(fallback);
}
} // namespace

void PictureInfo::applySpareDefaults()
{
    defaultIfEmpty(OpPicInfo0, 1);
    defaultIfEmpty(OpPicInfo1, 1);
    defaultIfEmpty(OpPicInfo2, 0);
    defaultIfEmpty(OpPicInfo3, 0);
}

} // namespace orvi
