// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_edit.h"

#include <utility>

#include "document/design_file.h"

namespace tessaron {
namespace {

// Every group an edit can set: its place in the edit, its place in the
// document and the part it is.
template <class Visit>
void forEachGroup(Visit&& visit) {
    visit(&TabEdit::fields, &TabDocument::fields, DocumentPart::Fields);
    visit(&TabEdit::family, &TabDocument::family, DocumentPart::Choices);
    visit(&TabEdit::order, &TabDocument::order, DocumentPart::Choices);
    visit(&TabEdit::method, &TabDocument::method, DocumentPart::Choices);
    visit(&TabEdit::build, &TabDocument::build, DocumentPart::Build);
    visit(&TabEdit::circuit, &TabDocument::circuit, DocumentPart::Circuit);
    visit(&TabEdit::requirements, &TabDocument::requirements, DocumentPart::Requirements);
    visit(&TabEdit::bench, &TabDocument::bench, DocumentPart::Bench);
    visit(&TabEdit::designPath, &TabDocument::designPath, DocumentPart::DesignPath);
}

}  // namespace

TabEdit replacingWith(const TabDocument& document, std::string what) {
    TabEdit edit{std::move(what)};
    forEachGroup(
        [&](auto inEdit, auto inDocument, DocumentPart) { edit.*inEdit = document.*inDocument; });
    return edit;
}

DocumentParts changedBy(const TabDocument& document, const TabEdit& edit) {
    DocumentParts changed;
    forEachGroup([&](auto inEdit, auto inDocument, DocumentPart part) {
        if ((edit.*inEdit).has_value() && *(edit.*inEdit) != document.*inDocument) {
            changed |= part;
        }
    });
    return changed;
}

std::optional<Finding> editProblem(const TabDocument& document, TopologyKind topology,
                                   const TabEdit& edit) {
    TabDocument edited = document;
    TabEdit applied = edit;
    swapEdit(edited, applied);
    return tabDocumentProblem(edited, topology);
}

DocumentParts swapEdit(TabDocument& document, TabEdit& edit) {
    DocumentParts changed;
    forEachGroup([&](auto inEdit, auto inDocument, DocumentPart part) {
        auto& slot = edit.*inEdit;
        if (slot.has_value()) {
            if (*slot != document.*inDocument) {
                changed |= part;
            }
            std::swap(*slot, document.*inDocument);
        }
    });
    return changed;
}

void foldEdit(TabEdit& earlier, TabEdit&& later) {
    // Each holds what it replaced: the earlier edit's groups are older, and
    // a group only the later one set takes the later one's.
    forEachGroup([&](auto inEdit, auto, DocumentPart) {
        if (!(earlier.*inEdit).has_value()) {
            earlier.*inEdit = std::move(later.*inEdit);
        }
    });
}

}  // namespace tessaron
