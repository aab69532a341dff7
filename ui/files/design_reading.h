// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <variant>

#include "document/tab_document.h"

namespace tessaron {

// The documents of the design file at `path`, or the error box's text naming
// the file and why it holds none: it cannot be read, or the reader refuses it.
std::variant<DesignDocument, QString> readDesignAt(const QString& path);

}  // namespace tessaron
