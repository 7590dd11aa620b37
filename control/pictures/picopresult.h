#pragma once
// How a picture operation of the control ended. On Failed the operation has set the
// state's ErrMsg, and the control raises ErrOccur with it; Refused means the call was
// not allowed in the album's state and changed and reported nothing.

namespace orvi {

enum class PicOpStatus { Done, Refused, Failed };

} // namespace orvi
