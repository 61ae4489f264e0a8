// Projects and reports through the main window: Open, Save and Save Result
// with their questions, the unsaved-changes mark, and failures that leave the
// project on screen as it was. Files are chosen by recorded answers in place
// of the file dialogs; everything else is the real window.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <csignal>
#include <memory>

#include "MainWindowFixture.h"
#include "engine/UserDialogs.h"
#include "ui/Harvel.h"
#include "ui/Harvel_Actions.h"

using namespace harvel;
using namespace harvel::ui;
using harvel::test::ReadAll;

class FilesWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<THarvel_F> window_;
    RecordingDialogs dialogs_;

    QString File(const char* name) const { return folder_->filePath(name); }
    SizingSession& S() { return window_->session(); }

    void Start() {
        window_ = std::make_unique<THarvel_F>(HARVEL_PROGRAM_DIR, folder_->path(), &dialogs_);
        window_->setOpenReports(false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void Answer(const QString& path) { dialogs_.fileAnswers.push_back(path.toStdString()); }

    // The value cell of an input as the grid shows it.
    std::string Shown(int item) { return S().sgPar1().Cell(1, S().sgPar1().RowOfItem(item)); }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QFile::copy(HARVEL_SOURCE_DIR "/examples/wheelcart.vzt", File("cart.vzt")));
        dialogs_ = RecordingDialogs();
        Start();
    }

    void cleanup() {
        dialogs_.saveAnswers.push_back(UserDialogs::SaveChoice::Discard);
        window_.reset();
    }

    void openChangeSaveAsAndReopen() {
        Answer(File("cart.vzt"));
        window_->tbOpenClick();
        QCOMPARE(S().mechanism(), Mechanism::WheelCart);
        // The document, its unsaved-changes mark, an en dash and the program.
        QCOMPARE(window_->windowTitle(), QString("cart.vzt[*] \u2013 Harvel"));
        QVERIFY(!window_->isWindowModified());

        S().TypeValue(GridId::Par1, S().sgPar1().RowOfItem(P::ML), "123.5");
        QVERIFY(window_->isWindowModified());

        Answer(File("cart2.vzt"));
        window_->tbSaveAsClick();
        QVERIFY(QFile::exists(File("cart2.vzt")));
        QVERIFY(!window_->isWindowModified());
        QVERIFY(window_->windowTitle().startsWith("cart2.vzt"));
        QVERIFY(dialogs_.messages.empty());

        window_.reset();
        Start();
        QVERIFY(window_->OpenFile(File("cart2.vzt")));
        QCOMPARE(S().items()[P::ML].dV, 123.5);
        QCOMPARE(Shown(P::ML), std::string("123.5"));
    }

    void overwriteQuestionBothWays() {
        const QByteArray before = ReadAll(File("cart.vzt"));
        S().TypeValue(GridId::Par1, S().sgPar1().RowOfItem(P::ML), "77");

        dialogs_.yesNoAnswers.push_back(false);
        Answer(File("cart.vzt"));
        window_->tbSaveClick();
        QCOMPARE(dialogs_.questions.size(), size_t(1));
        QCOMPARE(ReadAll(File("cart.vzt")), before);
        QVERIFY(window_->isWindowModified());

        dialogs_.yesNoAnswers.push_back(true);
        Answer(File("cart.vzt"));
        window_->tbSaveClick();
        QVERIFY(ReadAll(File("cart.vzt")) != before);
        QVERIFY(ReadAll(File("cart.vzt")).contains("ML=77["));
        QVERIFY(!window_->isWindowModified());
    }

    void failuresNameTheFileAndLeaveTheProject() {
        S().TypeValue(GridId::Par1, S().sgPar1().RowOfItem(P::ML), "42");
        // A missing project.
        QVERIFY(!window_->OpenFile(File("missing.vzt")));
        QCOMPARE(dialogs_.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(dialogs_.messages.back()).contains("missing.vzt"));
        QCOMPARE(S().items()[P::ML].dV, 42.0);
        QCOMPARE(S().mechanism(), Mechanism::BallScrew);

        // A folder nobody may write into (even root cannot create files in /proc).
        Answer("/proc/harvel-test.vzt");
        window_->tbSaveClick();
        QCOMPARE(dialogs_.messages.size(), size_t(2));
        QVERIFY(QString::fromStdString(dialogs_.messages.back()).contains("harvel-test.vzt"));
        QVERIFY(window_->isWindowModified());
        QCOMPARE(S().items()[P::ML].dV, 42.0);
    }

    // A key given twice opens with the first value, and the load message
    // names the key.
    void aRepeatedKeyIsNamedWhenOpened() {
        QByteArray text = ReadAll(File("cart.vzt"));
        const qsizetype at = text.indexOf("ML=");
        QVERIFY(at >= 0);
        text.insert(at, "ML=7\r\n");
        QFile file(File("twice.vzt"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        bool allEntriesLoaded = true;
        QVERIFY(window_->OpenFile(File("twice.vzt"), &allEntriesLoaded));
        QVERIFY(!allEntriesLoaded);
        QCOMPARE(S().items()[P::ML].dV, 7.0);
        QVERIFY(!dialogs_.messages.empty());
        const QString said = QString::fromStdString(dialogs_.messages.back());
        QVERIFY2(said.contains("ML is given 2 times: the first value \"7\" is used."), qPrintable(said));
    }

    void reportWithTwoChosenDetails() {
        window_->bbCalculateClick();
        const int matches = S().sgMotorRlt().RowCount() - 1;
        QVERIFY(matches >= 3);
        Answer(File("report.txt"));
        // In the content dialog: only the details of matches 1 and 3.
        QTimer::singleShot(0, this, [this, matches] {
            THarvel_Actions_F* dialog = window_->actionsDialog();
            QVERIFY(dialog->isVisible());
            for (int row = 1; row <= matches; ++row) {
                auto* box = dialog->findChild<QCheckBox*>(QString("MatchBox5_%1").arg(row));
                QVERIFY(box != nullptr);
                if (row != 1 && row != 3) {
                    box->click();
                }
            }
            dialog->findChild<QPushButton*>("BitBtn5")->click();
        });
        window_->tbSaveRltClick();
        const QString report = QString::fromUtf8(ReadAll(File("report.txt")));
        QVERIFY(!report.isEmpty());
        // Exactly the blocks of the first and third match, in that order.
        QStringList blocks;
        for (const QString& line : report.split("\r\n")) {
            if (line.startsWith("*******************[")) {
                blocks << line.section("[", 1).section("]", 0, 0).trimmed();
            }
        }
        const QStringList expected = {QString::fromStdString(S().sgMotorRlt().Cell(1, 1)),
                                      QString::fromStdString(S().sgMotorRlt().Cell(1, 3))};
        QCOMPARE(blocks, expected);
        // One status line says where the report went, as Save does; no box.
        QVERIFY(dialogs_.messages.empty());
        QVERIFY(window_->statusBar()->currentMessage().contains(File("report.txt")));
    }

    void pdfReportThroughTheToolBar() {
        window_->bbCalculateClick();
        Answer(File("result.pdf"));
        QTimer::singleShot(0, this,
                           [this] { window_->actionsDialog()->findChild<QPushButton*>("BitBtn5")->click(); });
        window_->findChild<QAction*>("tbSavePdf")->trigger();
        const QByteArray pdf = ReadAll(File("result.pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        QVERIFY(dialogs_.messages.empty());
        QVERIFY(window_->statusBar()->currentMessage().contains(File("result.pdf")));

        // Cancelled content dialog: no file question, nothing written.
        Answer(File("never.pdf"));
        QTimer::singleShot(0, this, [this] { window_->actionsDialog()->reject(); });
        window_->tbSavePdfClick();
        QCOMPARE(dialogs_.fileAnswers.size(), size_t(1));
        QVERIFY(!QFile::exists(File("never.pdf")));
    }

    // Save As, Save Result and Save Result as PDF on the targets that must not
    // lose data: each refusal names the file and leaves what was there, a
    // link stays a link, a device or FIFO stays what it is, and a full disk
    // (a file size limit here) leaves the old file whole.
    void hostileTargetsLoseNothing_data() {
        QTest::addColumn<QString>("action");
        for (const char* action : {"actSaveAs", "tbSaveRlt", "tbSavePdf"}) {
            for (const char* target : {"fifo", "device", "link", "readonly", "folder", "project", "full"}) {
                QTest::newRow(qPrintable(QString("%1 %2").arg(action, target))) << QString(action);
            }
        }
    }
    void hostileTargetsLoseNothing() {
        QFETCH(QString, action);
        const QString target = QString(QTest::currentDataTag()).section(' ', 1);
        QVERIFY(window_->OpenFile(File("cart.vzt")));
        const QByteArray project = ReadAll(File("cart.vzt"));
        window_->bbCalculateClick();
        const QByteArray old = "old content";
        QString path = File("target.out");
        bool written = false;     // whether the save should succeed
        QString reason;           // part of the message of a refusal
        bool underLimit = false;  // a file size limit during the save
        if (target == "fifo") {
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
            reason = "no program reads from it";
        } else if (target == "device") {
            if (::mknod(path.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                QSKIP("cannot make a device node here");
            }
            written = true;
        } else if (target == "link") {
            QVERIFY(QDir(folder_->path()).mkdir("real"));
            QFile::link("real/file.out", path);
            written = true;
        } else if (target == "readonly") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            file.close();
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            reason = "read-only";
        } else if (target == "folder") {
            QVERIFY(QDir(folder_->path()).mkdir("target.out"));
            reason = "it is a folder";
        } else if (target == "project") {
            path = File("cart.vzt");
            written = action == "actSaveAs";  // saving the project over itself is allowed
            reason = "it is the open project file";
        } else if (target == "full") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            file.close();
            underLimit = true;
            reason = "File too large";
        }
        if (action == "actSaveAs") {
            S().TypeValue(GridId::Par1, S().sgPar1().RowOfItem(P::ML), "64");
        }
        dialogs_.messages.clear();
        dialogs_.yesNoAnswers.assign(4, true);  // overwrite, whatever is asked
        Answer(path);
        if (action != "actSaveAs") {
            QTimer::singleShot(
                0, this, [this] { window_->actionsDialog()->findChild<QPushButton*>("BitBtn5")->click(); });
        }
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        if (underLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            // Above the old content, far below every report and project.
            const rlimit small{64, saved.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        window_->findChild<QAction*>(action)->trigger();
        if (underLimit) {
            ::setrlimit(RLIMIT_FSIZE, &saved);
        }
        const QString said =
            dialogs_.messages.empty() ? QString() : QString::fromStdString(dialogs_.messages.back());
        const QFileInfo info(path);
        if (written) {
            QVERIFY2(!said.contains("Cannot write"), qPrintable(said));
            if (target == "link") {
                QVERIFY(info.isSymLink());
                QVERIFY(QFileInfo(File("real/file.out")).size() > 0);
            }
            if (target == "device") {
                QVERIFY(!info.isFile() && info.exists());
            }
        } else {
            QVERIFY2(said.contains(reason) && said.contains(path), qPrintable(said));
            if (target == "readonly" || target == "full") {
                QCOMPARE(ReadAll(path), old);
            }
            if (target == "folder") {
                QVERIFY(info.isDir() && QDir(path).isEmpty());
            }
            if (target == "fifo") {
                QVERIFY(!info.isFile() && info.exists());
            }
            if (target == "project") {
                QCOMPARE(ReadAll(path), project);
            }
        }
        // No temporary file stays behind in any case.
        QCOMPARE(QDir(folder_->path()).entryList(QStringList{".hv*"}, QDir::Hidden | QDir::Files),
                 QStringList());
        if (target == "full" || target == "readonly") {
            QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    void closeAsksAboutUnsavedChanges() {
        S().TypeValue(GridId::Par1, S().sgPar1().RowOfItem(P::ML), "9");
        dialogs_.saveAnswers.push_back(UserDialogs::SaveChoice::Cancel);
        QVERIFY(!window_->close());
        QVERIFY(window_->isVisible());
        dialogs_.saveAnswers.push_back(UserDialogs::SaveChoice::Discard);
        QVERIFY(window_->close());
        QCOMPARE(dialogs_.questions.size(), size_t(2));
    }
};

QTEST_MAIN(FilesWindowTest)
#include "FilesWindowTest.moc"
