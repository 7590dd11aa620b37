/*
 * Decides, once the explanation box closes, whether the operation goes on and what its flag
 * becomes. The recycle-bin functions apply a variant that rewrites the flag from the check box
 * every time.
 */
#include "app/dialogs/explanationflag.h"

namespace zv {

ExplanationOutcome explanationOutcome(bool cancelOffered, bool cancelPressed, int checkValue, int flag)
{
    if (cancelOffered && cancelPressed)
        return {false, flag};
    return {true, checkValue == 1 ? 0 : flag};
}

bool recycleExplanationDue(int flag, int fileCount)
{
    return flag == 1 || (flag == 0 && fileCount > 5);
}

int recycleInitialCheckValue(int flag)
{
    return flag == 0 ? 1 : 0;
}

ExplanationOutcome recycleExplanationOutcome(bool cancelPressed, int checkValue, int flag)
{
    if (cancelPressed)
        return {false, flag};
    return {true, checkValue == 1 ? 0 : 1};
}

} // namespace zv
