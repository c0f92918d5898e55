// The shapes of the data symbols.
#include "library/graph_symbols.h"

#include <initializer_list>

namespace tv {
namespace {

struct Point {
    float x, y;
};

// One figure: a move to its first point, draws through the others.
void figure(std::initializer_list<Point> points, SymbolPen pen, AXISREC& axes) {
    int code = 3;
    for (const Point& p : points) {
        pen(p.x, p.y, code, axes);
        code = 2;
    }
}

}  // namespace

void draw_symbol(int code, float x, float y, float dx, float dy, bool diamond, bool centred_down, SymbolPen pen,
                 AXISREC& axes) {
    const float xl = x - dx, xr = x + dx, yb = y - dy, yt = y + dy;
    auto square = [&] { figure({{xl, yb}, {xr, yb}, {xr, yt}, {xl, yt}, {xl, yb}}, pen, axes); };
    auto rhomb = [&] { figure({{xl, y}, {x, yb}, {xr, y}, {x, yt}, {xl, y}}, pen, axes); };
    auto plus = [&] {
        figure({{xl, y}, {xr, y}}, pen, axes);
        figure({{x, yb}, {x, yt}}, pen, axes);
    };
    auto cross = [&] {
        figure({{xl, yt}, {xr, yb}}, pen, axes);
        figure({{xl, yb}, {xr, yt}}, pen, axes);
    };
    switch (code) {
        case 1: square(); break;
        case 2: rhomb(); break;
        case 3: plus(); break;
        case 4: cross(); break;
        case 5: square(), cross(); break;
        case 6: rhomb(), square(); break;
        case 7: plus(), rhomb(); break;
        case 8: cross(), plus(); break;
        case 9: figure({{xl, yb}, {xr, yb}, {x, yt}, {xl, yb}}, pen, axes); break;
        case 10:
            if (centred_down) figure({{xl, yt}, {xr, yt}, {x, yb}, {xl, yt}}, pen, axes);
            else figure({{xl, y + 2 * dy}, {xr, y + 2 * dy}, {x, y}, {xl, y + 2 * dy}}, pen, axes);
            break;
        case 11: figure({{x - 2 * dx, yt}, {x, y}, {x - 2 * dx, yb}, {x - 2 * dx, yt}}, pen, axes); break;
        default:
            if (diamond) rhomb();
            else square();
    }
    pen(x, y, 3, axes);
}

}  // namespace tv
