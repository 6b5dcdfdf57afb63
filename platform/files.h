#pragma once

#include <QString>

namespace platform {

// Puts source in target's place in one step: source is flushed to disk first,
// then renamed over target, which until then stays whole. An existing target
// is replaced; on failure both files stay as they were and error says why.
bool replaceFile(const QString &source, const QString &target, QString *error);

} // namespace platform
