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
    static QString finishedText(const QDateTime &dateTime);
    // The file name for a title, without folder and suffix.
    static QString fileBaseName(const QString &title);
    // folder/name.pdf, or the first free folder/name_N.pdf.
    static QString freePath(const QString &folder, const QString &baseName);
    // The desktop folder, or the home folder where there is none.
    static QString desktopFolder();

    // Writes the report into folder whole or not at all; returns the file
    // written, empty on failure (logged).
    QString printPdf(QString folder);

public slots:
    void appendMeta(QString title, QString description, QString dateTime, int result, int grade);
    void beginList();
    void endList(QStringList correctAnsweres);
    void endList();
    void appendQuestion(QString question, QString picture, QString videoLink);
    void appendQuestion(QString question, QString picture);
    void appendQuestion(QString question);
    void appendAnswer(QString answer, bool isCorrect, bool humanAnswer);
    void appendAnswer(QString anwer, QStringList correctAnsweres);
    void appendAnswer(QString answer);

private:
    QString m_title;
    QString m_body;
};
