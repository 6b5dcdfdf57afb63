// Runs the Qt Quick tests of the slide panel on the main screen's QML from
// the source tree, with the real canvas and slide list.

#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"
#include "workspace/project/projectfile.h"
#include "workspace/slides/slidemodel.h"

#include "tests/common/mainscreensetup.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>
#include <vector>

class Setup : public MainScreenSetup
{
    Q_OBJECT

protected:
    // Each test file gets run and work folders of its own.
    workspace::ContextValues contextValues() override
    {
        m_runDirs.emplace_back(new QTemporaryDir);
        m_workDirs.emplace_back(new QTemporaryDir);
        return {QUrl::fromLocalFile(workDir()), QUrl(), m_runDirs.back()->path()};
    }

    void engineReady(QQmlEngine &engine) override
    {
        m_engine = &engine;
        engine.rootContext()->setContextProperty(QStringLiteral("mainQmlUrl"),
                                                 QUrl::fromLocalFile(QStringLiteral(TAVRI_SOURCE_DIR "/qml/main.qml")));
    }

public:
    // A file URL in the test file's work folder.
    Q_INVOKABLE QUrl fileUrl(const QString &name) const { return QUrl::fromLocalFile(QDir(workDir()).filePath(name)); }
    Q_INVOKABLE QString localPath(const QUrl &url) const { return url.toLocalFile(); }
    Q_INVOKABLE QString workFolder() const { return workDir(); }
    Q_INVOKABLE bool exists(const QUrl &url) const { return QFileInfo::exists(url.toLocalFile()); }
    Q_INVOKABLE void removeFile(const QUrl &url) const { QFile::remove(url.toLocalFile()); }
    // A target whose folder does not exist, so that writing it fails.
    Q_INVOKABLE QUrl unwritableUrl() const { return fileUrl(QStringLiteral("missing/folder/lesson.tavri")); }

    Q_INVOKABLE bool writeText(const QString &name, const QString &text) const
    {
        QFile file(QDir(workDir()).filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    }

    Q_INVOKABLE QUrl writePicture(const QString &name, const QColor &color) const
    {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(workDir()).filePath(name);
        return image.save(path) ? QUrl::fromLocalFile(path) : QUrl();
    }

    // A lesson of two slides of one layer each whose first slide's stored
    // preview is a GIF of a few bytes declaring w x h.
    Q_INVOKABLE QUrl writeLessonWithPreview(const QString &name, int w, int h) const
    {
        QByteArray gif("GIF89a");
        const auto le16 = [&gif](int v) { gif += char(v & 0xff); gif += char((v >> 8) & 0xff); };
        le16(w);
        le16(h);
        gif += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff,", 10);
        le16(0);
        le16(0);
        le16(w);
        le16(h);
        gif += QByteArray("\x00\x02\x02\x44\x01\x00;", 7);
        const QString preview = QDir(workDir()).filePath(name + QStringLiteral(".gif"));
        QFile file(preview);
        if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size())
            return QUrl();
        file.close();
        projectfile::ProjectSnapshot snapshot;
        snapshot.canvasSize = QSize(640, 360);
        for (int row = 0; row < 2; ++row) {
            QImage picture(64, 36, QImage::Format_ARGB32_Premultiplied);
            picture.fill(row ? Qt::green : Qt::blue);
            projectfile::SlideSnapshot slide;
            projectfile::LayerEntry entry;
            entry.record.rect = QRectF(0, 0, 64, 36);
            entry.record.image = picture;
            slide.layers << entry;
            if (row == 0)
                slide.previewFile = preview;
            snapshot.slides << slide;
        }
        const QUrl url = QUrl::fromLocalFile(QDir(workDir()).filePath(name));
        return projectfile::writeProjectFile(url, snapshot, projectfile::Encoding::Serial) ? url : QUrl();
    }

    // Whether the file starts with the project header.
    Q_INVOKABLE bool isProject(const QUrl &url) const
    {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QDataStream in(&file);
        in.setVersion(projectfile::streamVersion);
        QString header;
        in >> header;
        return header == QLatin1String(projectfile::header);
    }

    // Whether a picture file has a pixel of nearly that colour (thumbnails are scaled).
    Q_INVOKABLE bool pictureHasColor(const QUrl &url, const QColor &color) const
    {
        const QImage image(url.toLocalFile());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - color.red()) < 24 && qAbs(c.green() - color.green()) < 24
                    && qAbs(c.blue() - color.blue()) < 24)
                    return true;
            }
        }
        return false;
    }

    // Puts a finished picture layer of one colour on the canvas.
    Q_INVOKABLE void addLayer(QObject *canvasObject, const QColor &color) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas)
            return;
        QImage image(80, 45, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        auto *layer = new ImageLayer(image);
        const int n = canvas->layers().size();
        layer->rect() = QRectF(20 + 30 * n, 20 + 20 * n, 160, 90);
        layer->finishDrawing(false);
        canvas->layers().append(layer);
        canvas->update();
    }

    // The layers of a row: the canvas's live list for the slide on show.
    Q_INVOKABLE QStringList layerColors(QObject *modelObject, QObject *canvasObject, int row) const
    {
        QStringList colors;
        auto *model = qobject_cast<SlideModel *>(modelObject);
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!model || row < 0 || row >= model->slides().size())
            return colors;
        const SlideModel::Slide &slide = model->slides().at(row);
        const LayerList layers = slide.active && canvas ? canvas->layers() : slide.layers;
        for (const QPointer<ImageLayer> &layer : layers) {
            if (layer && !layer->image().isNull())
                colors.append(layer->image().pixelColor(layer->image().width() / 2, layer->image().height() / 2).name());
            else if (layer)
                colors.append(QString());
        }
        return colors;
    }

    Q_INVOKABLE void setInitialFile(const QUrl &url) const
    {
        if (m_engine)
            m_engine->rootContext()->setContextProperty(QStringLiteral("initialFileToOpen"), url);
    }

private:
    QString workDir() const { return m_workDirs.empty() ? QDir::tempPath() : m_workDirs.back()->path(); }

    QQmlEngine *m_engine = nullptr;
    std::vector<std::unique_ptr<QTemporaryDir>> m_runDirs;
    std::vector<std::unique_ptr<QTemporaryDir>> m_workDirs;
};

int main(int argc, char **argv)
{
    Setup setup;
    return runMainScreenTests(argc, argv, "tst_slidepanel", QUICK_TEST_SOURCE_DIR, setup);
}

#include "tst_slidepanel.moc"
