/*
 * Relabels a window in place: the object names of the window and its parts form the lookup keys,
 * and each text found is set back on the part it belongs to. One pass covers the child widgets and
 * a second the actions. The text on screen serves as the default, so a part without an entry in
 * the newly chosen language keeps what it shows, even if that came from the language before.
 */
#include "ui/Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>
#include <string>

#include "text/LanguageTables.h"

namespace harvel::ui {

namespace {

std::string Utf8(const QString& text) {
    return text.toStdString();
}
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Compares the exact class name, where qobject_cast would accept subclasses too. A further class
// therefore needs its own branch in ApplyCaptions.
bool IsClass(const QObject* object, const char* name) {
    return std::strcmp(object->metaObject()->className(), name) == 0;
}

}  // namespace

void ApplyCaptions(QWidget* window, const LanguageTables& texts) {
    const std::string section = Utf8(window->objectName());
    window->setWindowTitle(FromUtf8(texts.WindowCaption(section, Utf8(window->windowTitle()))));

    const auto caption = [&](const QObject* object, const QString& current) {
        return FromUtf8(texts.ComponentCaption(section, Utf8(object->objectName()), Utf8(current)));
    };

    // findChildren searches the whole tree below the window, so widgets nested in pages and boxes
    // are reached as well. One without an object name has no key and is passed over.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty()) {
            continue;
        }
        if (IsClass(widget, "QLabel")) {
            auto* label = static_cast<QLabel*>(widget);
            const QString text = caption(label, label->text());
            if (text != label->text()) {
                label->setText(text);
            }
        } else if (IsClass(widget, "QPushButton") || IsClass(widget, "QCheckBox") ||
                   IsClass(widget, "QRadioButton")) {
            auto* button = static_cast<QAbstractButton*>(widget);
            button->setText(caption(button, button->text()));
        } else if (IsClass(widget, "QToolButton")) {
            auto* button = static_cast<QToolButton*>(widget);
            button->setText(caption(button, button->text()));
            // text() already returns the new caption here; the same key is looked up again with it
            // as the default, so the hint follows the caption.
            button->setToolTip(caption(button, button->text()));
        } else if (IsClass(widget, "QGroupBox")) {
            auto* box = static_cast<QGroupBox*>(widget);
            box->setTitle(caption(box, box->title()));
        } else if (IsClass(widget, "QComboBox")) {
            auto* combo = static_cast<QComboBox*>(widget);
            // Blocks the signals until the end of this branch, which covers both the changed item
            // texts and the restored selection.
            const QSignalBlocker blocker(combo);
            const int selected = combo->currentIndex();
            const std::string name = Utf8(combo->objectName());
            for (int l = 0; l < combo->count(); ++l) {
                combo->setItemText(
                    l, FromUtf8(texts.ComboItemCaption(section, name, l, Utf8(combo->itemText(l)))));
            }
            combo->setCurrentIndex(selected);
        } else if (IsClass(widget, "QTabWidget")) {
            // Each page is a tab sheet named after its page widget.
            auto* tabs = static_cast<QTabWidget*>(widget);
            // The key is the page's object name, not the tab widget's; a page without a name keeps
            // its tab text.
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* page = tabs->widget(i);
                if (!page->objectName().isEmpty()) {
                    tabs->setTabText(i, caption(page, tabs->tabText(i)));
                }
            }
        }
    }

    // Actions of the tool bar carry the names of its tool buttons; as with a
    // tool button, the hint is the caption (with the action's shortcut).
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->objectName().isEmpty() || action->isSeparator()) {
            continue;
        }
        const QString text = caption(action, action->text());
        action->setText(text);
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        // A caption "Save" with the shortcut Ctrl+S gives the hint "Save (Ctrl+S)"; without a
        // shortcut it is the caption alone.
        action->setToolTip(shortcut.isEmpty() ? text : text + " (" + shortcut + ")");
    }
}

}  // namespace harvel::ui
