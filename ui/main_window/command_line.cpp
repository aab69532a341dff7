// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/command_line.h"

#include <string_view>

namespace tessaron {
namespace {

// Answers help and version from the raw arguments before any window exists. After Qt has taken out
// its own options, it picks the design file to open.
constexpr std::string_view kUsage =
    "Usage: tessaron [OPTION]... [FILE]\n"
    "Design analog low-pass filters and plot their response.\n"
    "FILE, a design saved by Tessaron, is opened at start.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME or -style NAME, are passed on to Qt.\n";

}  // namespace

CommandLine readCommandLine(std::span<char* const> arguments) {
    // Index 0 is the program name. The first help or version option found decides the answer, and
    // later arguments are not looked at.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-h" || argument == "--help")
            return {false, std::string(kUsage)};
        if (argument == "-v" || argument == "--version") {
            // TESSARON_VERSION must be a string literal, since it is joined to the text around it
            // at compile time.
            return {false, "tessaron " TESSARON_VERSION "\n"};
        }
    }
    // The defaults start the window and print nothing.
    return {};
}

QString designArgument(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        // Anything starting with a dash, a lone "-" included, counts as an option and is skipped.
        if (!argument.startsWith('-')) {
            return argument;
        }
    }
    return {};
}

}  // namespace tessaron
