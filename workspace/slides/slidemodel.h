#pragma once
// The slides of the open lesson. The slide on show keeps its layers on the
// canvas; the model hands layer lists, backgrounds and slide ids between its
// records and the canvas when the active slide changes, and saves and opens
// the ".tavri" project file.

#include "canvas/layers/imagelayer.h"
#include "workspace/project/projectfile.h"

#include <QAbstractListModel>
#include <QJSValue>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariantList>

class PaintCanvas;
class QPainter;
class QPrinter;

class SlideModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        ActiveRole,
        LastRole,
        HasBgrRole
    };
    Q_ENUM(Roles)

    struct Slide {
        // Bottom first; stale for the active slide, whose live list is the canvas's.
        LayerList layers;
        QUrl background;
        QList<QRect> curtains;
        int id = 0;
        bool active = false;
        bool last = false;
    };

    explicit SlideModel(QObject *parent = nullptr);
    ~SlideModel() override;

    int count() const { return m_slides.size(); }
    const QList<Slide> &slides() const { return m_slides; }

    Q_INVOKABLE void setCanvas(PaintCanvas *canvas);
    Q_INVOKABLE void setTempDirectory(QString path);
    Q_INVOKABLE void append(int id, bool active, bool last);
    Q_INVOKABLE void insert(int i, int id, bool active, bool last);
    Q_INVOKABLE void remove(int i);
    Q_INVOKABLE void setActive(int i, bool state);
    Q_INVOKABLE void deleteAllSlides();
    Q_INVOKABLE void removeBackground(int i);
    Q_INVOKABLE bool fileExists(QUrl path);
    Q_INVOKABLE void swap(int first, int second);
    Q_INVOKABLE void saveCurtains(int i, QVariantList curtains);
    Q_INVOKABLE QVariantList getCurtains(int i);
    Q_INVOKABLE void saveToFile(QUrl path, QJSValue callback);
    Q_INVOKABLE bool loadFromFile(QUrl path);
    // What the last successful open left out, for the user; empty when nothing.
    Q_INVOKABLE QString openWarning() const { return m_openWarning; }

    // Paths for the slide panel, so that QML never builds file URLs by hand:
    // the preview file of a slide id in the run folder (empty without one),
    // and a target with the extension added when the URL lacks it anywhere.
    Q_INVOKABLE QString previewFile(int id) const;
    Q_INVOKABLE QUrl previewUrl(int id) const;
    Q_INVOKABLE QUrl withExtension(QUrl url, QString extension) const;

    // The writer run by the pool task: works only from the snapshot.
    // encoded receives every layer's picture field in file order.
    static bool writeProjectFile(const QUrl &path, const projectfile::ProjectSnapshot &snapshot,
                                 QVector<QByteArray> *encoded = nullptr);
    // What a save writes, taken on the GUI thread (the active slide's layers
    // from the canvas). written, when given, receives the layers in file order.
    projectfile::ProjectSnapshot takeSnapshot(QVector<QPointer<ImageLayer>> *written = nullptr);

    // Brings the pictures in line with the slide on show: its neighbours'
    // are decoded ahead within the decode budget, and every other slide's
    // are let go of once encoded (off the GUI thread). Runs after every slide
    // change; public for tests, which wait on encodingsPending().
    void settlePictures();
    int encodingsPending() const { return m_encoding.size() + m_decoding.size(); }

    // Printing and export (GUI thread; each blocks until its output is complete).
    // The active slide is painted from the canvas's live layers.
    void renderSlide(QPainter *painter, int row);
    void fitToPage(QPrinter *printer, QPainter *painter, int row);
    // Prints the printer's range onto a printer already set up; the print
    // dialog's road ends here, and so can a PDF printer.
    bool printOn(QPrinter *printer);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void printSlides();
    // Both report whether every file was written, also through exportFinished.
    bool printToPdf(QUrl path, bool currentOnly);
    bool saveAsImages(QUrl path, bool currentOnly);

signals:
    void countChanged(int count);
    // The end of a PDF or picture export: whether all its files were written.
    void exportFinished(bool ok);
    void requestSlidePreview(int id);
    void slideActivated(int id);
    void slideDeactivated(int id);

private slots:
    void updateActiveBackground(const QUrl &url);

private:
    bool isRow(int i) const { return i >= 0 && i < m_slides.size(); }
    // A file of the run folder; empty when there is no run folder.
    QString runFile(const QString &name) const;
    void deletePreview(int id);
    void syncActiveLayers();
    int firstActiveRow() const;
    QSize exportSize() const;
    bool paintPages(QPrinter *printer, const QList<int> &rows);
    QUrl copyBackground(const QUrl &background, int id) const;
    void clearSlides();
    int activeRow() const;
    void releasePictures(const LayerList &layers);
    void decodeAhead(const LayerList &layers);

    QList<Slide> m_slides;
    QPointer<PaintCanvas> m_canvas;
    QList<QSharedPointer<QTemporaryFile>> m_pictureFiles;
    QString m_tempDirectory;
    // Layers whose picture is being encoded or decoded on the pool.
    QSet<const ImageLayer *> m_encoding;
    QSet<const ImageLayer *> m_decoding;
    QString m_openWarning;
};
