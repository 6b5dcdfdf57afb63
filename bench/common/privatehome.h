#pragma once
// The environment of a program a benchmark starts: a home, data, settings,
// cache and temporary folder of the benchmark's own, made empty first.

#include <QDir>
#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment privateHomeEnvironment(const QString &home)
{
    QDir(home).removeRecursively();
    QDir().mkpath(home + "/tmp");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_CACHE_HOME", home + "/cache");
    environment.insert("TMPDIR", home + "/tmp");
    environment.remove("QT_QPA_PLATFORM");
    return environment;
}
