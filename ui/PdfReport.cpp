#include "ui/PdfReport.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"
#include "ui/ProfileView.h"
#include "ui/QtText.h"
#include "ui/RatioExplorerPainter.h"
#include "ui/UtilisationPainter.h"

namespace harvel::ui {

namespace {

// Point sizes of the report's texts.
constexpr qreal kTitlePoints = 16;
constexpr qreal kSectionPoints = 12;
constexpr qreal kHeadingPoints = 10.5;
constexpr qreal kBodyPoints = 8.5;
constexpr qreal kTablePoints = 8.5;
constexpr qreal kSmallestTablePoints = 5.5;
constexpr qreal kMonoPoints = 7.5;
constexpr qreal kFooterPoints = 7.5;

// The page's margins and the heights of the torque–speed and torque–time
// charts, in millimetres.
constexpr qreal kMarginMm = 15;
constexpr qreal kChartMm = 90;
constexpr qreal kTorqueTimeMm = 70;
constexpr qreal kHeatingMm = 50;

const QColor kRuleColour(70, 70, 70);
const QColor kHeaderFill(228, 228, 228);
const QColor kGridColour(150, 150, 150);
const QColor kFooterColour(100, 100, 100);

// One region's CJK families: the Noto ones and what Windows has.
struct CjkFamilies {
    const char* sans;
    const char* mono;
    const char* windows;
};
constexpr CjkFamilies kTraditional{"Noto Sans CJK TC", "Noto Sans Mono CJK TC", "Microsoft JhengHei"};
constexpr CjkFamilies kSimplified{"Noto Sans CJK SC", "Noto Sans Mono CJK SC", "Microsoft YaHei"};
constexpr CjkFamilies kJapanese{"Noto Sans CJK JP", "Noto Sans Mono CJK JP", "Yu Gothic"};
constexpr CjkFamilies kKorean{"Noto Sans CJK KR", "Noto Sans Mono CJK KR", "Malgun Gothic"};

QFont MakeFont(const QStringList& families, qreal points, bool bold, bool monospace) {
    QFont font;
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    font.setStyleHint(monospace ? QFont::TypeWriter : QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont Resized(QFont font, qreal points) {
    font.setPointSizeF(points);
    return font;
}

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// A text laid out in a width: wrapped at word boundaries, and anywhere in a
// word longer than the width, so nothing runs past its box. Lines after the
// first may hang by `indent`.
class TextBlock {
public:
    TextBlock(const QString& text, const QFont& font, QPaintDevice* device, qreal width, qreal indent = 0) {
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
        shown.replace(QChar('\n'), QChar::LineSeparator);
        shown.replace(QChar('\r'), QChar::LineSeparator);
        shown.replace(QChar('\t'), QStringLiteral("    "));
        layout_ = std::make_unique<QTextLayout>(shown, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
        layout_->beginLayout();
        qreal y = 0;
        bool first = true;
        while (true) {
            QTextLine line = layout_->createLine();
            if (!line.isValid()) {
                break;
            }
            const qreal hang = first ? 0 : indent;
            line.setLineWidth(std::max(width - hang, 1.0));
            line.setPosition(QPointF(hang, y));
            y += line.height();
            first = false;
        }
        layout_->endLayout();
        height_ = y;
    }

    qreal height() const { return height_; }
    void Draw(QPainter& painter, const QPointF& topLeft) const { layout_->draw(&painter, topLeft); }

private:
    std::unique_ptr<QTextLayout> layout_;
    qreal height_ = 0;
};

// The widest line of `text` in one line each.
qreal NaturalWidth(const QString& text, const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (const QString& line : text.split(QChar('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// The widest piece of `text` that has no line break opportunity in it.
qreal UnbreakableWidth(const QString& text, const QFontMetricsF& metrics) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qreal widest = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            break;
        }
        if (next > start) {
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, next - start).trimmed()));
        }
        start = next;
    }
    return widest;
}

struct Cell {
    QString text;
    QColor fill;  // invalid: none
};
using CellRow = std::vector<Cell>;

struct Table {
    CellRow headings;
    std::vector<CellRow> rows;
    // The column that takes the width left over when every column fits in
    // one line; -1 shares it among all.
    int stretch = -1;

    std::size_t ColumnCount() const {
        std::size_t count = headings.size();
        for (const CellRow& row : rows) {
            count = std::max(count, row.size());
        }
        return count;
    }
};

// The font and column widths a table is drawn with.
struct TableFit {
    QFont font;
    QFont bold;
    std::vector<qreal> widths;
    qreal padX = 0;
    qreal padY = 0;
};

// Widths that share `width` among columns at least `minimum` wide and at
// most `natural` wide when they fit: `natural` with the spare width given to
// the stretch column (or shared by all) when every column fits in one line,
// else `minimum` plus the spare width shared by how much wider each column
// would like to be. None when even `minimum` does not fit.
std::optional<std::vector<qreal>> ShareWidth(const std::vector<qreal>& natural,
                                             const std::vector<qreal>& minimum, qreal width, int stretch) {
    const std::size_t columns = natural.size();
    qreal naturalSum = 0;
    qreal minimumSum = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        naturalSum += natural[c];
        minimumSum += minimum[c];
    }
    std::vector<qreal> widths(columns, 0);
    if (naturalSum <= width) {
        const qreal spare = width - naturalSum;
        for (std::size_t c = 0; c < columns; ++c) {
            widths[c] = natural[c];
            if (stretch < 0) {
                widths[c] += spare * natural[c] / naturalSum;
            } else if (static_cast<std::size_t>(stretch) == c) {
                widths[c] += spare;
            }
        }
        return widths;
    }
    if (minimumSum > width) {
        return std::nullopt;
    }
    const qreal spare = width - minimumSum;
    const qreal wish = naturalSum - minimumSum;
    for (std::size_t c = 0; c < columns; ++c) {
        widths[c] = minimum[c] + (wish > 0 ? spare * (natural[c] - minimum[c]) / wish : 0);
    }
    return widths;
}

// The font and column widths of a table that fills `width`, from the most
// readable choice down: headings wrapped at word boundaries and only long
// texts (over a fifth of the width) wrapped, while the font may shrink a
// little; then every text wrapped at word boundaries, while the font may
// shrink to the smallest size; at last the columns share the width by
// their longest unbreakable pieces and the texts wrap anywhere.
TableFit FitTable(const Table& table, const QFont& baseFont, QPaintDevice* device, qreal width) {
    const std::size_t columns = table.ColumnCount();
    const qreal longText = width / 5;
    TableFit fit;
    std::vector<qreal> natural;
    std::vector<qreal> oneLine;  // long texts and headings wrapped, the rest in one line
    std::vector<qreal> wrapped;  // every text wrapped at word boundaries
    auto measure = [&](qreal points) {
        fit.font = Resized(baseFont, points);
        fit.bold = Bold(fit.font);
        const QFontMetricsF metrics(fit.font, device);
        const QFontMetricsF boldMetrics(fit.bold, device);
        fit.padX = metrics.averageCharWidth() * 0.6;
        fit.padY = metrics.height() * 0.18;
        natural.assign(columns, 3 * fit.padX);
        oneLine.assign(columns, 3 * fit.padX);
        wrapped.assign(columns, 3 * fit.padX);
        auto cell = [&](std::size_t c, const QString& text, const QFontMetricsF& m, bool heading) {
            // A little beyond the text's own width, so the laid out line
            // never wraps for rounding.
            const qreal whole = NaturalWidth(text, m) + 2.25 * fit.padX;
            const qreal piece = UnbreakableWidth(text, m) + 2.25 * fit.padX;
            natural[c] = std::max(natural[c], whole);
            oneLine[c] = std::max(oneLine[c], heading || whole > longText ? piece : whole);
            wrapped[c] = std::max(wrapped[c], piece);
        };
        for (std::size_t c = 0; c < table.headings.size(); ++c) {
            cell(c, table.headings[c].text, boldMetrics, true);
        }
        for (const CellRow& row : table.rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                cell(c, row[c].text, metrics, false);
            }
        }
    };
    for (qreal points = kTablePoints; points >= kTablePoints - 2; points -= 0.5) {
        measure(points);
        if (std::optional<std::vector<qreal>> widths = ShareWidth(natural, oneLine, width, table.stretch)) {
            fit.widths = std::move(*widths);
            return fit;
        }
    }
    for (qreal points = kTablePoints; points >= kSmallestTablePoints; points -= 0.5) {
        measure(points);
        if (std::optional<std::vector<qreal>> widths = ShareWidth(natural, wrapped, width, table.stretch)) {
            fit.widths = std::move(*widths);
            return fit;
        }
    }
    qreal wrappedSum = 0;
    for (const qreal w : wrapped) {
        wrappedSum += w;
    }
    fit.widths.assign(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) {
        fit.widths[c] = width * wrapped[c] / wrappedSum;
    }
    return fit;
}

struct Fonts {
    QFont title;
    QFont section;
    QFont heading;
    QFont body;
    QFont mono;
    QFont footer;
};

// What the report shows, gathered once for both layout passes.
struct Content {
    const SizingSession& session;
    const ReportSelection& selection;
    ReportSource source;
    UtilisationTexts texts;
    QString pageWord;
    QString marginHeading;
    Fonts fonts;
    int digits = 0;                            // significant digits of the numbers shown; 0: all
    const ExplorerFigure* explorer = nullptr;  // none: no explorer page
    RatioExplorerTexts explorerTexts;
    QString explorerNowhere;  // "%1 motors that pass at no ratio are not shown."
};

// The memo texts as lines, split as the text report splits them, their
// numbers to `digits` significant digits.
std::vector<QString> LinesOf(const std::vector<std::string>& texts, int digits) {
    std::vector<QString> lines;
    for (const std::string& text : texts) {
        for (std::string_view line : ReportLinesOf(text)) {
            lines.push_back(Q(RoundNumbersInText(line, digits)));
        }
    }
    return lines;
}

// The numbers of every cell to `digits` significant digits.
GridRows RoundedRows(GridRows rows, int digits) {
    for (std::vector<std::string>& row : rows) {
        for (std::string& cell : row) {
            cell = RoundedNumber(cell, digits);
        }
    }
    return rows;
}

// Lays the report out page by page. The first pass (nothing drawn) counts
// the pages; the second draws them with the count in every footer.
class ReportLayout {
public:
    ReportLayout(QPainter& painter, QPdfWriter& writer, const Content& content, int pageCount)
        : p_(painter), writer_(writer), c_(content), pageCount_(pageCount), draw_(pageCount > 0) {
        // The report starts upright (a layout pass before may have ended on
        // the explorer's landscape pages).
        writer_.setPageOrientation(QPageLayout::Portrait);
        MeasurePage();
        gap_ = QFontMetricsF(c_.fonts.body, &writer_).height() * 0.6;
        y_ = body_.top();
    }

    // Lays the whole report out; returns the number of pages.
    int Run() {
        Header();
        const ReportSource& s = c_.source;
        const ReportSelection& sel = c_.selection;
        if (sel.inputs) {
            SectionTitle(s.titles.inputs);
            ParameterTable(s.inputRows);
        }
        if (sel.process) {
            SectionTitle(s.titles.process);
            MonoLines(LinesOf(s.memo, c_.digits));
        }
        if (sel.results) {
            SectionTitle(s.titles.results);
            ParameterTable(s.resultRows);
        }
        const std::size_t dataRows = s.matchRows.empty() ? 0 : s.matchRows.size() - 1;
        const bool anyMatch = sel.AnyMatchChosen(dataRows);
        if (sel.allMatches || anyMatch) {
            SectionTitle(s.titles.matches);
            if (anyMatch) {
                MatchTable();
            }
        }
        // The gearhead in use: its heading, then its checks.
        if (!s.pairLines.empty()) {
            SectionTitle(s.pairLines.front());
            MonoLines(
                LinesOf(std::vector<std::string>(s.pairLines.begin() + 1, s.pairLines.end()), c_.digits));
        }
        const bool anyDetail = sel.AnyDetailChosen(dataRows);
        if (sel.allDetails || anyDetail) {
            SectionTitle(s.titles.details, FirstDetailHeight());
            for (std::size_t r = 1; anyDetail && r < s.matchRows.size(); ++r) {
                if (sel.DetailChosen(r)) {
                    Detail(static_cast<int>(r));
                }
            }
        }
        if (c_.explorer != nullptr) {
            Explorer(*c_.explorer);
        }
        Footer();
        return page_;
    }

private:
    // The body and the footer of a page of the writer's current layout.
    void MeasurePage() {
        const QRectF page(0, 0, writer_.width(), writer_.height());
        const QFontMetricsF footer(c_.fonts.footer, &writer_);
        footerHeight_ = footer.lineSpacing() * 2.2;
        body_ = page.adjusted(0, 0, 0, -footerHeight_);
        footerRect_ = QRectF(page.left(), body_.bottom(), page.width(), footerHeight_);
    }

    // Ends this page and starts one of `orientation`.
    void NewPage(QPageLayout::Orientation orientation) {
        Footer();
        writer_.setPageOrientation(orientation);
        if (draw_) {
            writer_.newPage();
        }
        ++page_;
        MeasurePage();
        y_ = body_.top();
    }

    qreal Mm(qreal mm) const { return mm * writer_.resolution() / 25.4; }
    QFontMetricsF Metrics(const QFont& font) const { return QFontMetricsF(font, &writer_); }
    qreal LineWidth() const { return Metrics(c_.fonts.body).height() / 16; }

    // Starts a new page unless `height` still fits on this one (or this page
    // is still empty: a block taller than a page goes on its own page).
    bool Ensure(qreal height) {
        if (y_ + height <= body_.bottom() || y_ <= body_.top()) {
            return false;
        }
        Footer();
        if (draw_) {
            writer_.newPage();
        }
        ++page_;
        y_ = body_.top();
        return true;
    }

    void Footer() {
        if (!draw_) {
            return;
        }
        p_.save();
        const QFontMetricsF m = Metrics(c_.fonts.footer);
        const qreal ruleY = footerRect_.top() + m.lineSpacing() * 0.6;
        p_.setPen(QPen(kGridColour, LineWidth()));
        p_.drawLine(QPointF(footerRect_.left(), ruleY), QPointF(footerRect_.right(), ruleY));
        p_.setFont(c_.fonts.footer);
        p_.setPen(kFooterColour);
        const QString number = c_.pageWord + QStringLiteral(" %1 / %2").arg(page_).arg(pageCount_);
        const QRectF line(footerRect_.left(), ruleY + m.lineSpacing() * 0.3, footerRect_.width(),
                          m.lineSpacing());
        const qreal numberWidth = m.horizontalAdvance(number);
        p_.drawText(line, Qt::AlignRight | Qt::AlignVCenter, number);
        const qreal nameWidth = std::max(line.width() - numberWidth - m.averageCharWidth() * 4, 0.0);
        p_.drawText(QRectF(line.topLeft(), QSizeF(nameWidth, line.height())),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    m.elidedText(Q(c_.source.mechanismName), Qt::ElideRight, nameWidth));
        p_.restore();
    }

    // A block of wrapped text across the body's width, kept on one page;
    // lines after the first hang by `hang`.
    void Paragraph(const QString& text, const QFont& font, qreal hang = 0) {
        const TextBlock block(text, font, &writer_, body_.width(), hang);
        Ensure(block.height());
        if (draw_) {
            p_.setPen(Qt::black);
            block.Draw(p_, QPointF(body_.left(), y_));
        }
        y_ += block.height();
    }

    void Header() {
        Paragraph(Q(c_.source.mechanismName), c_.fonts.title);
        // The catalogue the matches come from, with its digest.
        if (!c_.source.catalogueLine.empty()) {
            Paragraph(Q(c_.source.catalogueLine), c_.fonts.footer);
        }
        // A run that did not finish says so, where and why, before any figure.
        if (!c_.source.failureLine.empty()) {
            Paragraph(Q(c_.source.failureLine), c_.fonts.body);
        }
        y_ += gap_;
        // The motion profile, 368 x 257, at most two fifths of the page high.
        const qreal width = std::min(body_.width() * 0.8, body_.height() * 0.4 * 368 / 257);
        const qreal height = width * 257 / 368;
        Ensure(height);
        if (draw_) {
            p_.save();
            p_.setFont(c_.fonts.body);
            PaintProfileDiagram(p_, QRectF(body_.left() + (body_.width() - width) / 2, y_, width, height),
                                c_.session);
            p_.restore();
        }
        y_ += height + gap_;
    }

    // A section's title, kept on one page with the first `keepWith` of
    // what follows it (by default a few lines).
    void SectionTitle(const std::string& title, qreal keepWith = -1) {
        const QFontMetricsF m = Metrics(c_.fonts.section);
        const TextBlock block(Q(title), c_.fonts.section, &writer_, body_.width());
        const qreal height = m.lineSpacing() * 0.5 + block.height() + m.lineSpacing() * 0.5;
        if (keepWith < 0) {
            keepWith = Metrics(c_.fonts.body).lineSpacing() * 4;
        }
        y_ += gap_;
        Ensure(height + keepWith);
        if (y_ > body_.top()) {
            y_ += m.lineSpacing() * 0.5;
        }
        if (draw_) {
            p_.setPen(Qt::black);
            block.Draw(p_, QPointF(body_.left(), y_));
            const qreal ruleY = y_ + block.height() + m.lineSpacing() * 0.15;
            p_.setPen(QPen(kRuleColour, LineWidth() * 2));
            p_.drawLine(QPointF(body_.left(), ruleY), QPointF(body_.right(), ruleY));
        }
        y_ += block.height() + m.lineSpacing() * 0.5;
    }

    // One table row at the cursor; heights of all its cells laid out first.
    void TableRow(const CellRow& row, const TableFit& fit, const QFont& font, const QColor& rowFill) {
        std::vector<std::unique_ptr<TextBlock>> blocks;
        qreal height = Metrics(font).height();
        for (std::size_t c = 0; c < fit.widths.size(); ++c) {
            const QString text = c < row.size() ? row[c].text : QString();
            blocks.push_back(std::make_unique<TextBlock>(text, font, &writer_, fit.widths[c] - 2 * fit.padX));
            height = std::max(height, blocks.back()->height());
        }
        height += 2 * fit.padY;
        if (draw_) {
            qreal x = body_.left();
            const qreal lw = LineWidth();
            for (std::size_t c = 0; c < fit.widths.size(); ++c) {
                const QRectF cell(x, y_, fit.widths[c], height);
                QColor fill = rowFill;
                if (c < row.size() && row[c].fill.isValid()) {
                    fill = row[c].fill;
                }
                if (fill.isValid()) {
                    p_.fillRect(cell, fill);
                }
                p_.setPen(Qt::black);
                blocks[c]->Draw(p_, QPointF(x + fit.padX, y_ + fit.padY));
                p_.setPen(QPen(kGridColour, lw));
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(cell);
                x += fit.widths[c];
            }
        }
        y_ += height;
    }

    qreal RowHeight(const CellRow& row, const TableFit& fit, const QFont& font) const {
        qreal height = Metrics(font).height();
        for (std::size_t c = 0; c < fit.widths.size() && c < row.size(); ++c) {
            height = std::max(height,
                              TextBlock(row[c].text, font, &writer_, fit.widths[c] - 2 * fit.padX).height());
        }
        return height + 2 * fit.padY;
    }

    // A table whose heading row opens it and every page it runs on to.
    void DrawTable(const Table& table) {
        const TableFit fit = FitTable(table, c_.fonts.body, &writer_, body_.width());
        const qreal headingHeight = RowHeight(table.headings, fit, fit.bold);
        Ensure(headingHeight + (table.rows.empty() ? 0 : RowHeight(table.rows.front(), fit, fit.font)));
        TableRow(table.headings, fit, fit.bold, kHeaderFill);
        for (const CellRow& row : table.rows) {
            if (Ensure(RowHeight(row, fit, fit.font))) {
                TableRow(table.headings, fit, fit.bold, kHeaderFill);
            }
            TableRow(row, fit, fit.font, QColor());
        }
        y_ += gap_;
    }

    // Abbreviation, value, unit and description of each data row.
    void ParameterTable(const GridRows& rows) {
        if (rows.size() < 2) {
            return;
        }
        Table table;
        table.stretch = 3;
        auto cells = [](const std::vector<std::string>& row) {
            CellRow out;
            for (std::size_t c = 0; c < 4; ++c) {
                out.push_back({c < row.size() ? Q(row[c]) : QString(), QColor()});
            }
            return out;
        };
        table.headings = cells(rows.front());
        for (std::size_t r = 1; r < rows.size(); ++r) {
            table.rows.push_back(cells(rows[r]));
        }
        DrawTable(table);
    }

    // The chosen matches with their headings and the margin each leaves.
    void MatchTable() {
        const GridRows& rows = c_.source.matchRows;
        Table table;
        for (const std::string& heading : rows.front()) {
            table.headings.push_back({Q(heading), QColor()});
        }
        const std::size_t columns = table.ColumnCount();
        table.headings.push_back({c_.marginHeading, QColor()});
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (!c_.selection.MatchChosen(r)) {
                continue;
            }
            CellRow row;
            for (std::size_t c = 0; c < columns; ++c) {
                row.push_back({c < rows[r].size() ? Q(rows[r][c]) : QString(), QColor()});
            }
            Cell margin;
            if (const MotorUtilisation* u = c_.session.MatchUtilisation(static_cast<int>(r))) {
                margin.text = MarginCellText(*u, c_.texts);
                if (const std::optional<double> smallest = u->SmallestMargin()) {
                    margin.fill = BandTint(BandOf(*smallest));
                }
            }
            row.push_back(margin);
            table.rows.push_back(row);
        }
        DrawTable(table);
    }

    // Monospace lines, each kept whole on a page; a line wider than the page
    // wraps with its continuation indented.
    void MonoLines(const std::vector<QString>& lines) {
        const qreal indent = Metrics(c_.fonts.mono).averageCharWidth() * 4;
        for (const QString& line : lines) {
            Paragraph(line, c_.fonts.mono, indent);
        }
        y_ += gap_;
    }

    // What a match's detail opens with: its heading, bars and chart.
    struct DetailTop {
        const CMOTORSPC* motor = nullptr;
        int motorRow = -1;
        const MotorUtilisation* utilisation = nullptr;
        QString heading;
        qreal headingHeight = 0;
        qreal barsHeight = 0;
        qreal chartHeight = 0;
        qreal torqueTimeHeight = 0;
        qreal heatingHeight = 0;

        // What is kept on one page: the heading, the bars and the torque
        // charts (the heating chart follows, on the next page where this
        // one is full).
        qreal Height() const { return headingHeight + barsHeight + chartHeight + torqueTimeHeight; }
    };

    std::optional<DetailTop> DetailTopOf(int gridRow) const {
        const int motorRow = c_.session.MatchMotorRow(gridRow);
        if (motorRow < 0 || motorRow >= c_.session.MotorCount()) {
            return std::nullopt;
        }
        DetailTop top;
        top.motor = &c_.session.motors()[static_cast<std::size_t>(motorRow)];
        top.motorRow = motorRow;
        const auto& row = c_.source.matchRows[static_cast<std::size_t>(gridRow)];
        const QString drive = row.empty() ? QString() : Q(row.front());
        top.heading = drive.isEmpty() ? Q(top.motor->asModel) : drive + "  " + Q(top.motor->asModel);
        const QFont& font = c_.fonts.heading;
        top.headingHeight = TextBlock(top.heading, font, &writer_, body_.width()).height() +
                            Metrics(font).lineSpacing() * 0.4;
        top.utilisation = c_.session.MatchUtilisation(gridRow);
        if (top.utilisation != nullptr) {
            p_.save();
            p_.setFont(c_.fonts.body);
            top.barsHeight = BarsHeight(p_, body_.width(), *top.utilisation, c_.texts) + gap_;
            p_.restore();
            // About 9 cm, less on a page too short for it.
            top.chartHeight = std::min(Mm(kChartMm), body_.height() * 0.45) + gap_;
            top.torqueTimeHeight = std::min(Mm(kTorqueTimeMm), body_.height() * 0.3) + gap_;
            // The heating a little lower; a line where the motor has no
            // thermal rating.
            const QFontMetricsF body = Metrics(c_.fonts.body);
            const qreal heatingLines = std::min(Mm(kHeatingMm), body_.height() * 0.22) / body.height();
            top.heatingHeight = HeatingChartHeight(body, top.utilisation->heating, heatingLines) + gap_;
        }
        return top;
    }

    // The space the details' title keeps below it: the first chosen
    // detail's heading, bars and chart.
    qreal FirstDetailHeight() const {
        const ReportSource& s = c_.source;
        for (std::size_t r = 1; r < s.matchRows.size(); ++r) {
            if (c_.selection.DetailChosen(r)) {
                if (const std::optional<DetailTop> top = DetailTopOf(static_cast<int>(r))) {
                    return gap_ + top->Height();
                }
            }
        }
        return Metrics(c_.fonts.body).lineSpacing() * 4;
    }

    void Detail(int gridRow) {
        const std::optional<DetailTop> top = DetailTopOf(gridRow);
        if (!top) {
            return;
        }
        // Heading, bars and charts on one page.
        y_ += gap_;
        Ensure(top->Height());
        if (draw_) {
            const QFont& font = c_.fonts.heading;
            const TextBlock block(top->heading, font, &writer_, body_.width());
            p_.setPen(Qt::black);
            block.Draw(p_, QPointF(body_.left(), y_));
            const qreal ruleY = y_ + block.height() + Metrics(font).lineSpacing() * 0.1;
            p_.setPen(QPen(kGridColour, LineWidth()));
            p_.drawLine(QPointF(body_.left(), ruleY), QPointF(body_.right(), ruleY));
        }
        y_ += top->headingHeight;
        if (top->utilisation != nullptr) {
            if (draw_) {
                p_.save();
                p_.setFont(c_.fonts.body);
                PaintBars(p_, QRectF(body_.left(), y_, body_.width(), top->barsHeight - gap_),
                          *top->utilisation, c_.texts);
                PaintTorqueSpeedChart(
                    p_, QRectF(body_.left(), y_ + top->barsHeight, body_.width(), top->chartHeight - gap_),
                    top->utilisation->chart, c_.texts);
                PaintTorqueTimeChart(p_,
                                     QRectF(body_.left(), y_ + top->barsHeight + top->chartHeight,
                                            body_.width(), top->torqueTimeHeight - gap_),
                                     top->utilisation->torqueTime, c_.texts);
                p_.restore();
            }
            y_ += top->barsHeight + top->chartHeight + top->torqueTimeHeight;
            Ensure(top->heatingHeight);
            if (draw_) {
                p_.save();
                p_.setFont(c_.fonts.body);
                PaintHeatingChart(p_, QRectF(body_.left(), y_, body_.width(), top->heatingHeight - gap_),
                                  top->utilisation->heating, c_.texts);
                p_.restore();
            }
            y_ += top->heatingHeight;
        }
        MonoLines(LinesOf(c_.source.reportLines, c_.digits));
        MonoLines(LinesOf(c_.session.MotorDetail(top->motorRow), c_.digits));
    }

    // The ratio explorer on landscape pages of its own: the table of the
    // standard ratios, then the chart of the motors that pass at some ratio
    // (those that pass nowhere are counted in a line), its text at least
    // 7 points: where its bars do not fit, they go on over further pages.
    void Explorer(const ExplorerFigure& figure) {
        NewPage(QPageLayout::Landscape);
        SectionTitle(c_.explorerTexts.title.toStdString());
        const GridRows rows = StandardTableRows(figure, c_.explorerTexts);
        Table table;
        auto cells = [](const std::vector<std::string>& row) {
            CellRow out;
            for (const std::string& text : row) {
                out.push_back({Q(text), QColor()});
            }
            return out;
        };
        table.headings = cells(rows.front());
        for (std::size_t r = 1; r < rows.size(); ++r) {
            table.rows.push_back(cells(rows[r]));
        }
        DrawTable(table);

        ExplorerFigure passing = figure;
        passing.exploration.motors.clear();
        int nowhere = 0;
        for (const MotorRatios& motor : figure.exploration.motors) {
            if (motor.intervals.empty()) {
                ++nowhere;
            } else {
                passing.exploration.motors.push_back(motor);
            }
        }
        if (nowhere > 0) {
            y_ += gap_ / 2;
            Paragraph(c_.explorerNowhere.arg(nowhere), c_.fonts.body);
        }

        constexpr qreal kLeastPoints = 7;
        const std::vector<MotorRatios>& bars = passing.exploration.motors;
        std::size_t first = 0;
        do {
            y_ += gap_ / 2;
            ExplorerFigure part = passing;
            part.exploration.motors.assign(bars.begin() + static_cast<std::ptrdiff_t>(first), bars.end());
            QFont font = c_.fonts.body;
            auto place = [&] {
                return PlaceExplorer(Metrics(font), QRectF(body_.left(), y_, body_.width(), 0), part,
                                     c_.explorerTexts);
            };
            ExplorerPlaces places = place();
            while (places.never.bottom() > body_.bottom() && font.pointSizeF() > kLeastPoints) {
                font.setPointSizeF(std::max(kLeastPoints, font.pointSizeF() * 0.9));
                places = place();
            }
            if (places.never.bottom() > body_.bottom()) {
                // As many bars as fit at the least size; the others on the next page.
                const qreal fixed = places.never.bottom() - y_ - places.labels.height();
                const auto fit = static_cast<std::size_t>(
                    std::max(0.0, std::floor((body_.bottom() - y_ - fixed) / places.rowHeight)));
                if (fit < 3 && y_ > body_.top() + gap_) {
                    NewPage(QPageLayout::Landscape);
                    continue;
                }
                part.exploration.motors.resize(std::max<std::size_t>(fit, 1));
                places = place();
            }
            if (draw_) {
                p_.save();
                p_.setFont(font);
                PaintRatioExplorer(p_, places, part, c_.explorerTexts);
                p_.restore();
            }
            y_ = places.never.bottom() + gap_;
            first += part.exploration.motors.size();
            if (first < bars.size()) {
                NewPage(QPageLayout::Landscape);
                SectionTitle(c_.explorerTexts.title.toStdString());
            }
        } while (first < bars.size());
    }

    QPainter& p_;
    QPdfWriter& writer_;
    const Content& c_;
    const int pageCount_;
    const bool draw_;
    QRectF body_;
    QRectF footerRect_;
    qreal footerHeight_ = 0;
    qreal gap_ = 0;
    qreal y_ = 0;
    int page_ = 1;
};

}  // namespace

QStringList PdfFontFamilies(int languageIndex, bool monospace) {
    // The CJK regions in the order that gives the language its own shapes;
    // the program's built-in texts are Traditional Chinese.
    std::vector<CjkFamilies> regions;
    switch (languageIndex) {
        case 2:
            regions = {kSimplified, kTraditional, kJapanese, kKorean};
            break;
        case 4:
            regions = {kKorean, kTraditional, kSimplified, kJapanese};
            break;
        case 7:
            regions = {kJapanese, kTraditional, kSimplified, kKorean};
            break;
        default:
            regions = {kTraditional, kSimplified, kJapanese, kKorean};
            break;
    }
    QStringList wanted;
    if (monospace) {
        for (const CjkFamilies& region : regions) {
            wanted << region.mono;
        }
        // Not "Tlwg Mono": it gives the Thai marks cells of their own, so
        // they would stand beside their letters instead of on them.
        wanted << "Tlwg Typewriter"
               << "DejaVu Sans Mono"
               << "Consolas";
    } else {
        // Latin, Greek and the figures from a Latin family: the PDF writer
        // cannot map the figures of the proportional CJK families back to
        // their characters, so they would be lost when the text is copied.
        wanted << "DejaVu Sans"
               << "Segoe UI";
    }
    for (const CjkFamilies& region : regions) {
        wanted << region.sans;
    }
    for (const CjkFamilies& region : regions) {
        wanted << region.windows;
    }
    wanted << "Loma"
           << "Garuda"
           << "Leelawadee UI";
    QStringList installed;
    for (const QString& family : wanted) {
        if (QFontDatabase::hasFamily(family)) {
            installed << family;
        }
    }
    return installed;
}

std::optional<std::string> BuildPdfReport(const SizingSession& session, const ReportSelection& selection,
                                          const LanguageTables& tables, int digits,
                                          const ExplorerFigure* explorer) {
    const QStringList sans = PdfFontFamilies(tables.LanguageIndex, false);
    const QStringList mono = PdfFontFamilies(tables.LanguageIndex, true);
    Content content{session,
                    selection,
                    ReportSourceOf(session),
                    UtilisationTexts::From(tables),
                    Q(tables.GetMessageText("Harvel_F", kMsgPage, "Page")),
                    Q(tables.GetMessageText("Harvel_F", kMsgMargin, "Margin")),
                    {MakeFont(sans, kTitlePoints, true, false), MakeFont(sans, kSectionPoints, true, false),
                     MakeFont(sans, kHeadingPoints, true, false), MakeFont(sans, kBodyPoints, false, false),
                     MakeFont(mono, kMonoPoints, false, true), MakeFont(sans, kFooterPoints, false, false)},
                    digits,
                    explorer,
                    RatioExplorerTexts::From(tables),
                    Q(tables.GetMessageText("Harvel_F", kMsgExplorerNeverLeftOut,
                                            "%1 motors that pass at no ratio are not shown."))};
    for (GridRows* rows :
         {&content.source.inputRows, &content.source.resultRows, &content.source.matchRows}) {
        *rows = RoundedRows(std::move(*rows), digits);
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    {
        QPdfWriter writer(&buffer);
        const QString name = Q(session.stModeName());
        writer.setTitle(name.isEmpty() ? QStringLiteral("Harvel") : QStringLiteral("Harvel – ") + name);
        writer.setCreator(QStringLiteral("Harvel"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return std::nullopt;
        }
        const int pages = ReportLayout(painter, writer, content, 0).Run();
        ReportLayout(painter, writer, content, pages).Run();
        painter.end();
    }
    buffer.close();
    return bytes.toStdString();
}

}  // namespace harvel::ui
