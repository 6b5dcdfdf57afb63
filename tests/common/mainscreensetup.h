#pragma once
// The set-up the Qt Quick tests of Tavri's main screen share: the program's
// own QML types and services (through its registration point), a test
// organisation with fresh settings, an updater that never looks past
// loopback, and a stand-in for the system's on-screen keyboard. The set-up
// object is published to QML as `testHelper`; tests derive from it to offer
// more.

#include "platform/fakes.h"
#include "workspace/qmlregistration.h"

#include <QObject>
#include <QTemporaryDir>

class QQmlEngine;

class MainScreenSetup : public QObject
{
    Q_OBJECT

public:
    explicit MainScreenSetup(QObject *parent = nullptr);

    // Starts of the system's on-screen keyboard so far.
    Q_INVOKABLE int keyboardStarts() const { return m_keyboard.shown; }

    // The canvas's layers as the tests look at them.
    Q_INVOKABLE int layerCount(QObject *canvasObject) const;
    // The most opaque any layer is at this point of the canvas.
    Q_INVOKABLE int inkAt(QObject *canvasObject, int x, int y) const;
    // The real canvas's clear (a recording canvas may only note the call).
    Q_INVOKABLE void clearCanvas(QObject *canvasObject) const;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

protected:
    // The library root and run folder the services are given; by default
    // folders of this set-up's own.
    virtual workspace::ContextValues contextValues();
    // After the services are published, for a test's own context properties.
    virtual void engineReady(QQmlEngine &engine);

    platform::FakeOnScreenKeyboard m_keyboard;
    QTemporaryDir m_library;
    QTemporaryDir m_run;
};

// Runs the Quick tests the way the program runs its QML: Qt's virtual
// keyboard as input method, the widgets application (tray icon, file
// dialogs), the web engine set up before it, and every touch step delivered
// as it comes.
int runMainScreenTests(int argc, char **argv, const char *name, const char *sourceDir, MainScreenSetup &setup);
