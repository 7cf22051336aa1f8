/*
 * Rewrites SVG text so that dashed shapes carry their dashes as plain paths. Cut walks the tags
 * and hands each candidate to CutShape, which reads the pattern and offset, has SvgOutline flatten
 * the shape into lines, and lets Dashes walk them and keep the stretches that are drawn. Up to two
 * tags replace the old one: the shape without its stroke, then a path of the dashes. Where
 * CutShape gives nullopt, Cut copies the tag's text through unchanged.
 */
#include "engine/sdl/SvgDashes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/sdl/SvgTag.h"

namespace tarvex::engine {
namespace {

using Line = SvgOutline::Line;
using Point = SvgOutline::Point;

// The tag without the attributes named, with `extra` added; self-closing.
std::string Written(const SvgTag& tag, const std::set<std::string>& without,
                    const std::string& extra, const std::string& as = {}) {
  std::string out = "<" + (as.empty() ? std::string(tag.name) : as);
  for (const SvgTag::Attribute& attribute : tag.attributes) {
    if (without.count(std::string(attribute.name))) continue;
    // Values are read from either quote; written between double ones, a double quote inside
    // is the character reference it means.
    std::string quoted(attribute.value);
    // The search goes on from the replaced place; the reference holds no double quote, so it is
    // not matched again.
    for (size_t at = quoted.find('"'); at != std::string::npos; at = quoted.find('"', at))
      quoted.replace(at, 1, "&quot;");
    out += fmt::format(" {}=\"{}\"", attribute.name, quoted);
  }
  return out + extra + "/>";
}

// The value of each attribute by name; the first of a repeated name.
std::map<std::string, std::string> Values(const SvgTag& tag) {
  std::map<std::string, std::string> values;
  for (const SvgTag::Attribute& attribute : tag.attributes)
    values.emplace(attribute.name, attribute.value);
  return values;
}

std::string PathData(const std::vector<Line>& dashes) {
  std::string d;
  for (const Line& dash : dashes) {
    for (size_t i = 0; i < dash.size(); ++i) {
      // Each dash opens with its own M and so stays a separate subpath: two dashes give "M0 0L4 0
      // M6 0L10 0".
      d += fmt::format("{}{} {}", i == 0 ? (d.empty() ? "M" : " M") : "L", dash[i].x, dash[i].y);
    }
  }
  return d;
}

// What stays with the shape alone: its geometry, id, fill and dashing.
std::set<std::string> LeftToTheShape() {
  std::set<std::string> names = {"d",  "points", "x", "y",  "width", "height", "rx", "ry",
                                 "cx", "cy",     "r", "x1", "y1",    "x2",     "y2"};
  // Names not listed, such as stroke, stroke-width or transform, go on to the dash path. The id is
  // held back so that two elements do not share it.
  names.insert({"id", "fill", "pathLength", "stroke-dasharray", "stroke-dashoffset"});
  return names;
}

// A shape with a dash pattern, as its fill and its dashes; nullopt when it stays as it is.
std::optional<std::string> CutShape(const SvgTag& tag) {
  const auto attributes = Values(tag);
  // A style could override the stroke or the dashing, which are read from attributes alone.
  if (attributes.count("style")) return std::nullopt;
  // Cut has already found the attribute; at would throw without it.
  auto pattern = SvgDashes::Pattern(attributes.at("stroke-dasharray"));
  if (!pattern) return std::nullopt;
  const double sum = std::accumulate(pattern->begin(), pattern->end(), 0.0);
  // Dashes relies on this: its fmod by a zero sum would give NaN, and a negative length would walk
  // the line backwards.
  const bool dashed = sum > 0 && std::none_of(pattern->begin(), pattern->end(),
                                              [](double length) { return length < 0; });
  if (!dashed) return std::nullopt;
  double offset = 0;
  if (auto it = attributes.find("stroke-dashoffset"); it != attributes.end()) {
    auto value = SvgOutline::Length(it->second);
    if (!value) return std::nullopt;
    offset = *value;
  }
  auto lines = SvgOutline::OfElement(std::string(tag.name), attributes);
  if (!lines) return std::nullopt;
  double length = 0, points = 0;
  for (const Line& line : *lines) {
    length += SvgOutline::Length(line);
    points += static_cast<double>(line.size());
  }
  // Path lengths the author gave scale the pattern to the length drawn.
  if (auto it = attributes.find("pathLength"); it != attributes.end()) {
    auto given = SvgOutline::Length(it->second);
    if (!given || *given <= 0) return std::nullopt;
    // A pathLength of 100 on a shape 50 long halves every dash and gap, and the offset with them.
    for (double& part : *pattern) part *= length / *given;
    offset *= length / *given;
  }
  const double patternLength = std::accumulate(pattern->begin(), pattern->end(), 0.0);
  // Two entries make one dash: an outline 1000 long with the pattern 4 6 gives 1000 / 10 * 2 / 2 =
  // 100 dashes. The estimate comes before Dashes runs, so an oversized job is turned down before
  // any work is done.
  const double count = length / patternLength * static_cast<double>(pattern->size()) / 2;
  if (points + count > SvgDashes::kMostPoints) return std::nullopt;
  std::string out;
  auto fill = attributes.find("fill");
  // Without a fill attribute the shape can still be filled, by SVG's default or from a parent, so
  // only an explicit none leaves this copy out.
  if (fill == attributes.end() || fill->second != "none") {
    out += Written(tag, {"stroke", "stroke-dasharray", "stroke-dashoffset"}, " stroke=\"none\"");
  }
  auto dashes = SvgDashes::Dashes(*lines, *pattern, offset);
  // With no fill and no dashes the result is an empty string, which still replaces the tag, unlike
  // nullopt.
  if (!dashes.empty()) {
    static const std::set<std::string> kLeftToTheShape = LeftToTheShape();
    out += Written(tag, kLeftToTheShape, " fill=\"none\" d=\"" + PathData(dashes) + "\"", "path");
  }
  return out;
}

}  // namespace

std::optional<std::vector<double>> SvgDashes::Pattern(const std::string& value) {
  std::vector<double> pattern;
  std::string item;
  auto take = [&] {
    // Nothing gathered is no error, so the space after the comma in "4, 2" does not end a second
    // number.
    if (item.empty()) return true;
    auto number = SvgOutline::Length(item);
    item.clear();
    if (!number) return false;
    pattern.push_back(*number);
    return true;
  };
  for (char c : value) {
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
      if (!take()) return std::nullopt;
    } else {
      item += c;
    }
  }
  // The last number has no separator after it and is taken here.
  if (!take() || pattern.empty()) return std::nullopt;
  return pattern;
}

std::vector<Line> SvgDashes::Dashes(const std::vector<Line>& lines, std::vector<double> pattern,
                                    double offset) {
  if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
  const double total = std::accumulate(pattern.begin(), pattern.end(), 0.0);
  offset = std::fmod(offset, total);
  // fmod keeps the sign: with a total of 10, an offset of -3 becomes 7.
  if (offset < 0) offset += total;
  std::vector<Line> dashes;
  // A dash ending on a corner would meet the next side's first point again.
  auto add = [](Line& dash, Point p) {
    if (dash.empty() || dash.back().x != p.x || dash.back().y != p.y) dash.push_back(p);
  };
  auto keep = [&dashes](Line& dash) {
    // Dashes of no length are dropped. The clear is needed even after the move, which does not
    // promise an empty vector.
    if (SvgOutline::Length(dash) > 0) dashes.push_back(std::move(dash));
    dash.clear();
  };
  for (const Line& line : lines) {
    if (line.size() < 2) continue;
    size_t part = 0;
    double into = offset;
    // Even entries are dashes and odd ones gaps. An entry used up exactly is stepped past: with 4
    // 6 and an offset of 4, the line starts at the gap with all 6 left.
    while (into >= pattern[part]) {
      into -= pattern[part];
      part = (part + 1) % pattern.size();
    }
    double left = pattern[part] - into;  // of the current dash or gap
    Line dash;
    if (part % 2 == 0) add(dash, line[0]);
    for (size_t i = 1; i < line.size(); ++i) {
      const Point a = line[i - 1], b = line[i];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      double along = 0;
      // An entry ending exactly at a corner is cut on the next side, with left at 0: on a side of
      // 10, the pattern 4 6 cuts at 4 and carries the used-up gap over. As left is not negative,
      // the loop runs only where length is above zero, and t can divide by it.
      while (length - along > left) {
        along += left;
        const double t = along / length;
        const Point cut{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        // A dash ends here, or the next one starts.
        add(dash, cut);
        if (part % 2 == 0) keep(dash);
        part = (part + 1) % pattern.size();
        left = pattern[part];
      }
      left -= length - along;
      if (part % 2 == 0) add(dash, b);
    }
    if (part % 2 == 0) keep(dash);
  }
  return dashes;
}

std::string SvgDashes::Cut(const std::string& svg) {
  if (svg.find("stroke-dasharray") == std::string::npos) return svg;
  std::string out;
  size_t copied = 0;
  for (auto tag = SvgTag::Next(svg, 0); tag; tag = SvgTag::Next(svg, tag->end)) {
    // Only a self-closing tag can be replaced whole; replacing a start tag alone would leave its
    // end tag behind.
    if (!tag->selfClosing || !tag->wellFormed || !tag->Find("stroke-dasharray")) continue;
    auto cut = CutShape(*tag);
    if (!cut) continue;
    // Everything before copied is already written, so skipped tags go over later with the text
    // around them.
    out += svg.substr(copied, tag->begin - copied) + *cut;
    copied = tag->end;
  }
  return out + svg.substr(copied);
}

}  // namespace tarvex::engine
