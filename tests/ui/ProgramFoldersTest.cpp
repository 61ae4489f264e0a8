// Where the windows read their tables and pictures and keep "Harvel.ini".

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "ui/ProgramFolders.h"

using namespace harvel::ui;

namespace {

void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

class ProgramFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void aBuiltProgramReadsItsOwnFolder() {
        // The tests are built beside the programs, with the tables copied there.
        QCOMPARE(DataFolder(), QCoreApplication::applicationDirPath());
    }

    void anInstalledProgramReadsTheShareFolder() {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share/harvel/icons"));
        Touch(prefix.filePath("share/harvel/HarvelCaption.ini"));
        QCOMPARE(QFileInfo(DataFolderFor(prefix.filePath("bin"))).canonicalFilePath(),
                 QFileInfo(prefix.filePath("share/harvel")).canonicalFilePath());
        // A program elsewhere has no share folder beside it.
        QVERIFY(QDir(prefix.path()).mkpath("opt/bin"));
        QCOMPARE(DataFolderFor(prefix.filePath("opt/bin")), prefix.filePath("opt/bin"));
    }

    void settingsStayBesideAWritableProgram() {
        QTemporaryDir program;
        QTemporaryDir home;
        const QString user = home.filePath("config/Harvel");
        QCOMPARE(SettingsFolderFor(program.path(), user), program.path());
        QVERIFY(!QFileInfo::exists(user));
        // The write test leaves nothing behind.
        QVERIFY(
            QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    void settingsGoToTheUserWhenTheProgramFolderCannotBeWritten() {
        QTemporaryDir home;
        const QString user = home.filePath("config/Harvel");
        // A folder that cannot be written by anyone, root included.
        QVERIFY(!FolderIsWritable("/proc"));
        QCOMPARE(SettingsFolderFor("/proc", user), user);
        QVERIFY(QFileInfo(user).isDir());  // made on the way
        QCOMPARE(SettingsFolderFor(home.filePath("missing"), user), user);

        if (::geteuid() == 0) {
            return;  // root writes into a read-only folder all the same
        }
        QTemporaryDir program;
        QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(SettingsFolderFor(program.path(), user), user);
        // A "Harvel.ini" already there is read first.
        QVERIFY(
            QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Touch(QDir(program.path()).filePath("Harvel.ini"));
        QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(SettingsFolderFor(program.path(), user), program.path());
        QVERIFY(
            QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void theUserFolderIsOneForAllHarvelPrograms() {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QCOMPARE(UserSettingsFolder(), home.filePath("Harvel"));
        QCoreApplication::setApplicationName("harvel-inertia");
        QCOMPARE(UserSettingsFolder(), home.filePath("Harvel"));
    }
};

QTEST_MAIN(ProgramFoldersTest)
#include "ProgramFoldersTest.moc"
