#pragma once
// Small services for QML: typed text to an address, desktop pictures, the
// system's on-screen keyboard and the flag of the program's own keyboard panel.

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QUrl>

class Utils : public QObject
{
    Q_OBJECT

public:
    explicit Utils(QObject *parent = nullptr);

    Q_INVOKABLE static QUrl fromUserInput(const QString &userInput);
    Q_INVOKABLE static QImage takeDesktopScreenshot(const QRectF &area);
    Q_INVOKABLE void showKeyboard();
    Q_INVOKABLE void hideKeyboard();
    Q_INVOKABLE bool getEnabledVirtualKeyboard();
    Q_INVOKABLE void setEnabledVirtualKeyboard(bool value);
    // Where the file dialogs start: the user's desktop folder, or the home
    // folder when there is none.
    Q_INVOKABLE static QUrl desktopFolder();
    // The folder that holds a chosen file (file URLs); empty for anything else.
    Q_INVOKABLE static QUrl folderOf(const QUrl &file);

    // The web search page that typed text is appended to: the setting
    // searchPrefixKey, else defaultSearchPrefix.
    static QString searchPrefix();
    static const char *const searchPrefixKey;
    static const char *const defaultSearchPrefix;
    static const char *const virtualKeyboardKey;
};
