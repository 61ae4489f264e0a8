#include "ui/QtLanguage.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include "engine/ProcessMessages.h"
#include "text/LanguageTables.h"

namespace harvel::ui {

namespace {

// The translator on the application and the language it holds; -1 before
// the first installation.
std::unique_ptr<QTranslator> installedTranslator;
int installedLanguage = -1;

// The words of Qt's standard buttons and file dialog that Harvel shows, as
// Qt writes them without their mnemonics, in the order of their messages
// (kMsgQtWordsFirst onwards).
constexpr const char* kQtWords[] = {
    "OK",
    "Cancel",
    "Yes",
    "No",
    "Save",
    "Discard",
    "Open",
    "Save As",
    "Look in:",
    "File name:",
    "Files of type:",
    "Back",
    "Forward",
    "Parent Directory",
    "Create New Folder",
    "List View",
    "Detail View",
    "Name",
    "Size",
    "Type",
    "Date Modified",
    "New Folder",
    "Rename",
    "Delete",
    "Show hidden files",
};
static_assert(std::size(kQtWords) == kMsgQtWordsLast - kMsgQtWordsFirst + 1);

// Qt's own words from Harvel's message tables, for a language that Qt ships
// no translation of: the buttons of the message boxes and the words of the
// file dialog. Other texts stay Qt's.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(const LanguageTables& tables) {
        for (int k = 0; k < static_cast<int>(std::size(kQtWords)); ++k) {
            const std::string text = tables.GetMessageText("Harvel_F", kMsgQtWordsFirst + k, kQtWords[k]);
            if (text != kQtWords[k]) {
                words_.insert(QString::fromLatin1(kQtWords[k]), QString::fromStdString(text));
            }
        }
    }

    bool isEmpty() const override { return words_.isEmpty(); }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr) {
            return {};
        }
        static const char* const kContexts[] = {"QPlatformTheme", "QGnomeTheme", "QDialogButtonBox",
                                                "QMessageBox",    "QFileDialog", "QFileSystemModel"};
        const QLatin1String from(context);
        if (std::none_of(std::begin(kContexts), std::end(kContexts),
                         [&](const char* c) { return from == QLatin1String(c); })) {
            return {};
        }
        // "&Yes" and "File &name:" are the words "Yes" and "File name:".
        return words_.value(QString::fromUtf8(sourceText).remove(QLatin1Char('&')));
    }

private:
    QHash<QString, QString> words_;
};

}  // namespace

QString QtLocaleName(int languageIndex) {
    // The locales of languages 1 to 7; English (0) needs no translation.
    static const char* const kLocales[] = {"zh_TW", "zh_CN", "tr", "ko", "th", "de", "ja"};
    if (languageIndex < 1 || languageIndex > 7) {
        return {};
    }
    return QString::fromLatin1(kLocales[languageIndex - 1]);
}

bool InstallQtTranslations(int languageIndex, const LanguageTables* tables) {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    if (languageIndex == installedLanguage) {
        return installedTranslator != nullptr;
    }
    installedLanguage = languageIndex;
    if (installedTranslator) {
        QCoreApplication::removeTranslator(installedTranslator.get());
        installedTranslator.reset();
    }
    const QString locale = QtLocaleName(languageIndex);
    if (locale.isEmpty()) {
        return false;
    }
    // qtbase holds the texts of the widgets and dialogs the program uses;
    // where it has none for the language, Harvel's tables give the words
    // of the buttons and the file dialog.
    std::unique_ptr<QTranslator> translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        if (tables == nullptr) {
            return false;
        }
        translator = std::make_unique<TableTranslator>(*tables);
        if (translator->isEmpty()) {
            return false;
        }
    }
    QCoreApplication::installTranslator(translator.get());
    installedTranslator = std::move(translator);
    return true;
}

QFont MemoFont(int languageIndex) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (languageIndex == 5) {
        // The fixed-width family draws the Latin letters, figures and signs,
        // so the formulas and numbers keep the columns they have in every
        // language; the Thai letters come from a Thai family that sets the
        // vowel and tone marks over and under their letters. (A fixed-width
        // Thai family gives each mark a cell of its own, or each letter a
        // typewriter cell.)
        // The family the system's fixed font resolves to, not an alias such
        // as "Monospace" that a list of families would pass over.
        QStringList families = {QFontInfo(font).family()};
        for (const QString& thai : {QStringLiteral("Loma"), QStringLiteral("Garuda"),
                                    QStringLiteral("Noto Sans Thai"), QStringLiteral("Leelawadee UI")}) {
            if (QFontDatabase::hasFamily(thai)) {
                families << thai;
                break;
            }
        }
        font.setFamilies(families);
    }
    return font;
}

}  // namespace harvel::ui
