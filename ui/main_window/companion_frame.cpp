// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/companion_frame.h"

#include <QEvent>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "ui/main_window/program_commands.h"
#include "ui/settings/kept_settings.h"

namespace tessaron {
namespace {

// Keeps the companion's geometry under its name whenever it is hidden:
// closed, minimised, or put away with the main window.
class GeometryKeeper : public QObject {
  public:
    GeometryKeeper(QWidget& companion, QString name)
        : QObject(&companion), companion_(companion), name_(std::move(name)) {
        companion.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &companion_ && event->type() == QEvent::Hide) {
            keepGeometry(name_, companion_.saveGeometry());
        }
        return false;
    }

  private:
    QWidget& companion_;
    QString name_;
};

}  // namespace

QRect besideMainWindow(const QRect& main, const QSize& size, const QRect& available) {
    int x = main.right() + 1;
    if (x + size.width() - 1 > available.right()) {
        x = main.left() - size.width();
        if (x < available.left()) {
            // No room either side: the side with more of it.
            x = available.right() - main.right() >= main.left() - available.left()
                    ? available.right() - size.width() + 1
                    : available.left();
        }
    }
    const int lowest = std::max(available.top(), available.bottom() - size.height() + 1);
    const int y = std::clamp(main.top(), available.top(), lowest);
    return {QPoint(std::max(x, available.left()), y), size};
}

void frameCompanion(QWidget& companion, const QWidget& mainWindow, const QString& name) {
    auto* escape = new QShortcut(commandLook(Command::CloseCompanion).keys, &companion);
    QObject::connect(escape, &QShortcut::activated, &companion, &QWidget::close);
    new GeometryKeeper(companion, name);
    if (companion.restoreGeometry(keptGeometry(name))) {
        return;
    }

    const QScreen* screen = mainWindow.screen();
    if (screen == nullptr)
        return;
    // Its size as it will be shown: its own, or the one its contents ask for.
    if (!companion.testAttribute(Qt::WA_Resized)) {
        companion.adjustSize();
    }
    // The frame's size as the window manager draws it is known only once
    // shown, so the companion's own geometry stands beside the main window's
    // frame.
    companion.move(
        besideMainWindow(mainWindow.frameGeometry(), companion.size(), screen->availableGeometry())
            .topLeft());
}

}  // namespace tessaron
