#include "ui/QtLanguage.h"

#include <memory>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace harvel::ui {

namespace {

// The translator on the application and the language it holds; -1 before
// the first installation.
std::unique_ptr<QTranslator> installedTranslator;
int installedLanguage = -1;

}  // namespace

QString QtLocaleName(int languageIndex) {
    // The locales of languages 1 to 7; English (0) needs no translation.
    static const char* const kLocales[] = {"zh_TW", "zh_CN", "tr", "ko", "th", "de", "ja"};
    if (languageIndex < 1 || languageIndex > 7) {
        return {};
    }
    return QString::fromLatin1(kLocales[languageIndex - 1]);
}

bool InstallQtTranslations(int languageIndex) {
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
    // qtbase holds the texts of the widgets and dialogs the program uses.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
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
