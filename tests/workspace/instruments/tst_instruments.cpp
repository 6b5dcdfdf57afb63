// Runs the Qt Quick tests of the ruler, the compass and the background panel
// on the main screen from the program's resources, with the real canvas, and
// offers the tests a look at the canvas's layers and background.

#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"
#include "tests/common/mainscreensetup.h"

#include <QDir>

class Setup : public MainScreenSetup
{
    Q_OBJECT

public:

    Q_INVOKABLE bool layerFinished(QObject *canvasObject, int index) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        return canvas && index >= 0 && index < canvas->layers().size() && canvas->layers().at(index)
            && canvas->layers().at(index)->isFinished();
    }

    Q_INVOKABLE QUrl backgroundUrl(QObject *canvasObject) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        return canvas ? canvas->backgroundImage() : QUrl();
    }

    // The background's colour at a point, as the canvas holds it.
    Q_INVOKABLE QColor backgroundAt(QObject *canvasObject, int x, int y) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || canvas->background().isNull())
            return QColor();
        return QColor::fromRgba(canvas->background().pixel(x, y));
    }

    Q_INVOKABLE QString runFolder() const { return QDir(m_run.path()).absolutePath(); }
    Q_INVOKABLE QString localPath(const QUrl &url) const { return url.toLocalFile(); }

};

int main(int argc, char **argv)
{
    Setup setup;
    return runMainScreenTests(argc, argv, "tst_instruments", QUICK_TEST_SOURCE_DIR, setup);
}

#include "tst_instruments.moc"
