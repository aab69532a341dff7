// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tessaron::testing {

// What ngspice's AC analysis gives at node "out".
struct AcOutput {
    std::vector<double> frequencies;
    std::vector<std::complex<double>> out;

    double gainDb(std::size_t i) const { return 20 * std::log10(std::abs(out[i])); }
};

// Runs `netlist` in ngspice's batch mode in `dir` with a control block of
// the test's own, which replaces any the netlist has, and reads v(out).
inline AcOutput ngspiceAc(std::string netlist, const std::filesystem::path& dir) {
    const std::filesystem::path cir = dir / "design.cir";
    const std::filesystem::path out = dir / "design.txt";
    std::filesystem::remove(out);
    if (const auto control = netlist.find(".control"); control != std::string::npos) {
        const std::string endc = ".endc\n";
        netlist.erase(control, netlist.find(endc, control) + endc.size() - control);
    }
    // No precision options: the AC analysis is one linear solve per
    // frequency, which no iteration tolerance touches.
    netlist.insert(netlist.rfind(".end"), ".control\nset wr_singlescale\nrun\nwrdata " +
                                              out.string() + " v(out)\nquit 0\n.endc\n");
    std::ofstream(cir) << netlist;
    const std::string command =
        "ngspice -b " + cir.string() + " > " + (dir / "ngspice.log").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "ngspice failed on\n" << netlist;
    AcOutput result;
    std::ifstream in(out);
    for (double f, re, im; in >> f >> re >> im;) {
        result.frequencies.push_back(f);
        result.out.emplace_back(re, im);
    }
    return result;
}

}  // namespace tessaron::testing
