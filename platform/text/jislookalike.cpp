#include "platform/text/jislookalike.h"

namespace zv {

QString toWindowsLookAlikes(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case 0x301C: // WAVE DASH
            c = QChar(0xFF5E);
            break;
        case 0x2016: // DOUBLE VERTICAL LINE
            c = QChar(0x2225);
            break;
        case 0x2212: // MINUS SIGN
            c = QChar(0xFF0D);
            break;
        case 0x00A2: // CENT SIGN
            c = QChar(0xFFE0);
            break;
        case 0x00A3: // POUND SIGN
            c = QChar(0xFFE1);
            break;
        case 0x00AC: // NOT SIGN
            c = QChar(0xFFE2);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace zv
