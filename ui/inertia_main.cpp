// Opens the inertia calculator on its own, with the language tables and
// pictures of the program's folder.

#include <QApplication>

#include "text/LanguageTables.h"
#include "ui/Harvel_Inertia.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();

    harvel::Settings settings(folder);
    settings.Load();
    harvel::LanguageTables texts(folder);
    texts.LanguageIndex = settings.ReadLanguageIndex();
    texts.LoadLanguageTables();

    harvel::ui::THarvel_Inertia_F dialog(&texts, QCoreApplication::applicationDirPath());
    if (!dialog.StartedOk()) {
        return 1;
    }
    dialog.exec();
    return 0;
}
