#pragma once
// The picture editor's undo history: each entry holds the adjustments and
// mirror flags of one state and points to its picture; entries that did not
// change the picture share the one before them.

#include <QImage>
#include <QList>
#include <QObject>

struct Adjustments {
    double brightness = 0;
    double alpha = 0;
    double saturation = 0;
    double contrast = 0;
    double hue = 0;
};

struct HistoryEntry {
    bool verticalMirror = false;
    bool horizontalMirror = false;
    QImage *picture = nullptr; // one of History::images
    Adjustments adjustments;
};

class History : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~History() override;

    // A null picture, or one equal to the current entry's, is shared.
    void addState(const Adjustments &adjustments, const QImage &picture, bool verticalMirror,
                  bool horizontalMirror);
    // Keeps the first n entries; the caller sets index.
    void truncate(int n);

    QList<HistoryEntry *> entries;
    QList<QImage *> images;
    int index = -1;

signals:
    void historyChanged();
};
