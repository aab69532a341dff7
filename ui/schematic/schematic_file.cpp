// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/schematic/schematic_file.h"

#include <QBuffer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <stdexcept>

#include "studies/paper/scene_svg.h"
#include "ui/schematic/scene_painter.h"

namespace tessaron {
namespace {

// The scene's Box becomes a QRectF with the same left-top corner and size, in scene units.
QRectF boundsOf(const Scene& scene) {
    const Box& b = scene.bounds;
    return {b.left, b.top, b.width(), b.height()};
}

QByteArray svgBytes(const Scene& scene, const QFont& font) {
    // The SVG names the family QFontInfo resolves, at the font's pixel size, so its texts use the
    // font the scene was measured with.
    const std::string family = QFontInfo(font).family().toStdString();
    const std::string svg = sceneSvg(scene, {family, static_cast<double>(font.pixelSize())});
    return {svg.data(), static_cast<qsizetype>(svg.size())};
}

// At 72 dots per inch a unit of the device is a point: the scene goes onto
// the page one to one, its bounds' corner to the page's.
QByteArray pdfBytes(const Scene& scene, const QFont& font) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block, so it is gone before the buffer's bytes are taken.
        QPdfWriter writer(&buffer);
        writer.setCreator(QGuiApplication::applicationDisplayName());
        writer.setResolution(72);
        const QRectF bounds = boundsOf(scene);
        // The page has exactly the scene's size in points, with no margins: bounds of 300 by 120
        // give a 300 by 120 pt page; ExactMatch keeps that size rather than a nearby standard one.
        writer.setPageLayout(QPageLayout(
            QPageSize(bounds.size(), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw std::runtime_error("cannot draw the schematic");
        }
        // This moves the scene's top-left corner to the page's origin.
        painter.translate(-bounds.topLeft());
        paintScene(painter, scene, font);
        painter.end();
    }
    return buffer.data();
}

}  // namespace

QImage schematicImage(const Scene& scene, const QFont& font, double scale) {
    const QRectF bounds = boundsOf(scene);
    // Sizes round up: bounds 100.2 wide at scale 2 give a 201-pixel image, so no edge is cut off.
    QImage image(static_cast<int>(std::ceil(bounds.width() * scale)),
                 static_cast<int>(std::ceil(bounds.height() * scale)), QImage::Format_RGB32);
    // The image is filled white first, because paintScene paints no background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft());
    paintScene(painter, scene, font);
    return image;
}

QByteArray schematicFileBytes(const Scene& scene, const QFont& font, ChartFormat format,
                              int scale) {
    switch (format) {
        case ChartFormat::Svg:
            return svgBytes(scene, font);
        case ChartFormat::Pdf:
            return pdfBytes(scene, font);
        case ChartFormat::Png:
            break;
    }
    // Only PNG reaches this point; the integer `scale` becomes schematicImage's scale in pixels
    // per scene unit.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A failed encode throws instead of returning empty bytes.
    if (!schematicImage(scene, font, scale).save(&buffer, "PNG")) {
        throw std::runtime_error("cannot encode the schematic as PNG");
    }
    return buffer.data();
}

}  // namespace tessaron
