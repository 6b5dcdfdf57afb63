#pragma once
// Converts a sound file to Ogg Vorbis with ffmpeg.

#include <QString>

namespace soundconverter {

// Runs ffmpeg and waits at most timeoutMs(). True only when ffmpeg exited
// with 0 and left a non-empty file at target.
bool convert(const QString &source, const QString &target);

int timeoutMs();
void setTimeoutMs(int ms); // tests shorten the wait

} // namespace soundconverter
