/*
 * Builds plain widgets and reads tab questions off the widget tree, keeping no state between
 * calls. The builders hand back raw pointers: a widget given a parent is deleted with it, while
 * the memo starts without one and its caller must place it. The tab functions rely on how Qt nests
 * a page: page, stacked widget, tab widget.
 */
#include "ui/ViewParts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include "engine/ProcessMessages.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"
#include "ui/QtLanguage.h"
#include "ui/QtText.h"

namespace harvel::ui {

// The last line gets its break too: {"a", "b"} gives "a\nb\n", and no lines give an empty text.
QString JoinLines(const std::vector<std::string>& lines, int digits) {
    QString text;
    for (const std::string& line : lines) {
        text += Q(RoundNumbersInText(line, digits));
        text += '\n';
    }
    return text;
}

QWidget* Page(const char* name, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    return page;
}

QPlainTextEdit* Memo(const char* name) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(MemoFont(0));
    // Tab moves on to the next view; a read-only text takes no tabs.
    memo->setTabChangesFocus(true);
    return memo;
}

QLabel* StaleBanner(const char* name, QWidget* parent) {
    auto* banner = new QLabel(parent);
    banner->setObjectName(name);
    banner->setWordWrap(true);
    // Without this the label would not paint the Window colour set below.
    banner->setAutoFillBackground(true);
    banner->setMargin(4);
    banner->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, QColor(255, 236, 179));
    // Fixed together with the background, as a dark theme's light text would be unreadable on pale
    // yellow.
    palette.setColor(QPalette::WindowText, Qt::black);
    banner->setPalette(palette);
    QFont font = banner->font();
    font.setBold(true);
    banner->setFont(font);
    // A child hidden explicitly stays hidden when its parent is shown.
    banner->hide();
    return banner;
}

QString StaleText(const LanguageTables& tables) {
    return Q(tables.GetMessageText("Harvel_F", kMsgStaleResults,
                                   "These results belong to earlier inputs: the inputs have "
                                   "changed since. Press F9 to calculate again."));
}

QTabWidget* TabsOf(const QWidget* page) {
    // A tab widget's pages lie in its stacked widget.
    const QWidget* stack = page->parentWidget();
    // A page of a bare stacked widget passes the first cast, but the second gives null.
    return stack != nullptr && qobject_cast<const QStackedWidget*>(stack) != nullptr
               ? qobject_cast<QTabWidget*>(stack->parentWidget())
               : nullptr;
}

bool IsCurrentPage(const QWidget* page) {
    const QTabWidget* tabs = TabsOf(page);
    // Only the direct parent is looked at, so a widget nested deeper inside a page also counts as
    // outside and gives true.
    return tabs == nullptr || tabs->currentWidget() == page;
}

void SetTabShown(QTabWidget* tabs, QWidget* page, bool shown) {
    // -1 when `page` is not in `tabs`; the call then does nothing.
    const int index = tabs->indexOf(page);
    // Setting the state a tab has already lays the tab widget out again.
    if (index >= 0 && tabs->isTabVisible(index) != shown) {
        tabs->setTabVisible(index, shown);
    }
}

}  // namespace harvel::ui
