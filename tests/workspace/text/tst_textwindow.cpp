// Runs the Qt Quick tests of the text window on the main screen's QML from
// the source tree, with the real canvas.

#include "canvas/layers/textlayer.h"
#include "canvas/paintcanvas.h"

#include "tests/common/mainscreensetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QTextDocument>
#include <QtQuickTest>

// Gives the QML tests access to the canvas's C++ side. They pass the canvas as a plain QObject,
// and each helper casts it and copes with a wrong or null object.
class Setup : public MainScreenSetup
{
    Q_OBJECT

protected:
    void engineReady(QQmlEngine &engine) override
    {
        // The tests find the main screen through this name, so it has to be in the root context
        // before they load it.
        engine.rootContext()->setContextProperty(QStringLiteral("mainQmlUrl"),
                                                 QUrl::fromLocalFile(QStringLiteral(TAVRI_SOURCE_DIR "/qml/main.qml")));
    }

public:
    // The text layers of the canvas, bottom first: { id, shown, text, rect, angle }.
    Q_INVOKABLE QVariantList textLayers(QObject *canvasObject) const
    {
        QVariantList out;
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas)
            return out;
        // The list holds guarded pointers, which turn null when a layer is deleted, hence the
        // check before the type is asked.
        for (const QPointer<ImageLayer> &layer : canvas->layers()) {
            if (!layer || layer->type() != ImageLayer::ImageLayerText)
                continue;
            auto *text = static_cast<TextLayer *>(layer.data());
            // The layer stores HTML; passing it through a document lets tests compare the bare
            // words.
            QTextDocument doc;
            doc.setHtml(text->html());
            out.append(QVariantMap{{"id", text->uuid().toString()},
                                   {"shown", text->isShown()},
                                   {"text", doc.toPlainText()},
                                   {"rect", text->rect()},
                                   {"angle", text->angle()}});
        }
        return out;
    }

    Q_INVOKABLE int layerCount(QObject *canvasObject) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        // -1 tells an object that is no canvas from a canvas with no layers.
        return canvas ? canvas->layers().size() : -1;
    }

    Q_INVOKABLE void selectOnly(QObject *canvasObject, int index) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || index < 0 || index >= canvas->layers().size())
            return;
        canvas->setSelectionMode(true);
        // Selects by area, with a margin of 2 on each side so that the layer's edges fall inside:
        // a box at 10,10 of 100 by 50 becomes one at 8,8 of 104 by 54.
        canvas->selectLayersByRect(QRectF(canvas->layers().at(index)->boundingRect()).adjusted(-2, -2, 2, 2), false);
    }

    // Rotates the layer directly, without going through the user interface; an index out of range
    // does nothing.
    Q_INVOKABLE void turn(QObject *canvasObject, int index, double angle) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (canvas && index >= 0 && index < canvas->layers().size())
            canvas->layers().at(index)->rotate(angle);
    }

};

int main(int argc, char **argv)
{
    Setup setup;
    return runMainScreenTests(argc, argv, "tst_textwindow", QUICK_TEST_SOURCE_DIR, setup);
}

#include "tst_textwindow.moc"
