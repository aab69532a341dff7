// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/design_file.h"

#include "document/json_fields.h"
#include "studies/design_file_name.h"

namespace tessaron {
namespace {

using namespace json_fields;

constexpr FileKind kDesignFile{kDesignFormat, kDesignFormatVersion, "design", kLargestDesignFile};

}  // namespace

std::string designFileText(const DesignDocument& document) {
    Json root = rootOf(kDesignFile);
    Writer writer(root);
    writer.object("tabs", [&] {
        for (std::size_t i = 0; i < document.tabs.size(); ++i) {
            const auto topology = static_cast<TopologyKind>(i);
            writer.object(topologyFileStem(topology),
                          [&] { describeTab(document.tabs[i], topology, writer); });
        }
    });
    return fileText(root);
}

std::variant<DesignDocument, DesignFileRefusal> readDesignFile(std::string_view bytes) {
    try {
        const Json root = parsedFile(bytes, kDesignFile);
        DesignDocument document;
        Reader reader(root, "");
        reader.object("tabs", [&] {
            for (std::size_t i = 0; i < document.tabs.size(); ++i) {
                const auto topology = static_cast<TopologyKind>(i);
                reader.object(topologyFileStem(topology),
                              [&] { describeTab(document.tabs[i], topology, reader); });
            }
        });
        return document;
    } catch (const Refused& refused) {
        return DesignFileRefusal{refused.what()};
    }
}

}  // namespace tessaron
