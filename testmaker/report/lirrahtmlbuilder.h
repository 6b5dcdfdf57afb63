#pragma once
// The result report of a played test: HTML fragments collected in call order
// and printed as one PDF file.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class LirraHtmlBuilder : public QObject
{
    Q_OBJECT
public:
    explicit LirraHtmlBuilder(QObject *parent = nullptr);

    QString title() const { return m_title; }
    QString body() const { return m_body; }
    // The whole document: the body inside its html frame.
    QString html() const;

    // "19 декабря 2026 в 06:40": the month's full name in Russian, like the
    // rest of the report.
    static QString finishedText(const QDateTime &aDateTime);
    // The file name for a title, without folder and suffix.
    static QString fileBaseName(const QString &aTitle);
    // aFolder/name.pdf, or the first free aFolder/name_N.pdf.
    static QString freePath(const QString &aFolder, const QString &aBaseName);
    // The desktop folder, or the home folder where there is none.
    static QString desktopFolder();

    // Writes the report into aFolder whole or not at all; returns the file
    // written, empty on failure (logged).
    QString printPdf(QString aFolder);

public slots:
    void appendMeta(QString aTitle, QString aDescription, QString aDateTime, int aResult, int aGrade);
    void beginList();
    void endList(QStringList aCorrectAnsweres);
    void endList();
    void appendQuestion(QString aQuestion, QString aPicture, QString aVideoLink);
    void appendQuestion(QString aQuestion, QString aPicture);
    void appendQuestion(QString aQuestion);
    void appendAnswer(QString aAnswer, bool isCorrect, bool aHumanAnswer);
    void appendAnswer(QString aAnwer, QStringList aCorrectAnsweres);
    void appendAnswer(QString aAnswer);

private:
    QString m_title;
    QString m_body;
};
