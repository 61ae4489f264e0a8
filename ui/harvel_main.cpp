// Harvel, the servo motor and drive sizing tool: the main window on the
// language tables and pictures of the program's folder.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <clocale>
#include <csignal>
#include <cstdio>

#include "engine/UserDialogs.h"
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
        "were found, and end (0 when everything was found, 2 when the output cannot be written). "
        "The check changes no settings.");
    parser.addOption(check);
    parser.process(app);

    // The check shows no dialog: what a box would say is printed. A reader
    // that went away or a file size limit is a failed write with its reason.
    const bool checking = parser.isSet(check);
    if (checking) {
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
    }
    harvel::RecordingDialogs recorded;
    try {
        harvel::ui::THarvel_F window(harvel::ui::DataFolder(), harvel::ui::SettingsFolder(),
                                     checking ? &recorded : nullptr);
        if (checking) {
            // A check reads the settings and changes none of them.
            window.WriteNoSettings();
        } else if (!window.CalculatorPictureLoads()) {
            // The calculator says which picture is missing, and the program ends.
            window.inertiaDialog();
            return 1;
        }
        // The whole screen also where no window manager maximises it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            window.setGeometry(screen->availableGeometry());
        }
        if (!checking) {
            window.showMaximized();
            if (!window.startProblems().empty()) {
                QString text;
                for (const std::string& problem : window.startProblems()) {
                    text += QString::fromStdString(problem) + "\n";
                }
                QTimer::singleShot(0, &window,
                                   [&window, text] { QMessageBox::warning(&window, "Harvel", text); });
            }
        }
        bool projectOpened = true;
        if (!parser.positionalArguments().isEmpty()) {
            bool allEntriesLoaded = true;
            projectOpened =
                window.OpenFile(parser.positionalArguments().front(), &allEntriesLoaded) && allEntriesLoaded;
        }
        if (checking) {
            if (!window.CalculatorPictureLoads()) {
                // The calculator names the picture it could not read.
                window.inertiaDialog();
            }
            std::vector<std::string> messages = recorded.messages;
            messages.insert(messages.end(), recorded.questions.begin(), recorded.questions.end());
            return harvel::ui::PrintInstallationCheck(window, messages, projectOpened);
        }
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "harvel: %s\n", e.what());
        if (!checking) {
            QMessageBox::critical(nullptr, "Harvel", QString::fromStdString(e.what()));
        }
    } catch (...) {
        std::fprintf(stderr, "harvel: failed to start\n");
        if (!checking) {
            QMessageBox::critical(nullptr, "Harvel", "Harvel failed to start.");
        }
    }
    return 1;
}
