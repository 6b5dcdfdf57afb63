#pragma once

#include <QtGlobal>

namespace platform {

// A function of one of the program's own modules: shared libraries kept out of
// the start because of what they bring along (OpenCV and its numeric libraries,
// Qt Multimedia and the sound server's), loaded the first time they are needed
// and then kept. Looked up in "modules" beside the program, then in the build's
// module folder. Null, with a warning the first time, when the module or the
// function is missing.
QFunctionPointer moduleFunction(const char *module, const char *function);

} // namespace platform
