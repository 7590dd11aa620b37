#pragma once
// The signature that begins every information file: "Zendravolist 98 By Velmoran" and
// 8 blanks, 35 bare ASCII bytes. Readers compare only its first 27 characters, ignoring
// case; characters 28 to 35 may hold other values (an index picture number in the older
// album files, a word of their own in other files).

#include "control/base/orviexport.h"
#include <QByteArray>
#include <QString>

namespace orvi {

constexpr int kSignatureLength = 35;
constexpr int kSignatureCompared = 27;

// The 35 characters as the writers store them.
ORVI_EXPORT QString signatureText();
ORVI_EXPORT QByteArray signatureBytes();

// True when the first 27 characters of a signature text read from a file match.
ORVI_EXPORT bool signatureMatches(const QString& text);

} // namespace orvi
