#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Finds the external programs the applications start. A program is named by
// its tool name ("ffmpeg", "7z", "youtube-dl", "osk"); each tool has the file
// names it goes by on this system ("7zz", "7z", ...).
class ProgramLocator {
public:
    virtual ~ProgramLocator();
    // Absolute path of the program, or empty when it is nowhere to be found.
    virtual QString find(const QString &tool) const = 0;

    static QStringList fileNames(const QString &tool);
    // The settings key that overrides where a tool lives: "programs/<tool>".
    static QString settingsKey(const QString &tool);
};

// Order: the settings key, then the program's own folder, then PATH.
class SystemProgramLocator : public ProgramLocator {
public:
    QString find(const QString &tool) const override;
};

ProgramLocator &programLocator();
void setProgramLocator(ProgramLocator *locator); // nullptr restores the system one

inline QString findProgram(const QString &tool) { return programLocator().find(tool); }

} // namespace platform
