// The picture editor's two costs the user feels:
//   bake    - the adjustments baked into a 12-MP picture when the editor
//             hands it back (goal under 2 s); reference: a plain mirrored
//             copy of the same picture, the least any hand-back does
//   preview - one repaint of the editor's picture area (381 x 220) while a
//             slider moves: every frame a new brightness value (goal under
//             16 ms); reference: a plain smooth-scaled draw of the same
//             picture into the same area, as a still picture item would paint it
// Runs are interleaved; medians are reported.

#include "bench/common/median.h"
#include "workspace/editor/tavriimage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QImage photo(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(220, 120, 60));
    g.setColorAt(1, QColor(40, 90, 200));
    p.fillRect(image.rect(), g);
    QRandomGenerator random(7);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 300; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(256), random.bounded(256),
                                   128 + random.bounded(128)));
        p.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                      10 + random.bounded(400), 10 + random.bounded(400));
    }
    return image;
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QImage big = photo(QSize(4000, 3000));
    Adjustments all;
    all.brightness = 0.2;
    all.saturation = -0.3;
    all.hue = 0.1;
    all.contrast = 0.4;
    all.alpha = 0.1;

    std::vector<double> bake, copy;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const QImage mirrored = big.mirrored(true, false);
        copy.push_back(ms(t));
        TavriImage item;
        item.setSourceImage(big);
        item.setBrightness(all.brightness);
        item.setSaturation(all.saturation);
        item.setHue(all.hue);
        item.setContrast(all.contrast);
        item.setAlpha(all.alpha);
        item.setHorizontalMirror(true);
        t.restart();
        const QImage baked = item.bake();
        bake.push_back(ms(t));
        std::printf("round %d: bake %.0f ms, mirrored copy %.0f ms\n", r + 1, bake.back(), copy.back());
        if (baked.isNull() || mirrored.isNull())
            return 1;
    }
    std::printf("bake 12 MP, all five adjustments: median %.0f ms (goal under 2000), mirrored copy %.0f ms\n",
                median(bake), median(copy));

    TavriImage item;
    item.setSize(QSizeF(381, 220));
    item.setPreserveAspectRatio(true);
    item.setSourceImage(big);
    QImage frame(381, 220, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> adjusted, plain;
    const int frames = 30;
    for (int r = 0; r < rounds; ++r) {
        for (int f = 0; f < frames; ++f) {
            QElapsedTimer t;
            frame.fill(Qt::transparent);
            t.start();
            {
                QPainter p(&frame);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(0, 0, big.scaled(frame.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
            plain.push_back(ms(t));
            item.setBrightness(-0.5 + f / double(frames));
            item.setContrast(0.3);
            frame.fill(Qt::transparent);
            t.restart();
            {
                QPainter p(&frame);
                item.paint(&p);
            }
            adjusted.push_back(ms(t));
        }
    }
    std::printf("preview repaint 381x220 while a slider moves: median %.1f ms (goal under 16), "
                "plain scaled draw %.1f ms\n", median(adjusted), median(plain));
    return 0;
}
