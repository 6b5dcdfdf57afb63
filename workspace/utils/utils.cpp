/*
 * Turns typed text into an address, finds folders for file dialogs, and passes screenshot and
 * keyboard requests to the platform code. The search prefix and keyboard flag are read from
 * QSettings on each call, so a changed setting applies at once.
 */
#include "workspace/utils/utils.h"

#include "platform/desktopgrabber.h"
#include "platform/onscreenkeyboard.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSettings>


const char *const Utils::searchPrefixKey = "searchPrefix";
const char *const Utils::defaultSearchPrefix = "https://yandex.ru/search/?text=";
const char *const Utils::virtualKeyboardKey = "useVirtualKeyboard";

Utils::Utils(QObject *parent)
    : QObject(parent)
{
}

QString Utils::searchPrefix()
{
    const QString prefix = QSettings().value(QLatin1String(searchPrefixKey)).toString();
    // A setting stored as empty counts as unset.
    return prefix.isEmpty() ? QString::fromLatin1(defaultSearchPrefix) : prefix;
}

QUrl Utils::fromUserInput(const QString &userInput)
{
    // Existing files win over addresses; a relative name is looked up in the working directory.
    const QFileInfo file(userInput);
    if (!userInput.isEmpty() && file.exists())
        return QUrl::fromLocalFile(file.absoluteFilePath());

    const QUrl url = QUrl::fromUserInput(userInput);
    // The dot separates addresses from words: "example.org" opens as a site, while "cats" parses
    // as a valid host but goes to the search.
    if (url.isValid() && url.host(QUrl::FullyDecoded).contains(QLatin1Char('.')))
        return url;

    return QUrl::fromUserInput(searchPrefix() + userInput);
}

QImage Utils::takeDesktopScreenshot(const QRectF &area)
{
    return platform::grabDesktopArea(area);
}

void Utils::showKeyboard()
{
    platform::onScreenKeyboard().show();
}

void Utils::hideKeyboard()
{
    // The on-screen keyboard is closed by the user.
}

bool Utils::getEnabledVirtualKeyboard()
{
    // Off until a value has been stored.
    return QSettings().value(QLatin1String(virtualKeyboardKey), false).toBool();
}

void Utils::setEnabledVirtualKeyboard(bool value)
{
    QSettings().setValue(QLatin1String(virtualKeyboardKey), value);
}

QUrl Utils::desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without an XDG desktop folder Qt still names "~/Desktop", which may not exist.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return QUrl::fromLocalFile(desktop);
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl Utils::folderOf(const QUrl &file)
{
    if (!file.isLocalFile())
        return QUrl();
    // Works on the path alone, so the file need not exist: /tmp/a.svg gives /tmp.
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}
