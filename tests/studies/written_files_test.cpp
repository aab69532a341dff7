// SPDX-License-Identifier: GPL-3.0-or-later

// No file the program writes holds "inf" or "nan": every writer handed a
// number that is not finite, or figures that make one, refuses in words.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "studies/circuit/spice_netlist.h"
#include "studies/paper/parts_list.h"
#include "studies/paper/scene_svg.h"
#include "studies/text/printed_text.h"
#include "tests/support/non_finite_text.h"

namespace tessaron {
namespace {

// The two values that are not finite. The refused cases put one of them into a single field and
// leave every other figure finite.
const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Butterworth order 2, multiple-feedback, 10 kOhm at 1 kHz.
const std::vector<double> kStage = {1e4, 1e4, 1e4, 3.3761872303464251e-08, 7.5026336462937636e-09};
// This is a finite sweep shared by every netlist case. Only the "the sweep" case swaps its stop
// for infinity.
const SpiceSweep kSweep{10, 1e5, 10};

// What a writer gave: the file's text, or its refusal in words.
struct Outcome {
    // This is left empty when the writer refused. refusal is left empty when it wrote. expectEach
    // checks that exactly one of the two is filled.
    std::string text;
    std::string refusal;
};

// A writer can refuse in two ways: it returns a NetlistRefusal, or it throws UnwritableNumber.
// Both become the same Outcome here. Any other exception escapes and fails the test.
Outcome outcomeOf(const std::function<std::variant<std::string, NetlistRefusal>()>& write) {
    try {
        const auto written = write();
        if (const auto* refusal = std::get_if<NetlistRefusal>(&written)) {
            return {{}, refusal->reason};
        }
        // get_if found no refusal, so the variant holds the string and std::get cannot throw here.
        return {std::get<std::string>(written), {}};
    } catch (const UnwritableNumber& unwritable) {
        return {{}, unwritable.what()};
    }
}

// The values are taken by value, so a case can pass a changed copy of kStage.
std::variant<std::string, NetlistRefusal> acNetlist(std::vector<double> values,
                                                    const CircuitModel& model,
                                                    const SpiceSweep& sweep) {
    return spiceNetlist(kindOf<MultipleFeedback>, values, model, sweep);
}

std::variant<std::string, NetlistRefusal> noiseNetlist(const OpAmpNoise& noise, double celsius) {
    // The stage, the empty argument and the sweep are fixed. Only the noise figures and the
    // temperature differ from case to case.
    return spiceNoiseNetlist(kindOf<MultipleFeedback>, kStage, {}, noise, celsius, kSweep);
}

// Loaded sections with source and load resistances in ohms. The termination cases spoil only one
// of these two.
CircuitModel terminated(double sourceOhms, double loadOhms) {
    CircuitModel model;
    model.loadedSections = true;
    model.termination = {sourceOhms, loadOhms};
    return model;
}

// A real op-amp with GBW in Hz, DC gain in dB and input capacitance in pF, in that order.
CircuitModel realOpAmp(double gbwHz, double dcGainDb, double inputPf) {
    CircuitModel model;
    model.opAmp = {OpAmpKind::Real, gbwHz, dcGainDb, inputPf};
    return model;
}

std::variant<std::string, NetlistRefusal> partsListWith(std::optional<double> value,
                                                        std::optional<double> tolerance) {
    // Only value and tolerance vary. The designator, text and series stay fixed, so a refusal can
    // come only from these two numbers.
    const PartsListRow row{{"R1"},   DesignatorKind::Resistor, "10 kΩ", value, Series::E24,
                           tolerance};
    return partsListCsv(std::vector<PartsListRow>{row});
}

std::variant<std::string, NetlistRefusal> svgWith(const Point& junction, double fontSize) {
    Scene scene;
    scene.junctions.push_back(junction);
    // The bounds and pitch are finite, so only the junction or the font size can make a case
    // refuse.
    scene.bounds = {0, 0, 100, 100};
    scene.pitch = 10;
    return sceneSvg(scene, {"sans-serif", fontSize});
}

enum class Written { Whole, Refused };

// Each case writes its file whole or refuses it in words, as `written` says,
// and neither the file nor the refusal holds "inf" or "nan".
template <class Cases>
void expectEach(const Cases& cases, Written written) {
    for (const auto& c : cases) {
        // Names the case in every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        const Outcome outcome = outcomeOf(c.write);
        const bool refused = written == Written::Refused;
        EXPECT_EQ(outcome.text.empty(), refused);
        EXPECT_EQ(outcome.refusal.empty(), !refused);
        const std::string& said = refused ? outcome.refusal : outcome.text;
        // This also checks the refusal's own words. A refusal that quoted the bad number as "inf"
        // or "nan" would fail here.
        EXPECT_FALSE(testing::holdsNonFiniteNumber(said)) << said;
    }
}

TEST(WrittenFiles, ANumberThatIsNotFiniteIsRefusedInWordsByEveryWriter) {
    // A copy of kStage whose second part is infinite. The lambda captures it by reference, and it
    // lives until expectEach returns.
    std::vector<double> infinitePart = kStage;
    infinitePart[1] = kInf;
    const struct {
        const char* name;
        std::function<std::variant<std::string, NetlistRefusal>()> write;
    } cases[] = {
        {"a number alone",
         [] {
             // Wraps the bare number writer in the writers' result type, so it passes through the
             // same outcomeOf.
             return std::variant<std::string, NetlistRefusal>(
                 writtenNumber(kNan, std::chars_format::general));
         }},
        {"AC netlist, a part", [&] { return acNetlist(infinitePart, {}, kSweep); }},
        {"AC netlist, the sweep",
         [] {
             return acNetlist(kStage, {}, {10, kInf, 10});
         }},
        {"AC netlist, the source", [] { return acNetlist(kStage, terminated(kInf, 1e3), kSweep); }},
        {"AC netlist, the load", [] { return acNetlist(kStage, terminated(50, kNan), kSweep); }},
        {"AC netlist, the GBW", [] { return acNetlist(kStage, realOpAmp(kInf, 100, 0), kSweep); }},
        {"AC netlist, the input capacitance",
         [] { return acNetlist(kStage, realOpAmp(1e6, 100, kInf), kSweep); }},
        {"noise netlist, the temperature", [] { return noiseNetlist({}, kNan); }},
        {"noise netlist, en",
         [] {
             // The first noise figure is en; here it is infinite and the other three are left
             // empty.
             return noiseNetlist({kInf, {}, {}, {}}, 25);
         }},
        {"noise netlist, in's corner",
         [] {
             // The third figure is in and the fourth is in's corner; only the corner is not
             // finite.
             return noiseNetlist({{}, {}, 1e-12, kNan}, 25);
         }},
        // Each figure finite, what the file needs from them not.
        {"noise netlist, en too large this near absolute zero",
         [] {
             // -273.1499999 °C is 1e-7 K above absolute zero. The finite test writes this same
             // temperature with en 8e-9, so the refusal comes from en of 1e300.
             return noiseNetlist({1e300, {}, {}, {}}, -273.1499999);
         }},
        {"noise netlist, in's corner too high for the temperature",
         [] {
             // The corner and the temperature are each 1e300, which is finite, so only what the
             // file needs from them together can make this refuse.
             return noiseNetlist({{}, {}, 1e-12, 1e300}, 1e300);
         }},
        {"parts list, a value", [] { return partsListWith(kInf, 0.01); }},
        {"parts list, a tolerance", [] { return partsListWith(1e4, kNan); }},
        {"schematic, a point",
         [] {
             // The junction's x is infinite; its y and the font size are finite.
             return svgWith({kInf, 10}, 12);
         }},
        {"schematic, the font size",
         [] {
             return svgWith({10, 10}, kNan);
         }},
    };
    // Every case must give a refusal in words and no file.
    expectEach(cases, Written::Refused);
}

// The same writers with every number finite write their files, with no
// "inf" or "nan" in them: the refusals above are the numbers', not the
// writers'.
TEST(WrittenFiles, FiniteNumbersAreWritten) {
    const struct {
        const char* name;
        std::function<std::variant<std::string, NetlistRefusal>()> write;
    } cases[] = {
        {"AC netlist", [] { return acNetlist(kStage, terminated(50, 1e3), kSweep); }},
        {"AC netlist, a real op-amp",
         [] { return acNetlist(kStage, realOpAmp(1e6, 100, 5), kSweep); }},
        {"noise netlist",
         [] {
             // The same noise fields as the refused cases, all filled and finite.
             return noiseNetlist({8e-9, 100, 1e-12, 300}, 25);
         }},
        {"noise netlist near absolute zero",
         [] {
             return noiseNetlist({8e-9, 100, 1e-12, 300}, -273.1499999);
         }},
        {"parts list", [] { return partsListWith(1e4, 0.01); }},
        {"schematic",
         [] {
             return svgWith({10, 10}, 12);
         }},
    };
    // Every case must give a whole file and no refusal.
    expectEach(cases, Written::Whole);
}

}  // namespace
}  // namespace tessaron
