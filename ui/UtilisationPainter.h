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

// The height the bars need in the painter's font where each limit's row
// fits on one line; and at `width`, where a narrow width puts each row on
// two lines.
qreal BarsHeight(const QPainter& painter);
qreal BarsHeight(const QPainter& painter, qreal width, const MotorUtilisation& utilisation,
                 const UtilisationTexts& texts);
void PaintBars(QPainter& painter, const QRectF& rect, const MotorUtilisation& utilisation,
               const UtilisationTexts& texts);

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
    // The key's columns, and whether it shows the brief texts.
    int keyColumns() const { return keyColumns_; }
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
    int keyColumns_ = 1;
    bool briefKey_ = false;
    double maxSpeed_ = 1;
    double maxTorque_ = 1;
    double speedStep_ = 1;
    double torqueStep_ = 1;
};

void PaintTorqueSpeedChart(QPainter& painter, const QRectF& rect, const TorqueSpeedChart& chart,
                           const UtilisationTexts& texts);

}  // namespace harvel::ui
