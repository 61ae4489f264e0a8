/*
 * Finds the folder of the program's data and the one for its settings, which is either the
 * program's own folder or a per-user one. The functions taking folders as arguments hold the
 * rules; DataFolder and SettingsFolder feed them this process's real paths.
 */
#include "ui/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "text/DataFolder.h"
#include "text/LanguageTables.h"

namespace harvel::ui {

QString DataFolderFor(const QString& programFolder) {
    return QFile::decodeName(FindDataFolder(QFile::encodeName(programFolder).toStdString()).c_str());
}

QString DataFolder() {
    return DataFolderFor(QCoreApplication::applicationDirPath());
}

// Creates a real temporary file, so the answer comes from the file system itself and not from
// permission flags.
bool FolderIsWritable(const QString& folder) {
    if (!QFileInfo(folder).isDir()) {
        return false;
    }
    QTemporaryFile probe(QDir(folder).filePath(".harvel-write-test-XXXXXX"));
    return probe.open();  // removed again when `probe` goes
}

QString UserSettingsFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("Harvel");
}

QString SettingsFolderFor(const QString& programFolder, const QString& userFolder) {
    const QFileInfo besideProgram(QDir(programFolder).filePath(Settings::kFileName));
    const bool runsInPlace = HoldsTables(QFile::encodeName(programFolder).toStdString());
    // An existing settings file keeps the program folder in use even when that folder cannot be
    // written.
    if (runsInPlace && (besideProgram.exists() || FolderIsWritable(programFolder))) {
        return programFolder;
    }
    QDir().mkpath(userFolder);
    return userFolder;
}

QString SettingsFolder() {
    return SettingsFolderFor(QCoreApplication::applicationDirPath(), UserSettingsFolder());
}

}  // namespace harvel::ui
