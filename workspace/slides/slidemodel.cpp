/*
 * Holds the slides of the lesson as a list model and moves their layers between the rows and the
 * canvas. While a slide is active the canvas has the live layer list and the row's own copy may be
 * stale, so saving and rendering call syncActiveLayers first, and the old row must be deactivated
 * before the next one is activated. To bound memory, settlePictures keeps pictures decoded for the
 * slide on show and, within a budget, its neighbours; the others are kept as encoded bytes.
 * Encoding, decoding ahead and saving run on the thread pool with copies of pictures and bytes,
 * and their results reach the layers on the GUI thread.
 */
#include "workspace/slides/slidemodel.h"

#include "canvas/layers/layerrecord.h"
#include "canvas/paintcanvas.h"
#include "workspace/export/slideexport.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJSEngine>
#include <QHash>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtConcurrent>

namespace {

// Writes in place, for files in the run folder that can be made again. An empty path, as runFile
// gives without a temporary folder, counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // Checked after close, because buffered bytes reach the disk only then and a full disk may
    // show up that late.
    return written && file.error() == QFileDevice::NoError;
}

// The file name of a stored picture path, also for paths written on Windows.
QString pictureFileName(const QString &path)
{
    // Without a separator both searches give -1 and the whole text is the name. For C:\pics\a.png
    // the cut is 7 and the rest is a.png.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// Pointers whose layer was already deleted, for example by the canvas, read as null, and deleting
// null does nothing. The same list can therefore be passed here after the canvas has cleared its
// slide.
void deleteLayers(const LayerList &layers)
{
    for (const QPointer<ImageLayer> &layer : layers)
        delete layer.data();
}

// Decodes the held pictures of a slide side by side and waits for them: the
// slide is about to be shown.
void decodeLayers(const LayerList &layers)
{
    struct Job {
        QPointer<ImageLayer> layer;
        QByteArray bytes;
        QImage picture;
    };
    QVector<Job> jobs;
    for (const QPointer<ImageLayer> &layer : layers) {
        if (layer && layer->isHeldEncoded())
            jobs.append({layer, layer->encodedPicture(), QImage()});
    }
    if (jobs.isEmpty())
        return;
    // The pool threads read the bytes and write the picture of their own job only; the layers are
    // touched again after all jobs are done, back on the calling thread.
    QtConcurrent::blockingMap(jobs, [](Job &job) { job.picture = ImageLayer::decodePicture(job.bytes); });
    for (const Job &job : qAsConst(jobs)) {
        if (job.layer)
            job.layer->takeDecoded(job.bytes, job.picture);
    }
}

// The pixels that decoding these layers would add. Each living layer counts either here or in
// decodedPixels, never in both.
qint64 heldPixels(const LayerList &layers)
{
    qint64 pixels = 0;
    for (const QPointer<ImageLayer> &layer : layers) {
        if (layer && layer->isHeldEncoded())
            pixels += layer->picturePixels();
    }
    return pixels;
}

qint64 decodedPixels(const LayerList &layers)
{
    qint64 pixels = 0;
    for (const QPointer<ImageLayer> &layer : layers) {
        if (layer && !layer->isHeldEncoded())
            pixels += layer->picturePixels();
    }
    return pixels;
}

// A layer whose picture is encoded or decoded on the pool; the pool sees
// only the pictures and bytes, never the layer.
struct PictureJob {
    QPointer<ImageLayer> layer;
    // The address stays usable as a set key after the layer is deleted, when the guarded pointer
    // above has become null. It is only compared, never followed.
    const ImageLayer *key = nullptr;
    // Names the picture that was encoded, so the bytes can be matched with it when they come back.
    qint64 pictureKey = 0;
    QByteArray bytes;
};

} // namespace

SlideModel::SlideModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

SlideModel::~SlideModel()
{
    // Layers of the slide on show belong to the canvas until it lets them go;
    // those of the other slides are held here alone.
    for (const Slide &slide : qAsConst(m_slides)) {
        if (!slide.active || !m_canvas)
            deleteLayers(slide.layers);
    }
}

void SlideModel::setCanvas(PaintCanvas *canvas)
{
    m_canvas = canvas;
    if (canvas) {
        connect(canvas, &PaintCanvas::backgroundImageSet, this, &SlideModel::updateActiveBackground);
        connect(canvas, &PaintCanvas::startPrintSlides, this, &SlideModel::printSlides);
        connect(canvas, &PaintCanvas::startPrintPdf, this, &SlideModel::printToPdf);
        connect(canvas, &PaintCanvas::startSaveAsImage, this, &SlideModel::saveAsImages);
    }
}

void SlideModel::setTempDirectory(QString path)
{
    m_tempDirectory = path;
}

// Gives an empty path when no temporary folder is set; callers take that as having no file.
QString SlideModel::runFile(const QString &name) const
{
    if (m_tempDirectory.isEmpty())
        return QString();
    return QDir(m_tempDirectory).filePath(name);
}

QString SlideModel::previewFile(int id) const
{
    return runFile(QStringLiteral("slide_preview_%1.png").arg(id));
}

QUrl SlideModel::previewUrl(int id) const
{
    const QString file = previewFile(id);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

QUrl SlideModel::withExtension(QUrl url, QString extension) const
{
    if (url.isEmpty() || extension.isEmpty() || url.toString().contains(extension))
        return url;
    if (url.isLocalFile())
        return QUrl::fromLocalFile(url.toLocalFile() + extension);
    QUrl extended = url;
    extended.setPath(url.path() + extension);
    return extended;
}

void SlideModel::deletePreview(int id)
{
    const QString path = previewFile(id);
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

void SlideModel::append(int id, bool active, bool last)
{
    Slide slide;
    slide.id = id;
    slide.active = active;
    slide.last = last;
    const int row = m_slides.size();
    beginInsertRows(QModelIndex(), row, row);
    m_slides.append(slide);
    emit countChanged(count());
    endInsertRows();
    // A new row has no layers or background, so an active one gives the canvas an empty slide.
    if (active && m_canvas)
        m_canvas->loadSlide(slide.layers, slide.background, slide.id);
}

// Gives slide id a background file of its own and returns its address. Whenever no copy can be
// made, the original address is returned, so the slide still has its background.
QUrl SlideModel::copyBackground(const QUrl &background, int id) const
{
    // Slides must not share a background file: the canvas renders a slide's
    // new background over the file of the slide it names.
    if (background.isEmpty())
        return background;
    const QFileInfo source(background.toLocalFile());
    if (!source.isFile())
        return background;
    // For slide 7 and a source picture.png the copy is background_7.png; a source without suffix
    // gives background_7.
    QString name = QStringLiteral("background_%1").arg(id);
    if (!source.suffix().isEmpty())
        name += QLatin1Char('.') + source.suffix();
    const QString target = runFile(name);
    // When the source already is the target, the removal below would delete the only file.
    if (target.isEmpty() || QFileInfo(target) == source)
        return background;
    // QFile::copy refuses to overwrite, so a file left by an earlier slide with this id has to go
    // first.
    QFile::remove(target);
    if (!QFile::copy(source.filePath(), target))
        return background;
    return QUrl::fromLocalFile(target);
}

// The new row takes its background and layers from what the canvas shows; without a canvas it
// starts empty. i may equal the number of rows, which appends.
void SlideModel::insert(int i, int id, bool active, bool last)
{
    if (i < 0 || i > m_slides.size())
        return;
    Slide slide;
    slide.id = id;
    slide.active = active;
    slide.last = last;
    if (m_canvas) {
        slide.background = copyBackground(m_canvas->backgroundImage(), id);
        m_canvas->makeLayersCopy(slide.layers);
    }
    beginInsertRows(QModelIndex(), i, i);
    m_slides.insert(i, slide);
    emit countChanged(count());
    endInsertRows();
}

void SlideModel::remove(int i)
{
    if (!isRow(i))
        return;
    // A copy, because the canvas call below may change the rows through its signals while id and
    // layers are still needed.
    const Slide slide = m_slides.at(i);
    deletePreview(slide.id);
    // The slide on show has its live layers on the canvas: the canvas lets go
    // of them and deletes them itself, so it never points at freed layers.
    if (slide.active && m_canvas)
        m_canvas->clearSlide(false);
    deleteLayers(slide.layers);
    beginRemoveRows(QModelIndex(), i, i);
    m_slides.removeAt(i);
    emit countChanged(count());
    endRemoveRows();
}

// Puts a slide on the canvas or takes it off. Taking it off stores the canvas's layers in the row,
// so it has to happen before another row is activated: afterwards the canvas would hand over the
// other slide's layers.
void SlideModel::setActive(int i, bool state)
{
    if (!isRow(i) || m_slides.at(i).active == state)
        return;
    if (m_canvas) {
        if (state) {
            const Slide slide = m_slides.at(i);
            // Waits for the pictures before the canvas gets the layers, so the slide does not
            // appear with pictures still encoded.
            decodeLayers(slide.layers);
            m_canvas->loadSlide(slide.layers, slide.background, slide.id);
            emit slideActivated(i);
        } else {
            // Emitted while the canvas still shows this slide, since the preview has to be taken
            // from it.
            emit requestSlidePreview(i);
            emit slideDeactivated(i);
            // The handlers above run QML; the row may be gone.
            if (!isRow(i) || !m_canvas)
                return;
            m_slides[i].layers = m_canvas->layers();
        }
        // slideActivated may have run handlers that removed rows, so the index is checked again
        // before use.
        if (!isRow(i))
            return;
    }
    m_slides[i].active = state;
    const QModelIndex idx = index(i);
    emit dataChanged(idx, idx);
    // Only after the flag is set does activeRow find the new slide and with it the right
    // neighbours. Between taking one slide off and showing the next there is nothing to settle.
    if (state)
        settlePictures();
}

int SlideModel::activeRow() const
{
    for (int i = 0; i < m_slides.size(); ++i) {
        if (m_slides.at(i).active)
            return i;
    }
    return -1;
}

// Decides anew which pictures stay decoded. It can be called at any time: layers already in a pool
// task are skipped by the two functions it calls, and without an active slide nothing changes.
void SlideModel::settlePictures()
{
    const int shown = activeRow();
    if (shown < 0)
        return;
    // What stays decoded: the slide on show (its live list is the canvas's)
    // and, within the budget, its neighbours.
    const LayerList &live = m_canvas ? m_canvas->layers() : m_slides.at(shown).layers;
    qint64 decoded = decodedPixels(live);
    for (int j = 0; j < m_slides.size(); ++j) {
        // With row 4 on show, rows 3, 4 and 5 are left alone and the pictures of all other rows
        // are released.
        if (j != shown && qAbs(j - shown) > 1)
            releasePictures(m_slides.at(j).layers);
    }
    const qint64 budget = projectfile::decodeBudget();
    // The following slide gets the budget first. With a budget of 100, 40 decoded on show and 50
    // held in the next slide, the sum is 90 and it is decoded; 20 more in the previous slide would
    // make 110, so that one stays encoded until it is shown.
    for (int j : {shown + 1, shown - 1}) {
        if (!isRow(j))
            continue;
        const LayerList &layers = m_slides.at(j).layers;
        decoded += decodedPixels(layers);
        const qint64 wanted = heldPixels(layers);
        if (wanted > 0 && decoded + wanted <= budget) {
            decoded += wanted;
            decodeAhead(layers);
        }
    }
}

// Reduces the layers' pictures to encoded bytes. Where holdEncoded answers true nothing more is
// needed; the remaining pictures are encoded on the pool first and let go in the settlePictures
// call that follows.
void SlideModel::releasePictures(const LayerList &layers)
{
    QVector<PictureJob> jobs;
    QVector<QImage> pictures;
    for (const QPointer<ImageLayer> &layer : layers) {
        if (!layer || layer->isHeldEncoded() || layer->holdEncoded() || m_encoding.contains(layer))
            continue;
        // Figures, texts and library layers with a picture still to be made
        // have nothing to encode.
        if (layer->imageSize().isEmpty() || layer->isPicturePending())
            continue;
        PictureJob job;
        job.layer = layer;
        job.key = layer;
        // Copies of a QImage share their pixels until one side is changed, so this costs little
        // and the task keeps the picture as it is now even if the layer is painted on.
        pictures.append(layer->image());
        job.pictureKey = layer->pictureKey();
        jobs.append(job);
        m_encoding.insert(layer);
    }
    if (jobs.isEmpty())
        return;
    auto *watcher = new QFutureWatcher<QVector<QByteArray>>(this);
    connect(watcher, &QFutureWatcher<QVector<QByteArray>>::finished, this, [this, watcher, jobs] {
        const QVector<QByteArray> encoded = watcher->future().result();
        watcher->deleteLater();
        for (int i = 0; i < jobs.size(); ++i) {
            // Removed even when the layer is gone. A later layer may get the same address and
            // would otherwise be skipped as if it were still being encoded.
            m_encoding.remove(jobs.at(i).key);
            if (jobs.at(i).layer && i < encoded.size())
                jobs.at(i).layer->setEncodedPicture(encoded.at(i), jobs.at(i).pictureKey);
        }
        // Lets go of them now, unless their slide came on show meanwhile.
        settlePictures();
    });
    watcher->setFuture(QtConcurrent::run([pictures] {
        QVector<QByteArray> encoded;
        for (const QImage &picture : pictures)
            encoded.append(layerrecord::encodePicture(picture, projectfile::streamVersion));
        return encoded;
    }));
}

// Decodes held pictures on the pool before their slide is shown. m_decoding keeps a layer from
// being queued twice when settlePictures runs again before the task is done.
void SlideModel::decodeAhead(const LayerList &layers)
{
    QVector<PictureJob> jobs;
    QVector<QByteArray> bytes;
    for (const QPointer<ImageLayer> &layer : layers) {
        if (!layer || !layer->isHeldEncoded() || m_decoding.contains(layer))
            continue;
        PictureJob job;
        job.layer = layer;
        job.key = layer;
        job.bytes = layer->encodedPicture();
        bytes.append(job.bytes);
        jobs.append(job);
        m_decoding.insert(layer);
    }
    if (jobs.isEmpty())
        return;
    auto *watcher = new QFutureWatcher<QVector<QImage>>(this);
    connect(watcher, &QFutureWatcher<QVector<QImage>>::finished, this, [this, watcher, jobs] {
        const QVector<QImage> pictures = watcher->future().result();
        watcher->deleteLater();
        for (int i = 0; i < jobs.size(); ++i) {
            m_decoding.remove(jobs.at(i).key);
            // The bytes go back together with the picture made from them, so the layer is told
            // which encoded picture this result belongs to.
            if (jobs.at(i).layer && i < pictures.size())
                jobs.at(i).layer->takeDecoded(jobs.at(i).bytes, pictures.at(i));
        }
    });
    watcher->setFuture(QtConcurrent::run([bytes] {
        // The results come in the order of the input, which lets the handler match them with the
        // jobs by index. The blocking wait is on a pool thread, not on the GUI thread.
        return QtConcurrent::blockingMapped(bytes, &ImageLayer::decodePicture);
    }));
}

// Empties the list without telling the views, so callers wrap it in a model reset. The canvas goes
// first, so that it has let go of its layers before the rows delete what is left.
void SlideModel::clearSlides()
{
    if (m_canvas)
        m_canvas->clearSlide(false);
    // One look at the run folder instead of one per slide: a lesson may have
    // millions of slides and only a few previews.
    QHash<int, QString> previews;
    if (!m_tempDirectory.isEmpty()) {
        const QDir run(m_tempDirectory);
        const QStringList names =
            run.entryList({QStringLiteral("slide_preview_*.png")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            bool isNumber = false;
            // The prefix has 14 characters and the suffix 4: slide_preview_12.png is 20 long, so
            // two characters from position 14 give 12.
            const int id = name.mid(14, name.size() - 18).toInt(&isNumber);
            // Building the name again from the number rejects spellings such as
            // slide_preview_007.png, which this model does not write.
            if (isNumber && name == QStringLiteral("slide_preview_%1.png").arg(id))
                previews.insert(id, run.filePath(name));
        }
    }
    for (const Slide &slide : qAsConst(m_slides)) {
        if (!previews.isEmpty()) {
            const auto preview = previews.find(slide.id);
            if (preview != previews.end()) {
                QFile::remove(preview.value());
                previews.erase(preview);
            }
        }
        deleteLayers(slide.layers);
    }
    m_slides.clear();
}

void SlideModel::deleteAllSlides()
{
    beginResetModel();
    clearSlides();
    endResetModel();
}

void SlideModel::removeBackground(int i)
{
    if (!isRow(i))
        return;
    m_slides[i].background = QUrl();
    if (m_slides.at(i).active && m_canvas)
        m_canvas->setBackgroundImage(QUrl());
    const QModelIndex idx = index(i);
    emit dataChanged(idx, idx);
}

bool SlideModel::fileExists(QUrl path)
{
    const QString local = path.toLocalFile();
    return !local.isEmpty() && QFileInfo::exists(local);
}

void SlideModel::swap(int first, int second)
{
    if (!isRow(first) || !isRow(second) || first == second) {
        qInfo() << "err swap:" << first << second;
        return;
    }
    if (qAbs(first - second) == 1) {
        // The destination is the row before which the moved one goes, counted before the move: 2
        // to 3 needs 4, while 3 to 2 needs 2.
        if (!beginMoveRows(QModelIndex(), first, first, QModelIndex(), first < second ? second + 1 : second)) {
            qInfo() << "err swap:" << first << second;
            return;
        }
        m_slides.swapItemsAt(first, second);
        endMoveRows();
        return;
    }
    // Rows farther apart: two one-row moves, so the views see the exchange.
    const int low = qMin(first, second);
    const int high = qMax(first, second);
    if (!beginMoveRows(QModelIndex(), low, low, QModelIndex(), high + 1)) {
        qInfo() << "err swap:" << first << second;
        return;
    }
    // Exchanging rows 1 and 4 of A B C D E: this move gives A C D E B. The former row 4 now stands
    // at 3, and moving it to 1 gives A E C D B.
    m_slides.move(low, high);
    endMoveRows();
    beginMoveRows(QModelIndex(), high - 1, high - 1, QModelIndex(), low);
    m_slides.move(high - 1, low);
    endMoveRows();
}

// Replaces the slide's whole set of curtains. No role of the model shows them, so no dataChanged
// is needed.
void SlideModel::saveCurtains(int i, QVariantList curtains)
{
    if (!isRow(i))
        return;
    QList<QRect> rects;
    for (const QVariant &curtain : qAsConst(curtains))
        rects.append(curtain.toRect());
    m_slides[i].curtains = rects;
}

QVariantList SlideModel::getCurtains(int i)
{
    QVariantList list;
    if (!isRow(i))
        return list;
    for (const QRect &curtain : m_slides.at(i).curtains)
        list.append(QVariant(curtain));
    return list;
}

void SlideModel::updateActiveBackground(const QUrl &url)
{
    for (int i = 0; i < m_slides.size(); ++i) {
        if (!m_slides.at(i).active)
            continue;
        m_slides[i].background = url;
        const QModelIndex idx = index(i);
        emit dataChanged(idx, idx);
    }
}

// ---------------------------------------------------------------------------
// Project file

void SlideModel::syncActiveLayers()
{
    if (!m_canvas)
        return;
    // Layers added or deleted on the canvas reach the row's own list only here or when the slide
    // is deactivated.
    for (Slide &slide : m_slides) {
        if (slide.active)
            slide.layers = m_canvas->layers();
    }
}

// Copies everything a save needs. written receives the living layers slide by slide, deleted ones
// left out just as snapshotLayers leaves them out, so both sequences agree index by index;
// saveToFile depends on that.
projectfile::ProjectSnapshot SlideModel::takeSnapshot(QVector<QPointer<ImageLayer>> *written)
{
    syncActiveLayers();
    projectfile::ProjectSnapshot snapshot;
    if (m_canvas)
        snapshot.canvasSize = m_canvas->canvasSize();
    for (const Slide &slide : qAsConst(m_slides)) {
        projectfile::SlideSnapshot s;
        s.layers = projectfile::snapshotLayers(slide.layers);
        if (written) {
            for (const QPointer<ImageLayer> &layer : slide.layers) {
                if (layer)
                    written->append(layer);
            }
        }
        if (!slide.background.isEmpty())
            s.backgroundFile = slide.background.toLocalFile();
        s.previewFile = previewFile(slide.id);
        s.curtains = slide.curtains;
        snapshot.slides.append(s);
    }
    return snapshot;
}

// Called from the pool without a model object, so it must work from its arguments alone.
bool SlideModel::writeProjectFile(const QUrl &path, const projectfile::ProjectSnapshot &snapshot,
                                  QVector<QByteArray> *encoded)
{
    return projectfile::writeProjectFile(path, snapshot, projectfile::Encoding::Parallel, encoded);
}

namespace {

struct SaveResult {
    bool written = false;
    QVector<QByteArray> pictures;
};

} // namespace

// Saves on the pool and calls callback with true or false on the GUI thread. The lesson can be
// edited meanwhile, as the task sees only the snapshot.
void SlideModel::saveToFile(QUrl path, QJSValue callback)
{
    // Everything the task needs is copied here, on the GUI thread.
    QVector<QPointer<ImageLayer>> layers;
    const projectfile::ProjectSnapshot snapshot = takeSnapshot(&layers);
    // The key of each picture as it was when the snapshot was taken, in the same order as layers
    // and as the encoded pictures the writer returns.
    QVector<qint64> keys;
    for (const projectfile::SlideSnapshot &slide : snapshot.slides) {
        for (const projectfile::LayerEntry &entry : slide.layers)
            keys.append(entry.record.pictureKey);
    }
    auto *watcher = new QFutureWatcher<SaveResult>();
    connect(watcher, &QFutureWatcher<SaveResult>::finished, this, [this, watcher, callback, layers, keys]() mutable {
        const SaveResult outcome = watcher->future().result();
        const bool written = outcome.written;
        watcher->deleteLater();
        // The next save writes these bytes again for every picture that is
        // still the one they were encoded from.
        if (written && outcome.pictures.size() == layers.size()) {
            for (int i = 0; i < layers.size(); ++i) {
                // A layer may have been deleted while the file was being written.
                if (layers.at(i))
                    layers.at(i)->setEncodedPicture(outcome.pictures.at(i), keys.at(i));
            }
        }
        if (!callback.isCallable())
            return;
        QJSEngine *engine = qjsEngine(this);
        const QJSValue result = callback.call(QJSValueList{engine ? engine->toScriptValue(written) : QJSValue(written)});
        if (result.isError())
            qWarning().noquote() << "save callback:" << result.toString();
    });
    watcher->setFuture(QtConcurrent::run([path, snapshot] {
        SaveResult result;
        result.written = writeProjectFile(path, snapshot, &result.pictures);
        return result;
    }));
}

// Replaces the open lesson with the one in the file. On false only the earlier warning is cleared;
// slides, canvas and files stay as they were.
bool SlideModel::loadFromFile(QUrl path)
{
    projectfile::ProjectData data;
    m_openWarning.clear();
    // Only the first slide's pictures stay decoded; the others keep the
    // file's bytes until they are shown.
    if (!projectfile::readProjectFile(path.toLocalFile(), data, projectfile::Decoding::FirstSlide))
        return false;
    int refused = data.refusedPictures;

    // The new lesson is built beside the open one, which stays untouched
    // until it is replaced.
    QList<QSharedPointer<QTemporaryFile>> pictureFiles;
    QMap<QString, QString> extracted;
    for (const projectfile::PictureEntry &picture : qAsConst(data.pictures)) {
        QString copy;
        if (!m_tempDirectory.isEmpty()) {
            // The unique part stands before the original name, so two pictures of the same name do
            // not collide and the suffix is kept. The shared pointer keeps the temporary file,
            // which is deleted with its object.
            auto file = QSharedPointer<QTemporaryFile>::create(
                QDir(m_tempDirectory).filePath(QStringLiteral("XXXXXX") + pictureFileName(picture.path)));
            if (file->open()) {
                const bool written = file->write(picture.data) == picture.data.size() && file->flush();
                file->close();
                if (written) {
                    pictureFiles.append(file);
                    if (projectfile::pictureFileWithinLimits(file->fileName()))
                        copy = file->fileName();
                    else
                        ++refused;
                }
            }
        }
        // A picture that was refused or could not be written is entered with an empty path. That
        // keeps it apart from a path the project does not carry at all, which is dropped from the
        // layer's files below.
        extracted.insert(picture.path, copy);
    }

    QList<Slide> slides;
    for (int m = 0; m < data.slides.size(); ++m) {
        const projectfile::SlideData &source = data.slides.at(m);
        Slide slide;
        slide.id = m + 1;
        slide.active = m == 0;
        // True only for a lone slide: with one slide it is set, with two or more it is false on
        // every row.
        slide.last = data.slides.size() < 2;
        slide.curtains = source.curtains;
        for (const projectfile::LayerEntry &entry : source.layers) {
            LayerRecord record = entry.record;
            if (record.type == ImageLayer::ImageLayerGallery) {
                // Only pictures the file carries: a path naming any other
                // local file is neither opened nor embedded again.
                QStringList files;
                for (const QString &file : qAsConst(record.files)) {
                    const auto it = extracted.constFind(file);
                    if (it != extracted.constEnd())
                        files.append(it.value());
                }
                record.files = files;
            }
            ImageLayer *layer = layerrecord::createLayer(record);
            layer->setLocking(entry.locking);
            slide.layers.append(layer);
        }
        // A second pass, because a group may name layers that come later in the list; all of the
        // slide's layers have to exist before the indices can be turned into pointers.
        for (int j = 0; j < source.layers.size(); ++j) {
            for (const QVector<int> &group : source.layers.at(j).groups) {
                LayerList members;
                for (int index : group)
                    members.append(slide.layers.at(index));
                slide.layers.at(j)->addGroup(members);
            }
        }
        slides.append(slide);
    }

    beginResetModel();
    // Has to come before the new files are written. Ids start again at 1, so the old and new
    // lesson share names such as slide_preview_1.png, and clearing later would delete the new
    // previews.
    clearSlides();
    // Releases the previous lesson's temporary pictures, which are removed from disk once nothing
    // else holds them. The layers that showed them have been deleted just before.
    m_pictureFiles = pictureFiles;
    for (int m = 0; m < slides.size(); ++m) {
        Slide &slide = slides[m];
        const projectfile::SlideData &source = data.slides.at(m);
        if (source.hasBackground) {
            const QString file = runFile(QStringLiteral("background_%1").arg(slide.id));
            if (writeFile(file, source.background))
                slide.background = QUrl::fromLocalFile(file);
        }
        if (source.hasPreview)
            writeFile(previewFile(slide.id), source.preview);
    }
    m_slides = slides;
    endResetModel();

    if (refused > 0)
        m_openWarning = QStringLiteral("Слишком большие изображения не открыты: %1. Остальное открыто.").arg(refused);
    // Row 0 exists because a project read successfully has at least one slide. The canvas is
    // loaded after the reset has ended, when views and handlers can already use the new rows.
    if (m_canvas)
        m_canvas->loadSlide(m_slides.at(0).layers, m_slides.at(0).background, m_slides.at(0).id);
    emit slideActivated(0);
    settlePictures();
    qInfo().noquote() << "lesson open:" << m_slides.size() << "slides," << refused << "pictures left out";
    return true;
}

// ---------------------------------------------------------------------------
// Model

int SlideModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children: a flat list answering its size for every parent
    // would make each row its own parent to a tree view.
    return parent.isValid() ? 0 : m_slides.size();
}

QVariant SlideModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return QVariant();
    const Slide &slide = m_slides.at(index.row());
    switch (role) {
    case IdRole:
        return slide.id;
    case ActiveRole:
        return slide.active;
    case LastRole:
        return slide.last;
    case HasBgrRole:
        return !slide.background.toString().isEmpty();
    default:
        return QVariant();
    }
}

// Setting ActiveRole changes the flag alone; loading the canvas and taking its layers back is the
// work of setActive. HasBgrRole follows from the background and cannot be set.
bool SlideModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !isRow(index.row()))
        return false;
    Slide &slide = m_slides[index.row()];
    switch (role) {
    case IdRole:
        slide.id = value.toInt();
        break;
    case ActiveRole:
        slide.active = value.toBool();
        break;
    case LastRole:
        slide.last = value.toBool();
        break;
    default:
        return false;
    }
    // An empty role list tells the views that every role of the row may have changed.
    emit dataChanged(index, index, {});
    return true;
}

QHash<int, QByteArray> SlideModel::roleNames() const
{
    return {
        {IdRole, "slide_num"},
        {ActiveRole, "active"},
        {LastRole, "last"},
        {HasBgrRole, "has_bgr"},
    };
}

// ---------------------------------------------------------------------------
// Printing and export

namespace {

// Chooses the format by the suffix, so Slide.PNG is written as png. An unknown or missing suffix
// fails before the target is opened, and an existing file is replaced only when the picture was
// written whole.
bool savePicture(const QImage &picture, const QString &path)
{
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (path.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        qWarning("No picture format for %s", qPrintable(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, format.constData()) || !file.commit()) {
        qWarning("Could not write %s", qPrintable(path));
        return false;
    }
    return true;
}

// The printer writes its PDF into a file of its own; the target gets it whole.
bool commitFile(const QString &written, const QString &target)
{
    QFile source(written);
    QSaveFile file(target);
    if (!source.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty piece before the end is a read error. Returning without commit drops the
        // partial copy and leaves the target as it was.
        if (chunk.isEmpty() || file.write(chunk) != chunk.size())
            return false;
    }
    return file.commit();
}

} // namespace

int SlideModel::firstActiveRow() const
{
    for (int i = 0; i < m_slides.size(); ++i) {
        if (m_slides.at(i).active)
            return i;
    }
    return -1;
}

QSize SlideModel::exportSize() const
{
    return m_canvas ? m_canvas->canvasSize() : QSize();
}

void SlideModel::renderSlide(QPainter *painter, int row)
{
    if (!isRow(row))
        return;
    if (m_slides.at(row).active)
        syncActiveLayers();
    const Slide slide = m_slides.at(row);
    // A slide not on show is decoded for its picture and let go of again,
    // so printing a long lesson holds one slide's pictures at a time.
    decodeLayers(slide.layers);
    slideexport::renderSlide(painter, exportSize(), slide.background, slide.layers);
    // Neighbours of the slide on show keep their pictures, following the same distance rule as
    // settlePictures. Without an active slide every rendered slide is released.
    const int shown = activeRow();
    if (!slide.active && (shown < 0 || qAbs(row - shown) > 1))
        releasePictures(slide.layers);
}

void SlideModel::fitToPage(QPrinter *printer, QPainter *painter, int row)
{
    const QSizeF canvas = m_canvas ? QSizeF(m_canvas->width(), m_canvas->height()) : QSizeF();
    painter->setTransform(slideexport::pageTransform(printer->pageRect(QPrinter::DevicePixel).toRect(),
                                                     printer->paperRect(QPrinter::DevicePixel).toRect(), canvas));
    renderSlide(painter, row);
    // The page transform must not carry over to whatever is drawn next with this painter.
    painter->resetTransform();
}

bool SlideModel::paintPages(QPrinter *printer, const QList<int> &rows)
{
    QPainter painter;
    if (!painter.begin(printer)) {
        qWarning("error start print");
        return false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    bool complete = true;
    for (int i = 0; i < rows.size(); ++i) {
        fitToPage(printer, &painter, rows.at(i));
        // A new page is asked for only between slides, so three rows give two calls and no blank
        // page follows the last.
        if (i + 1 < rows.size() && !printer->newPage()) {
            qWarning("error set new page");
            complete = false;
            break;
        }
    }
    // end is called even after a failed page, so the printer finishes its output in either case; a
    // job cut short still counts as failed.
    return painter.end() && complete;
}

bool SlideModel::printOn(QPrinter *printer)
{
    const QList<int> rows = slideexport::rowsToPrint(printer->printRange(), printer->fromPage(), printer->toPage(),
                                                     m_slides.size(), firstActiveRow());
    return paintPages(printer, rows);
}

void SlideModel::printSlides()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    // The dialog counts pages from 1, so page 1 is row 0.
    dialog.setMinMax(1, m_slides.size());
    printer.setFromTo(1, m_slides.size());
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printOn(&printer);
}

// Prints to a temporary file and copies that over the target only when every page went through.
// exportFinished is emitted on every path, failures included, so a waiting caller gets its answer.
bool SlideModel::printToPdf(QUrl path, bool currentOnly)
{
    const QString target = path.toLocalFile();
    bool ok = false;
    if (target.isEmpty()) {
        qWarning("error start print");
    } else {
        // Beside the target, so that the finished file only has to be committed.
        QTemporaryFile written(target + QStringLiteral(".XXXXXX"));
        if (!written.open()) {
            qWarning("error start print");
        } else {
            // Closed so that the printer can write the file by its name. The object stays in scope
            // until the copy is done and then deletes the file.
            written.close();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(written.fileName());
            printer.setPageOrientation(QPageLayout::Landscape);
            QList<int> rows;
            if (currentOnly) {
                if (firstActiveRow() >= 0)
                    rows.append(firstActiveRow());
            } else {
                for (int row = 0; row < m_slides.size(); ++row)
                    rows.append(row);
            }
            ok = paintPages(&printer, rows) && commitFile(written.fileName(), target);
        }
    }
    emit exportFinished(ok);
    return ok;
}

// With currentOnly the slide on show is written to path itself; otherwise each slide gets its own
// file, numbered from 1. An empty path or canvas size fails before anything is written, and the
// result is true only when every picture was saved.
bool SlideModel::saveAsImages(QUrl path, bool currentOnly)
{
    const QString target = path.toLocalFile();
    const QSize size = exportSize();
    bool ok = !target.isEmpty() && !size.isEmpty();
    if (ok && currentOnly) {
        const int row = firstActiveRow();
        if (row < 0) {
            ok = false;
        } else {
            // The row's layer list may lag behind the canvas, and the picture has to show the
            // slide as it is now.
            syncActiveLayers();
            const Slide &slide = m_slides.at(row);
            ok = savePicture(slideexport::slidePicture(size, slide.background, slide.layers), target);
        }
    } else if (ok) {
        for (int row = 0; row < m_slides.size(); ++row) {
            if (m_slides.at(row).active)
                syncActiveLayers();
            const Slide &slide = m_slides.at(row);
            // One picture that cannot be written does not keep the others back.
            if (!savePicture(slideexport::slidePicture(size, slide.background, slide.layers),
                             slideexport::numberedFile(target, row + 1)))
                ok = false;
        }
    }
    emit exportFinished(ok);
    return ok;
}
