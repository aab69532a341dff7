// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tab_feed/followed_design.h"

#include "studies/paper/design_file_name.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {

std::optional<DesignPathStudy> followedPath(const TabFeed& feed, TopologyKind topology) {
    const TabDocument& document = feed.document(topology);
    if (!companionsFollowPath(document.designPath)) {
        return std::nullopt;
    }
    return studyDesignPath(document.designPath, topology, document.method, document.fields,
                           feed.decimalSeparator(), document.build.series);
}

QString companionFileStem(const TabFeed& feed, TopologyKind topology) {
    if (const auto path = followedPath(feed, topology); path && path->designed()) {
        return QString::fromStdString(path->fileStem);
    }
    const TabDesign* design = feed.lastDesign(topology);
    return design ? QString::fromStdString(designFileStem(designSummary(*design)))
                  : QStringLiteral("design");
}

bool changesFollowedDesign(const TabDocument& document, DocumentParts parts) {
    if (parts.has(DocumentPart::DesignPath)) {
        return true;
    }
    return companionsFollowPath(document.designPath) &&
           (parts.has(DocumentPart::Fields) || parts.has(DocumentPart::Choices) ||
            parts.has(DocumentPart::Build));
}

}  // namespace tessaron
