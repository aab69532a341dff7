// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/companion_frame.h"

#include <QEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "ui/charts/window_fit.h"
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

// Keeps the companion's frame within its screen's available area whenever
// it is shown, resized or moved, and grows it, within that area, where its
// controls come to need more room than it has at their least (a longer
// summary): they scroll only where the screen has no more room to give.
class ScreenKeeper : public QObject {
  public:
    explicit ScreenKeeper(QWidget& companion) : QObject(&companion), companion_(companion) {
        companion.installEventFilter(this);
        if (QWidget* content = companion.findChild<QWidget*>("WindowContent")) {
            content->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (keeping_ || !companion_.isVisible()) {
            return false;
        }
        // A window manager frames and places a window after it is shown:
        // it moves then.
        if (watched == &companion_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
             event->type() == QEvent::Move || event->type() == QEvent::ActivationChange)) {
            keepWithinScreen();
            if (event->type() == QEvent::Show) {
                // The frame's size comes from the manager in its own time,
                // with no event to the window: looked at again meanwhile.
                for (const int milliseconds : {100, 400, 1000}) {
                    QTimer::singleShot(milliseconds, this, [this] {
                        if (companion_.isVisible()) {
                            keepWithinScreen();
                        }
                    });
                }
            }
        } else if (watched != &companion_ && event->type() == QEvent::LayoutRequest) {
            QMetaObject::invokeMethod(
                this, [this] { growToContent(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void growToContent() {
        const QScreen* screen = companion_.screen();
        if (screen == nullptr || !companion_.isVisible()) {
            return;
        }
        const QSize missing = missingRoom(companion_);
        if (missing.width() == 0 && missing.height() == 0) {
            return;
        }
        const QRect frame = companion_.frameGeometry();
        const QMargins around(companion_.geometry().left() - frame.left(),
                              companion_.geometry().top() - frame.top(),
                              frame.right() - companion_.geometry().right(),
                              frame.bottom() - companion_.geometry().bottom());
        const QSize grown =
            firstSize(companion_.size() + missing, screen->availableGeometry(), around)
                .expandedTo(companion_.size());
        if (grown != companion_.size()) {
            companion_.resize(grown);
        }
    }

    void keepWithinScreen() {
        const QScreen* screen = companion_.screen();
        if (screen == nullptr) {
            return;
        }
        const QRect frame = companion_.frameGeometry();
        const QRect within = withinScreen(frame, screen->availableGeometry());
        if (within == frame) {
            return;
        }
        keeping_ = true;
        companion_.resize(companion_.size() - (frame.size() - within.size()));
        companion_.move(companion_.pos() + (within.topLeft() - frame.topLeft()));
        keeping_ = false;
    }

    QWidget& companion_;
    bool keeping_ = false;
};

}  // namespace

QSize firstSize(const QSize& preferred, const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    return preferred.boundedTo(room).expandedTo(QSize(1, 1));
}

QRect withinScreen(const QRect& frame, const QRect& available) {
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.left(), available.left(), available.right() - size.width() + 1);
    const int y = std::clamp(frame.top(), available.top(), available.bottom() - size.height() + 1);
    return {QPoint(x, y), size};
}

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
    new ScreenKeeper(companion);
    if (companion.restoreGeometry(keptGeometry(name))) {
        return;
    }

    const QScreen* screen = mainWindow.screen();
    if (screen == nullptr)
        return;
    // The frame the window manager draws is known only once a window is
    // shown: the main window's stands for the companion's.
    const QMargins frame(mainWindow.geometry().left() - mainWindow.frameGeometry().left(),
                         mainWindow.geometry().top() - mainWindow.frameGeometry().top(),
                         mainWindow.frameGeometry().right() - mainWindow.geometry().right(),
                         mainWindow.frameGeometry().bottom() - mainWindow.geometry().bottom());
    const QRect available = screen->availableGeometry();
    companion.resize(firstSize(preferredSize(companion), available, frame));
    const QRect beside =
        besideMainWindow(mainWindow.frameGeometry(), companion.size().grownBy(frame), available);
    companion.move(beside.topLeft());
}

}  // namespace tessaron
