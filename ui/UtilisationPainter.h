#pragma once
// Painting a motor's utilisation: the bars (one per limit, coloured by the
// margin left), the torque–speed chart (the continuous limit up to Nmax, the
// intermittent envelope, the rated speed, the cycle's path and the operating
// points), the torque through one cycle and the motor's heating through it.
// All paint on any QPainter in the painter's current font, so the detail
// view and the PDF report share them and they are sharp at any scale.

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "engine/Utilisation.h"

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

// A chart view: its height follows its width, on white as on paper.
void MakeChartSurface(QWidget& view);

// The names of the limits in the order of Limit ("Peak torque", "RMS
// torque", ...), from the message table.
std::array<QString, kLimitCount> LimitNames(const LanguageTables& tables);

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
    QString externalResistor;  // "needs an external resistor"
    QString noRegeneration;
    QString overLimit;
    QString torqueTimeTitle;
    QString time;
    QString up;
    QString down;
    QString intermittent;           // "Intermittent limit"
    QString estimated;              // "estimated"
    QString envelopeEstimate;       // what the estimate is, Ttyp at the top speed
    QString envelopeRatedEstimate;  // the same where the rated speed alone is derived
    QString ratedSpeedGiven;        // "rated speed" (the catalogue's)
    QString cyclePath;              // "Path through the cycle"
    QString heatingTitle;           // "Motor heating through one cycle"
    QString thermalLoad;            // "Thermal load (1 = limit)"
    QString notRated;               // "not rated"
    QString notRatedFor;            // "not rated: the catalogue gives no %1"

    static UtilisationTexts From(const LanguageTables& tables);
};

// The colours of the margin bands (green, amber, red), strong for bars and
// light for cell backgrounds.
QColor BandColour(MarginBand band);
QColor BandTint(MarginBand band);
// The colour of the operating points and of the RMS point on the chart.
QColor OperatingPointColour(bool rms);

// What the margin cell says: "over limit: Trms, JL/JM" when the axis goes
// beyond limits, else "needs an external resistor (Pr 1.1 W)" when the drive
// has no resistor for the regeneration, else "42 % (Trms)": the smallest
// margin and the symbol of the limit that sets it.
QString MarginCellText(const MotorUtilisation& utilisation, const UtilisationTexts& texts);
// "over limit: RMS torque (Trms 1.3 / Ttyp 1.27 N.m)", one line per limit
// gone beyond; empty when none is.
QString OverLimitText(const MotorUtilisation& utilisation, const UtilisationTexts& texts);
// One line per limit, as the margin cell's tooltip shows them.
QString MarginDetailText(const MotorUtilisation& utilisation, const UtilisationTexts& texts);

// The height the bars need at `width` in the painter's font (a narrow width
// puts each limit's row on two lines).
qreal BarsHeight(const QPainter& painter, qreal width, const MotorUtilisation& utilisation,
                 const UtilisationTexts& texts);
qreal BarsHeight(const QFontMetricsF& metrics, qreal width, const MotorUtilisation& utilisation,
                 const UtilisationTexts& texts);
void PaintBars(QPainter& painter, const QRectF& rect, const MotorUtilisation& utilisation,
               const UtilisationTexts& texts);

// One row of the chart's key: a line, a dashed line, a marker or a heading,
// and its text.
struct ChartKeyRow {
    enum Kind { Continuous, Envelope, Rated, Path, Heading, Point, Rms } kind;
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
    // The line under the plot that says how the envelope was estimated
    // (empty when the catalogue gives it), where it lies.
    const QString& note() const { return note_; }
    const QRectF& noteRect() const { return noteRect_; }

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
    QString note_;
    QRectF noteRect_;
};

// The intermittent envelope as the chart draws it, in (speed, torque): from
// Tmax at 0 flat to the corner, then straight to the torque at Nmax.
std::vector<QPointF> EnvelopePoints(const TorqueSpeedChart& chart);
// How the envelope was estimated; empty when the catalogue gives it.
QString EnvelopeNote(const TorqueSpeedChart& chart, const UtilisationTexts& texts);

void PaintTorqueSpeedChart(QPainter& painter, const QRectF& rect, const TorqueSpeedChart& chart,
                           const UtilisationTexts& texts);

// The motor torque through one cycle as steps, with the lines of Trms, Ttyp
// and Tmax (and -Ttyp, -Tmax where the motor brakes), time and torque
// values on the axes; the elevator's moves up and down named.
void PaintTorqueTimeChart(QPainter& painter, const QRectF& rect, const TorqueTimeChart& chart,
                          const UtilisationTexts& texts);

// The motor's thermal state through one periodic cycle: x from 0 to its
// largest value with the limit at 1 marked, the largest x named; where the
// catalogue gives no thermal time constant, the title and the line that
// says so (HeatingNote).
void PaintHeatingChart(QPainter& painter, const QRectF& rect, const HeatingChart& heating,
                       const UtilisationTexts& texts);
// The line a heating chart shows in place of its curve: not rated (naming
// the catalogue's column), not judged (no cycle), or empty.
QString HeatingNote(const HeatingChart& heating, const UtilisationTexts& texts);
// The height a heating chart takes at its readable size, `lines` high when
// it has a curve, in the painter's font.
qreal HeatingChartHeight(const QFontMetricsF& metrics, const HeatingChart& heating, qreal lines);

// Axes of the charts: the smallest step of 1, 2, 2.5 or 5 times a power of
// ten that reaches `top` in at most `ticks` steps, and a tick's value with
// as many decimals as its step needs.
double NiceStep(double top, double ticks);
QString TickText(double value, double step);

// Places labels of the given heights along one axis, each as near its wanted
// position as it can be without overlapping its neighbours, all within
// [low, high]: the centres, in the order given.
std::vector<qreal> SpreadLabels(const std::vector<qreal>& wanted, qreal height, qreal low, qreal high);

}  // namespace harvel::ui
