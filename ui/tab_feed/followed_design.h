// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <memory>

#include "document/tab_edit.h"
#include "engine/topologies.h"
#include "studies/design_path/design_path_study.h"

namespace tessaron {

class TabFeed;

// The design path's study where the tab's companion windows follow it (its
// "Companions follow" is "this design"), of the tab's document as it stands
// (TabFeed::pathStudy); null where they follow the tab's last "Calc".
std::shared_ptr<const DesignPathStudy> followedPath(const TabFeed& feed, TopologyKind topology);

// What the files of the design the companions follow are named before
// their suffix: the design path's name for its design, the tab's last
// "Calc"'s for that, "design" before either.
QString companionFileStem(const TabFeed& feed, TopologyKind topology);

// Whether a change of `parts` of the tab's document changes the design a
// window of its companions shows, which followed the design path at its
// last showing where `followedPath`: where they follow the path (or did),
// an edit of the path's fields; where they follow it, the tab's fields and
// method it is sized with and the series its parts are rounded to.
bool changesFollowedDesign(const TabDocument& document, DocumentParts parts, bool followedPath);

}  // namespace tessaron
