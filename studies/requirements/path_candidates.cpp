// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/path_candidates.h"

#include <string>

#include "studies/design_path/design_path_texts.h"
#include "studies/requirements/lowest_order.h"
#include "studies/requirements/zeroed_orders.h"
#include "studies/text/printed_text.h"

namespace tessaron {
namespace {

using F = ResponseFamily;

// Each all-pole family with the conventions it is weighed in: a Chebyshev's
// ripple edge at fp, as cheb1ord puts it, a Bessel filter −3 dB at fc.
constexpr PrototypeRequest kAllPole[] = {
    {F::Butterworth},
    {F::Chebyshev, 2, 0.5L, 60, BesselNormalisation::Magnitude, CutoffPoint::PassBandEdge},
    {F::Bessel},
    {F::Legendre},
    {F::LinkwitzRiley},
};

// Builds one row of the path table. Where there is no prototype, fc is set to zero whatever the
// caller passes, and the row reads the family's name, "none up to 12" and two empty cells.
// Otherwise the row shows the order, fc to six significant digits, and the point fc marks on the
// response.
PathCandidate candidate(ResponseFamily family, const std::optional<PrototypeRequest>& prototype,
                        double fc, std::string_view separator) {
    PathCandidate c{family, prototype, prototype ? fc : 0, {}};
    std::string name(captionOf(family));
    // Only these two families carry a pass-band ripple taken from Ap, so only their names show it,
    // to four significant digits: a ripple of 0.5 dB appends " 0.5 dB".
    if (prototype && (family == F::Chebyshev || family == F::Elliptic)) {
        name += printed(separator, " %.4g dB", static_cast<double>(prototype->passRippleDb));
    }
    if (!prototype) {
        c.cells = {name, "none up to 12", "", ""};
        return c;
    }
    c.cells = {name, std::to_string(prototype->order), printed(separator, "%.6g", fc),
               std::string(captionOf(prototype->cutoff))};
    return c;
}

}  // namespace

std::vector<PathCandidate> pathCandidates(const Requirements& requirements,
                                          std::string_view decimalSeparator) {
    std::vector<PathCandidate> candidates;
    // The all-pole families come first and the two with zeros follow, giving the order the header
    // lists; lowestOrder's std::invalid_argument for failing requirements passes through to the
    // caller.
    for (const PrototypeRequest& family : kAllPole) {
        const std::optional<LowestOrder> lowest = lowestOrder(requirements, family);
        candidates.push_back(candidate(family.family,
                                       lowest ? std::optional(lowest->prototype) : std::nullopt,
                                       lowest ? lowest->cutoffHz : 0, decimalSeparator));
    }
    // Each family with zeros gets its order and fc from its own closed form, since lowestOrder
    // rejects these families.
    const std::pair<ResponseFamily, std::optional<ZeroedDesign>> zeroed[] = {
        {F::Elliptic, lowestElliptic(requirements)},
        {F::InverseChebyshev, lowestInverseChebyshev(requirements)},
    };
    for (const auto& [family, design] : zeroed) {
        candidates.push_back(candidate(family,
                                       design ? std::optional(design->prototype) : std::nullopt,
                                       design ? design->cutoffHz : 0, decimalSeparator));
    }
    return candidates;
}

}  // namespace tessaron
