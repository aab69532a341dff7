// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace tessaron {

// A recent design's item in "Open Recent Design": its file's name with its
// folder beside it, so that two designs of one name can be told apart. The
// folder starts with "~" within the `home` folder and, when long, keeps its
// first and last folders around an ellipsis; an "&" is doubled, so that the
// menu shows it rather than making a mnemonic of it.
QString recentDesignText(const QString& path, const QString& home);

}  // namespace tessaron
