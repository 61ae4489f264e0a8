#include "ui/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace harvel::ui {

QString DataFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(programFolder + "/HarvelCaption.ini")) {
        return programFolder;
    }
    const QString shared = QDir::cleanPath(programFolder + "/../share/harvel");
    return QFileInfo::exists(shared) ? shared : programFolder;
}

QString SettingsFolder() {
    return QCoreApplication::applicationDirPath();
}

}  // namespace harvel::ui
