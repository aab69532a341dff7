// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_document.h"

namespace tessaron {

RequirementTexts initialRequirements() {
    return {"1k", "1", "4k", "40", "", ""};
}

}  // namespace tessaron
