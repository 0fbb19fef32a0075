/*
 * Measures how much of a caption fits a width by lending Qt's font metrics to the general
 * ShownCaptionLength through a small adapter.
 */
#include "ShownCaption.h"

#include "CaptionFit.h"
#include "vcl/QtBridge.h"

#include <QFontMetricsF>

namespace {

class TQtCaptionMetrics : public TCaptionMetrics {
public:
    explicit TQtCaptionMetrics(const QFontMetricsF& Metrics) : FMetrics(Metrics) {}

    double CharacterAdvance(char16_t Character) const override {
        return FMetrics.horizontalAdvance(QChar(Character));
    }
    double TextWidth(const String& Run) const override {
        return FMetrics.horizontalAdvance(ToQString(Run));
    }

private:
    // Held by reference, so the metrics must outlive the adapter, which here lasts for one call.
    const QFontMetricsF& FMetrics;
};

} // namespace

std::size_t ShownCaptionLength(const String& Caption, const QFontMetricsF& Metrics, int Width) {
    return ShownCaptionLength(Caption, TQtCaptionMetrics(Metrics), Width);
}
