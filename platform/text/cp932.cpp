#include "platform/text/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace zv {

namespace {

// One conversion descriptor per direction and thread: iconv_t keeps shift state and is
// not safe to share between threads.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns the bytes consumed. Stops at the first
    // sequence that has no form in the target code or is incomplete.
    size_t convert(const char* in, size_t inLen, QByteArray& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        size_t left = inLen;
        char buffer[1024];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t rc = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buffer, dst - buffer);
            if (rc == size_t(-1) && errno != E2BIG)
                break;
        }
        return inLen - left;
    }

private:
    iconv_t m_cd;
};

Converter& encoder()
{
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

Converter& decoder()
{
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

} // namespace

std::optional<QByteArray> toCp932(const QString& text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    Converter& c = encoder();
    if (!c.valid())
        return std::nullopt;
    const auto* data = reinterpret_cast<const char*>(text.utf16());
    const size_t len = size_t(text.size()) * 2;
    if (c.convert(data, len, out) != len)
        return std::nullopt;
    // iconv maps some characters onto the code of a look-alike (U+301C WAVE DASH and
    // U+FF5E both to 81 60, U+00A5 to 5C); such a text would read back altered.
    if (fromCp932(out) != text)
        return std::nullopt;
    return out;
}

bool isCp932Encodable(const QString& text)
{
    return toCp932(text).has_value();
}

QString fromCp932(const QByteArray& bytes)
{
    QString text;
    Converter& c = decoder();
    size_t pos = 0;
    const size_t len = size_t(bytes.size());
    while (pos < len) {
        QByteArray utf16;
        pos += c.valid() ? c.convert(bytes.constData() + pos, len - pos, utf16) : 0;
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), utf16.size() / 2);
        if (pos < len) {
            text += QChar(QChar::ReplacementCharacter);
            ++pos;
        }
    }
    return text;
}

} // namespace zv
