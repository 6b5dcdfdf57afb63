#pragma once
// The ".tavri" project file: a Qt data stream of the canvas size, the library
// pictures that library layers show, and every slide with its layers, link
// groups, background, preview and curtains.
//
// Saving works from a ProjectSnapshot taken on the GUI thread, so the pool
// task that writes never touches a layer. Opening parses the whole file into
// ProjectData first and reports failure without side effects, so a damaged
// file never costs the open lesson anything.

#include "canvas/layers/layerrecord.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVector>

class QIODevice;

namespace projectfile {

extern const char header[];          // "Tavri file version 2.1.3"
constexpr int canvasSizeVersion = 10002;
constexpr int curtainsVersion = 20100;
constexpr int lockingVersion = 20103;
constexpr int streamVersion = 19;   // QDataStream::Qt_5_15

// The number of a dotted version text: 2.1.3 gives 20103.
int parseFileVersion(const QString &text);

struct LayerEntry {
    LayerRecord record;
    bool locking = false;
    // Each link group as indices into the slide's layer list.
    QVector<QVector<int>> groups;
};

struct SlideSnapshot {
    QVector<LayerEntry> layers;
    QString backgroundFile; // local files whose bytes are embedded; empty: none
    QString previewFile;
    QList<QRect> curtains;
};

struct ProjectSnapshot {
    QSize canvasSize;
    QVector<SlideSnapshot> slides;
};

// The record of one layer with its lock and its groups among slideLayers
// (members not in that list are left out). GUI thread.
LayerEntry snapshotLayer(const ImageLayer *layer, const LayerList &slideLayers);
// The layers of a slide without the entries of deleted layers.
QVector<LayerEntry> snapshotLayers(const LayerList &slideLayers);

enum class Encoding { Parallel, Serial };

// Writes the project onto the device; false when anything could not be written.
// A picture whose record carries its encoded bytes is written from them;
// the others are encoded, Parallel on the global thread pool, written in
// order: the bytes are the same as Serial's. encoded, when given, receives
// the picture field of every layer in file order.
bool writeProject(QIODevice *device, const ProjectSnapshot &snapshot, Encoding encoding = Encoding::Parallel,
                  QVector<QByteArray> *encoded = nullptr);
// Writes the file whole or not at all: an existing file is replaced only on success.
bool writeProjectFile(const QUrl &url, const ProjectSnapshot &snapshot, Encoding encoding = Encoding::Parallel,
                      QVector<QByteArray> *encoded = nullptr);

struct PictureEntry {
    QString path;
    QByteArray data;
};

struct SlideData {
    QVector<LayerEntry> layers; // pictures decoded, or only checked (Decoding)
    bool hasBackground = false;
    QByteArray background;
    bool hasPreview = false;
    QByteArray preview;
    QList<QRect> curtains;
};

struct ProjectData {
    int version = 0;
    // Pictures left out for their size (layers, backgrounds, previews); the
    // rest of the lesson is read whole.
    int refusedPictures = 0;
    QSize canvasSize;
    QVector<PictureEntry> pictures;
    QVector<SlideData> slides; // at least one
};

// How many pixels may be decoded at one time, from the setting
// "decodePixelBudget" (a slide's pictures are decoded together, and the
// neighbours of the slide on show are decoded ahead within it).
// Pictures beyond the first slide's are decoded at opening to find damage
// only up to as many pixels again; the others are checked when first shown.
constexpr qint64 defaultDecodeBudget = picturereader::heldPixels;
qint64 decodeBudget();

// Every picture is decoded once, slide by slide, to check it. All keeps the
// pictures; FirstSlide keeps only the first slide's and leaves the others
// as their bytes (LayerRecord::encodedPicture).
enum class Decoding { All, FirstSlide };

// Reads and checks a whole project; false on a file that is not a project
// or is damaged. A picture larger than the limits, and the pictures of a
// slide beyond what fits the decode budget, are left out and counted in
// refusedPictures. name is for the log.
bool readProject(QIODevice *device, ProjectData &out, const QString &name, Decoding decoding = Decoding::All);
bool readProjectFile(const QString &localPath, ProjectData &out, Decoding decoding = Decoding::All);

// Whether a picture file can be shown within the picture limits (unknown
// sizes pass: the library layer's reader refuses them itself).
bool pictureFileWithinLimits(const QString &path);

} // namespace projectfile
