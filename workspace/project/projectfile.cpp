/*
 * Writes a project snapshot to a single binary stream and reads it back with limits on how much
 * picture data gets decoded. The order is header, canvas size, library pictures, then slides with
 * their layers, background, preview and curtains; writeProject and readSlide with readProject must
 * agree on it field by field. Fields that came with later versions are read behind a version
 * check. While writing, PictureEncoder encodes pictures on the thread pool and returns them in
 * file order. While reading, a slide is parsed, trimmed to the pixel budget and then decoded, and
 * the caller's data is replaced only when everything succeeded.
 */
#include "workspace/project/projectfile.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QSaveFile>
#include <QSettings>
#include <QSet>
#include <QThreadPool>
#include <QtEndian>
#include <QtConcurrent>

#include <atomic>
#include <deque>

namespace projectfile {

// The last word is the version that readProject compares with the constants for added fields;
// 2.1.3 becomes 20103.
const char header[] = "Tavri file version 2.1.3";
static_assert(streamVersion == QDataStream::Qt_5_15, "the file is a Qt 5.15 data stream");

namespace {

// A QByteArray's length field is 32 bits and Qt's own arrays stop below 2 GiB.
constexpr qint64 maxEmbeddedBytes = 0x7fff0000;
constexpr quint32 maxHeaderBytes = 4096;

bool ok(const QDataStream &s)
{
    return s.status() == QDataStream::Ok;
}

// Returns the content of a file, or false with bytes empty when there is no path, the file cannot
// be opened or read, or it is too large. An empty file counts as success. Since bytes is cleared
// first, a caller may reuse one buffer for several files.
bool readWholeFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxEmbeddedBytes)
        return false;
    bytes = file.readAll();
    // readAll has no failure result of its own, so a read that broke off shows up only here.
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return false;
    }
    return true;
}

// Encodes the pictures of a snapshot ahead of the writer on the thread pool,
// a bounded number at a time, and hands them out in file order.
class PictureEncoder
{
public:
    explicit PictureEncoder(const ProjectSnapshot &snapshot)
    {
        // Collects layers in the order writeProject visits them and leaves out those that are
        // already encoded. next() carries no key, so the two loops must pick the same layers in
        // the same order, or pictures would end up on the wrong layers.
        for (const SlideSnapshot &slide : snapshot.slides) {
            for (const LayerEntry &layer : slide.layers) {
                if (layer.record.encodedPicture.isEmpty())
                    m_images.push_back(layer.record.image);
            }
        }
        // The writer's own thread and one more core stay free, so the GUI
        // thread keeps its busy animation going while the pictures encode.
        m_window = qMax(1, QThreadPool::globalInstance()->maxThreadCount() - 2);
    }
    ~PictureEncoder()
    {
        // Reached with work pending when writeProject returns early; waiting means no encoding
        // goes on after the write has ended.
        for (QFuture<QByteArray> &f : m_pending)
            f.waitForFinished();
    }
    QByteArray next()
    {
        // Tops the queue up before taking its front. With a window of 2 and pictures A, B, C, the
        // first call starts A and B and returns A, the second starts C and returns B. The window
        // thus also limits how many encoded pictures wait in memory.
        while (m_submitted < m_images.size() && int(m_pending.size()) < m_window) {
            const QImage image = m_images[m_submitted++];
            m_pending.push_back(QtConcurrent::run([image] { return layerrecord::encodePicture(image, streamVersion); }));
        }
        // All pictures have been handed out; writeProject treats the empty result as a failure.
        if (m_pending.empty())
            return QByteArray();
        // Waiting from a pool thread is safe: a task not yet started runs here.
        QByteArray bytes = m_pending.front().result();
        m_pending.pop_front();
        return bytes;
    }

private:
    std::vector<QImage> m_images;
    std::deque<QFuture<QByteArray>> m_pending;
    size_t m_submitted = 0;
    int m_window = 1;
};

void writeGroups(QDataStream &s, const QVector<QVector<int>> &groups)
{
    // Counts precede their items: one group of layers 0 and 2 is written as 1, 2, 0, 2.
    s << qint32(groups.size());
    for (const QVector<int> &group : groups) {
        s << qint32(group.size());
        for (int index : group)
            s << qint32(index);
    }
}

bool readGroups(QDataStream &s, QVector<QVector<int>> &groups)
{
    qint32 count = 0;
    s >> count;
    if (!ok(s) || count < 0)
        return false;
    // Nothing is reserved from the stored counts, so a false count ends at the first read past the
    // end instead of in a huge allocation. Whether an index fits the slide is checked by
    // readSlide, as the slide's layers are not all known here.
    for (qint32 g = 0; g < count; ++g) {
        qint32 members = 0;
        s >> members;
        if (!ok(s) || members < 0)
            return false;
        QVector<int> group;
        for (qint32 k = 0; k < members; ++k) {
            qint32 index = -1;
            s >> index;
            if (!ok(s))
                return false;
            group.append(index);
        }
        groups.append(group);
    }
    return true;
}

// Reads one slide in the order writeProject wrote it. False means the slide is damaged, and the
// whole project is then rejected. The version decides whether the locking flag and the curtains
// are expected; reading either from a file without it would shift everything after it.
bool readSlide(QDataStream &s, int version, int index, SlideData &slide)
{
    qint32 layerCount = 0;
    s >> layerCount;
    if (!ok(s) || layerCount < 0)
        return false;
    qInfo().noquote() << "slide" << index << "has" << layerCount << "layers";
    for (qint32 j = 0; j < layerCount; ++j) {
        LayerEntry layer;
        if (!layerrecord::readKind(s, version, layer.record) || !layerrecord::readTail(s, layer.record))
            return false;
        if (version >= lockingVersion)
            s >> layer.locking;
        if (!readGroups(s, layer.groups))
            return false;
        slide.layers.append(layer);
    }
    // A group may name a layer that comes later in the file, so indices are checked once the
    // slide's layers are all read. With 3 layers, 0 to 2 are valid.
    for (const LayerEntry &layer : qAsConst(slide.layers)) {
        for (const QVector<int> &group : layer.groups) {
            for (int member : group) {
                if (member < 0 || member >= slide.layers.size())
                    return false;
            }
        }
    }
    s >> slide.hasBackground;
    // The flag is trusted only if it was read successfully; the bytes follow it just when it is
    // true.
    if (ok(s) && slide.hasBackground)
        s >> slide.background;
    s >> slide.hasPreview;
    if (ok(s) && slide.hasPreview)
        s >> slide.preview;
    if (!ok(s))
        return false;
    // Two levels: older files have no curtain flag at all, newer ones have the flag and then a
    // count only when it is true.
    if (version >= curtainsVersion) {
        bool hasCurtains = false;
        s >> hasCurtains;
        if (!ok(s))
            return false;
        if (hasCurtains) {
            qint32 count = 0;
            s >> count;
            if (!ok(s) || count < 0)
                return false;
            for (qint32 i = 0; i < count; ++i) {
                QRect curtain;
                s >> curtain;
                if (!ok(s))
                    return false;
                slide.curtains.append(curtain);
            }
        }
    }
    return ok(s);
}

// Decodes one slide's pictures side by side; keep false drops them again
// once they proved sound.
bool decodePictures(SlideData &slide, bool keep)
{
    // Holds pointers into slide.layers, which stay valid because no layer is added or removed
    // until blockingMap has returned.
    QVector<LayerRecord *> records;
    for (LayerEntry &layer : slide.layers) {
        if (layer.record.hasPicture)
            records.append(&layer.record);
    }
    // Several pool threads may write this at once. It only ever goes from true to false, so the
    // order in which they finish does not matter.
    std::atomic<bool> decoded(true);
    QtConcurrent::blockingMap(records, [&decoded, keep](LayerRecord *record) {
        if (!layerrecord::decodePicture(*record))
            decoded = false;
        if (!keep)
            record->image = QImage();
    });
    return decoded;
}

// What a layer costs decoded when its slide is shown: its stored picture, or
// for a library layer without one the picture it reads into its box.
// (A library layer whose picture the file does not carry shows a small placeholder.)
qint64 layerDecodeCost(const LayerRecord &record, const QSet<QString> &embedded)
{
    // Such a layer has no stored picture to measure, so its box is the estimate: 800x600 counts as
    // 480000 pixels, capped at the reader's own limit. The width is widened to 64 bits before
    // multiplying so that a large box cannot overflow.
    if (record.type == ImageLayer::ImageLayerGallery && !record.hasPicture) {
        if (record.files.isEmpty() || !embedded.contains(record.files.first()))
            return 0;
        return qMin(qint64(record.boxSize.width()) * record.boxSize.height(), picturereader::maxPixels);
    }
    return record.decodeCost();
}

// Leaves out the pictures of a slide from the first that would take it
// past the budget; returns how many.
int fitSlideToBudget(SlideData &slide, qint64 budget, const QSet<QString> &embedded, int index, const QString &name)
{
    // Starts at zero for each slide, so the budget limits one slide and not the project.
    qint64 cost = 0;
    int refused = 0;
    for (LayerEntry &layer : slide.layers) {
        const qint64 layerCost = layerDecodeCost(layer.record, embedded);
        if (layerCost == 0)
            continue;
        if (cost + layerCost <= budget) {
            cost += layerCost;
            continue;
        }
        // A refused picture adds nothing to the cost, so a smaller one after it can still fit:
        // with a budget of 100 and costs 60, 50 and 30, the second is refused and the third stays.
        layer.record.refusePicture();
        ++refused;
    }
    if (refused > 0)
        qWarning().noquote() << "slide" << index << "holds more pixels than the budget of" << budget << "decoded at once;"
                             << refused << "pictures left out" << name;
    return refused;
}

// Drops a background or preview that declares more than its limit; true
// when it did. Bytes that are no picture this system reads stay, as stored:
// they cost nothing, and the canvas shows none.
bool dropOversized(bool &has, QByteArray &bytes, qint64 limit)
{
    if (!has)
        return false;
    picturereader::Options options;
    options.maxPixels = limit;
    if (picturereader::check(bytes, options) != picturereader::Status::TooLarge)
        return false;
    // Flag and bytes are reset together, so the slide looks like one stored without this picture.
    has = false;
    bytes.clear();
    return true;
}

} // namespace

// Turns a dotted version into a number that compares correctly: 2.10 gives 21000 and 2.9 gives
// 20900, which would sort the other way as text. Missing or non-numeric parts count as 0, and
// parts after the third are ignored.
int parseFileVersion(const QString &text)
{
    static const int weights[3] = {10000, 100, 1};
    const QStringList parts = text.split(QLatin1Char('.'));
    int version = 0;
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool isNumber = false;
        int n = parts[i].toInt(&isNumber);
        if (!isNumber || n < 0)
            n = 0;
        // The cap at 99 keeps a part from spilling into the one before it: 2.150 gives 29900,
        // still below 3.0 with 30000.
        version += qMin(n, 99) * weights[i];
    }
    return version;
}

// Copies a layer into a plain entry and turns its group pointers into positions within
// slideLayers, the form stored in the file. In a slide of A, B, C, the group of A and C becomes 0,
// 2. Members that were deleted or are not in slideLayers are dropped; a group left empty by this
// is kept.
LayerEntry snapshotLayer(const ImageLayer *layer, const LayerList &slideLayers)
{
    LayerEntry entry;
    entry.record = LayerRecord::fromLayer(layer);
    entry.locking = layer->locking();
    const QList<QList<QPointer<ImageLayer>>> groups = layer->groups();
    for (const QList<QPointer<ImageLayer>> &group : groups) {
        QVector<int> indices;
        for (const QPointer<ImageLayer> &member : group) {
            if (!member)
                continue;
            const int index = slideLayers.indexOf(member);
            if (index >= 0)
                indices.append(index);
        }
        entry.groups.append(indices);
    }
    return entry;
}

QVector<LayerEntry> snapshotLayers(const LayerList &slideLayers)
{
    // Deleted layers are removed before any index is taken, so that group indices match positions
    // in the returned entries. With A, a deleted layer and C, C gets index 1, not 2.
    LayerList alive;
    for (const QPointer<ImageLayer> &layer : slideLayers) {
        if (layer)
            alive.append(layer);
    }
    QVector<LayerEntry> entries;
    entries.reserve(alive.size());
    for (const QPointer<ImageLayer> &layer : qAsConst(alive))
        entries.append(snapshotLayer(layer, alive));
    return entries;
}

bool writeProject(QIODevice *device, const ProjectSnapshot &snapshot, Encoding encoding, QVector<QByteArray> *encoded)
{
    QDataStream s(device);
    // Version and byte order are fixed so that the format does not depend on the Qt version the
    // program runs with; readProject sets the same two.
    s.setVersion(streamVersion);
    s.setByteOrder(QDataStream::BigEndian);
    s << QString::fromLatin1(header) << snapshot.canvasSize;

    // Each library picture once, in the order the layers first use it.
    QStringList paths;
    QSet<QString> seen;
    for (const SlideSnapshot &slide : snapshot.slides) {
        for (const LayerEntry &layer : slide.layers) {
            if (layer.record.type != ImageLayer::ImageLayerGallery)
                continue;
            for (const QString &file : layer.record.files) {
                if (!seen.contains(file)) {
                    seen.insert(file);
                    paths.append(file);
                }
            }
        }
    }
    {
        // The count has to precede the entries and covers just the files that could be read, so
        // all are loaded before it is written. An unreadable file is left out without failing the
        // save. The block frees these bytes before the layer pictures are encoded.
        QVector<PictureEntry> pictures;
        for (const QString &path : qAsConst(paths)) {
            PictureEntry entry;
            entry.path = path;
            if (readWholeFile(path, entry.data))
                pictures.append(entry);
        }
        s << qint32(pictures.size());
        for (const PictureEntry &entry : qAsConst(pictures))
            s << entry.path << entry.data;
    }
    if (!ok(s))
        return false;

    // Starts no encoding until next() is first called, so in serial mode it stays idle.
    PictureEncoder encoder(snapshot);
    s << qint32(snapshot.slides.size());
    for (const SlideSnapshot &slide : snapshot.slides) {
        s << qint32(slide.layers.size());
        for (const LayerEntry &layer : slide.layers) {
            layerrecord::writeHead(s, layer.record);
            // A picture encoded earlier is reused as it is; an empty array means it still has to
            // be encoded.
            QByteArray picture = layer.record.encodedPicture;
            if (picture.isEmpty()) {
                picture = encoding == Encoding::Serial ? layerrecord::encodePicture(layer.record.image, streamVersion)
                                                       : encoder.next();
            }
            // The bytes are already in stream form. Writing them with the stream operator would
            // put a length in front that the reader does not expect.
            if (picture.isEmpty() || s.writeRawData(picture.constData(), picture.size()) != picture.size())
                return false;
            // Receives one array per layer in file order, reused ones included, so a caller can
            // match them to the snapshot's layers.
            if (encoded)
                encoded->append(picture);
            s << layer.locking;
            writeGroups(s, layer.groups);
        }
        QByteArray bytes;
        const bool hasBackground = readWholeFile(slide.backgroundFile, bytes);
        s << hasBackground;
        if (hasBackground)
            s << bytes;
        const bool hasPreview = readWholeFile(slide.previewFile, bytes);
        s << hasPreview;
        if (hasPreview)
            s << bytes;
        // The flag is written even when there are no curtains, because readSlide expects it in
        // every file of this version.
        s << !slide.curtains.isEmpty();
        if (!slide.curtains.isEmpty()) {
            s << qint32(slide.curtains.size());
            for (const QRect &curtain : slide.curtains)
                s << curtain;
        }
        if (!ok(s))
            return false;
    }
    return ok(s);
}

bool writeProjectFile(const QUrl &url, const ProjectSnapshot &snapshot, Encoding encoding, QVector<QByteArray> *encoded)
{
    qInfo("saving slides to file");
    const QString path = url.toLocalFile();
    QSaveFile file(path);
    // A URL that is not a local file gives an empty path and fails here.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        qInfo().noquote() << "error access file" << url.toString();
        return false;
    }
    // The stream goes to a temporary file, so an existing project at this path stays whole until
    // commit replaces it.
    if (!writeProject(&file, snapshot, encoding, encoded)) {
        qInfo().noquote() << "error writing file" << url.toString() << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qInfo().noquote() << "error writing file" << url.toString() << file.errorString();
        return false;
    }
    return true;
}

bool readProject(QIODevice *device, ProjectData &out, const QString &name, Decoding decoding)
{
    QDataStream s(device);
    s.setVersion(streamVersion);
    s.setByteOrder(QDataStream::BigEndian);

    // A header is a few dozen characters; a foreign file whose first bytes
    // announce more is not read into memory to find that out.
    const QByteArray announced = device->peek(4);
    const quint32 headerBytes = announced.size() == 4 ? qFromBigEndian<quint32>(announced.constData()) : 0;
    QString head;
    if (headerBytes <= maxHeaderBytes)
        s >> head;
    if (head.isEmpty() || !head.contains(QLatin1String("Tavri file"))) {
        qWarning().noquote() << "failed to open file, bad header" << name;
        return false;
    }
    qInfo().noquote() << head;
    const int version = parseFileVersion(head.split(QLatin1Char(' ')).last());
    qInfo() << version;

    const auto damaged = [&name] {
        qWarning().noquote() << "failed to open file, damaged" << name;
        return false;
    };

    ProjectData data;
    data.version = version;
    // Older files go straight from the header to the library pictures; for them canvasSize keeps
    // its default.
    if (version >= canvasSizeVersion) {
        s >> data.canvasSize;
        if (!ok(s))
            return damaged();
        qInfo().noquote() << "file was created using resolution" << data.canvasSize.width() << "x"
                          << data.canvasSize.height();
    }

    qint32 pictureCount = 0;
    s >> pictureCount;
    if (!ok(s) || pictureCount < 0)
        return damaged();
    qInfo().noquote() << pictureCount << "gallery files";
    for (qint32 i = 0; i < pictureCount; ++i) {
        PictureEntry entry;
        s >> entry.path >> entry.data;
        if (!ok(s))
            return damaged();
        data.pictures.append(entry);
    }

    qint32 slideCount = 0;
    s >> slideCount;
    if (!ok(s) || slideCount < 1)
        return damaged();
    qInfo().noquote() << "loading:" << slideCount << "slides";
    const qint64 budget = decodeBudget();
    // Lets layerDecodeCost tell library layers whose picture came with the file from those that
    // cost nothing.
    QSet<QString> embedded;
    for (const PictureEntry &picture : qAsConst(data.pictures))
        embedded.insert(picture.path);
    qint64 checked = 0;
    for (qint32 m = 0; m < slideCount; ++m) {
        SlideData slide;
        if (!readSlide(s, version, m, slide))
            return damaged();
        // Counts the pictures already refused while the slide was parsed. This comes before
        // fitSlideToBudget, which returns its own number, so no refusal is counted twice.
        for (const LayerEntry &layer : qAsConst(slide.layers)) {
            if (layer.record.refused)
                ++data.refusedPictures;
        }
        data.refusedPictures += fitSlideToBudget(slide, budget, embedded, m, name);
        if (dropOversized(slide.hasBackground, slide.background, picturereader::maxPixels))
            ++data.refusedPictures;
        if (dropOversized(slide.hasPreview, slide.preview, picturereader::maxThumbnailPixels))
            ++data.refusedPictures;
        // Decoding finds damage the structure does not show; beyond the first
        // slide only so much of it is done at opening, so that a small file
        // cannot ask for a long wait.
        qint64 cost = 0;
        for (const LayerEntry &layer : qAsConst(slide.layers))
            cost += layer.record.decodeCost();
        const bool keep = decoding == Decoding::All || m == 0;
        // The first slide is decoded regardless and not counted. With a budget of 100 and later
        // slides costing 70, 50 and 20, the first and third of these are checked and the 50 is
        // skipped, since 120 would exceed the budget. A skipped slide is still added to the
        // project, with its pictures undecoded.
        if (keep || checked + cost <= budget) {
            if (!keep)
                checked += cost;
            if (!decodePictures(slide, keep))
                return damaged();
        }
        data.slides.append(slide);
    }

    // The caller's data is assigned here and nowhere earlier, so a failed read leaves it
    // untouched.
    out = data;
    return true;
}

bool readProjectFile(const QString &localPath, ProjectData &out, Decoding decoding)
{
    QFile file(localPath);
    if (localPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "failed to open file" << localPath;
        return false;
    }
    return readProject(&file, out, localPath, decoding);
}

// Returns the pixel budget from the settings. A value that is not a number, or is zero or
// negative, falls back to the default, so callers can rely on a positive budget.
qint64 decodeBudget()
{
    bool valid = false;
    const qint64 budget = QSettings().value(QStringLiteral("decodePixelBudget"), defaultDecodeBudget).toLongLong(&valid);
    return valid && budget > 0 ? budget : defaultDecodeBudget;
}

bool pictureFileWithinLimits(const QString &path)
{
    QImageReader reader(path);
    // Takes the size the file declares without decoding its pixels.
    const QSize size = reader.size();
    // When the size cannot be determined there is no limit to compare with, and the answer is
    // true; it does not mean that the file is a readable picture.
    if (!size.isValid())
        return true;
    return picturereader::decodeSize(size, reader.format(), picturereader::Options()).isValid();
}

} // namespace projectfile
