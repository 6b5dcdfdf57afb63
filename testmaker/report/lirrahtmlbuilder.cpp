#include "testmaker/report/lirrahtmlbuilder.h"

#include "workspace/text/richtextbound.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace {

// Marks a right answer; the red below marks a wrong one.
const char *const kGreen = "#6DB648";
const char *const kRed = "#FF0707";

// A file name is at most 255 bytes as the file system stores it; the base
// name leaves room for "_" with any number the free-name search reaches and
// ".pdf".
const int kMaxFileNameBytes = 255;
const int kSuffixBytes = 1 + 10 + 4;

// The longest start of name whose encoded form fits maxBytes, cut between
// whole characters (a letter with its accents, a surrogate pair).
QString fitEncoded(const QString &name, int maxBytes)
{
    if (QFile::encodeName(name).size() <= maxBytes)
        return name;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, name);
    int fits = 0;
    int bytes = 0;
    int start = 0;
    for (int end = boundaries.toNextBoundary(); end > 0; end = boundaries.toNextBoundary()) {
        bytes += QFile::encodeName(name.mid(start, end - start)).size();
        if (bytes > maxBytes)
            break;
        fits = end;
        start = end;
    }
    return name.left(fits);
}

// The answers at the sizes their design gives them beside the question
// heading (36 to 32 and 28), in points: sizes without a unit are dropped by
// the rich-text reader, and pixels are the printer's own at 1200 dpi.
const char *const kChoiceAnswerSize = "12pt";
const char *const kTypedAnswerSize = "10.5pt";

} // namespace

LirraHtmlBuilder::LirraHtmlBuilder(QObject *parent)
    : QObject(parent)
{
}

QString LirraHtmlBuilder::html() const
{
    return QStringLiteral("<html><head></head><body>%1</body></html>").arg(m_body);
}

QString LirraHtmlBuilder::finishedText(const QDateTime &dateTime)
{
    // MMMM gives the month's full name in the Russian locale, and the Cyrillic letter passes
    // through because it is no format code. Without an AM/PM mark, hh runs from 00 to 23.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(dateTime, QStringLiteral("dd MMMM yyyy в hh:mm"));
}

void LirraHtmlBuilder::appendMeta(QString title, QString description, QString dateTime, int result, int grade)
{
    m_title = title;
    // One pass: a "%2" written in the title stays as written.
    m_body += QStringLiteral(
                  "<h1 style=\"text-align: center; font-size: 76px; padding: 0; margin: 0;\">%1</h1>"
                  "<h2 style=\"text-align: center; font-size: 56px; padding: 0; margin: 0;\">%2</h2>"
                  "<h3>Результат: %3%</h3><h3>Оценка: %4</h3><h3>Завершен: %5</h3>")
                  .arg(title, description, QString::number(result), QString::number(grade), dateTime);
}

void LirraHtmlBuilder::beginList()
{
    m_body += QStringLiteral("<ol>");
}

void LirraHtmlBuilder::endList(QStringList correctAnsweres)
{
    m_body += QStringLiteral("</ol>");
    // Without accepted answers only the list is closed and no answer line is printed.
    if (!correctAnsweres.isEmpty())
        m_body += QStringLiteral("<i>Ответ: ") + correctAnsweres.join(QStringLiteral(", ")) + QStringLiteral("</i>");
}

void LirraHtmlBuilder::endList()
{
    endList(QStringList());
}

// The rule drawn first separates this question from what came before. An empty picture or video
// link leaves out its part, which is what the shorter overloads rely on.
void LirraHtmlBuilder::appendQuestion(QString question, QString picture, QString videoLink)
{
    m_body += QStringLiteral("<hr>");
    m_body += QStringLiteral("<h2 style=\"text-align: center; font-size: 36\"> ") + question + QStringLiteral("</h2>");
    if (!picture.isEmpty())
        m_body += QStringLiteral("<img src=\"") + picture + QStringLiteral("\" height=\"260\" style=\"margin: 0 auto;\">");
    if (!videoLink.isEmpty()) {
        m_body += QStringLiteral("<p style=\"text-align: center; font-style: italic;\">Ссылка на видео: ") + videoLink
            + QStringLiteral("</p>");
    }
}

void LirraHtmlBuilder::appendQuestion(QString question, QString picture)
{
    appendQuestion(question, picture, QString());
}

void LirraHtmlBuilder::appendQuestion(QString question)
{
    appendQuestion(question, QString(), QString());
}

void LirraHtmlBuilder::appendAnswer(QString answer, bool isCorrect, bool humanAnswer)
{
    const QString colour = !humanAnswer ? QStringLiteral("black")
                                         : QLatin1String(isCorrect ? kGreen : kRed);
    m_body += QStringLiteral("<li style=\"color: ") + colour + QStringLiteral("; font-family: Calibri; font-size: ")
        + QLatin1String(kChoiceAnswerSize) + QStringLiteral(";\">") + answer + QStringLiteral("</li>");
}

void LirraHtmlBuilder::appendAnswer(QString anwer, QStringList correctAnsweres)
{
    // Compared as the score compares it, so that colour and score agree.
    const QString typed = anwer.toLower();
    bool right = false;
    for (const QString &accepted : qAsConst(correctAnsweres))
        right = right || accepted.toLower() == typed;
    m_body += QStringLiteral("<p style=\"color: ") + QLatin1String(right ? kGreen : kRed)
        + QStringLiteral("; font-family: Calibri; font-size: ") + QLatin1String(kTypedAnswerSize)
        + QStringLiteral(";\">Ваш ответ: ") + anwer.toHtmlEscaped() + QStringLiteral("</p>");
    m_body += QStringLiteral("<i style=\"font-family: Calibri; font-size: ") + QLatin1String(kTypedAnswerSize)
        + QStringLiteral(";\"> Ответ: ")
        + correctAnsweres.join(QStringLiteral(", ")) + QStringLiteral("</i>");
}

void LirraHtmlBuilder::appendAnswer(QString answer)
{
    m_body += QStringLiteral("<p style=\"color: #000000; font-family: Calibri; font-size: ")
        + QLatin1String(kTypedAnswerSize) + QStringLiteral(";\">Ваш ответ: ") + answer.toHtmlEscaped()
        + QStringLiteral("</p>");
}

QString LirraHtmlBuilder::fileBaseName(const QString &title)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\/:*?\"<>|.\\\\]+"));
    QString name = title;
    name.replace(forbidden, QStringLiteral("_"));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name = fitEncoded(name, kMaxFileNameBytes - kSuffixBytes);
    // A file called only ".pdf" is hidden on most desktops.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Результат");
    return name;
}

QString LirraHtmlBuilder::freePath(const QString &folderPath, const QString &baseName)
{
    const QDir folder(folderPath);
    QString path = folder.filePath(baseName + QStringLiteral(".pdf"));
    // If name.pdf and name_1.pdf exist, the loop ends at name_2.pdf, so an earlier report is not
    // overwritten.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = folder.filePath(baseName + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf"));
    return path;
}

QString LirraHtmlBuilder::desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The system may name a desktop folder that does not exist, so the folder itself is checked.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

QString LirraHtmlBuilder::printPdf(QString folder)
{
    auto *document = new QTextDocument(this);
    // The author's texts go in as written, and one left unclosed nests
    // whatever follows it: the document is bounded as a whole.
    document->setHtml(richtext::bounded(html()));

    m_title = fileBaseName(m_title);
    const QString path = freePath(folder, m_title);

    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter writer(&file);
        document->print(&writer);
    }
    written = written && file.size() > 0 && file.commit();
    delete document;
    if (!written) {
        qWarning().noquote() << "the result report could not be written:" << path << file.errorString();
        return QString();
    }
    qInfo().noquote() << "result report written:" << path;
    return path;
}
