// SPDX-License-Identifier: GPL-3.0-or-later

// The schematic as the bytes of its files.
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

#include "studies/paper/schematic_layout.h"
#include "tests/ui/schematic/schematic_drawings.h"
#include "ui/schematic/scene_painter.h"
#include "ui/schematic/schematic_file.h"

namespace tessaron::test {
namespace {

// The scene is laid out with metrics from the same font that is later written to the files. This
// keeps texts and boxes consistent for an order-8 MFB cascade.
struct Drawing {
    QFont font = drawingFont(QFont());
    Scene scene = schematicScene(kindOf<MultipleFeedback>, order8(kindOf<MultipleFeedback>),
                                 {textMetrics(font), 10, 900});
};

TEST(SchematicFile, SvgIsWellFormedAndHoldsEveryDesignator) {
    const Drawing d;
    QXmlStreamReader svg(schematicFileBytes(d.scene, d.font, ChartFormat::Svg));
    QSet<QString> texts;
    while (!svg.atEnd()) {
        // Every text element's content is collected, whatever its position in the tree.
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == u"text") {
            texts << svg.readElementText();
        }
    }
    // The error is checked after reading, because a malformed document ends the loop early and
    // only this check reports it.
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    for (const Symbol& symbol : d.scene.symbols) {
        // Symbols with an empty designator are exempt.
        EXPECT_TRUE(symbol.designator.empty() ||
                    texts.contains(QString::fromStdString(symbol.designator)))
            << symbol.designator;
    }
}

TEST(SchematicFile, PdfIsAPdf) {
    const Drawing d;
    // Only the PDF header signature is checked, not the page content.
    EXPECT_TRUE(schematicFileBytes(d.scene, d.font, ChartFormat::Pdf).startsWith("%PDF-"));
}

// A pixel a scene unit at 1×, then twice and four times as many each way.
TEST(SchematicFile, PngHasScaleTimesTheScenesSize) {
    const Drawing d;
    for (int scale : {1, 2, 4}) {
        const QImage png =
            QImage::fromData(schematicFileBytes(d.scene, d.font, ChartFormat::Png, scale), "PNG");
        // The expected size is the scene's bounds times scale, rounded up. For example, a width of
        // 812.3 at scale 2 gives 1625 pixels.
        EXPECT_EQ(png.width(), static_cast<int>(std::ceil(d.scene.bounds.width() * scale)))
            << scale;
        EXPECT_EQ(png.height(), static_cast<int>(std::ceil(d.scene.bounds.height() * scale)))
            << scale;
    }
}

}  // namespace
}  // namespace tessaron::test
