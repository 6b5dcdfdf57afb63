// Runs the canvas item's QML tests (qml/tst_*.qml) with the item registered
// as the program registers it.

#include "canvas/paintcanvas.h"

#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        qmlRegisterType<PaintCanvas>("PaintCanvas", 1, 0, "PaintCanvas");
        // A red 200 x 100 picture and a folder without pictures, for the layers the item adds.
        QImage red(200, 100, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const QString picture = m_dir.filePath(QStringLiteral("red.png"));
        red.save(picture);
        engine->rootContext()->setContextProperty(QStringLiteral("redPicture"), QUrl::fromLocalFile(picture));
        engine->rootContext()->setContextProperty(QStringLiteral("testFolder"), QUrl::fromLocalFile(m_dir.path()));
    }

private:
    QTemporaryDir m_dir;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_paintcanvas_qml, Setup)

#include "tst_paintcanvas_qml.moc"
