// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "studies/circuit/spice_netlist.h"

namespace tessaron::testing {

// The columns `ngspice -b` prints for a `.print ac` line, by their names,
// each value at its row's index: the rows come in pages under repeated
// headers ("Index   frequency   vm(out) ..."), and columns that do not fit
// the page's width come in tables of their own after the first.
inline std::map<std::string, std::vector<double>> printedColumns(std::istream& printed) {
    std::map<std::string, std::vector<double>> columns;
    std::vector<std::string> names;
    for (std::string line; std::getline(printed, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Index") {
            names.assign(std::istream_iterator<std::string>(fields), {});
            continue;
        }
        if (first.empty() || first.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto row = static_cast<std::size_t>(std::stoul(first));
        for (const std::string& name : names) {
            std::vector<double>& column = columns[name];
            column.resize(std::max(column.size(), row + 1));
            fields >> column[row];
        }
    }
    return columns;
}

// A test that runs netlists in a folder of its own, removed after it.
class NgspiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tessaron-ngspice-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

// What a saved netlist prints at node "out".
struct PrintedAc {
    std::vector<double> frequencies;  // seven digits, as printed
    std::vector<double> magnitude;    // |V(out)|, VIN being 1 V
    std::vector<double> phaseRad;

    double gainDb(std::size_t i) const { return 20 * std::log10(magnitude[i]); }
};

// Writes `netlist` byte for byte into `dir` and runs it as a user would,
// `ngspice -b design.cir`, with nothing added; returns the path of what it
// printed.
inline std::filesystem::path ngspiceRun(const std::string& netlist,
                                        const std::filesystem::path& dir) {
    const std::filesystem::path cir = dir / "design.cir";
    const std::filesystem::path out = dir / "ngspice.out";
    std::ofstream(cir, std::ios::binary) << netlist;
    // No precision options: the AC and noise analyses are one linear solve
    // per frequency, which no iteration tolerance touches.
    // Its warnings apart: they would break into the printed rows.
    const std::string command = "ngspice -b " + cir.string() + " > " + out.string() + " 2> " +
                                (dir / "ngspice.err").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << "ngspice failed on\n" << netlist;
    return out;
}

// Every column the netlist prints, run as saved.
inline std::map<std::string, std::vector<double>> ngspiceColumnsAsSaved(
    const std::string& netlist, const std::filesystem::path& dir) {
    std::ifstream printed(ngspiceRun(netlist, dir));
    return printedColumns(printed);
}

// What the saved netlist prints at node "out".
inline PrintedAc ngspiceAsSaved(const std::string& netlist, const std::filesystem::path& dir) {
    auto columns = ngspiceColumnsAsSaved(netlist, dir);
    PrintedAc ac{columns["frequency"], columns["vm(out)"], columns["vp(out)"]};
    EXPECT_EQ(ac.phaseRad.size(), ac.magnitude.size());
    EXPECT_EQ(ac.frequencies.size(), ac.magnitude.size());
    const std::size_t rows =
        std::min({ac.frequencies.size(), ac.magnitude.size(), ac.phaseRad.size()});
    ac.frequencies.resize(rows);
    ac.magnitude.resize(rows);
    ac.phaseRad.resize(rows);
    return ac;
}

// What a saved noise netlist prints: the densities at each frequency, and
// the sums over the sweep by the names its last `.print noise` line asks
// for ("onoise_total", "onoise_total_r5" ...). The printed tables cut those
// names to their columns' width, so the sums are read in the order asked.
struct PrintedNoise {
    std::vector<double> frequencies;
    std::vector<double> outputDensity;  // V/sqrt(Hz)
    std::vector<double> inputDensity;
    std::map<std::string, double> totals;  // V
};

inline PrintedNoise ngspiceNoiseAsSaved(const std::string& netlist,
                                        const std::filesystem::path& dir) {
    const std::filesystem::path out = ngspiceRun(netlist, dir);
    std::ifstream printed(out);
    auto columns = printedColumns(printed);
    PrintedNoise noise{
        columns["frequency"], columns["onoise_spectrum"], columns["inoise_spectrum"], {}};
    EXPECT_EQ(noise.frequencies.size(), noise.outputDensity.size());
    std::vector<std::string> names;
    std::istringstream lines(netlist);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".print noise onoise_total")) {
            std::istringstream fields(line.substr(std::string(".print noise").size()));
            names.assign(std::istream_iterator<std::string>(fields), {});
        }
    }
    std::ifstream again(out);
    bool integrated = false;
    std::size_t next = 0;
    for (std::string line; std::getline(again, line);) {
        integrated = line.find("Integrated Noise") != std::string::npos ||
                     (integrated && line.find("Noise Spectral") == std::string::npos);
        std::istringstream fields(line);
        std::string index;
        fields >> index;
        if (!integrated || index != "0") {
            continue;
        }
        for (double value = 0; next < names.size() && fields >> value; ++next) {
            noise.totals[names[next]] = value;
        }
    }
    EXPECT_EQ(next, names.size()) << "ngspice printed fewer sums than the netlist asks for";
    return noise;
}

// The frequencies of the sweep's points to the last bit rather than their
// seven printed digits, which the phase of a high Q would feel; each checked
// against the printed one. ngspice spreads a decade sweep's whole steps
// evenly from start to stop, in the log, so that its last point is the stop.
inline std::vector<double> sweepFrequencies(const SpiceSweep& sweep,
                                            const std::vector<double>& printed) {
    std::vector<double> f;
    const auto steps = static_cast<double>(printed.size() - 1);
    for (std::size_t p = 0; p < printed.size(); ++p) {
        f.push_back(sweep.startHz *
                    std::pow(sweep.stopHz / sweep.startHz, static_cast<double>(p) / steps));
        EXPECT_NEAR(printed[p] / f.back(), 1, 1e-6);
    }
    return f;
}

inline std::vector<double> sweepFrequencies(const SpiceSweep& sweep, const PrintedAc& ac) {
    return sweepFrequencies(sweep, ac.frequencies);
}

}  // namespace tessaron::testing
