#pragma once
// The readers say why a picture cannot be read in short English texts for logs; the views,
// the thumbnails and the information window say it to the user in Japanese. This is the one
// table between the two.

#include "platform/imaging/imageresult.h"

#include <QString>

namespace zv {

// Why a picture cannot be shown, in the user's words.
QString imageReasonForUser(const ImageResult& result);

// Why making something of a picture failed, in the user's words: a reader's text put in them,
// a text already in them (the makers' own, such as a lack of memory) and the system's reason
// for a file not written kept as they are.
QString imageFailureForUser(const ImageResult& result);

// Why a picture shows only in part (ImageLoad::incomplete), in the user's words.
QString incompleteReasonForUser(const QString& incomplete);

} // namespace zv
