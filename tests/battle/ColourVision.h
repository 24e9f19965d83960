// How a colour looks to an eye without one kind of cone, and how far apart two colours look.
// Simulation: Machado, Oliveira and Fernandes (2009), the full-severity (1.0) matrices, applied to
// linear sRGB. Distance: CIEDE2000 (Sharma, Wu and Dalal 2005) between CIELAB colours under D65.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Math.h"

namespace vision {

// Turns an sRGB colour into the CIELAB colour a given eye perceives, and measures how far apart
// two such colours are. Seen undoes the sRGB curve, applies the eye's matrix, and goes through XYZ
// to Lab; DeltaE2000 then compares two results. Both colours of a pair should pass through Seen
// with the same eye, or the distance mixes two kinds of vision. Nothing is kept between calls
// except the constant matrices.
enum class Eye { Normal, Protan, Deutan, Tritan };
inline constexpr Eye kEyes[] = {Eye::Normal, Eye::Protan, Eye::Deutan, Eye::Tritan};
inline const char* Name(Eye e) {
    switch (e) {
    case Eye::Protan:
        return "protanopia";
    case Eye::Deutan:
        return "deuteranopia";
    case Eye::Tritan:
        return "tritanopia";
    case Eye::Normal:
        break;
    }
    return "normal";
}

using Mat = std::array<std::array<double, 3>, 3>;
inline const Mat& Matrix(Eye e) {
    static const Mat normal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Mat protan = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    static const Mat deutan = {
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    static const Mat tritan = {
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    return e == Eye::Protan ? protan : e == Eye::Deutan ? deutan : e == Eye::Tritan ? tritan : normal;
}

struct Lab {
    double L, a, b;
};

// Undoes the sRGB curve, straight near black and a power above it: 0.5 becomes about 0.214.
inline double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour (sRGB, 0..1) as `eye` sees it, in CIELAB.
inline Lab Seen(sky::Color c, Eye eye) {
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double l[3];
    const Mat& m = Matrix(eye);
    // The matrices can leave the displayable range, hence the clamp: for Protan, pure green gives
    // 1.052583 in the first row and pure blue gives -0.204868.
    for (int i = 0; i < 3; ++i)
        l[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    const double X = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
    const double Y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
    const double Z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
    // The cube root is too steep near zero, so a straight line replaces it there. Black gives
    // 16/116, which makes L exactly 0.
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

inline double DeltaE2000(Lab x, Lab y) {
    constexpr double kPi = 3.14159265358979323846;
    const auto rad = [](double d) { return d * kPi / 180; };
    const auto deg = [](double r) { return r * 180 / kPi; };
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b), cBar = (c1 + c2) / 2;
    // Stretches a for colours near grey, by up to half, and fades to nothing as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    const double dL = y.L - x.L, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        // Takes the shorter way round the hue circle: from 350 to 10 degrees is -340, corrected to
        // 20.
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lBar = (x.L + y.L) / 2, cpBar = (cp1 + cp2) / 2;
    // A grey has hue 0 here, so the plain sum is the other colour's hue; halving it would be
    // wrong.
    double hBar = h1 + h2;
    if (cp1 * cp2 != 0) {
        hBar = (h1 + h2) / 2;
        // Moves the mean to the near side of the circle: 340 and 10 average to 175, which becomes
        // 355.
        if (std::fabs(h1 - h2) > 180) hBar += h1 + h2 < 360 ? 180 : -180;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    // Peaks at hue 275, in the blues, where the rt term below couples the chroma and hue
    // differences.
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpBar, 7) / (std::pow(cpBar, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cpBar, sh = 1 + 0.015 * cpBar * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

} // namespace vision
