/*
 * Paints one synthetic layer in a single pass, with a generator seeded from the argument choosing
 * colours, positions and the task number, so different seeds give different content. A
 * QGuiApplication must exist first, because text is drawn.
 */
#pragma once
// The full-HD layer picture of the lesson benchmarks: every second one a
// photo-like picture (gradient and a noisy patch), the others transparent
// drawing layers with strokes, figures and text.

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

inline QImage lessonLayerPicture(int seed, const QSize &canvasSize = QSize(1920, 1080))
{
    QRandomGenerator rng(quint32(seed) * 7919u + 17u);
    QImage image(canvasSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and odd seeds never paint a full background over
    // it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool photo = seed % 2 == 0;
    if (photo) {
        QLinearGradient g(0, 0, canvasSize.width(), canvasSize.height());
        g.setColorAt(0, QColor::fromHsv(rng.bounded(360), 200, 230));
        g.setColorAt(1, QColor::fromHsv(rng.bounded(360), 180, 120));
        p.fillRect(image.rect(), g);
        QImage patch(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < patch.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(patch.scanLine(y));
            for (int x = 0; x < patch.width(); ++x)
                line[x] = qRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256));
        }
        // The offsets stay below 1500 and 800, so the 320 x 240 patch ends by 1819 and 1039,
        // inside the default size; a smaller canvas may clip it.
        p.drawImage(rng.bounded(1500), rng.bounded(800), patch);
    }
    for (int i = 0; i < 40; ++i) {
        p.setPen(QPen(QColor::fromHsv(rng.bounded(360), 255, 200, 220), 2 + rng.bounded(12), Qt::SolidLine, Qt::RoundCap));
        // The brush shows only on ellipses, which take odd i, so i = 3, 9, 15 and so on up to 39
        // are filled.
        p.setBrush(i % 3 ? Qt::NoBrush : QBrush(QColor::fromHsv(rng.bounded(360), 120, 240, 160)));
        const QRect r(rng.bounded(1700), rng.bounded(900), 50 + rng.bounded(400), 50 + rng.bounded(300));
        if (i % 2)
            p.drawEllipse(r);
        else
            p.drawLine(r.topLeft(), r.bottomRight());
    }
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Carlito"), 36));
    p.drawText(QRect(100, 100, 1700, 400), Qt::TextWordWrap,
               QStringLiteral("Урок %1: дроби и проценты, задача %2").arg(seed).arg(rng.bounded(100)));
    return image;
}
