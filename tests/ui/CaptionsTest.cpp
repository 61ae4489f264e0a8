// The caption pass over a Qt window: which widgets it relabels, the keys it
// reads, and that a combo box keeps its selection without a change signal.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "text/LanguageTables.h"
#include "ui/Captions.h"

namespace {

// A label of a derived class, as a picture or special text would be.
class SpecialLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// The parent owns the widget, so callers never delete it. The object name must match the start of
// a key in the ini text below for a caption to find the widget.
template <typename T>
T* Named(QWidget* parent, const char* name, const QString& text = {}) {
    auto* widget = new T(parent);
    widget->setObjectName(name);
    // A combo box has no setText, so the branch has to be discarded at compile time; a plain if
    // would not build for QComboBox.
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_base_of_v<QLabel, T>) {
        widget->setText(text);
    }
    return widget;
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT
private slots:
    void relabelsTheListedClassesOnly() {
        QTemporaryDir dir;
        QFile file(dir.filePath("HarvelCaption.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The section is the window's object name and the number after Cap is the language index.
        // In cbList.1.Cap.1 the first 1 is the zero-based item, so "second" becomes "Second". The
        // Cap.0 line must not show up while language 1 is chosen.
        file.write(
            "[Harvel_Test_F]\n"
            "Cap.1=Window 1\n"
            "lbName.Cap.1=Name\n"
            "lbSpecial.Cap.1=Special\n"
            "bbGo.Cap.1=Go\n"
            "cbOn.Cap.1=On\n"
            "tbOpen.Cap.1=Open\n"
            "cbList.1.Cap.1=Second\n"
            "lbName.Cap.0=Language 0 only\n");
        // Closing flushes the buffered text to disk before the tables are loaded from the folder.
        file.close();
        harvel::LanguageTables texts(dir.path().toStdString());
        texts.LanguageIndex = 1;
        texts.LoadLanguageTables();

        QDialog window;
        window.setObjectName("Harvel_Test_F");
        window.setWindowTitle("Before");
        auto* name = Named<QLabel>(&window, "lbName", "name?");
        // It has a key in the file, so keeping its text shows that the class decides, not a
        // missing key.
        auto* special = Named<SpecialLabel>(&window, "lbSpecial", "kept");
        auto* go = Named<QPushButton>(&window, "bbGo", "go?");
        auto* on = Named<QCheckBox>(&window, "cbOn", "on?");
        auto* open = Named<QToolButton>(&window, "tbOpen", "open?");
        auto* untouched = Named<QPushButton>(&window, "bbOther", "other");
        auto* list = Named<QComboBox>(&window, "cbList");
        list->addItems({"first", "second", "third"});
        list->setCurrentIndex(2);
        // Attached after the items and the selection are set, because both emit this signal; the
        // count then covers ApplyCaptions alone.
        QSignalSpy changes(list, &QComboBox::currentIndexChanged);

        harvel::ui::ApplyCaptions(&window, texts);

        QCOMPARE(window.windowTitle(), QStringLiteral("Window 1"));
        QCOMPARE(name->text(), QStringLiteral("Name"));
        QCOMPARE(special->text(), QStringLiteral("kept"));
        QCOMPARE(go->text(), QStringLiteral("Go"));
        QCOMPARE(on->text(), QStringLiteral("On"));
        QCOMPARE(open->text(), QStringLiteral("Open"));
        QCOMPARE(open->toolTip(), QStringLiteral("Open"));
        QCOMPARE(untouched->text(), QStringLiteral("other"));
        QCOMPARE(list->itemText(0), QStringLiteral("first"));
        QCOMPARE(list->itemText(1), QStringLiteral("Second"));
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(changes.count(), 0);

        // A language without the keys keeps what the last one set.
        texts.LanguageIndex = 2;
        // The file holds keys for languages 0 and 1 only, so index 2 finds none.
        texts.LoadLanguageTables();
        harvel::ui::ApplyCaptions(&window, texts);
        QCOMPARE(window.windowTitle(), QStringLiteral("Window 1"));
        QCOMPARE(name->text(), QStringLiteral("Name"));
    }
};

// Supplies a main with the QApplication that widgets need.
QTEST_MAIN(CaptionsTest)
#include "CaptionsTest.moc"
