// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <string>

namespace tessaron {

// What the command line asks for before any window is made: "--help" and
// "--version" are answered on standard output without a display; anything
// else is left to Qt and the window, which opens the design named.
struct CommandLine {
    bool startWindow = true;
    std::string answer;  // what to print instead, when not
};

CommandLine readCommandLine(std::span<char* const> arguments);

// The design to open at start: the first argument after the program's name
// that is no option, once Qt has taken its own out; empty where none is.
QString designArgument(const QStringList& arguments);

}  // namespace tessaron
