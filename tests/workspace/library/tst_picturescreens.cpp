// The library window and the picture editor from the program's resources,
// over a library folder made here.

#include "workspace/library/gallery.h"
#include "workspace/qmlregistration.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT

public:
    Setup() = default;

    Q_INVOKABLE QString root() const { return m_dir.path(); }

    // The editor's picture: left half red, right half blue.
    Q_INVOKABLE QImage picture() const
    {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        QPainter p(&image);
        p.fillRect(QRect(100, 0, 100, 100), Qt::blue);
        return image;
    }
    Q_INVOKABLE bool samePicture(const QImage &a, const QImage &b) const
    {
        return !a.isNull() && a.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                  == b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    Q_INVOKABLE bool exists(const QString &relative) const { return QFileInfo::exists(m_dir.filePath(relative)); }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // a.png, F with three pictures and a text file, One with one picture.
        const QImage small = picture().scaled(32, 16);
        QDir(m_dir.path()).mkpath(QStringLiteral("F"));
        QDir(m_dir.path()).mkpath(QStringLiteral("One"));
        small.save(m_dir.filePath(QStringLiteral("a.png")));
        for (const char *name : {"F/1.png", "F/2.png", "F/3.jpg", "One/x.png"})
            small.save(m_dir.filePath(QString::fromLatin1(name)));
        QFile text(m_dir.filePath(QStringLiteral("F/notes.txt")));
        text.open(QIODevice::WriteOnly);
        text.write("x");
        text.close();

        workspace::registerQmlTypes();
        engine->rootContext()->setContextProperty(QStringLiteral("gallery"), new Gallery(engine));
        engine->rootContext()->setContextProperty(QStringLiteral("imagesRoot"), QUrl::fromLocalFile(m_dir.path()));
        engine->rootContext()->setContextProperty(QStringLiteral("testHelper"), this);
    }

private:
    QTemporaryDir m_dir;
};

// The file dialogs are the widget ones, as in the program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_picturescreens", QUICK_TEST_SOURCE_DIR, &setup);
}
#include "tst_picturescreens.moc"
