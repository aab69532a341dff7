// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/cascade_run.h"

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/number_format.h"
#include "analysis/report.h"
#include "analysis/sweep.h"
#include "engine/multiple_feedback.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

// Each response by the formula its kinds' evaluate<E> use.
template <Caller E>
void evaluateResponse(TMathLib& math, const BiquadCoefficients& r, const Complex& s, Complex& h) {
    // One overload per kind a stage's response can hold: the generic lambda in
    // SizedCascade::evaluate resolves to whichever matches the variant's current type, so a kind
    // without an overload here fails to compile rather than falling through at run time.
    evaluateBiquad<E>(math, r, s, h);
}
template <Caller E>
void evaluateResponse(TMathLib& math, const FirstOrderCoefficients& r, const Complex& s,
                      Complex& h) {
    evaluateFirstOrder<E>(math, r, s, h);
}
template <Caller E>
void evaluateResponse(TMathLib& math, const ThirdOrderCoefficients& r, const Complex& s,
                      Complex& h) {
    evaluateThirdOrder<E>(math, r, s, h);
}
template <Caller E>
void evaluateResponse(TMathLib& math, const Passive::Response& r, const Complex& s, Complex& h) {
    Passive::evaluate<E>(math, r, s, h);
}
template <Caller E>
void evaluateResponse(TMathLib& math, const ZeroedBiquadCoefficients& r, const Complex& s,
                      Complex& h) {
    evaluateZeroedBiquad<E>(math, r, s, h);
}

// The sized stages as the sweep sees them; sizeCascade computed their
// responses already.
class SizedCascade {
  public:
    // The span does not own the stages, so they must outlive the cascade; sweepSizedCascade builds
    // and uses it within the one call.
    SizedCascade(TMathLib& math, std::span<const SizedStage> stages)
        : math_(math), stages_(stages) {}

    void prepare() {}
    int stageCount() const { return static_cast<int>(stages_.size()); }
    // i must lie in [0, stageCount()): it is cast to size_t and indexes the span with no check,
    // and the template argument E is passed on unchanged to the stage's own evaluation.
    template <Caller E>
    void evaluate(int i, const Complex& s, Complex& h) {
        std::visit([&](const auto& r) { evaluateResponse<E>(math_, r, s, h); },
                   stages_[static_cast<std::size_t>(i)].response);
    }

  private:
    TMathLib& math_;
    std::span<const SizedStage> stages_;
};

// The lines of the figures the stage has: a pair's fn and Q, a real pole's
// frequency, the zeros' frequency, and the DC gain every stage has.
std::vector<ComponentLine> figureLines(const SizedStageFigures& f) {
    // A figure of 0 (or below) marks it absent. For example, a lone real pole with
    // naturalFrequency 0 and poleFrequency 159 gives only the fp and DC lines, while a stage
    // holding both a pair and a pole gives fc, Q, fp, then DC.
    std::vector<ComponentLine> lines;
    if (f.naturalFrequency > 0) {
        lines.push_back({" *fc := ", f.naturalFrequency, " (Hz)"});
        lines.push_back({"  *Q := ", f.quality, ""});
    }
    if (f.poleFrequency > 0) {
        lines.push_back({" *fp := ", f.poleFrequency, " (Hz)"});
    }
    if (f.zeroFrequency > 0) {
        lines.push_back({" *fz := ", f.zeroFrequency, " (Hz)"});
    }
    // Always present, and signed: an inverting stage shows a negative DC gain here.
    lines.push_back({" *DC := ", f.dcGain, " (V/V)"});
    return lines;
}

}  // namespace

std::string familyWords(const PrototypeRequest& p, std::string_view separator) {
    const std::string ripple = formatNumber(p.passRippleDb, separator) + " dB ripple";
    const std::string stopBand = formatNumber(p.stopAttenuationDb, separator) + " dB stop band";
    // Any cutoff other than the two edges reads as -3 dB; families that ignore the cutoff never
    // use this text, though it is still built.
    const std::string edge = p.cutoff == CutoffPoint::PassBandEdge   ? "fc at the ripple edge"
                             : p.cutoff == CutoffPoint::StopBandEdge ? "fc at the stop-band edge"
                                                                     : "fc at -3 dB";
    switch (p.family) {
        case ResponseFamily::Butterworth:
            return "Butterworth, fc at -3 dB";
        case ResponseFamily::Chebyshev:
            return "Chebyshev " + ripple + ", " + edge;
        case ResponseFamily::Bessel:
            switch (p.bessel) {
                case BesselNormalisation::Delay:
                    return "Bessel normalised for delay, 1 / (2 pi fc) s at DC";
                case BesselNormalisation::Phase:
                    return "Bessel normalised for phase, half its final phase at fc";
                case BesselNormalisation::Magnitude:
                    // Magnitude leaves the inner switch and takes the return after it.
                    break;
            }
            return "Bessel normalised for magnitude, fc at -3 dB";
        case ResponseFamily::Legendre:
            return "Legendre, fc at -3 dB";
        case ResponseFamily::LinkwitzRiley:
            return "Linkwitz-Riley, fc at -6 dB";
        case ResponseFamily::Elliptic:
            return "Elliptic " + ripple + ", " + stopBand + ", " + edge;
        case ResponseFamily::InverseChebyshev:
            return "Inverse Chebyshev " + stopBand + ", " + edge;
    }
    // Reached only by a family value outside the enumerators, which gets an empty description.
    return "";
}

void sweepSizedCascade(TMathLib& math, Extended fc, std::span<const SizedStage> stages,
                       const ResponseSeries& response) {
    SizedCascade cascade{math, stages};
    sweepCascade(math, fc, cascade, response);
}

void appendCascadeReport(ReportSink& sink, TopologyKind tab, const CascadeRequest& request,
                         Extended fc, std::span<const SizedStage> stages,
                         std::string_view decimalSeparator) {
    // Formatting is arithmetic: it runs under the guard, as the tabs' report does.
    fp::Guard guard;
    std::vector<std::string> header;
    {
        // The header shows G both as a ratio and in dB, 20 log10(G): a gain of 10 reads 20 dB and
        // a gain of 0.5 about -6.02 dB. A gain of 0 or less gives no finite figure here.
        const Extended gainDb = fp::checked(20 * std::log10(request.gain));
        header = {"---Design: " + familyWords(request.prototype, decimalSeparator) + "---",
                  reportLine({"  order := ", static_cast<Extended>(request.prototype.order), ""},
                             decimalSeparator),
                  reportLine({"  fc := ", fc, " (Hz)"}, decimalSeparator),
                  reportLine({"  G := ", request.gain, " (V/V)"}, decimalSeparator) + " = " +
                      formatNumber(gainDb, decimalSeparator) + " (dB)"};
    }
    // Only the multiple-feedback tab states a sign. The cascade inverts when an odd number of
    // stages do: two inverting stages out of three give a non-inverting filter.
    if (tab == kindOf<MultipleFeedback>) {
        int inverting = 0;
        for (const SizedStage& stage : stages) {
            inverting += stage.figures.dcGain < 0 ? 1 : 0;
        }
        header.emplace_back(inverting % 2 == 1 ? "  sign := inverting" : "  sign := non-inverting");
    }
    // The separator closes the header, so every stage block follows it in a single appendLines
    // call.
    header.emplace_back(kReportSeparator);
    sink.appendLines(header);

    int i = 0;
    // Blocks are numbered by position in signal order, counted from 0 as passed, and each carries
    // its shape's name, its component lines and its figure lines.
    for (const SizedStage& stage : stages) {
        appendNamedStageBlock(sink, i++, stage.shape.name, stage.lines, figureLines(stage.figures),
                              decimalSeparator);
    }
}

}  // namespace tessaron
