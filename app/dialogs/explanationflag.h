#pragma once
// What a caller of the explanation box does with its "...Description" flag once the
// box has closed: a refused confirmation stops the operation and keeps the flag; a
// ticked check box otherwise turns the explanation off (flag 0).
//
// The system recycle-bin delete varies it: the box also comes up for more than five
// files while the flag is 0, its check box starts ticked when the flag is 0, and
// afterwards the flag is 1 when the box was cleared and 0 when it was ticked.

namespace zv {

struct ExplanationOutcome
{
    bool proceed = true;
    int flag = 1;
};

ExplanationOutcome explanationOutcome(bool cancelOffered, bool cancelPressed, int checkValue, int flag);

// The recycle-bin variant.
bool recycleExplanationDue(int flag, int fileCount);
int recycleInitialCheckValue(int flag);
ExplanationOutcome recycleExplanationOutcome(bool cancelPressed, int checkValue, int flag);

} // namespace zv
