#pragma once
// The system's on-screen keyboard for the native file dialogs, which the
// program's own input panel cannot serve; published to QML as "wvk".

#include <QObject>

class LirraWindowsVK : public QObject
{
    Q_OBJECT
public:
    explicit LirraWindowsVK(QObject *parent = nullptr);

public slots:
    // Starts one more keyboard; whether one is open already is not asked.
    void show();
    // Ends the keyboards that show() started, and no other.
    void close();
};
