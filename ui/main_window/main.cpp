// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <cstdio>
#include <span>

#include "mathlib/fp_guard.h"
#include "ui/main_window/command_line.h"
#include "ui/main_window/form_main.h"
#include "ui/resources/resources.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they need no display.
    const tessaron::CommandLine line =
        tessaron::readCommandLine(std::span(argv, static_cast<std::size_t>(argc)));
    // When the command line asks only for an answer, it is printed to standard output and the
    // program exits with 0, without constructing a QApplication or any window.
    if (!line.startWindow) {
        std::fputs(line.answer.c_str(), stdout);
        return 0;
    }
    tessaron::fp::installTrapSafetyNet();
    QApplication application(argc, argv);
    tessaron::setUpApplication();

    tessaron::TFormMain FormMain;
    FormMain.show();
    if (const QString design = tessaron::designArgument(application.arguments());
        !design.isEmpty()) {
        // openDesignFile shows its own error box on failure and leaves every tab as it was, so its
        // result is not checked here.
        FormMain.openDesignFile(design);
    }
    return application.exec();
}
