#pragma once
// What the language of the window means for Qt itself: the translations of
// Qt's own buttons and dialogs ("OK", "Cancel", the file dialog), and the
// font of the fixed-width memos, which for Thai takes its Thai letters from a
// Thai family that places the vowel and tone marks on their letters.

#include <QFont>
#include <QString>

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

// The locale name of Qt's translations for a language index ("de", "zh_TW");
// empty for English and for an index outside 0 to 7.
QString QtLocaleName(int languageIndex);

// Installs Qt's own translations for the language on the application (once
// per language; English removes them). A language without Qt translations
// on this system (Thai) takes the words of the standard buttons and of the
// file dialog from `tables` (the language's own tables), and keeps Qt's
// English without them. Returns whether a translation is installed now.
bool InstallQtTranslations(int languageIndex, const LanguageTables* tables = nullptr);

// The fixed-width font of the calculation text, the detail and the
// diagnostics for a language.
QFont MemoFont(int languageIndex);

}  // namespace harvel::ui
