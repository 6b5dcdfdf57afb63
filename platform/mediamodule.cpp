// The module "tavri_media": the only code that links Qt Multimedia.
#include "platform/media.h"

#include <QAudioDeviceInfo>
#include <QCameraInfo>

// C linkage keeps the name unmangled, so that it can be looked up as plain text. The devices are
// appended; the caller's list is not cleared first.
extern "C" Q_DECL_EXPORT void tavriListCameras(QList<platform::CameraDevice> *out)
{
    const auto infos = QCameraInfo::availableCameras();
    // The position travels as a plain int, which spares users of CameraDevice the Qt Multimedia
    // headers.
    for (const QCameraInfo &info : infos)
        out->append({info.deviceName(), info.description(), int(info.position()), info.orientation()});
}

extern "C" Q_DECL_EXPORT void tavriListAudioInputs(QStringList *out)
{
    const auto devices = QAudioDeviceInfo::availableDevices(QAudio::AudioInput);
    for (const QAudioDeviceInfo &device : devices)
        out->append(device.deviceName());
}
