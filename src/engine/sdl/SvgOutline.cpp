/*
 * Turns SVG paths and basic shapes into lines of points that follow the true curves closely.
 * OfElement writes a basic shape as path data, so all geometry is drawn in OfPath: it takes
 * commands from PathReader and has PathDrawer read their numbers and add to the current subpath,
 * flattening curves and arcs. PathDrawer carries the current point, the subpath's start, the last
 * control point and the last command from one command to the next, so OfPath must call Ran after
 * each Draw. Malformed input gives nullopt, not the part drawn so far.
 */
#include "engine/sdl/SvgOutline.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <fmt/format.h>

namespace tarvex::engine {
namespace {

using Point = SvgOutline::Point;
using Line = SvgOutline::Line;

double Distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Pieces enough for a curve whose second derivative is at most `bend` along it: n equal steps
// of the parameter stray at most bend / (8 n²).
int Pieces(double bend) {
  // The bound solved for n: a bend of 800 times the tolerance needs sqrt(100) = 10 pieces. A bend
  // of zero still gets one piece, and at kMostPieces the tolerance may no longer be met. Clamping
  // comes before the cast, as a huge double would not fit an int.
  const double n = std::ceil(std::sqrt(bend / (8 * SvgOutline::kTolerance)));
  return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(SvgOutline::kMostPieces)));
}

// How far three control points are from evenly spaced on a straight line: zero when b lies midway
// between a and c. Second derivatives of the curves are multiples of this.
double Bend(Point a, Point b, Point c) {
  return std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y);
}

void AddCubic(Line& line, Point p0, Point p1, Point p2, Point p3) {
  // A cubic's second derivative runs linearly from six times the first bend to six times the
  // second, so the larger one bounds it.
  const int n = Pieces(6 * std::max(Bend(p0, p1, p2), Bend(p1, p2, p3)));
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    line.push_back(
        {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  // The end point goes in as given, not computed, so that rounding leaves no gap to the next
  // command. The start point is the caller's to have in the line already.
  line.push_back(p3);
}

void AddQuadratic(Line& line, Point p0, Point p1, Point p2) {
  // A quadratic's second derivative is constant, twice the bend.
  const int n = Pieces(2 * Bend(p0, p1, p2));
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    line.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                    u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
  }
  line.push_back(p2);
}

// The signed angle from u to v, between -pi and pi, from their cross and dot products; neither
// needs unit length.
double Angle(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// An elliptical arc from its end points, as path data writes it, through its centre.
void AddArc(Line& line, Point p0, double rx, double ry, double degrees, bool large, bool sweep,
            Point p1) {
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // A zero radius or equal end points would lead to a division by zero below. With a zero radius
  // the arc becomes a straight line.
  if (rx == 0 || ry == 0 || (p0.x == p1.x && p0.y == p1.y)) {
    line.push_back(p1);
    return;
  }
  const double phi = degrees * std::numbers::pi / 180, cs = std::cos(phi), sn = std::sin(phi);
  const double hx = (p0.x - p1.x) / 2, hy = (p0.y - p1.y) / 2;
  // Half the chord, turned into the ellipse's own axes, where the centre has a simple formula.
  const double x1 = cs * hx + sn * hy, y1 = -sn * hx + cs * hy;
  // Radii too small to reach the end point grow until they just do.
  const double reach = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (reach > 1) {
    rx *= std::sqrt(reach);
    ry *= std::sqrt(reach);
  }
  // With both radii 5 and ends 6 apart along x, x1 is 3 or -3 and y1 is 0: num is 625 - 225 = 400,
  // den is 225 and the root's size is 4/3, which puts the centre 4 away from the chord.
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // Two ellipses fit the end points, and the flags choose between their centres by the sign. Radii
  // that have just grown make num zero, which rounding can turn slightly negative, hence the max.
  const double root = (large == sweep ? -1 : 1) * std::sqrt(std::max(0.0, num / den));
  const double cx1 = root * rx * y1 / ry, cy1 = -root * ry * x1 / rx;
  const double cx = cs * cx1 - sn * cy1 + (p0.x + p1.x) / 2;
  const double cy = sn * cx1 + cs * cy1 + (p0.y + p1.y) / 2;
  const double start = Angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double turn = Angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  // Angle gives the shorter way round, while sweep fixes the direction: with sweep set, a turn of
  // -90 degrees becomes 270.
  if (!sweep && turn > 0) turn -= 2 * std::numbers::pi;
  if (sweep && turn < 0) turn += 2 * std::numbers::pi;
  // Traced by its angle, the arc's second derivative is at most its larger radius.
  const double largest = std::max(rx, ry), step = std::fabs(turn);
  // For a parameter running from 0 to 1 the bound grows by the turn squared: a radius of 10 over a
  // quarter turn gives 10 * 1.571² = 24.7.
  const int n = Pieces(largest * step * step);
  for (int i = 1; i < n; ++i) {
    const double a = start + turn * i / n;
    line.push_back({cx + rx * cs * std::cos(a) - ry * sn * std::sin(a),
                    cy + rx * sn * std::cos(a) + ry * cs * std::sin(a)});
  }
  line.push_back(p1);
}

// Reads path data: commands, numbers that run together ("1-2.5.5") and one-digit arc flags.
class PathReader {
 public:
  // The text is held by reference and must outlive the reader.
  explicit PathReader(const std::string& data) : data_(data) {}

  void SkipSeparators() {
    while (at_ < data_.size() &&
           (std::isspace(static_cast<unsigned char>(data_[at_])) || data_[at_] == ','))
      ++at_;
  }
  bool AtEnd() {
    SkipSeparators();
    return at_ >= data_.size();
  }
  bool AtNumber() {
    SkipSeparators();
    if (at_ >= data_.size()) return false;
    const char c = data_[at_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  // Takes whatever character comes next and does not check for the end, so AtEnd must have been
  // false. Draw turns down letters it does not know.
  char Command() {
    SkipSeparators();
    return data_[at_++];
  }
  bool Number(double& value) {
    // Checking the first character keeps strtod from taking words such as nan; the finite test
    // below catches what still gets by, such as -inf or 1e999.
    if (!AtNumber()) return false;
    const char* begin = data_.c_str() + at_;
    char* end = nullptr;
    value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) return false;
    at_ += static_cast<size_t>(end - begin);
    return true;
  }
  // Takes a single digit, so flags run together with a number still split: "0110" is 0, 1 and then
  // the number 10.
  bool Flag(bool& value) {
    SkipSeparators();
    if (at_ >= data_.size() || (data_[at_] != '0' && data_[at_] != '1')) return false;
    value = data_[at_++] == '1';
    return true;
  }

 private:
  const std::string& data_;
  size_t at_ = 0;
};

// Draws path data into subpaths, one command at a time.
class PathDrawer {
 public:
  std::vector<Line> lines;

  // One command with its numbers; false when they are missing or malformed.
  bool Draw(char command, PathReader& in) {
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    // Fixed before any number is read, so all the points of a relative command count from where
    // that command began.
    const Point base = relative ? current_ : Point{};
    Point p, c1, c2;
    double rx = 0, ry = 0, rotation = 0;
    bool large = false, sweep = false;
    auto point = [&](Point& q) {
      if (!in.Number(q.x) || !in.Number(q.y)) return false;
      q = {q.x + base.x, q.y + base.y};
      return true;
    };
    switch (kind) {
      case 'M':
        if (!point(p)) return false;
        // Each line starts with its own first point. A move with nothing drawn after it stays in
        // the result as a line of one point, which SvgDashes::Dashes skips.
        lines.push_back({p});
        start_ = current_ = control_ = p;
        return true;
      case 'Z':
        if (!lines.empty() && !lines.back().empty()) {
          // The closing side is drawn as a real segment, so lengths include it. closed_ is set
          // only afterwards, as Open would otherwise start a new subpath for this side.
          To(start_);
          closed_ = true;
        }
        return Moved(start_, start_);
      case 'L':
        if (!point(p)) return false;
        To(p);
        break;
      case 'H':
        if (!in.Number(p.x)) return false;
        p = {p.x + base.x, current_.y};
        To(p);
        break;
      case 'V':
        if (!in.Number(p.y)) return false;
        p = {current_.x, p.y + (relative ? current_.y : 0)};
        To(p);
        break;
      case 'C':
        if (!point(c1) || !point(c2) || !point(p)) return false;
        AddCubic(Open(), current_, c1, c2, p);
        return Moved(p, c2);
      case 'S':
        if (!point(c2) || !point(p)) return false;
        // last_ still names the command before this one, because Ran is called after Draw.
        AddCubic(Open(), current_, Mirrored(last_ == 'C' || last_ == 'S'), c2, p);
        return Moved(p, c2);
      case 'Q':
        if (!point(c1) || !point(p)) return false;
        AddQuadratic(Open(), current_, c1, p);
        return Moved(p, c1);
      case 'T':
        if (!point(p)) return false;
        c1 = Mirrored(last_ == 'Q' || last_ == 'T');
        AddQuadratic(Open(), current_, c1, p);
        // The mirrored point is stored as the control point, so a chain of T commands keeps
        // mirroring from one to the next.
        return Moved(p, c1);
      case 'A':
        if (!in.Number(rx) || !in.Number(ry) || !in.Number(rotation) || !in.Flag(large) ||
            !in.Flag(sweep) || !point(p))
          return false;
        AddArc(Open(), current_, rx, ry, rotation, large, sweep, p);
        break;
      default:
        return false;
    }
    return Moved(p, p);
  }
  // The command a run of bare numbers after `command` repeats.
  static char Repeated(char command) {
    // Further pairs after a move are lines: "M1 1 5 5" moves to 1 1 and draws to 5 5.
    if (command == 'M') return 'L';
    if (command == 'm') return 'l';
    return command;
  }
  void Ran(char command) {
    last_ = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
  }

 private:
  // The subpath being drawn; a command after a close starts a new one where it closed.
  Line& Open() {
    if (lines.empty() || closed_) {
      lines.push_back({current_});
      closed_ = false;
    }
    return lines.back();
  }
  void To(Point p) { Open().push_back(p); }
  bool Moved(Point p, Point control) {
    current_ = p;
    control_ = control;
    return true;
  }
  // The first control point of a smooth curve: the last one mirrored, or the current point.
  Point Mirrored(bool follows) const {
    if (!follows) return current_;
    // With the current point at 10 0 and the last control point at 8 3, the result is 12 -3.
    return {2 * current_.x - control_.x, 2 * current_.y - control_.y};
  }

  Point current_, start_, control_;
  char last_ = 0;
  bool closed_ = false;
};

std::optional<double> Plain(const std::map<std::string, std::string>& attributes,
                            const char* name) {
  auto it = attributes.find(name);
  if (it == attributes.end()) return std::nullopt;
  return SvgOutline::Length(it->second);
}

// The path data a basic shape stands for, as SVG defines it (a rect starts after its top-left
// corner, a circle at its rightmost point), or nullopt.
std::optional<std::string> ShapePath(const std::string& name,
                                     const std::map<std::string, std::string>& attributes) {
  // A missing attribute takes the fallback, but one that is there and cannot be read gives
  // nullopt, so the shape is turned down and not drawn in a wrong place.
  auto number = [&](const char* key, double fallback) -> std::optional<double> {
    if (!attributes.count(key)) return fallback;
    return Plain(attributes, key);
  };
  if (name == "rect") {
    auto x = number("x", 0), y = number("y", 0), w = Plain(attributes, "width"),
         h = Plain(attributes, "height");
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    auto rx = Plain(attributes, "rx"), ry = Plain(attributes, "ry");
    // A radius that is missing or not positive takes the other one's value, and only then is each
    // cut to half its side: in a rect 10 wide and 20 high, ry = 8 alone gives 8 and 8, then 5 and
    // 8.
    double rxv = rx && *rx > 0 ? *rx : (ry && *ry > 0 ? *ry : 0);
    double ryv = ry && *ry > 0 ? *ry : rxv;
    rxv = std::min(rxv, *w / 2);
    ryv = std::min(ryv, *h / 2);
    if (rxv <= 0 || ryv <= 0) {
      return fmt::format("M{} {}H{}V{}H{}Z", *x, *y, *x + *w, *y + *h, *x);
    }
    const std::string a = fmt::format("A{} {} 0 0 1 ", rxv, ryv);
    // Drawn clockwise from the top side. The order matters to callers, as dashes are laid from the
    // first point onwards.
    return fmt::format("M{} {}H{}{}{} {}V{}{}{} {}H{}{}{} {}V{}{}{} {}Z", *x + rxv, *y,
                       *x + *w - rxv, a, *x + *w, *y + ryv, *y + *h - ryv, a, *x + *w - rxv,
                       *y + *h, *x + rxv, a, *x, *y + *h - ryv, *y + ryv, a, *x + rxv, *y);
  }
  if (name == "circle" || name == "ellipse") {
    auto cx = number("cx", 0), cy = number("cy", 0);
    auto rx = Plain(attributes, name == "circle" ? "r" : "rx");
    auto ry = Plain(attributes, name == "circle" ? "r" : "ry");
    if (!cx || !cy || !rx || !ry || *rx <= 0 || *ry <= 0) return std::nullopt;
    // Four quarter arcs, because AddArc draws no curve for an arc that ends where it starts.
    const std::string a = fmt::format("A{} {} 0 0 1 ", *rx, *ry);
    return fmt::format("M{} {}{}{} {}{}{} {}{}{} {}{}{} {}Z", *cx + *rx, *cy, a, *cx, *cy + *ry, a,
                       *cx - *rx, *cy, a, *cx, *cy - *ry, a, *cx + *rx, *cy);
  }
  if (name == "line") {
    auto x1 = number("x1", 0), y1 = number("y1", 0), x2 = number("x2", 0), y2 = number("y2", 0);
    if (!x1 || !y1 || !x2 || !y2) return std::nullopt;
    return fmt::format("M{} {}L{} {}", *x1, *y1, *x2, *y2);
  }
  if (name == "polyline" || name == "polygon") {
    auto it = attributes.find("points");
    if (it == attributes.end()) return std::nullopt;
    // Bare numbers after an M repeat as lines, so the list is already path data: "0,0 4,0 4,4"
    // becomes "M0,0 4,0 4,4Z" for a polygon. An odd count of numbers fails in Draw.
    return "M" + it->second + (name == "polygon" ? "Z" : "");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<Line>> SvgOutline::OfPath(const std::string& data) {
  PathReader in(data);
  PathDrawer drawer;
  char command = 0;
  while (!in.AtEnd()) {
    // A number in a command's place repeats the last command. Before the first command and after a
    // close there is nothing to repeat, and the data is turned down.
    if (!in.AtNumber()) {
      command = in.Command();
    } else if (command == 0 || command == 'Z' || command == 'z') {
      return std::nullopt;
    } else {
      command = PathDrawer::Repeated(command);
    }
    if (drawer.lines.empty() && command != 'M' && command != 'm') return std::nullopt;
    if (!drawer.Draw(command, in)) return std::nullopt;
    drawer.Ran(command);
  }
  // A member is not moved on return by itself; without std::move all the points would be copied.
  return std::move(drawer.lines);
}

std::optional<std::vector<Line>> SvgOutline::OfElement(
    const std::string& name, const std::map<std::string, std::string>& attributes) {
  if (name == "path") {
    auto it = attributes.find("d");
    if (it == attributes.end()) return std::nullopt;
    return OfPath(it->second);
  }
  auto data = ShapePath(name, attributes);
  if (!data) return std::nullopt;
  return OfPath(*data);
}

std::optional<double> SvgOutline::Length(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  // Spaces around the unit do not matter: "12 px" gives 12. "50%" and "2em" give nullopt, as they
  // depend on sizes this function is not given.
  std::string unit(end);
  unit.erase(std::remove_if(unit.begin(), unit.end(), ::isspace), unit.end());
  if (!unit.empty() && unit != "px") return std::nullopt;
  return value;
}

// A line of one point or none has length 0, which is how SvgDashes::Dashes tells the dashes it
// drops.
double SvgOutline::Length(const Line& line) {
  double length = 0;
  for (size_t i = 1; i < line.size(); ++i) length += Distance(line[i - 1], line[i]);
  return length;
}

}  // namespace tarvex::engine
