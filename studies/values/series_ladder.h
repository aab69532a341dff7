// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <vector>

#include "studies/values/standard_value.h"

namespace tessaron {

// Every member of a series from `least` to `most`, both included, ascending,
// with their natural logarithms: what a search over standard values walks
// and looks up by a range of logarithms.
class SeriesLadder {
  public:
    // Empty for Series::Exact, for a range that is not positive and finite,
    // and beyond the decades where standard values are found.
    SeriesLadder(Series series, double least, double most);

    Series series() const { return series_; }
    std::span<const StandardValue> values() const { return values_; }
    bool empty() const { return values_.empty(); }

    // The members whose logarithm lies from `lowLog` to `highLog`: the
    // places [first, last) in values().
    struct Span {
        std::size_t first;
        std::size_t last;
    };
    Span within(double lowLog, double highLog) const;

  private:
    Series series_;
    std::vector<StandardValue> values_;
    std::vector<double> logs_;
};

}  // namespace tessaron
