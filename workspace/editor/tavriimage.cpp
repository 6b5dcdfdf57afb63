/*
 * Edits one picture without touching its pixels for sliders and mirrors: these are stored as
 * values and applied by applyAdjustments() to the scaled preview in paint() and to the full
 * picture in bake(). Crop and colour removal do replace m_image. Edits are recorded through
 * addState(), which snapshots the current members, so these must be set before it is called.
 * historyAction() copies a recorded entry back into the same members, and byDefault() returns to
 * the first one.
 */
#include "workspace/editor/tavriimage.h"

#include "canvas/tools/floodfill.h"

#include <QColor>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb removalColor = 0xff006400;
constexpr int removalThreshold = 15;

// Exact zeros let applyAdjustments() return without visiting a pixel; mirroring is done before
// this test and is not affected by it.
bool isNeutral(const Adjustments &a)
{
    return a.brightness == 0 && a.alpha == 0 && a.saturation == 0 && a.contrast == 0 && a.hue == 0;
}

} // namespace

TavriImage::TavriImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Passes the history's signal on as this item's own, which is what the isHistoryBack and
    // isHistoryForward properties notify with.
    connect(&m_history, &History::historyChanged, this, &TavriImage::historyChanged);
    connect(this, &QQuickItem::widthChanged, this, &TavriImage::onWidthChanged);
    connect(this, &QQuickItem::heightChanged, this, &TavriImage::onHeightChanged);
}

TavriImage::~TavriImage()
{
    // Override cursors form an application-wide stack, so only the one this item pushed may be
    // taken off.
    if (m_cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
}

QImage TavriImage::sourceImage() const
{
    if (m_history.entries.isEmpty())
        return QImage();
    // The first entry holds the starting picture, while m_image moves on with crops and colour
    // removal.
    return *m_history.entries.first()->picture;
}

QString TavriImage::firstChangedAdjustment(const Adjustments &a, const Adjustments &b)
{
    if (a.brightness != b.brightness)
        return QStringLiteral("brightness");
    if (a.alpha != b.alpha)
        return QStringLiteral("alpha");
    if (a.saturation != b.saturation)
        return QStringLiteral("saturation");
    if (a.contrast != b.contrast)
        return QStringLiteral("contrast");
    if (a.hue != b.hue)
        return QStringLiteral("hue");
    // A null string means no difference; callers test it with isNull().
    return QString();
}

QImage TavriImage::applyAdjustments(const QImage &picture, const Adjustments &adj, bool verticalMirror,
                                    bool horizontalMirror)
{
    // mirrored() takes the horizontal flag first, the reverse of this function's own order.
    QImage result = (verticalMirror || horizontalMirror) ? picture.mirrored(horizontalMirror, verticalMirror)
                                                         : picture;
    if (result.isNull() || isNeutral(adj))
        return result;
    // The loops below read whole pixels as QRgb, so the format must be 32 bits with premultiplied
    // alpha.
    if (result.format() != QImage::Format_ARGB32_Premultiplied)
        result = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    const int w = result.width();
    const int h = result.height();
    double mean = 0;
    // Contrast needs the mean luminance before any pixel changes, hence a pass of its own. Fully
    // transparent pixels count as black in it.
    if (adj.contrast != 0) {
        double sum = 0;
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(result.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = qUnpremultiply(line[x]);
                sum += 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
            }
        }
        mean = sum / (double(w) * h);
    }

    const bool hsv = adj.brightness != 0 || adj.saturation != 0 || adj.hue != 0;
    for (int y = 0; y < h; ++y) {
        // The non-const scanLine() detaches the image, so the caller's picture keeps its pixels.
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            // Colour is worked on without the alpha factor; otherwise half transparent pixels
            // would be treated as darker than they are.
            QRgb c = qUnpremultiply(line[x]);
            if (hsv) {
                const QColor colour = QColor::fromRgba(c);
                qreal ph, ps, pv, pa;
                colour.getHsvF(&ph, &ps, &pv, &pa);
                qreal nh = ph, ns = ps, nv = pv;
                // Sums are clamped, and hue does not wrap round: 0.9 + 0.2 becomes 1, not 0.1.
                if (adj.brightness != 0)
                    nv = std::min(1.0, std::max(0.0, pv + adj.brightness));
                if (adj.saturation != 0)
                    ns = std::min(1.0, std::max(0.0, ps + adj.saturation));
                if (adj.hue != 0)
                    nh = std::min(1.0, std::max(0.0, ph + adj.hue));
                // A pixel that clamping leaves unchanged skips the trip through HSV and its
                // rounding. The new colour carries no alpha, so that is taken from c.
                if (!qFuzzyCompare(nh, ph) || !qFuzzyCompare(ns, ps) || !qFuzzyCompare(nv, pv)) {
                    const QRgb changed = QColor::fromHsvF(nh, ns, nv).rgb();
                    c = qRgba(qRed(changed), qGreen(changed), qBlue(changed), qAlpha(c));
                }
            }
            if (adj.contrast != 0) {
                auto stretch = [&](int channel) {
                    // Moves a channel away from the mean, or towards it when contrast is negative:
                    // with a mean of 100, a channel of 200 becomes 250 at 0.5 and 100 at -1.
                    const double v = std::trunc(channel + (channel - mean) * adj.contrast);
                    return int(std::min(255.0, std::max(0.0, v)));
                };
                c = qRgba(stretch(qRed(c)), stretch(qGreen(c)), stretch(qBlue(c)), qAlpha(c));
            }
            if (adj.alpha != 0) {
                // The adjustment is the opacity taken away: 0.25 turns 255 into 191, and 1 makes
                // the pixel fully transparent.
                const double a = std::max(0.0, qAlpha(c) / 255.0 - adj.alpha);
                c = qRgba(qRed(c), qGreen(c), qBlue(c), qRound(a * 255));
            }
            line[x] = qPremultiply(c);
        }
    }
    return result;
}

void TavriImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QSize area{int(width()), int(height())};
    if (area.isEmpty())
        return;
    // A slider repaints many times over the same picture: scale it once.
    const bool cached = !m_scaled.isNull() && m_scaledKey == m_image.cacheKey() && m_scaledArea == area
                        && m_scaledAspect == m_preserveAspectRatio;
    if (!cached) {
        m_scaled = m_image.scaled(area, m_preserveAspectRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
        m_scaledKey = m_image.cacheKey();
        m_scaledArea = area;
        m_scaledAspect = m_preserveAspectRatio;
    }
    const QImage &scaled = m_scaled;
    // Adjusting the scaled copy makes the cost of a slider step depend on the item's size, not the
    // picture's.
    const QImage shown = applyAdjustments(scaled, m_adjustments, m_verticalMirror, m_horizontalMirror);
    const int w = shown.width();
    const int h = shown.height();
    // Centres the picture and keeps the offset for crop(): 800 by 400 fitted into 400 by 300 is
    // shown as 400 by 200 at (0, 50).
    m_imageOffset = QPoint(int(std::floor(width() * 0.5 - w / 2)), int(std::floor(height() * 0.5 - h / 2)));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(m_imageOffset, shown);
}

QImage TavriImage::bake()
{
    // The result must be taken first, at full resolution, because the working picture and the
    // history are emptied next.
    const QImage result = applyAdjustments(m_image, m_adjustments, m_verticalMirror, m_horizontalMirror);
    m_image = QImage();
    // With the path forgotten, setSource() accepts the same file again instead of returning early.
    m_source.clear();
    if (!m_history.entries.isEmpty()) {
        // index goes first because truncate() emits historyChanged, and listeners then read
        // isHistoryBack and isHistoryForward.
        m_history.index = -1;
        m_history.truncate(0);
    }
    return result;
}

// A null picture means that the new entry shares the current one's, as mirrors and sliders do.
void TavriImage::addState(const QImage &picture)
{
    m_history.addState(m_adjustments, picture, m_verticalMirror, m_horizontalMirror);
}

void TavriImage::setSourceImage(QImage aSourceImage)
{
    const QImage first = sourceImage();
    // Compared with the first entry, not with m_image, so giving the starting picture again does
    // not undo edits.
    if (!first.isNull() && first == aSourceImage)
        return;
    m_image = aSourceImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    addState(m_image);
    m_sourceSize = m_image.size();
    emit sourceImageChanged();
    emit sourceSizeChanged();
}

void TavriImage::setSource(QString aSource)
{
    if (aSource == m_source)
        return;
    m_source = aSource;
    QImage read(aSource);
    // A file that cannot be read leaves m_image null, and paint() then draws nothing.
    m_image = read.isNull() ? QImage() : read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    addState(m_image);
    m_sourceSize = m_image.size();
    update();
    emit sourceChanged();
    emit sourceSizeChanged();
}

void TavriImage::setRecordSize(QSizeF size)
{
    m_recordSize = size;
    emit recordSizeChanged();
}

void TavriImage::setVerticalMirror(bool aVerticalMirror)
{
    if (m_verticalMirror == aVerticalMirror)
        return;
    m_verticalMirror = aVerticalMirror;
    addState(QImage());
    update();
    emit verticalMirrorChanged();
}

void TavriImage::setHorizontalMirror(bool aHorizontalMirror)
{
    if (m_horizontalMirror == aHorizontalMirror)
        return;
    m_horizontalMirror = aHorizontalMirror;
    addState(QImage());
    update();
    emit horizontalMirrorChanged();
}

// Changes the preview but records nothing; handleReleased() does that, so a whole slider drag
// becomes one history entry.
void TavriImage::setAdjustment(double &member, double value)
{
    if (qFuzzyCompare(member, value))
        return;
    member = value;
    update();
}

void TavriImage::setBrightness(double aBrightness)
{
    // Values out of range are ignored, not clamped, and the previous one stays.
    if (aBrightness > 1 || aBrightness < -1)
        return;
    setAdjustment(m_adjustments.brightness, aBrightness);
}

void TavriImage::setSaturation(double aSaturation)
{
    setAdjustment(m_adjustments.saturation, aSaturation);
}

void TavriImage::setContrast(double aContrast)
{
    setAdjustment(m_adjustments.contrast, aContrast);
}

void TavriImage::setHue(double aHue)
{
    setAdjustment(m_adjustments.hue, aHue);
}

void TavriImage::setAlpha(double aAlpha)
{
    if (aAlpha > 1 || aAlpha < 0)
        return;
    setAdjustment(m_adjustments.alpha, aAlpha);
}

void TavriImage::crop(QRect aCropViewer)
{
    if (m_image.isNull())
        return;
    const double pw = m_image.width();
    const double ph = m_image.height();
    // Item pixels become picture pixels by way of the last painted offset, so paint() must have
    // run for the present layout. With 800 by 400 shown at (0, 50) in 400 by 300, both factors are
    // 2 and a frame at (100, 100) of 50 by 50 becomes (200, 100) of 100 by 100.
    const double sx = pw / (width() - 2 * m_imageOffset.x());
    const double sy = ph / (height() - 2 * m_imageOffset.y());
    QRectF r((aCropViewer.x() - m_imageOffset.x()) * sx, (aCropViewer.y() - m_imageOffset.y()) * sy,
             aCropViewer.width() * sx, aCropViewer.height() * sy);
    // The frame lies over the shown picture; the stored one is unmirrored.
    if (m_horizontalMirror)
        r.moveLeft(pw - r.right());
    if (m_verticalMirror)
        r.moveTop(ph - r.bottom());
    const QRect bounds = m_image.rect();
    // toRect() rounds, so the result is cut to the bounds again; copy() would fill anything
    // outside with transparent pixels.
    const QRect wanted = r.intersected(QRectF(bounds)).toRect().intersected(bounds);
    // A frame beside the picture would leave nothing of it.
    if (wanted.isEmpty()) {
        qDebug() << "crop outside the picture ignored";
        return;
    }
    m_image = m_image.copy(wanted);
    addState(m_image);
    update();
}

void TavriImage::removeColor(QPoint point)
{
    if (m_image.isNull())
        return;
    // Works out the fitted picture's place from the item's size, not from m_imageOffset. In a 400
    // by 300 item, an 800 by 400 picture is 400 by 200 with oy 50, and the point (100, 100) maps
    // to (200, 100).
    const QSize shown = m_image.size().scaled(QSize(int(width()), int(height())), Qt::KeepAspectRatio);
    const int sw = shown.width();
    const int sh = shown.height();
    if (sw <= 0 || sh <= 0)
        return;
    const int ox = int((width() - sw) * 0.5);
    const int oy = int((height() - sh) * 0.5);
    double mx = (point.x() - ox) * double(m_image.width()) / sw;
    double my = (point.y() - oy) * double(m_image.height()) / sh;
    if (!(mx > 0 && mx < m_image.width() && my > 0 && my < m_image.height())) {
        qDebug() << "get out";
        return;
    }
    // The point lies on the shown picture; the stored one is unmirrored.
    if (m_horizontalMirror)
        mx = m_image.width() - mx;
    if (m_verticalMirror)
        my = m_image.height() - my;
    // The bounds keep the seed a valid pixel after truncation and mirroring.
    const QPoint seed(qBound(0, int(mx), m_image.width() - 1), qBound(0, int(my), m_image.height() - 1));
    // The flood gets m_image as its source and a deep copy as its target; m_image is replaced once
    // that is done.
    QImage result = m_image.copy();
    FloodFill::floodErase(m_image, &result, seed, removalColor, removalThreshold);
    m_image = result;
    addState(m_image);
    update();
}

void TavriImage::handleReleased()
{
    if (m_history.index < 0)
        return;
    const HistoryEntry *current = m_history.entries.at(m_history.index);
    // A release without a change adds no entry, so undo has no empty steps.
    if (!firstChangedAdjustment(current->adjustments, m_adjustments).isNull())
        addState(QImage());
}

void TavriImage::emitAdjustmentSignal(const QString &name)
{
    if (name == QLatin1String("brightness"))
        emit brightnessChanged(m_adjustments.brightness);
    else if (name == QLatin1String("alpha"))
        emit alphaChanged(m_adjustments.alpha);
    else if (name == QLatin1String("saturation"))
        emit saturationChanged(m_adjustments.saturation);
    else if (name == QLatin1String("contrast"))
        emit contrastChanged(m_adjustments.contrast);
    else if (name == QLatin1String("hue"))
        emit hueChanged(m_adjustments.hue);
}

void TavriImage::historyAction(bool back)
{
    const int count = m_history.entries.size();
    const int wanted = m_history.index + (back ? -1 : 1);
    // Past either end the index is clamped and the members stay as they are: at 2 of three
    // entries, forward wants 3 and stays at 2. An empty history keeps -1.
    if (wanted < 0 || wanted > count - 1) {
        m_history.index = count == 0 ? -1 : std::min(std::max(wanted, 0), count - 1);
        update();
        return;
    }
    m_history.index = wanted;
    const HistoryEntry *entry = m_history.entries.at(wanted);
    // Must be compared before the next line overwrites m_adjustments, or no difference would be
    // left to report.
    const QString changed = firstChangedAdjustment(entry->adjustments, m_adjustments);
    m_adjustments = entry->adjustments;
    m_image = *entry->picture;
    m_verticalMirror = entry->verticalMirror;
    m_horizontalMirror = entry->horizontalMirror;
    // Moving the index alone sends nothing, so the signal is raised here for the undo and redo
    // properties.
    emit m_history.historyChanged();
    if (!changed.isNull())
        emitAdjustmentSignal(changed);
    update();
}

void TavriImage::byDefault()
{
    if (m_history.entries.isEmpty()) {
        m_image = QImage();
    } else {
        m_image = m_history.entries.first()->picture->copy();
        // Set before truncate(1), whose signal makes listeners read the index.
        m_history.index = 0;
        m_history.truncate(1);
    }
    m_adjustments = Adjustments();
    m_verticalMirror = false;
    m_horizontalMirror = false;
    update();
    emit alphaChanged(0);
    emit verticalMirrorChanged();
    emit horizontalMirrorChanged();
    emit brightnessChanged(0);
    emit saturationChanged(0);
    emit contrastChanged(0);
    emit hueChanged(0);
}

void TavriImage::setBitmapCursor(QString aBitmapCursor)
{
    if (aBitmapCursor == m_bitmapCursor)
        return;
    m_bitmapCursor = aBitmapCursor;
    if (!aBitmapCursor.isEmpty()) {
        const QCursor cursor(QPixmap(aBitmapCursor), 0, 0);
        if (m_cursorOverridden) {
            // A second setOverrideCursor() would stack another cursor, and the single restore
            // would then uncover the old one.
            QGuiApplication::changeOverrideCursor(cursor);
        } else {
            QGuiApplication::setOverrideCursor(cursor);
            m_cursorOverridden = true;
        }
    } else if (m_cursorOverridden) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
    emit bitmapCursorChanged();
}

void TavriImage::setPreserveAspectRatio(bool preserveAspectRatio)
{
    // paint() scales again when it finds this differing from m_scaledAspect.
    m_preserveAspectRatio = preserveAspectRatio;
    emit preserveAspectRatioChanged(preserveAspectRatio);
}

void TavriImage::setTouchable(bool touchable)
{
    m_touchable = touchable;
    emit touchableChanged(touchable);
}
