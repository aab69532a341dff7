// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>
#include <string_view>

#include "analysis/plot_series.h"
#include "analysis/report_sink.h"
#include "engine/cascade_plan.h"
#include "engine/cascade_sizing.h"
#include "engine/topologies.h"
#include "mathlib/math_lib.h"

namespace tessaron {

// The run of a planned cascade once sizeCascade has sized it: what a tab's
// "Calc" gives of its own stages, for stages of any kind and any order.

// Sweeps the stages, each by its kind's formula on its response, over the
// 10,000 frequencies a tab plots for the cutoff fc (Hz), into the series as a
// tab's run fills them: gain 20 log10 |H| in dB, phase arg H in degrees. The
// same sweep as the tab's (analysis/sweep.h): extended precision under a
// guard, a fault ends it and propagates, each series keeping what came before.
void sweepSizedCascade(TMathLib& math, Extended fc, std::span<const SizedStage> stages,
                       const ResponseSeries& response);

// The family as a report's header names it: its ripple and stop band, its
// Bessel normalisation, where fc lies ("Chebyshev 0.5 dB ripple, fc at the
// ripple edge").
std::string familyWords(const PrototypeRequest& prototype, std::string_view decimalSeparator);

// The report of the design `request` asked for, built on `tab` at the cutoff
// fc (Hz) as `stages` are sized: a header naming the family (its ripple, its
// Bessel normalisation, where fc lies), the order, fc, the pass-band gain G
// in V/V and dB and, on the multiple-feedback tab, whether the cascade
// inverts; then a block per stage with its kind, its parts and its figures.
// Numbers as the tabs' report writes them, with its decimal separator.
void appendCascadeReport(ReportSink& sink, TopologyKind tab, const CascadeRequest& request,
                         Extended fc, std::span<const SizedStage> stages,
                         std::string_view decimalSeparator);

}  // namespace tessaron
