// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/scene_svg.h"

#include <charconv>

#include "studies/text/printed_text.h"

namespace tessaron {
namespace {

// Hundredths of a scene unit are below anything a screen or a printer shows.
std::string number(double value) {
    // Fixed to two decimals, then trailing zeros and a bare point are dropped. For example, 12.50
    // becomes "12.5" and 3.00 becomes "3". A small negative such as -0.001 gives "-0.00", which
    // trims to "-0" and is then written "0".
    std::string s = writtenNumber(value, std::chars_format::fixed, 2);
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// Only these four characters are replaced. Attributes are written in double quotes, so an
// apostrophe can stay as it is.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Points are written as "x,y" pairs separated by single spaces.
std::string polyline(const std::vector<Point>& points) {
    std::string s = "<polyline points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            s += ' ';
        }
        s.append(number(points[i].x)).append(",").append(number(points[i].y));
    }
    return s + "\"/>\n";
}

// The final return covers a value outside the enumerators, which the switch does not match.
std::string_view anchorOf(TextAlign align) {
    switch (align) {
        case TextAlign::Start:
            return "start";
        case TextAlign::Middle:
            return "middle";
        case TextAlign::End:
            return "end";
    }
    return "start";
}

}  // namespace

// The viewBox equals the width and height, so one scene unit is one user unit. The stroke is a
// tenth of the pitch and the junction dot radius a fifth; with pitch 20 that gives a stroke of 2
// and a radius of 4.
std::string sceneSvg(const Scene& scene, const SvgStyle& style) {
    const Box& b = scene.bounds;
    const std::string stroke = number(scene.pitch / 10);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           number(b.width()) + "\" height=\"" + number(b.height()) + "\" viewBox=\"" +
           number(b.left) + " " + number(b.top) + " " + number(b.width()) + " " +
           number(b.height()) + "\">\n";
    // Drawn first, so the white background lies under everything that follows.
    svg += "<rect x=\"" + number(b.left) + "\" y=\"" + number(b.top) + "\" width=\"" +
           number(b.width()) + "\" height=\"" + number(b.height()) + "\" fill=\"white\"/>\n";
    svg += "<g fill=\"none\" stroke=\"black\" stroke-width=\"" + stroke +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const Symbol& symbol : scene.symbols) {
        for (const auto& s : symbol.strokes) {
            svg += polyline(s);
        }
    }
    for (const Wire& wire : scene.wires) {
        svg += polyline(wire.points);
    }
    // Strokes and wires share one unfilled group. Dots and then texts follow, each painting over
    // what came before.
    svg += "</g>\n<g fill=\"black\">\n";
    for (const Point& j : scene.junctions) {
        svg += "<circle cx=\"" + number(j.x) + "\" cy=\"" + number(j.y) + "\" r=\"" +
               number(scene.pitch / 5) + "\"/>\n";
    }
    // The font family goes inside an attribute, so it is escaped like the label texts.
    svg += "</g>\n<g font-family=\"" + escaped(style.fontFamily) + "\" font-size=\"" +
           number(style.fontSize) + "\">\n";
    for (const Label& label : scene.labels) {
        svg += "<text x=\"" + number(label.anchor.x) + "\" y=\"" + number(label.anchor.y) +
               "\" text-anchor=\"" + std::string(anchorOf(label.align)) + "\">" +
               escaped(label.text) + "</text>\n";
    }
    return svg + "</g>\n</svg>\n";
}

}  // namespace tessaron
