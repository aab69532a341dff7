// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>

namespace tessaron {

// What the command line asks for before any window is made: "--help" and
// "--version" are answered on standard output without a display; anything
// else is left to Qt and the window.
struct CommandLine {
    bool startWindow = true;
    std::string answer;  // what to print instead, when not
};

CommandLine readCommandLine(std::span<char* const> arguments);

}  // namespace tessaron
