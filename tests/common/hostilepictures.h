#pragma once
// Pictures of a few bytes that declare a huge size: what a hostile file
// holds to make a reader decode far more than the file costs.

#include <QByteArray>
#include <QString>

namespace testing {

// A GIF of two colours and one pixel of data that declares w x h.
inline QByteArray gifDeclaring(int w, int h)
{
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) { gif += char(v & 0xff); gif += char((v >> 8) & 0xff); };
    le16(w);
    le16(h);
    gif += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
    gif += ',';
    le16(0);
    le16(0);
    le16(w);
    le16(h);
    gif += char(0);
    gif += QByteArray("\x02\x02\x44\x01\x00;", 6);
    return gif;
}

// An SVG drawing of one filled rectangle that declares w x h.
inline QByteArray svgDeclaring(int w, int h)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                          "<rect width='%1' height='%2' fill='#3080ff'/></svg>")
        .arg(w)
        .arg(h)
        .toUtf8();
}

} // namespace testing
