// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QScrollArea>
#include <QString>
#include <optional>
#include <vector>

#include "engine/topologies.h"
#include "studies/as_built/shown_values.h"
#include "ui/schematic/schematic_fit.h"

namespace tessaron {

// The whole cascade drawn with its designators and values, painted afresh
// from the scene on every paint: laid out again whenever the view's size
// changes, so that rows wrap and the drawing fits the view, and scrolled
// when fitting would make its texts too small to read. Hidden (behind
// another tab), it lays the drawing out only when it is shown or asked for.
class SchematicView : public QScrollArea {
    Q_OBJECT

  public:
    explicit SchematicView(QWidget* parent = nullptr);

    // The drawing of `parts` (one per value of the cascade, as shown), with
    // a ladder's terminations.
    void showDrawing(CascadeShape shape, std::vector<ShownPart> parts,
                     const Termination& termination = {});
    // No drawing, and why.
    void showMessage(const QString& text);

    bool hasDrawing() const { return drawing_.has_value(); }
    // What is painted now (only with a drawing) and the font it is measured in.
    const FittedScene& fitted() const;
    const QFont& sceneFont() const { return font_; }
    const QString& message() const { return message_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    class Canvas;
    struct Drawing {
        CascadeShape shape;
        std::vector<ShownPart> parts;
        Termination termination;
    };
    // Now where it is shown, else when it is.
    void refit();
    void fit() const;

    Canvas* canvas_;
    std::optional<Drawing> drawing_;
    // Laid out for the view's size, unless `fitDue_`.
    mutable FittedScene fitted_;
    mutable bool fitDue_ = false;
    QFont font_;
    QString message_;
};

}  // namespace tessaron
