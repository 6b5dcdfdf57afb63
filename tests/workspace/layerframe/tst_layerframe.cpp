// Runs the Qt Quick tests of the layer frame and the rubber band on the main
// screen from the program's resources, with the real canvas, and offers the
// tests a look at the canvas's layers.

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "canvas/paintcanvas.h"
#include "tests/common/mainscreensetup.h"

#include <QDir>
#include <QImage>
#include <QVariantList>

class Setup : public MainScreenSetup
{
    Q_OBJECT

public:
    // Replaces the slide on show by opaque layers of one colour each, bottom
    // first, at the given rectangles; the undo history starts afresh.
    Q_INVOKABLE void showLayers(QObject *canvasObject, const QVariantList &rects, const QStringList &colors) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas)
            return;
        canvas->clearSlide(false);
        LayerList layers;
        for (int i = 0; i < rects.size(); ++i) {
            const QRectF rect = rects.at(i).toRectF();
            QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(colors.value(i, QStringLiteral("#3070c0"))));
            auto *layer = new ImageLayer(image);
            layer->rect() = rect;
            layers.append(layer);
        }
        canvas->loadSlide(layers, QUrl(), 0);
    }

    // One layer of each kind the frame tells apart, bottom first: a picture,
    // a square figure, a plain figure, a library layer and a text; their
    // rectangles are returned.
    Q_INVOKABLE QVariantList showLayerKinds(QObject *canvasObject) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        QVariantList rects;
        if (!canvas)
            return rects;
        canvas->clearSlide(false);
        const QSize size = canvas->canvasSize();
        LayerList layers;
        QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(200, 40, 40));
        auto *picture = new ImageLayer(image);
        picture->rect().moveTo(100, 150);
        layers << picture;
        layers << new ShapeLayer(QStringLiteral("circle"), Qt::blue, true, QRect(400, 150, 200, 200), size, 3);
        layers << new ShapeLayer(QStringLiteral("rect1"), Qt::blue, true, QRect(700, 150, 250, 150), size, 3);
        const QString file = QDir(m_run.path()).filePath(QStringLiteral("library.png"));
        image.save(file);
        auto *library = new GalleryLayer(QStringList{file}, QSize(250, 200));
        library->rect().moveTo(100, 450);
        layers << library;
        auto *text = new TextLayer(QStringLiteral("<p style=\"font-size:40px\">Текст</p>"), QSize(300, 100));
        text->rect().moveTo(450, 450);
        layers << text;
        for (const QPointer<ImageLayer> &layer : qAsConst(layers))
            rects.append(layer->rect());
        canvas->loadSlide(layers, QUrl(), 0);
        return rects;
    }

    Q_INVOKABLE QRectF layerRect(QObject *canvasObject, int index) const
    {
        const ImageLayer *layer = layerAt(canvasObject, index);
        return layer ? layer->rect() : QRectF();
    }

    Q_INVOKABLE double layerAngle(QObject *canvasObject, int index) const
    {
        const ImageLayer *layer = layerAt(canvasObject, index);
        return layer ? layer->angle() : qQNaN();
    }

    Q_INVOKABLE bool layerMirrored(QObject *canvasObject, int index) const
    {
        const ImageLayer *layer = layerAt(canvasObject, index);
        return layer && layer->isMirrored();
    }

    Q_INVOKABLE bool layerLocked(QObject *canvasObject, int index) const
    {
        const ImageLayer *layer = layerAt(canvasObject, index);
        return layer && layer->locking();
    }

    // The colour of a layer's middle pixel, which names it in the tests.
    Q_INVOKABLE QString layerColor(QObject *canvasObject, int index) const
    {
        const ImageLayer *layer = layerAt(canvasObject, index);
        if (!layer || layer->image().isNull())
            return QString();
        return layer->image().pixelColor(layer->image().width() / 2, layer->image().height() / 2).name();
    }

    // The figure a figure layer draws; empty for every other layer.
    Q_INVOKABLE QString layerShapeName(QObject *canvasObject, int index) const
    {
        const auto *shape = qobject_cast<const ShapeLayer *>(layerAt(canvasObject, index));
        return shape ? shape->name() : QString();
    }

    Q_INVOKABLE bool layerShapeFilled(QObject *canvasObject, int index) const
    {
        const auto *shape = qobject_cast<const ShapeLayer *>(layerAt(canvasObject, index));
        return shape && shape->isFilled();
    }

    // Indices into the layer list of the selected layers.
    Q_INVOKABLE QVariantList selectedIndices(QObject *canvasObject) const
    {
        QVariantList indices;
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas)
            return indices;
        for (const QPointer<ImageLayer> &layer : canvas->selectedLayers())
            indices.append(canvas->layers().indexOf(layer));
        return indices;
    }

    // Pictures saved into the library's folder of saved selections.
    Q_INVOKABLE int savedPictures() const
    {
        return QDir(QDir(m_library.path()).filePath(QStringLiteral("Сохраненное")))
            .entryList(QStringList() << QStringLiteral("*.png"), QDir::Files).size();
    }

private:
    ImageLayer *layerAt(QObject *canvasObject, int index) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || index < 0 || index >= canvas->layers().size())
            return nullptr;
        return canvas->layers().at(index);
    }

};

int main(int argc, char **argv)
{
    Setup setup;
    return runMainScreenTests(argc, argv, "tst_layerframe", QUICK_TEST_SOURCE_DIR, setup);
}

#include "tst_layerframe.moc"
