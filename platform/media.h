#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct CameraDevice {
    QString deviceId;
    QString displayName;
    int position = 0;
    int orientation = 0;
};

// The system's cameras and audio inputs, through Qt Multimedia in the module
// "tavri_media". Empty when the module is missing.
QList<CameraDevice> systemCameras();
QStringList systemAudioInputs();

} // namespace platform
