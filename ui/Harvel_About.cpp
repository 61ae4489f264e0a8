/*
 * Builds the about box in code and fills its texts from the language tables. The constructor
 * creates the widgets and then calls ApplyTexts without tables, so the box is complete in English
 * before a caller relabels it. ApplyTexts looks a message up by number, falls back on the built-in
 * text, and puts the program's or Qt's version in place of %1.
 */
#include "ui/Harvel_About.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/ProcessMessages.h"
#include "text/LanguageTables.h"

#ifndef HARVEL_VERSION
// Used when the build passes no version. A definition from outside must include the quotes,
// because QStringLiteral needs a string literal.
#define HARVEL_VERSION "0.1"
#endif

namespace harvel::ui {

namespace {

constexpr const char* kAboutTitle = "About";
constexpr const char* kAboutProgram = "Servo motor and drive sizing, version %1";
constexpr const char* kAboutLicences =
    "Built with Qt %1, licensed under the GNU Lesser General Public License v3.<br>"
    "JPEG pictures are decoded with libjpeg; this software is based in part on the work of the "
    "Independent JPEG Group.";

}  // namespace

QString ProgramVersion() {
    return QStringLiteral(HARVEL_VERSION);
}

THarvel_About_F::THarvel_About_F(QWidget* parent) : QDialog(parent) {
    setObjectName("Harvel_About_F");

    auto* icon = new QLabel(this);
    icon->setObjectName("ProgramIcon");
    // An application without a window icon would leave the label empty, so the style's computer
    // icon stands in.
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel("<b>Harvel</b>", this);
    title->setObjectName("ProductName");
    QFont titleFont = title->font();
    // Scales with the font in use: 10 points become 16.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);

    version_ = new QLabel(this);
    version_->setObjectName("Version");

    licences_ = new QLabel(this);
    licences_->setObjectName("Copyright");
    licences_->setWordWrap(true);
    licences_->setTextFormat(Qt::RichText);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version_);
    text->addSpacing(fontMetrics().height() / 2);
    text->addWidget(licences_);
    text->addStretch();

    auto* panel = new QHBoxLayout;
    panel->addWidget(icon);
    panel->addSpacing(fontMetrics().height());
    panel->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("OKButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addWidget(buttons);
    // Wide enough for the licence lines to wrap into a readable block.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    // Comes last because it writes to version_ and licences_, which must exist by now.
    ApplyTexts(nullptr);
}

void THarvel_About_F::ApplyTexts(const LanguageTables* tables) {
    auto text = [tables](int number, const char* builtIn) {
        return QString::fromStdString(tables != nullptr ? tables->GetMessageText("Harvel_F", number, builtIn)
                                                        : std::string(builtIn));
    };
    setWindowTitle(text(kMsgAboutTitle, kAboutTitle));
    // The text is looked up before arg() fills it in, so a translation has to carry %1 too, or the
    // version does not appear.
    version_->setText(text(kMsgAboutProgram, kAboutProgram).arg(ProgramVersion()));
    // The licence text is rich text: the Qt version is the only thing filled in.
    licences_->setText(text(kMsgAboutLicences, kAboutLicences).arg(QString::fromLatin1(qVersion())));
}

}  // namespace harvel::ui
