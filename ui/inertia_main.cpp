// Opens the inertia calculator on its own, with the language tables and
// pictures of the program's data folder and the language of its settings.

#include <QApplication>
#include <QCommandLineParser>

#include "text/LanguageTables.h"
#include "ui/Harvel_About.h"
#include "ui/Harvel_Inertia.h"
#include "ui/ProgramFolders.h"
#include "ui/QtLanguage.h"

// Each step feeds the next: settings give the language, the language picks the tables, and the
// tables and Qt's translations are in place before the dialog is built.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("harvel-inertia");
    QApplication::setApplicationVersion(harvel::ui::ProgramVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The inertia calculator of Harvel on its own: the moment of inertia of a cylinder, hollow "
        "cylinder, cone, truncated cone, gear pair or toothed belt drive from its size and mass or "
        "material.");
    parser.addHelpOption();
    parser.addVersionOption();
    // Ends the program here for --help, --version or an unknown option, so the name and version
    // must be set before it.
    parser.process(app);

    const QString dataFolder = harvel::ui::DataFolder();

    harvel::Settings settings(harvel::ui::SettingsFolder().toStdString());
    settings.Load();
    harvel::LanguageTables texts(dataFolder.toStdString());
    texts.LanguageIndex = settings.ReadLanguageIndex();
    texts.LoadLanguageTables();
    harvel::ui::InstallQtTranslations(texts.LanguageIndex, &texts);

    // Declared after `texts`, whose address it is given, so it is destroyed first.
    harvel::ui::THarvel_Inertia_F dialog(&texts, dataFolder);
    if (!dialog.StartedOk()) {
        return 1;
    }
    // Blocks until the dialog closes; its result is dropped, so cancelling also exits with 0.
    dialog.exec();
    return 0;
}
