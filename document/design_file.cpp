// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/design_file.h"

#include <utility>

#include "document/json_fields.h"
#include "document/tab_fields.h"
#include "studies/paper/design_file_name.h"

namespace tessaron {
namespace {

using namespace json_fields;

// Both kinds share the noun "design" and the size limit, so their refusals read alike; they differ
// only in format name and version.
constexpr FileKind kDesignFile{kDesignFormat, kDesignFormatVersion, "design", kLargestDesignFile};
constexpr FileKind kCompanionChoices{kCompanionChoicesFormat, kCompanionChoicesVersion, "design",
                                     kLargestDesignFile};

// The text of `kind` holding what `describe` walks of every tab, each under
// the name its result files begin with.
template <class Describe>
std::string tabsText(const DesignDocument& document, const FileKind& kind, Describe describe) {
    // The root already holds the format and version, and ordered keys keep them ahead of "tabs" in
    // the text.
    Json root = rootOf(kind);
    Writer writer(root);
    writer.object("tabs", [&] {
        for (std::size_t i = 0; i < document.tabs.size(); ++i) {
            // The tab's index is taken as its topology, so the order of document.tabs must follow
            // TopologyKind's values.
            const auto topology = static_cast<TopologyKind>(i);
            writer.object(topologyFileStem(topology),
                          [&] { describe(document.tabs[i], topology, writer); });
        }
    });
    return fileText(root);
}

// `document` with what `describe` walks of every tab read from `bytes`, a
// text of `kind`; throws Refused saying why it is not one.
template <class Describe>
DesignDocument readTabs(std::string_view bytes, const FileKind& kind, DesignDocument document,
                        Describe describe) {
    // Refuses text that is oversized, too deeply nested, not JSON, of another format or of a newer
    // version before any field is read.
    const Json root = parsedFile(bytes, kind);
    // An empty path makes refusals name fields from "tabs" down.
    Reader reader(root, "");
    reader.object("tabs", [&] {
        for (std::size_t i = 0; i < document.tabs.size(); ++i) {
            const auto topology = static_cast<TopologyKind>(i);
            reader.object(topologyFileStem(topology),
                          [&] { describe(document.tabs[i], topology, reader); });
        }
    });
    // `document` is a copy, so a refusal partway through leaves the caller's document as it was.
    return document;
}

// Walks every field of a tab, for design files.
const auto kWholeTab = [](auto& tab, TopologyKind topology, auto& visitor) {
    describeTab(tab, topology, visitor);
};
// Walks only the companion choices, so the tab's own fields keep whatever `document` already held.
const auto kCompanionParts = [](auto& tab, TopologyKind topology, auto& visitor) {
    describeCompanions(tab, topology, visitor);
};

}  // namespace

std::string designFileText(const DesignDocument& document) {
    return tabsText(document, kDesignFile, kWholeTab);
}

std::variant<DesignDocument, DesignFileRefusal> readDesignFile(std::string_view bytes) {
    try {
        // Reading starts from a default document, so objects an older file lacks keep their
        // defaults.
        return readTabs(bytes, kDesignFile, {}, kWholeTab);
    } catch (const Refused& refused) {
        // The refusal's sentence becomes the reason shown to the user; the field path is dropped.
        return DesignFileRefusal{refused.what()};
    }
}

// Writes the tab out and reads it back, so the same limits the reader puts on a file judge the
// edit.
std::optional<Finding> tabDocumentProblem(const TabDocument& tab, TopologyKind topology) {
    Json root = Json::object();
    Writer writer(root);
    describeTab(tab, topology, writer);
    try {
        // A fresh tab receives the read, so `tab` itself is never touched.
        TabDocument read;
        // An empty path makes the refused field's path start inside the tab, as "build.trials".
        Reader reader(root, "");
        describeTab(read, topology, reader);
    } catch (const Refused& refused) {
        return errorAbout(refused.field, refused.what());
    }
    return std::nullopt;
}

std::string companionChoicesText(const DesignDocument& document) {
    return tabsText(document, kCompanionChoices, kCompanionParts);
}

std::optional<DesignDocument> withCompanionChoices(DesignDocument document, std::string_view text) {
    try {
        return readTabs(text, kCompanionChoices, std::move(document), kCompanionParts);
    } catch (const Refused&) {
        // Any refusal discards the whole text, whatever part of it was valid.
        return std::nullopt;
    }
}

}  // namespace tessaron
