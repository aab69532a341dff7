// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tessaron::test {

// How long a window test waits for a Build window's tolerance band: a bound
// on a band that never comes back, not a speed target (those are
// benchmarks). The window's trials of a real op-amp's order-8 design, or of
// a design path's notch stages, take tens of seconds in the sanitizers'
// build on a loaded 2-core machine.
inline constexpr int kBandWaitMs = 180000;

}  // namespace tessaron::test
