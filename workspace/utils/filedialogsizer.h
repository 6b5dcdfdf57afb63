#pragma once
// Qt's file dialogs open small and in a desktop font; on a board they are used
// with a finger. This filter, installed on the application, enlarges each file
// dialog and its text as it is shown.

#include <QObject>

class QFileDialog;

class FileDialogSizer : public QObject
{
    Q_OBJECT

public:
    explicit FileDialogSizer(QObject *parent = nullptr);

    // Share of the screen's free area a dialog takes at least, and the text size.
    static constexpr double screenShare = 0.75;
    static constexpr int fontPixelSize = 22;

    static void enlarge(QFileDialog &dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
