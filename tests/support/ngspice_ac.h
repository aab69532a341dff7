// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
// printed on its standard output (its standard error beside it,
// ngspiceErrorsPath).
inline std::filesystem::path ngspiceErrorsPath(const std::filesystem::path& dir) {
    return dir / "ngspice.err";
}

inline std::filesystem::path ngspiceRun(const std::string& netlist,
                                        const std::filesystem::path& dir) {
    const std::filesystem::path cir = dir / "design.cir";
    const std::filesystem::path out = dir / "ngspice.out";
    std::ofstream(cir, std::ios::binary) << netlist;
    // No precision options: the AC and noise analyses are one linear solve
    // per frequency, which no iteration tolerance touches.
    // Its warnings apart: they would break into the printed rows.
    const std::string command = "ngspice -b " + cir.string() + " > " + out.string() + " 2> " +
                                ngspiceErrorsPath(dir).string();
    EXPECT_EQ(std::system(command.c_str()), 0) << "ngspice failed on\n" << netlist;
    return out;
}

// The lines of the last run's whole output, standard output and error
// alike, in which ngspice complains: a warning, an error, a name it cannot
// parse or find, a vector not available, a line ignored, a run aborted, and
// any note but the one every run prints about the compatibility mode.
inline std::vector<std::string> ngspiceComplaints(const std::filesystem::path& dir) {
    static const std::vector<std::string> kWords = {
        "warning",      "error",     "can't",     "cannot", "not available",
        "ignored",      "unknown",   "not found", "abort",  "fatal",
        "zero length",  "undefined", "illegal",   "syntax", "no such",
        "unrecognized", "too many",  "too few",   "failed", "singular"};
    static const std::vector<std::string> kNotFinite = {"nan", "-nan", "inf", "-inf", "+inf"};
    std::vector<std::string> complaints;
    for (const std::filesystem::path& file : {dir / "ngspice.out", ngspiceErrorsPath(dir)}) {
        std::ifstream printed(file);
        for (std::string line; std::getline(printed, line);) {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const bool note = lower.find("note:") != std::string::npos &&
                              lower != "note: no compatibility mode selected!";
            const bool word = std::any_of(kWords.begin(), kWords.end(), [&](const std::string& w) {
                return lower.find(w) != std::string::npos;
            });
            std::istringstream tokens(lower);
            const bool notFinite = std::any_of(
                std::istream_iterator<std::string>(tokens), {}, [](const std::string& token) {
                    return std::find(kNotFinite.begin(), kNotFinite.end(), token) !=
                           kNotFinite.end();
                });
            if (note || word || notFinite) {
                complaints.push_back(line);
            }
        }
    }
    return complaints;
}

// Every column head of what ngspice printed, as often as it was printed:
// a table's pages repeat theirs.
inline std::vector<std::string> printedHeads(std::istream& printed) {
    std::vector<std::string> heads;
    for (std::string line; std::getline(printed, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Index") {
            heads.insert(heads.end(), std::istream_iterator<std::string>(fields), {});
        }
    }
    return heads;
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
// the sums over the sweep, each in a column of its own, the whole
// ("onoise_total") and each source's ("r5", "u2_en" ...), with every column
// head as often as it was printed.
struct PrintedNoise {
    std::vector<double> frequencies;
    std::vector<double> outputDensity;  // V/sqrt(Hz)
    std::vector<double> inputDensity;
    std::map<std::string, double> totals;  // V
    std::vector<std::string> heads;
};

inline PrintedNoise ngspiceNoiseAsSaved(const std::string& netlist,
                                        const std::filesystem::path& dir) {
    const std::filesystem::path out = ngspiceRun(netlist, dir);
    std::ifstream printed(out);
    auto columns = printedColumns(printed);
    PrintedNoise noise{
        columns["frequency"], columns["onoise_spectrum"], columns["inoise_spectrum"], {}, {}};
    EXPECT_EQ(noise.frequencies.size(), noise.outputDensity.size());
    for (const auto& [name, column] : columns) {
        if (name != "frequency" && name != "onoise_spectrum" && name != "inoise_spectrum") {
            EXPECT_EQ(column.size(), 1u) << name << " is not a sum over the sweep";
            noise.totals[name] = column.empty() ? 0 : column.front();
        }
    }
    std::ifstream again(out);
    noise.heads = printedHeads(again);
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
