#include "ui/DrawingPanel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "ui/MechanismPage.h"
#include "ui/ProfileView.h"
#include "ui/QtText.h"
#include "ui/SessionNotifier.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

QStringList TabNameLines(const QString& name, const QFont& font, int width) {
    const QString text = name.trimmed();
    if (text.isEmpty() || width <= 0) {
        return {};
    }
    QTextLayout layout(text, font);
    QTextOption option;
    // Broken between words (between the characters of Chinese and Japanese,
    // by Thai words), and within a word longer than the line, as icon
    // labels are: more of the name shows than an elided word would.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    const QFontMetrics m(font);
    QStringList lines = {
        m.elidedText(text.mid(first.textStart(), first.textLength()).trimmed(), Qt::ElideRight, width)};
    const QString rest = text.mid(first.textStart() + first.textLength()).trimmed();
    if (!rest.isEmpty()) {
        lines << m.elidedText(rest, Qt::ElideRight, width);
    }
    return lines;
}

namespace {

// The mechanisms' tabs share the bar's width equally, whatever the language:
// each shows its drawing with its name below, on two lines where it needs
// them. Seven names side by side do not fit a third of a small screen.
class MechanismTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    // The share of each tab follows the width of the tab widget.
    void Relayout() { setElideMode(elideMode()); }

protected:
    int Share() const {
        const QWidget* holder = parentWidget() != nullptr ? parentWidget() : this;
        return count() > 0 ? (holder->width() - 2) / count() : 0;
    }
    int Padding() const { return fontMetrics().averageCharWidth() / 2 + 2; }

    QSize tabSizeHint(int) const override {
        const QFontMetrics m = fontMetrics();
        const int least = iconSize().width() + 2 * Padding();
        return {std::max(Share(), least), iconSize().height() + m.height() * 2 + 3 * Padding()};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        const QFontMetrics m = fontMetrics();
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            const QString name =
                tabText(i);  // whole: the style would elide it to the width beside the drawing
            option.text.clear();
            option.icon = QIcon();
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
            const QRect inside = option.rect.adjusted(Padding(), Padding(), -Padding(), 0);
            const QRect drawing(inside.center().x() - iconSize().width() / 2, inside.top(),
                                iconSize().width(), iconSize().height());
            tabIcon(i).paint(&painter, drawing, Qt::AlignCenter);
            painter.setPen(palette().color(QPalette::WindowText));
            int y = drawing.bottom() + Padding() / 2;
            for (const QString& line : TabNameLines(name, font(), inside.width())) {
                painter.drawText(QRect(inside.left(), y, inside.width(), m.height()), Qt::AlignCenter, line);
                y += m.height();
            }
        }
    }
};

class MechanismTabs : public QTabWidget {
public:
    explicit MechanismTabs(QWidget* parent) : QTabWidget(parent) { setTabBar(new MechanismTabBar(this)); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        static_cast<MechanismTabBar*>(tabBar())->Relayout();
        QTabWidget::resizeEvent(event);
    }
};

}  // namespace

DrawingPanel::DrawingPanel(SizingSession& session, SessionNotifier& notifier, const QString& dataFolder,
                           QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("Panel1");
    QWidget* panel = this;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* group = new QGroupBox(panel);
    group->setObjectName("GroupBox1");
    auto* groupLayout = new QHBoxLayout(group);
    stModeName_ = new QLabel(group);
    stModeName_->setObjectName("stModeName");
    stModeName_->setAlignment(Qt::AlignCenter);
    stModeName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stModeName_->setWordWrap(true);
    QFont bold = stModeName_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    stModeName_->setFont(bold);
    groupLayout->addWidget(stModeName_, 1);
    cbModel_ = new QComboBox(group);
    cbModel_->setObjectName("cbModel");
    for (Mechanism m : kAllMechanisms) {
        cbModel_->addItem(Q(std::string(InfoOf(m).nameDefault)));
    }
    cbModel_->hide();
    layout->addWidget(group);

    auto* panel5 = Page("Panel5");
    auto* panel5Layout = new QVBoxLayout(panel5);
    panel5Layout->setContentsMargins(0, 0, 0, 0);
    pcModPic_ = new MechanismTabs(panel5);
    pcModPic_->setObjectName("pcModPic");
    for (Mechanism m : kAllMechanisms) {
        const int number = InfoOf(m).number;
        auto* sheet = new QWidget;
        sheet->setObjectName(QString("tsModPic%1").arg(number));
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(2, 2, 2, 2);
        auto* page = new MechanismPage(IndexOf(m), dataFolder, sheet);
        page->setObjectName(QString("imgMod%1").arg(number));
        sheetLayout->addWidget(page);
        connect(page, &MechanismPage::hotSpotClicked, this, &DrawingPanel::hotSpotClicked);
        pages_.push_back(page);
        // Named with the mechanism's name on activation; a small drawing of
        // it as the icon.
        pcModPic_->addTab(sheet, QString::number(number));
        const QSize icon(fontMetrics().height() * 2, fontMetrics().height() * 3 / 2);
        pcModPic_->setIconSize(icon);
        pcModPic_->setTabIcon(pcModPic_->count() - 1, QIcon(page->Thumbnail(icon, devicePixelRatioF())));
    }
    pcModPic_->setElideMode(Qt::ElideRight);
    pcModPic_->setUsesScrollButtons(true);  // only where the shares would be narrower than the drawings
    connect(pcModPic_, &QTabWidget::currentChanged, this, &DrawingPanel::mechanismChosen);
    panel5Layout->addWidget(pcModPic_, 3);

    stRlt_ = new QLabel("Graph", panel5);
    stRlt_->setObjectName("stRlt");
    stRlt_->setWordWrap(true);
    QFont statusFont = stRlt_->font();
    statusFont.setBold(true);
    stRlt_->setFont(statusFont);
    panel5Layout->addWidget(stRlt_);
    imgFig_ = new ProfileView(session_, panel5);
    imgFig_->setObjectName("imgFig");
    panel5Layout->addWidget(imgFig_, 2);
    // Across the top of the diagram, so that a Calculate moves no view.
    profileStale_ = StaleBanner("stProfileStale", imgFig_);
    imgFig_->SetBanner(profileStale_);
    layout->addWidget(panel5, 1);

    // About a third of the screen for the pictures, as the layout's 372
    // pixels are on a small screen; the splitter lets the user move it.
    panel->setMinimumWidth(fontMetrics().averageCharWidth() * 34);

    connect(&notifier, &SessionNotifier::changed, this, &DrawingPanel::Refresh);
}

void DrawingPanel::ApplyTexts(const LanguageTables& tables) {
    for (MechanismPage* page : pages_) {
        page->ApplyHints(tables);
    }
}

void DrawingPanel::Refresh(unsigned changes) {
    const SizingSession& s = session_;
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        const QString text = StaleText(s.tables());
        profileStale_->setText(text);
        profileStale_->setToolTip(text);
        profileStale_->setVisible(s.resultState() == ResultState::Stale);
        imgFig_->PlaceBanner();
        imgFig_->SetStale(s.resultState() == ResultState::Stale);
    }
    if ((changes & Changed::Profile) != 0) {
        imgFig_->update();
    }
    if ((changes & (Changed::Texts | Changed::Mechanism)) != 0) {
        // Every tab names its mechanism (on two lines, elided where its
        // share of the bar is short); the tooltip gives the whole name.
        for (Mechanism m : kAllMechanisms) {
            const QString name = Q(s.Msg(InfoOf(m).number, InfoOf(m).nameDefault)).trimmed();
            pcModPic_->setTabText(IndexOf(m), name);
            pcModPic_->setTabToolTip(IndexOf(m), name);
        }
    }
    if ((changes & (Changed::Texts | Changed::Mechanism)) != 0) {
        stModeName_->setText(Q(s.stModeName()));
        const QSignalBlocker blocker(pcModPic_);
        pcModPic_->setCurrentIndex(s.mechanismIndex());
        cbModel_->setCurrentIndex(s.mechanismIndex());
    }
}

}  // namespace harvel::ui
