// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "document/tab_edit.h"
#include "engine/topologies.h"
#include "ui/tab_feed/tab_design.h"

class QUndoStack;

namespace tessaron {
struct DesignPathStudy;
}

namespace tessaron {

// Whether an edit is a field being typed: its keystrokes fold into one step
// of the undo stack until the field is left or confirmed (endTyping).
enum class Typing { No, Yes };

// What the windows read of the main window's tabs and the one place a tab's
// document changes: each tab's document as the user has it now, with the
// undo stack of its edits, its last "Calc", the locale's decimal separator
// the reports are written with, and signals when a document changes and
// when a "Calc" ends. The windows depend on this, never on each other.
class TabFeed : public QObject {
    Q_OBJECT

  public:
    TabFeed();
    ~TabFeed() override;

    // The tab's last "Calc", completed or stopped; null before its first.
    const TabDesign* lastDesign(TopologyKind topology) const;
    const std::string& decimalSeparator() const { return decimalSeparator_; }
    const TabDocument& document(TopologyKind topology) const { return documents_.of(topology); }
    const DesignDocument& documents() const { return documents_; }
    // The design path's study of the tab's document as it stands, made once
    // for each change of what it reads (the path's texts, the tab's fields
    // and method, the Build choices' series, the separator) and shared by
    // every window that shows or follows it. A fault of the study is its
    // failure, in words.
    std::shared_ptr<const DesignPathStudy> pathStudy(TopologyKind topology) const;

    // An edit of the user's: checked, applied, kept on the tab's undo stack,
    // and every window that follows the tab told what changed
    // (documentChanged) before this returns. An edit that changes nothing
    // is dropped; one the document cannot take is refused (editRefused), and
    // the windows show the document as it stands.
    void edit(TopologyKind topology, TabEdit edit, Typing typing = Typing::No);
    // The field being typed was left or confirmed: the next keystroke starts
    // a step of its own.
    void endTyping(TopologyKind topology);
    // A design opened: every tab's editable groups replaced, one step of its
    // undo stack each.
    void open(const DesignDocument& documents);
    // The documents the program starts with (what it kept between starts),
    // before any window shows them: not an edit, and not undone.
    void startWith(const DesignDocument& documents);
    // Whether the tab's last "Calc" completed: the "Calc"'s to say, not undone.
    void setCalculated(TopologyKind topology, bool calculated);
    QUndoStack& undoStack(TopologyKind topology) const;

    // For the window: a "Calc" of the tab starts and is recorded in the
    // returned record; it ends with finish(), after its error box if it stopped.
    TabDesign& start(const TabDesign& design);
    void finish(TopologyKind topology, const std::optional<QString>& stopReason);
    // The separator the locale has now; a new one is told to the windows.
    void setDecimalSeparator(std::string separator);

  Q_SIGNALS:
    // A "Calc" of the tab begins: what a window still computes for the
    // last design is of no use any more.
    void designStarting(tessaron::TopologyKind topology);
    void designFinished(tessaron::TopologyKind topology);
    // The tab's document changed in `parts`, by an edit, its undo or redo,
    // a design opened, or a "Calc".
    void documentChanged(tessaron::TopologyKind topology, tessaron::DocumentParts parts);
    // The locale's decimal separator changed: every figure a window reads or
    // writes reads or is written anew with it.
    void decimalSeparatorChanged();
    // An edit was refused, and why.
    void editRefused(tessaron::TopologyKind topology, const QString& why);

  private:
    class EditCommand;
    // Applies `edit` by swapping it in (see swapEdit) and says what changed.
    void swapIn(TopologyKind topology, TabEdit& edit);

    // A study and what it was made of.
    struct PathMemo {
        DesignPathTexts texts;
        FieldTexts fields;
        int method = 0;
        SeriesChoice series;
        std::string separator;
        std::shared_ptr<const DesignPathStudy> study;
    };

    DesignDocument documents_;
    mutable std::array<PathMemo, Topologies::size> pathMemos_;
    std::array<std::unique_ptr<QUndoStack>, Topologies::size> undoStacks_;
    // Counts the fields left: keystrokes fold only within one typing.
    std::array<unsigned, Topologies::size> typings_{};
    std::array<std::optional<TabDesign>, Topologies::size> designs_;
    std::string decimalSeparator_ = ".";
};

}  // namespace tessaron

Q_DECLARE_METATYPE(tessaron::DocumentParts)
