#pragma once
// The choices of the bulk reorder dialog: the eight sort keys with their option captions,
// which option a remembered key selects, and the help text. Stateless.

#include <QString>

namespace zv {

class ChangeOrderRules
{
public:
    static constexpr int kKeyCount = 8;

    // The key handed to the album control for option i (0..7), "TakeDate" .. "Comment".
    static QString key(int option);
    static QString caption(int option);
    // The option a remembered key selects (case ignored); 0 for an empty or unknown key.
    static int optionOf(const QString& lastKey);
    // The direction values of the result: 0 ascending, -1 descending.
    static int16_t descendValue(bool descending) { return descending ? int16_t(-1) : int16_t(0); }
    static QString helpTitle();
    static QString helpText();
};

} // namespace zv
