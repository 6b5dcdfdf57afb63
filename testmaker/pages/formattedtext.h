#pragma once
// A text with its format, and how it is kept in the attributes of an XML
// element of config.xml.

#include <QColor>
#include <QDomElement>
#include <QFont>
#include <QString>

struct FormattedText
{
    QString text;
    QFont font = QFont(QStringLiteral("Calibri"), 18);
    int alignment = Qt::AlignLeft;
    QColor color;
};

// One answer of a choice page.
struct AnswerItem : FormattedText
{
    qint32 order = 0;
    QString picture;
    bool correct = false;
    bool currentAnswer = false;
};

namespace formattedtext {

QString fontStyleToString(const QFont &font);
void fontStyleFromString(QFont &font, const QString &style);
QString alignmentToString(int alignment);
// Leaves alignment as it is for a word that names no alignment.
void alignmentFromString(int &alignment, const QString &word);

// textAttribute is "text" everywhere but in typed answers ("value").
void write(QDomElement &element, const FormattedText &text,
           const QString &textAttribute = QStringLiteral("text"));
void read(const QDomElement &element, FormattedText &text,
          const QString &textAttribute = QStringLiteral("text"),
          const QString &defaultColor = QStringLiteral("#000000"));

} // namespace formattedtext
