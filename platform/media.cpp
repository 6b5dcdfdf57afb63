/*
 * Fetches device lists through functions looked up by name in a module at run time; a null
 * function leaves the list empty.
 */
#include "platform/media.h"

#include "platform/modules.h"

namespace platform {

QList<CameraDevice> systemCameras()
{
    QList<CameraDevice> cameras;
    using List = void (*)(QList<CameraDevice> *);
    // Neither compiler nor linker checks this cast, so the signature must match the module's
    // export.
    if (auto list = reinterpret_cast<List>(moduleFunction("tavri_media", "tavriListCameras")))
        list(&cameras);
    return cameras;
}

QStringList systemAudioInputs()
{
    QStringList inputs;
    using List = void (*)(QStringList *);
    if (auto list = reinterpret_cast<List>(moduleFunction("tavri_media", "tavriListAudioInputs")))
        list(&inputs);
    return inputs;
}

} // namespace platform
