// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/prototype_response.h"

#include <complex>
#include <numbers>

namespace tessaron {

// -d(arg H)/dw of the prototype's poles moved to the cutoff: each pole p
// (and its conjugate) adds -Re p / ((Re p)^2 + (w - Im p)^2).
std::vector<double> prototypeDelay(const Prototype& prototype, Extended fc,
                                   std::span<const double> frequencies) {
    // The prototype's poles are normalised to w = 1 at the cutoff; scaling them by wc = 2π·fc
    // moves them there, so fc = 1 kHz gives wc ≈ 6283 rad/s.
    const double wc = static_cast<double>(2 * std::numbers::pi_v<Extended> * fc);
    std::vector<std::complex<double>> poles;
    for (const std::complex<Extended>& p : prototype.poles) {
        const std::complex<double> pole(static_cast<double>(p.real()) * wc,
                                        static_cast<double>(p.imag()) * wc);
        poles.push_back(pole);
        // A pole with an imaginary part also brings its conjugate into the list; a real pole is
        // added once.
        if (pole.imag() != 0) {
            poles.push_back(std::conj(pole));
        }
    }
    std::vector<double> delay;
    delay.reserve(frequencies.size());
    for (const double hz : frequencies) {
        const double w = 2 * std::numbers::pi * hz;
        double seconds = 0;
        for (const std::complex<double>& p : poles) {
            const double along = w - p.imag();
            // Each left-half-plane pole has Re p < 0, so every term adds positive delay. A single
            // real pole at -wc gives 1/wc seconds at w = 0.
            seconds -= p.real() / (p.real() * p.real() + along * along);
        }
        delay.push_back(seconds);
    }
    return delay;
}

std::vector<StepSection> prototypeStepSections(const Prototype& prototype, Extended fc,
                                               double gain) {
    const double wc = static_cast<double>(2 * std::numbers::pi_v<Extended> * fc);
    std::vector<StepSection> sections;
    for (const PrototypeSection& section : prototype.sections) {
        const double w0 = static_cast<double>(section.frequency) * wc;
        // Only the first section carries the gain and the others have unity, so the cascade's DC
        // gain equals `gain`.
        const double g = sections.empty() ? gain : 1;
        if (section.order == 1) {
            // A first-order section with numerator g·w0 over s + w0 has DC gain g.
            sections.emplace_back(FirstOrderSection{g * w0, w0});
            continue;
        }
        const double b0 = w0 * w0;
        const double wz = static_cast<double>(section.zeroFrequency) * wc;
        // n2 = b0/wz² places a transmission zero at wz, since n2·(j·wz)² + b0 = 0. Without a zero,
        // n2 is 0, the section is all-pole, and its DC gain stays g.
        const double n2 = wz > 0 ? b0 / (wz * wz) : 0;
        sections.emplace_back(
            ZeroedBiquad{g * n2, 0, g * b0, w0 / static_cast<double>(section.quality), b0});
    }
    return sections;
}

}  // namespace tessaron
