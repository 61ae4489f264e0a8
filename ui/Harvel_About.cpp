#include "ui/Harvel_About.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#ifndef HARVEL_VERSION
#define HARVEL_VERSION "0.1"
#endif

namespace harvel::ui {

QString ProgramVersion() {
    return QStringLiteral(HARVEL_VERSION);
}

THarvel_About_F::THarvel_About_F(QWidget* parent) : QDialog(parent) {
    setObjectName("Harvel_About_F");
    setWindowTitle("About");

    auto* icon = new QLabel(this);
    icon->setObjectName("ProgramIcon");
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel("<b>Harvel</b>", this);
    title->setObjectName("ProductName");
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);

    auto* version =
        new QLabel(QString("Servo motor and drive sizing, version %1").arg(ProgramVersion()), this);
    version->setObjectName("Version");

    auto* licences = new QLabel(
        QString("Built with Qt %1, licensed under the GNU Lesser General Public License v3.<br>"
                "JPEG pictures are decoded with libjpeg; this software is based in part on the work of the "
                "Independent JPEG Group.")
            .arg(QString::fromLatin1(qVersion())),
        this);
    licences->setObjectName("Copyright");
    licences->setWordWrap(true);
    licences->setTextFormat(Qt::RichText);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addSpacing(fontMetrics().height() / 2);
    text->addWidget(licences);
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
}

}  // namespace harvel::ui
