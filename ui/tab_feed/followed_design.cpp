// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tab_feed/followed_design.h"

#include "studies/paper/design_file_name.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {

// Decides which design a tab's companion windows follow and when that design changes. The path
// study is returned only where the document's path settings say the companions follow it. The file
// stem prefers that study's stem and otherwise falls back to the last Calc's summary. The change
// test picks the document parts that matter in each case.
std::shared_ptr<const DesignPathStudy> followedPath(const TabFeed& feed, TopologyKind topology) {
    if (!companionsFollowPath(feed.document(topology).designPath)) {
        return nullptr;
    }
    return feed.pathStudy(topology);
}

QString companionFileStem(const TabFeed& feed, TopologyKind topology) {
    if (const auto path = followedPath(feed, topology); path && path->designed()) {
        return QString::fromStdString(path->fileStem);
    }
    const TabDesign* design = feed.lastDesign(topology);
    return design ? QString::fromStdString(designFileStem(designSummary(*design)))
                  : QStringLiteral("design");
}

bool changesFollowedDesign(const TabDocument& document, DocumentParts parts, bool followedPath) {
    if (!companionsFollowPath(document.designPath)) {
        // Companions follow the last Calc here, so only a path edit counts, and only when they
        // followed the path at their last showing.
        return followedPath && parts.has(DocumentPart::DesignPath);
    }
    return parts.has(DocumentPart::DesignPath) || parts.has(DocumentPart::Fields) ||
           parts.has(DocumentPart::Choices) || parts.has(DocumentPart::Build);
}

}  // namespace tessaron
