#include "ui/QtLanguage.h"

#include <memory>

#include <QCoreApplication>
#include <QFontDatabase>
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
    switch (languageIndex) {
        case 1:
            return QStringLiteral("zh_TW");
        case 2:
            return QStringLiteral("zh_CN");
        case 3:
            return QStringLiteral("tr");
        case 4:
            return QStringLiteral("ko");
        case 5:
            return QStringLiteral("th");
        case 6:
            return QStringLiteral("de");
        case 7:
            return QStringLiteral("ja");
        default:
            return {};
    }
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
        // A fixed-width Thai family that draws the vowel and tone marks over
        // and under their letters without a cell of their own, so a Thai
        // word keeps its shape; its Latin letters and figures are as wide as
        // its Thai letters, so the formulas and numbers keep their columns.
        // ("Tlwg Mono" gives the marks cells of their own.)
        const QStringList thai = {QStringLiteral("Tlwg Typewriter"), QStringLiteral("Tlwg Typist")};
        for (const QString& family : thai) {
            if (QFontDatabase::hasFamily(family)) {
                font.setFamilies({family, font.family()});
                break;
            }
        }
    }
    return font;
}

}  // namespace harvel::ui
