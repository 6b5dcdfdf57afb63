/*
 * Turns the text, font, colour and alignment of a FormattedText into attributes of one XML element
 * and back. write() and read() are the two ends, and the string helpers between them hold the
 * words that both directions must agree on. Where an attribute is absent or unusable, reading
 * falls back to a default or keeps what the target already had.
 */
#include "testmaker/pages/formattedtext.h"

#include "workspace/text/richtextbound.h"

#include <QStringList>

namespace formattedtext {

QString fontStyleToString(const QFont &font)
{
    QStringList words;
    // Anything heavier than Medium counts as bold, so a DemiBold font is written as "bold" and
    // comes back as QFont::Bold.
    if (font.weight() > QFont::Medium)
        words << QStringLiteral("bold");
    if (font.style() != QFont::StyleNormal)
        words << QStringLiteral("italic");
    if (font.underline())
        words << QStringLiteral("underline");
    return words.join(QLatin1Char(','));
}

void fontStyleFromString(QFont &font, const QString &style)
{
    // All three properties are reset first, so a style the list does not name is switched off:
    // "italic" read into a bold font gives normal weight and italic.
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    const QStringList parts = style.split(QLatin1Char(','));
    for (const QString &part : parts) {
        if (part == QLatin1String("bold"))
            font.setWeight(QFont::Bold);
        else if (part == QLatin1String("italic"))
            font.setStyle(QFont::StyleItalic);
        else if (part == QLatin1String("underline"))
            font.setUnderline(true);
    }
}

QString alignmentToString(int alignment)
{
    switch (alignment) {
    case Qt::AlignLeft: return QStringLiteral("left");
    case Qt::AlignRight: return QStringLiteral("right");
    case Qt::AlignHCenter: return QStringLiteral("center");
    case Qt::AlignJustify: return QStringLiteral("justify");
    // A combined value such as AlignLeft | AlignTop matches no case. The empty word it gives
    // changes nothing when alignmentFromString reads it back.
    default: return QString();
    }
}

void alignmentFromString(int &alignment, const QString &word)
{
    if (word == QLatin1String("left"))
        alignment = Qt::AlignLeft;
    else if (word == QLatin1String("center"))
        alignment = Qt::AlignHCenter;
    else if (word == QLatin1String("right"))
        alignment = Qt::AlignRight;
    else if (word == QLatin1String("justify"))
        alignment = Qt::AlignJustify;
}

void write(QDomElement &element, const FormattedText &text, const QString &textAttribute)
{
    element.setAttribute(textAttribute, text.text);
    element.setAttribute(QStringLiteral("font_family"), text.font.family());
    element.setAttribute(QStringLiteral("font_size"), QString::number(text.font.pointSize()));
    element.setAttribute(QStringLiteral("font_color"), text.color.name());
    element.setAttribute(QStringLiteral("font_style"), fontStyleToString(text.font));
    element.setAttribute(QStringLiteral("text_align"), alignmentToString(text.alignment));
}

void read(const QDomElement &element, FormattedText &text, const QString &textAttribute,
          const QString &defaultColor)
{
    // Questions, answers and titles are laid out as rich text in the forms
    // and in the report: nesting too deep to lay out in time goes here.
    text.text = richtext::bounded(element.attribute(textAttribute));
    text.font.setFamily(element.attribute(QStringLiteral("font_family")));
    // The 18 applies only when the attribute is absent. A font sized in pixels has pointSize() -1
    // and is stored as "-1"; that value, like "abc", fails the check below and the font keeps its
    // size.
    const int size = element.attribute(QStringLiteral("font_size"), QStringLiteral("18")).toInt();
    if (size > 0)
        text.font.setPointSize(size);
    text.color = QColor(element.attribute(QStringLiteral("font_color"), defaultColor));
    fontStyleFromString(text.font, element.attribute(QStringLiteral("font_style")));
    alignmentFromString(text.alignment, element.attribute(QStringLiteral("text_align"), QStringLiteral("left")));
}

} // namespace formattedtext
