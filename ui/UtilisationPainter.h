#pragma once
// Painting a motor's utilisation: five bars (one per limit, coloured by the
// margin left) and the torque–speed chart (the continuous and peak limits up
// to Nmax, the derived rated speed, the operating points). Both paint on any
// QPainter in the painter's current font, so the detail view and the PDF
// report share them and they are sharp at any scale.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

#include "engine/Utilisation.h"

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

// The texts of the bars and the chart, from the message table.
struct UtilisationTexts {
    QString heading;                          // "Utilisation"
    QString margin;                           // "Margin"
    std::array<QString, kLimitCount> limits;  // "Peak torque", "RMS torque", ...
    QString notJudged;
    QString noResistor;
    QString chartTitle;
    QString continuous;
    QString peak;
    QString torque;
    QString speed;
    QString ratedSpeed;
    QString rmsAtMeanSpeed;
    QString operatingPoints;

    static UtilisationTexts From(const LanguageTables& tables);
};

// The colours of the margin bands (green, amber, red), strong for bars and
// light for cell backgrounds.
QColor BandColour(MarginBand band);
QColor BandTint(MarginBand band);
// The colour of the operating points and of the RMS point on the chart.
QColor OperatingPointColour(bool rms);

// "42 % (Trms)": the smallest margin and the symbol of the limit that sets it.
QString MarginCellText(const MotorUtilisation& utilisation);
// One line per limit, as the margin cell's tooltip shows them.
QString MarginDetailText(const MotorUtilisation& utilisation, const UtilisationTexts& texts);

// The height the bars need at `width` in the painter's font (a narrow width
// puts each limit's row on two lines).
qreal BarsHeight(const QPainter& painter, qreal width, const MotorUtilisation& utilisation,
                 const UtilisationTexts& texts);
void PaintBars(QPainter& painter, const QRectF& rect, const MotorUtilisation& utilisation,
               const UtilisationTexts& texts);

// One row of the chart's key: a line, a dashed line, a marker or a heading,
// and its text.
struct ChartKeyRow {
    enum Kind { Continuous, Peak, Rated, Heading, Point, Rms } kind;
    QString text;   // in full
    QString brief;  // when room is short
};

// Where the chart's parts lie in `rect` for the painter's font: the plot
// area, the mapping of (speed, torque) into it, and the key (beside the plot
// when the chart is wide, below it when it is tall).
class ChartLayout {
public:
    ChartLayout(const QPainter& painter, const QRectF& rect, const TorqueSpeedChart& chart,
                const UtilisationTexts& texts);
    const QRectF& plot() const { return plot_; }
    const QRectF& key() const { return key_; }
    bool beside() const { return beside_; }
    // The key's rows, where each row's text goes, and whether the rows
    // show their brief texts.
    const std::vector<ChartKeyRow>& keyRows() const { return keyRows_; }
    const std::vector<QRectF>& keyPlaces() const { return keyPlaces_; }
    bool briefKey() const { return briefKey_; }
    double maxSpeed() const { return maxSpeed_; }
    double maxTorque() const { return maxTorque_; }
    double speedStep() const { return speedStep_; }
    double torqueStep() const { return torqueStep_; }
    QPointF Map(double speed, double torque) const;

private:
    QRectF plot_;
    QRectF key_;
    bool beside_ = true;
    std::vector<ChartKeyRow> keyRows_;
    std::vector<QRectF> keyPlaces_;
    bool briefKey_ = false;
    double maxSpeed_ = 1;
    double maxTorque_ = 1;
    double speedStep_ = 1;
    double torqueStep_ = 1;
};

void PaintTorqueSpeedChart(QPainter& painter, const QRectF& rect, const TorqueSpeedChart& chart,
                           const UtilisationTexts& texts);

}  // namespace harvel::ui
