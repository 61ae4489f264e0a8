#pragma once
// What the main window's tests share: the window started on a settings
// folder of the test's own, shown at 1366x768 (a small laptop's screen), and
// its named children found or the test stopped.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "engine/UserDialogs.h"
#include "ui/Harvel.h"

namespace harvel::test {

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child of `root` named `name`; a missing one ends the test run.
template <typename T>
T* Named(const QObject* root, const char* name) {
    T* found = root->findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no %s", name);
    }
    return found;
}

// The window with the program's tables, `dialogs` in place of the boxes, and
// written reports not handed to a viewer; shown (wait for it to be exposed).
inline std::unique_ptr<ui::THarvel_F> ShowMainWindow(const QString& settingsFolder, UserDialogs& dialogs) {
    auto window = std::make_unique<ui::THarvel_F>(HARVEL_PROGRAM_DIR, settingsFolder, &dialogs);
    window->setOpenReports(false);
    window->resize(1366, 768);
    window->show();
    return window;
}

// The members and steps of a main window test class: derive from it and
// call StartFresh() in init().
class MainWindowTestBase : public QObject {
protected:
    std::unique_ptr<QTemporaryDir> settings_;
    std::unique_ptr<ui::THarvel_F> window_;
    RecordingDialogs dialogs_;

    // A window on a new settings folder, with new recorded dialogs.
    bool StartFresh() {
        settings_ = std::make_unique<QTemporaryDir>();
        dialogs_ = RecordingDialogs();
        return StartAgain();
    }
    // A new window on the same settings folder (what a restart finds).
    bool StartAgain() {
        window_ = ShowMainWindow(settings_->path(), dialogs_);
        return QTest::qWaitForWindowExposed(window_.get());
    }

    template <typename T>
    T* Find(const char* name) {
        return Named<T>(window_.get(), name);
    }
    SizingSession& S() { return window_->session(); }
};

}  // namespace harvel::test
