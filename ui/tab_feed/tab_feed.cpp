// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tab_feed/tab_feed.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <exception>

#include "studies/design_path/design_path_study.h"

namespace tessaron {
namespace {

// Keeps each tab's document, undo stack, study memo, typing count and last Calc in arrays indexed
// by the topology's enum value. Every edit goes through edit(), which drops no-ops, refuses what
// editProblem finds and otherwise pushes an EditCommand. The stack runs its redo on push, swapping
// the edit into the document and emitting documentChanged. pathStudy keeps one study per tab,
// remade only when an input it reads changes.
std::size_t indexOf(TopologyKind topology) {
    return static_cast<std::size_t>(topology);
}

}  // namespace

// One step of a tab's undo stack: the edit, which holds what it replaced
// once done, so that undo and redo both swap it in.
class TabFeed::EditCommand : public QUndoCommand {
  public:
    EditCommand(TabFeed& feed, TopologyKind topology, TabEdit edit, std::optional<unsigned> typing)
        : QUndoCommand(QString::fromStdString(edit.what)),
          feed_(feed),
          topology_(topology),
          edit_(std::move(edit)),
          typing_(typing) {}

    void redo() override { feed_.swapIn(topology_, edit_); }
    void undo() override {
        // Typing after an undo is a step of its own, not part of the one undone.
        feed_.endTyping(topology_);
        feed_.swapIn(topology_, edit_);
    }
    // QUndoStack offers only commands of equal id to mergeWith, and never one of id -1, so only
    // typed edits can fold.
    int id() const override { return typing_ ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        auto* later = static_cast<const EditCommand*>(other);
        // After endTyping the count differs, so the next keystroke starts a new step even in the
        // same field.
        if (later->typing_ != typing_ || later->edit_.what != edit_.what) {
            return false;
        }
        foldEdit(edit_, TabEdit(later->edit_));
        // A field typed back to what it held is no step at all.
        setObsolete(!changedBy(feed_.document(topology_), edit_).any());
        return true;
    }

  private:
    TabFeed& feed_;
    TopologyKind topology_;
    TabEdit edit_;
    // The typing it belongs to; none for an edit that is a step of its own.
    std::optional<unsigned> typing_;
};

std::shared_ptr<const DesignPathStudy> TabFeed::pathStudy(TopologyKind topology) const {
    const TabDocument& document = documents_.of(topology);
    PathMemo& memo = pathMemos_.at(indexOf(topology));
    if (memo.study && memo.texts == document.designPath && memo.fields == document.fields &&
        memo.method == document.method && memo.series == document.build.series &&
        memo.separator == decimalSeparator_) {
        return memo.study;
    }
    // A fresh study is made rather than overwriting the old one, because windows may still hold
    // the shared pointer to it.
    auto study = std::make_shared<DesignPathStudy>();
    try {
        *study = studyDesignPath(document.designPath, topology, document.method, document.fields,
                                 decimalSeparator_, document.build.series);
    } catch (const std::exception& fault) {
        *study = DesignPathStudy{};
        study->failure = std::string("Cannot make the design: ") + fault.what();
    }
    // The memo is stored for a failed study too, so the same inputs return that failure without
    // running the study again.
    memo = {document.designPath,   document.fields,   document.method,
            document.build.series, decimalSeparator_, study};
    return study;
}

TabFeed::TabFeed() {
    // Registered so DocumentParts can be carried by queued signal connections.
    qRegisterMetaType<DocumentParts>();
    for (auto& stack : undoStacks_) {
        stack = std::make_unique<QUndoStack>();
    }
}

TabFeed::~TabFeed() = default;

const TabDesign* TabFeed::lastDesign(TopologyKind topology) const {
    const std::optional<TabDesign>& design = designs_.at(indexOf(topology));
    return design ? &*design : nullptr;
}

void TabFeed::edit(TopologyKind topology, TabEdit edit, Typing typing) {
    const TabDocument& document = documents_.of(topology);
    // A no-op is dropped before it is checked, so it pushes no step and emits nothing.
    if (!changedBy(document, edit).any()) {
        return;
    }
    if (const std::optional<Finding> problem = editProblem(document, topology, edit)) {
        Q_EMIT editRefused(topology, QString::fromStdString(problem->message));
        // All editable parts are announced, so a window already showing the refused value redraws
        // the document as it stands.
        Q_EMIT documentChanged(topology, kEditableParts);
        return;
    }
    const std::optional<unsigned> typed =
        typing == Typing::Yes ? std::optional(typings_.at(indexOf(topology))) : std::nullopt;
    // The stack does the edit (redo) as it takes it.
    undoStack(topology).push(new EditCommand(*this, topology, std::move(edit), typed));
}

void TabFeed::endTyping(TopologyKind topology) {
    ++typings_.at(indexOf(topology));
}

void TabFeed::open(const DesignDocument& documents) {
    // Tabs map to topologies by position, so the document's tab order must match the enum's order.
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const auto topology = static_cast<TopologyKind>(i);
        endTyping(topology);
        edit(topology, replacingWith(documents.tabs[i], "Open Design"));
    }
}

void TabFeed::startWith(const DesignDocument& documents) {
    // No signal and no undo step, so this must run before any window reads the documents.
    documents_ = documents;
}

void TabFeed::setCalculated(TopologyKind topology, bool calculated) {
    bool& flag = documents_.of(topology).calculated;
    // Emitting only on a real change keeps a repeated result silent.
    if (flag != calculated) {
        flag = calculated;
        Q_EMIT documentChanged(topology, DocumentPart::Calculated);
    }
}

void TabFeed::setDecimalSeparator(std::string separator) {
    if (separator != decimalSeparator_) {
        decimalSeparator_ = std::move(separator);
        Q_EMIT decimalSeparatorChanged();
    }
}

QUndoStack& TabFeed::undoStack(TopologyKind topology) const {
    return *undoStacks_.at(indexOf(topology));
}

void TabFeed::swapIn(TopologyKind topology, TabEdit& edit) {
    const DocumentParts changed = swapEdit(documents_.of(topology), edit);
    if (changed.any()) {
        Q_EMIT documentChanged(topology, changed);
    }
}

TabDesign& TabFeed::start(const TabDesign& design) {
    Q_EMIT designStarting(design.topology);
    // emplace replaces the tab's earlier record, and the returned reference stays valid until the
    // next start of that tab.
    return designs_.at(indexOf(design.topology)).emplace(design);
}

void TabFeed::finish(TopologyKind topology, const std::optional<QString>& stopReason) {
    std::optional<TabDesign>& design = designs_.at(indexOf(topology));
    // A stop reason is kept only when a record exists; finish still emits designFinished without
    // one.
    if (design && stopReason) {
        design->stopReason = *stopReason;
    }
    Q_EMIT designFinished(topology);
}

}  // namespace tessaron
