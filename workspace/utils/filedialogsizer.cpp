/*
 * Waits for a file dialog's show event, then raises its font, sizes it to a share of the free
 * screen area, centres it and widens its inner panes. The event is only observed, so the dialog
 * still handles it.
 */
#include "workspace/utils/filedialogsizer.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

FileDialogSizer::FileDialogSizer(QObject *parent)
    : QObject(parent)
{
}

void FileDialogSizer::enlarge(QFileDialog &dialog)
{
    // pixelSize() is -1 for a font set in points, so such a font also gets the pixel size.
    QFont font = dialog.font();
    if (font.pixelSize() < fontPixelSize) {
        font.setPixelSize(fontPixelSize);
        dialog.setFont(font);
    }
    // Rows and buttons a fingertip can hit.
    dialog.setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: 44px; }"
                                        "QPushButton, QComboBox, QLineEdit, QToolButton { min-height: 44px; }"));
    QScreen *screen = dialog.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize wanted(qRound(area.width() * screenShare), qRound(area.height() * screenShare));
    // A larger dialog keeps its size, but none exceeds the free area: on 1920x1080, a 640x480
    // dialog becomes 1440x810.
    const QSize size = dialog.size().expandedTo(wanted).boundedTo(area.size());
    if (size != dialog.size())
        dialog.resize(size);
    dialog.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    // The places list and the name column grow with the dialog.
    if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({size.width() / 5, size.width() * 4 / 5});
    // Native dialogs lack these child widgets, so both lookups may give null.
    if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        tree->header()->resizeSection(0, size.width() * 2 / 5);
}

bool FileDialogSizer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *dialog = qobject_cast<QFileDialog *>(watched))
            enlarge(*dialog);
    }
    return QObject::eventFilter(watched, event);
}
