// The PDF result report of a calculated example: a well-formed file whose
// page count the footers agree with, the chosen sections and matches only,
// the diagrams really painted, and the texts of every language embedded as
// text. The rendering and text checks run the poppler tools (pdftoppm,
// pdftotext) and are skipped where those are not installed.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "engine/ProcessMessages.h"
#include "engine/ProfileCanvas.h"
#include "engine/UserDialogs.h"
#include "files/SessionFiles.h"
#include "ui/PdfReport.h"
#include "ui/QtText.h"
#include "ui/RatioExplorerPainter.h"
#include "ui/UtilisationPainter.h"

using namespace harvel;
using namespace harvel::ui;

namespace {

// A session in language `language` with an example project opened and
// calculated.
struct Calculated {
    LanguageTables tables{HARVEL_DATA_DIR};
    RecordingDialogs dialogs;
    std::unique_ptr<SizingSession> session;

    Calculated(int language, const char* example) {
        tables.LanguageIndex = language;
        tables.LoadLanguageTables();
        session = std::make_unique<SizingSession>(tables, dialogs);
        session->Activate();
        ok = OpenProjectFile(*session, std::string(HARVEL_SOURCE_DIR "/examples/") + example) &&
             session->bbCalculateClick();
    }

    int MatchCount() const { return session->sgMotorRlt().RowCount() - 1; }
    // "<drive> <model>" of grid row r, as a detail heading names the match.
    QString DriveAndModel(int row) const {
        return Q(session->sgMotorRlt().Cell(0, row)) + " " + Q(session->sgMotorRlt().Cell(1, row));
    }
    QString Message(int number) const { return Q(tables.GetMessageText("Harvel_F", number, "")); }

    bool ok = false;
};

QByteArray Build(const Calculated& c, const ReportSelection& selection) {
    const std::optional<std::string> pdf = BuildPdfReport(*c.session, selection, c.tables);
    return pdf ? QByteArray::fromStdString(*pdf) : QByteArray();
}

int PageObjects(const QByteArray& pdf) {
    // Page objects only, not the "/Pages" tree nodes.
    static const QRegularExpression page(R"(/Type\s*/Page\b)");
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

bool WellFormed(const QByteArray& pdf) {
    return pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF");
}

bool HavePoppler() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// Runs a poppler tool on the PDF; true when it succeeded.
bool RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The text of each page, white space collapsed to single blanks.
QStringList PageTexts(const QByteArray& pdf, const QTemporaryDir& dir) {
    const QString in = dir.filePath("text.pdf");
    const QString out = dir.filePath("text.txt");
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    if (!RunTool("pdftotext", {"-enc", "UTF-8", in, out})) {
        return {};
    }
    QFile text(out);
    if (!text.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList pages = QString::fromUtf8(text.readAll()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    for (QString& page : pages) {
        page = page.simplified();
    }
    return pages;
}

QImage RenderPage(const QByteArray& pdf, int page, const QTemporaryDir& dir) {
    const QString in = dir.filePath("render.pdf");
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    const QString prefix = dir.filePath(QString("page%1").arg(page));
    if (!RunTool("pdftoppm", {"-f", QString::number(page), "-l", QString::number(page), "-r", "100", "-png",
                              "-singlefile", in, prefix})) {
        return {};
    }
    return QImage(prefix + ".png");
}

// Pixels within a small distance of `colour` (antialiased edges aside).
int PixelsNear(const QImage& image, const QColor& colour, int tolerance = 10) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

int InkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200) {
                ++count;
            }
        }
    }
    return count;
}

// The first page (1-based) from page `from` on whose text holds `text`; 0
// when none does.
int PageHolding(const QStringList& pages, const QString& text, int from = 1) {
    for (int k = std::max(from, 1) - 1; k < pages.size(); ++k) {
        if (pages[k].contains(text)) {
            return k + 1;
        }
    }
    return 0;
}

// A text as the PDF's text layer can give it back: compatibility forms
// folded (the writer maps an ideograph that shares its glyph with a Kangxi
// radical to the radical), without blanks and without the combining marks
// (Thai tone marks and upper vowels are drawn with positioned variants of
// their glyphs, which the writer maps back to no character or to the Thai
// variants of the private use area).
QString Comparable(const QString& text) {
    QString folded;
    for (const QChar ch : text.normalized(QString::NormalizationForm_KC)) {
        if (!ch.isSpace() && ch.category() != QChar::Mark_NonSpacing &&
            ch.category() != QChar::Other_PrivateUse) {
            folded += ch;
        }
    }
    return folded;
}

// The page boxes of the PDF in page order: true where a page is landscape.
QList<bool> LandscapePages(const QByteArray& pdf) {
    static const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
    QList<bool> pages;
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pages << (m.captured(1).toDouble() > m.captured(2).toDouble());
    }
    return pages;
}

// The height in points of each word `prefix`... of the text layer, as
// pdftotext measures its box.
QList<double> WordHeights(const QByteArray& pdf, const QString& prefix, const QTemporaryDir& dir) {
    const QString in = dir.filePath("words.pdf");
    const QString out = dir.filePath("words.html");
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    if (!RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", in, out})) {
        return {};
    }
    QFile html(out);
    if (!html.open(QIODevice::ReadOnly)) {
        return {};
    }
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<double> heights;
    for (auto it = word.globalMatch(QString::fromUtf8(html.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(5).startsWith(prefix)) {
            heights << m.captured(4).toDouble() - m.captured(2).toDouble();
        }
    }
    return heights;
}
}  // namespace

class PdfReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void everythingOfTheBallScrew() {
        Calculated c(0, "ballscrew.vzt");
        QVERIFY(c.ok);
        const int matches = c.MatchCount();
        QVERIFY(matches >= 3);
        const QByteArray pdf = Build(c, ReportSelection::Everything(matches));
        QVERIFY(WellFormed(pdf));
        // Every match has a torque–speed chart of about 9 cm: no more than
        // two fit on an A4 page, and the header and sections come first.
        const int pages = PageObjects(pdf);
        QVERIFY2(pages >= 1 + (matches + 1) / 2 && pages <= 1 + 4 * matches + 40,
                 qPrintable(QString::number(pages)));

        if (!HavePoppler()) {
            QSKIP("pdftotext and pdftoppm are not installed");
        }
        QTemporaryDir dir;
        const QStringList texts = PageTexts(pdf, dir);
        QCOMPARE(texts.size(), pages);
        const QString all = texts.join(' ');
        const QString page = c.Message(kMsgPage);
        QVERIFY(!page.isEmpty());
        QVERIFY(texts.front().contains(Q(c.session->stModeName())));
        QVERIFY(texts.front().contains(page + " 1 / " + QString::number(pages)));
        QVERIFY(texts.back().contains(page + QString(" %1 / %1").arg(pages)));
        // The mechanism's name is in every footer.
        for (const QString& text : texts) {
            QVERIFY(text.contains(Q(c.session->stModeName())));
        }
        const QString margin = c.Message(kMsgMargin);
        QVERIFY(!margin.isEmpty());
        QVERIFY(all.contains(margin));
        for (int row = 1; row <= matches; ++row) {
            QVERIFY2(all.contains(c.DriveAndModel(row)), qPrintable(c.DriveAndModel(row)));
        }

        // Page 1: the title and the motion profile are painted.
        const QImage first = RenderPage(pdf, 1, dir);
        QVERIFY(!first.isNull());
        QVERIFY(InkedPixels(first) > first.width() * first.height() / 100);
        // The profile's time axis carries its name and unit.
        QVERIFY(texts.front().contains(c.Message(kMsgTime) + " (s)"));

        // The match table's margin cell is tinted with its band.
        const MotorUtilisation* u = c.session->MatchUtilisation(1);
        QVERIFY(u != nullptr && u->SmallestMargin());
        const int tablePage = PageHolding(texts, margin);
        QVERIFY(tablePage > 0);
        QVERIFY(PixelsNear(RenderPage(pdf, tablePage, dir), BandTint(BandOf(*u->SmallestMargin())), 3) > 50);

        // The first detail's page shows its chart's operating points; its
        // title stays with it.
        const int detailsTitlePage = PageHolding(texts, c.Message(99));
        QVERIFY(detailsTitlePage >= tablePage);
        const int detailPage = PageHolding(texts, c.DriveAndModel(1), detailsTitlePage);
        QCOMPARE(detailPage, detailsTitlePage);
        QVERIFY(texts[detailPage - 1].contains(c.Message(kMsgUtilisation)));
        // The torque through one cycle follows the torque–speed chart.
        QVERIFY(texts[detailPage - 1].contains(c.Message(kMsgTorqueTimeChart)));
        const QImage detail = RenderPage(pdf, detailPage, dir);
        QVERIFY(!detail.isNull());
        QVERIFY(PixelsNear(detail, OperatingPointColour(false)) > 10);
    }

    // The ratio explorer on landscape pages of its own: the motors that pass
    // at some ratio, each named in letters of at least 7 points (bars that do
    // not fit go on over further pages), those that pass nowhere counted.
    void explorerOnLandscapePagesOfItsOwn() {
        Calculated c(0, "ballscrew.vzt");
        QVERIFY(c.ok);
        ReportSelection nothing;
        nothing.inputs = nothing.process = nothing.results = nothing.allMatches = nothing.allDetails = false;
        for (const int passing : {12, 90}) {
            ExplorerFigure figure;
            figure.series = {"A", "B"};
            figure.current = 1;
            figure.exploration.from = 1;
            figure.exploration.to = 100;
            for (int k = 0; k < passing + 20; ++k) {
                const bool passes = k < passing;
                figure.models.push_back(QString("%1-%2").arg(passes ? "PASS" : "NEVER").arg(k).toStdString());
                figure.drives.push_back(k % 2 == 0 ? "A" : "B");
                MotorRatios motor;
                motor.row = k;
                if (passes) {
                    motor.intervals.push_back({{3.0 + k % 5, std::nullopt}, {30.0 + k, Limit::Speed}});
                    motor.best = 10;
                } else {
                    motor.never = Limit::Speed;
                }
                figure.exploration.motors.push_back(motor);
            }
            for (double ratio : kStandardRatios) {
                figure.exploration.standard.push_back({ratio, {{"A", 0, 0.5, Limit::RmsTorque}}});
            }
            const std::optional<std::string> built =
                BuildPdfReport(*c.session, nothing, c.tables, 0, &figure);
            QVERIFY(built.has_value());
            const QByteArray pdf = QByteArray::fromStdString(*built);
            QVERIFY(WellFormed(pdf));
            const QList<bool> landscape = LandscapePages(pdf);
            QCOMPARE(landscape.size(), PageObjects(pdf));
            QVERIFY(!landscape.front());  // the report's first page stands upright
            QVERIFY(landscape.size() >= (passing > 30 ? 3 : 2));
            for (qsizetype k = 1; k < landscape.size(); ++k) {
                QVERIFY(landscape[k]);
            }
            if (!HavePoppler()) {
                QSKIP("pdftotext and pdftoppm are not installed");
            }
            QTemporaryDir dir;
            const QString all = PageTexts(pdf, dir).join(' ');
            for (int k = 0; k < passing; ++k) {
                QVERIFY2(all.contains(QString("PASS-%1 ").arg(k)), qPrintable(QString::number(k)));
            }
            QVERIFY(!all.contains("NEVER-"));
            QVERIFY(all.contains("20 motors that pass at no ratio are not shown."));
            const QList<double> heights = WordHeights(pdf, "PASS-", dir);
            QVERIFY(heights.size() >= passing);  // the bars' names, and the table's
            for (double height : heights) {
                QVERIFY2(height >= 7, qPrintable(QString::number(height)));
            }
        }
    }

    void onlyTheChosenDetails() {
        Calculated c(0, "ballscrew.vzt");
        QVERIFY(c.ok);
        const int matches = c.MatchCount();
        QVERIFY(matches >= 4);
        ReportSelection chosen;
        chosen.inputs = chosen.process = chosen.results = chosen.allMatches = chosen.allDetails = false;
        chosen.matches.assign(static_cast<std::size_t>(matches), false);
        chosen.details.assign(static_cast<std::size_t>(matches), false);
        chosen.details[0] = chosen.details[2] = true;
        const QByteArray some = Build(c, chosen);
        QVERIFY(WellFormed(some));

        ReportSelection nothing = chosen;
        nothing.details.assign(static_cast<std::size_t>(matches), false);
        const QByteArray header = Build(c, nothing);
        QVERIFY(WellFormed(header));
        QCOMPARE(PageObjects(header), 1);

        if (!HavePoppler()) {
            QSKIP("pdftotext is not installed");
        }
        QTemporaryDir dir;
        const QString text = PageTexts(some, dir).join(' ');
        QVERIFY(text.contains(c.Message(99)));
        for (int row = 1; row <= matches; ++row) {
            QCOMPARE(text.contains(c.DriveAndModel(row)), row == 1 || row == 3);
        }
        for (int section : {95, 96, 97, 98}) {
            QVERIFY(!text.contains(c.Message(section)));
        }

        const QStringList headerText = PageTexts(header, dir);
        QCOMPARE(headerText.size(), 1);
        QVERIFY(headerText.front().contains(Q(c.session->stModeName())));
        for (int section : {95, 96, 97, 98, 99}) {
            QVERIFY(!headerText.front().contains(c.Message(section)));
        }
        QVERIFY(headerText.front().contains(c.Message(kMsgPage) + " 1 / 1"));
    }

    // A match's detail draws the envelope and the motor's heating as the
    // window does: the built-in QM-103's envelope estimated and its heating
    // not rated; ZX-400 of a catalogue file that rates both, its envelope
    // its own and its heating charted.
    void detailsShowTheMotorsLimits() {
        if (!HavePoppler()) {
            QSKIP("pdftotext is not installed");
        }
        QTemporaryDir dir;
        Calculated builtIn(0, "ballscrew.vzt");
        QVERIFY(builtIn.ok);
        ReportSelection first;
        first.inputs = first.process = first.results = first.allMatches = first.allDetails = false;
        first.matches.assign(static_cast<std::size_t>(builtIn.MatchCount()), false);
        first.details.assign(static_cast<std::size_t>(builtIn.MatchCount()), false);
        first.details[0] = true;
        const QString estimated = PageTexts(Build(builtIn, first), dir).join(' ');
        QVERIFY2(estimated.contains("Intermittent limit (estimated)"), qPrintable(estimated));
        QVERIFY(
            estimated.contains("Motor heating through one cycle not rated: the catalogue gives no "
                               "thermalTimeConstant"));
        QVERIFY(!estimated.contains("Thermal load (1 = limit)"));

        Calculated own(0, "ballscrew.vzt");
        QFile file(HARVEL_SOURCE_DIR "/tests/data/limits_catalogue.csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(own.session->UseCatalogueFile(file.readAll().toStdString(), "limits_catalogue.csv").empty());
        QVERIFY(own.session->bbCalculateClick());
        QCOMPARE(Q(own.session->sgMotorRlt().Cell(1, 1)), QString("ZX-400"));
        first.matches.assign(static_cast<std::size_t>(own.MatchCount()), false);
        first.details.assign(static_cast<std::size_t>(own.MatchCount()), false);
        first.details[0] = true;
        const QString given = PageTexts(Build(own, first), dir).join(' ');
        QVERIFY2(given.contains("Intermittent limit: Tmax 3.82 → 1.9 N.m @ 5000 rpm"), qPrintable(given));
        QVERIFY(!given.contains("estimated"));
        QVERIFY(given.contains("Motor heating through one cycle Thermal load (1 = limit)"));
        QVERIFY(given.contains("xmax 0.0"));
    }

    void translatedTextsAreEmbedded_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("Traditional Chinese") << 1;
        QTest::newRow("Thai") << 5;
    }

    void translatedTextsAreEmbedded() {
        QFETCH(int, language);
        Calculated c(language, "elevator.vzt");
        QVERIFY(c.ok);
        const QByteArray pdf = Build(c, ReportSelection::Everything(c.MatchCount()));
        QVERIFY(WellFormed(pdf));
        if (!HavePoppler()) {
            QSKIP("pdftotext is not installed");
        }
        QTemporaryDir dir;
        const QString text = Comparable(PageTexts(pdf, dir).join(' '));
        for (int number : {95, 96, 97, 98, 99, kMsgPage, kMsgMargin}) {
            const QString expected = Comparable(c.Message(number));
            QVERIFY2(!expected.isEmpty() && text.contains(expected), qPrintable(QString::number(number)));
        }
        QVERIFY(text.contains(Comparable(Q(c.session->stModeName()))));
    }
};

QTEST_MAIN(PdfReportTest)
#include "PdfReportTest.moc"
