// Harvel, the servo motor and drive sizing tool: the main window on the
// language tables and pictures of the program's folder.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <clocale>
#include <cstdio>

#include "ui/Harvel.h"
#include "ui/Harvel_About.h"
#include "ui/Harvel_Inertia.h"
#include "ui/ProgramFolders.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Numbers are written with a decimal point in every language (files,
    // reports, grids); which separators a typed value may use is the
    // session's rule, not the system locale's. QApplication took the locale
    // of the environment.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Harvel");
    QApplication::setApplicationVersion(harvel::ui::ProgramVersion());
    QApplication::setDesktopFileName("harvel");
    // The installed theme's icon, else the one beside the program.
    QApplication::setWindowIcon(
        QIcon::fromTheme("harvel", QIcon(harvel::ui::DataFolder() + "/icons/harvel.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription("Sizes a servo motor and its drive for one machine axis.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("project", "A project file (.vzt) to open at start.", "[project.vzt]");
    const QCommandLineOption check(
        "check",
        "Start without showing the window, open the project, say which folder, tables and pictures "
        "were found, and end (0 when everything was found).");
    parser.addOption(check);
    parser.process(app);

    try {
        harvel::ui::THarvel_F window(harvel::ui::DataFolder(), harvel::ui::SettingsFolder());
        if (!window.inertiaDialog()->StartedOk()) {
            return 1;
        }
        // The whole screen also where no window manager maximises it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            window.setGeometry(screen->availableGeometry());
        }
        if (!parser.isSet(check)) {
            window.showMaximized();
        }
        if (!parser.positionalArguments().isEmpty()) {
            window.OpenFile(parser.positionalArguments().front());
        }
        if (parser.isSet(check)) {
            return harvel::ui::PrintInstallationCheck(window);
        }
        return QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Harvel", QString::fromStdString(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, "Harvel", QString());
    }
    return 1;
}
