// Runs the Qt Quick tests of the main window against the program's own QML
// resources, with a recording canvas and the real Utils.

#include "canvas/layers/imagelayer.h"
#include "tests/common/mainscreensetup.h"
#include "tests/workspace/mainwindow/fakepaintcanvas.h"

#include <QDesktopServices>
#include <QFile>
#include <QQmlEngine>

class Setup : public MainScreenSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        MainScreenSetup::applicationAvailable();
        // Links the program opens "in the browser" are only noted.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    }

protected:
    // The recording canvas in place of the canvas (the later registration of
    // a name is the one QML uses).
    void engineReady(QQmlEngine &) override { qmlRegisterType<FakePaintCanvas>("PaintCanvas", 1, 0, "PaintCanvas"); }

public:
    // Addresses the program asked the system's browser to open (none is started).
    Q_INVOKABLE QStringList openedUrls() const { return m_openedUrls; }
    Q_INVOKABLE void openUrl(const QUrl &url) { m_openedUrls.append(url.toString()); }

    // Whether a resource or file of that path exists (":/brushes/...").
    Q_INVOKABLE bool fileExists(const QString &path) const { return QFile::exists(path); }

    // A full-canvas picture layer of a pattern no two nearby pixels share.
    Q_INVOKABLE void addPatternLayer(QObject *canvasObject) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas)
            return;
        const QSize size = canvas->size().toSize();
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, pattern(x, y));
        canvas->layers().append(new ImageLayer(picture));
        canvas->update();
    }

    // The colour of the top layer's picture at a pixel of the picture.
    Q_INVOKABLE QString topLayerPixel(QObject *canvasObject, int x, int y) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || canvas->layers().isEmpty() || !canvas->layers().last())
            return QString();
        const QImage &picture = canvas->layers().last()->image();
        return picture.rect().contains(x, y) ? picture.pixelColor(x, y).name() : QString();
    }

    // Pixels of the top layer's picture that differ from the pattern's in roi
    // (by more than rounding); -1 when the picture is not roi's size.
    Q_INVOKABLE int topLayerMismatches(QObject *canvasObject, const QRectF &roi) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || canvas->layers().isEmpty() || !canvas->layers().last())
            return -1;
        const QImage picture = canvas->layers().last()->image().convertToFormat(QImage::Format_ARGB32);
        const QRect area = roi.toRect();
        if (picture.size() != area.size())
            return -1;
        int wrong = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const QRgb got = picture.pixel(x, y);
                const QRgb want = pattern(area.x() + x, area.y() + y);
                if (qAbs(qRed(got) - qRed(want)) > 2 || qAbs(qGreen(got) - qGreen(want)) > 2
                    || qAbs(qBlue(got) - qBlue(want)) > 2)
                    ++wrong;
            }
        }
        return wrong;
    }

private:
    static QRgb pattern(int x, int y) { return qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256); }

    QStringList m_openedUrls;
};

int main(int argc, char **argv)
{
    Setup setup;
    return runMainScreenTests(argc, argv, "tst_mainwindow", QUICK_TEST_SOURCE_DIR, setup);
}

#include "tst_mainwindow.moc"
