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

    void settingsStayBesideAProgramThatRunsInPlace() {
        // A build or unpacked folder: the tables lie beside the program.
        QTemporaryDir program;
        Touch(QDir(program.path()).filePath("HarvelCaption.ini"));
        QTemporaryDir home;
        const QString user = home.filePath("config/Harvel");
        QCOMPARE(SettingsFolderFor(program.path(), user), program.path());
        QVERIFY(!QFileInfo::exists(user));
        // The write test leaves nothing behind.
        QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"HarvelCaption.ini"});
    }

    void anInstalledProgramNeverWritesBesideItself() {
        // bin/ beside share/harvel/, writable (as for root): the settings go
        // to the user, even where a "Harvel.ini" was left beside the program.
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share/harvel"));
        Touch(prefix.filePath("share/harvel/HarvelCaption.ini"));
        QTemporaryDir home;
        const QString user = home.filePath("config/Harvel");
        const QString bin = prefix.filePath("bin");
        QVERIFY(FolderIsWritable(bin));
        QCOMPARE(SettingsFolderFor(bin, user), user);
        Touch(QDir(bin).filePath("Harvel.ini"));
        QCOMPARE(SettingsFolderFor(bin, user), user);
        // A program without any tables (built-in texts) is no place for them either.
        QTemporaryDir bare;
        QCOMPARE(SettingsFolderFor(bare.path(), user), user);
        QVERIFY(QDir(bare.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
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
        Touch(QDir(program.path()).filePath("HarvelCaption.ini"));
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
