#pragma once

#include "Rtf.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// Lengths and sizes as RTF writes them (twips, half points) and as the document holds them
// (pixels at 96 per inch, points), with the limits both sides clamp to.
namespace zelvora::rtf {

inline constexpr double kTwipsPerPixel = 15.0;
// 22 inches: wider than any page a word processor offers, so no real indent is cut.
inline constexpr int kMaxTwips = 31680;
// 1 pt to 1638 pt, the range word processors accept.
inline constexpr int kMinHalfPoints = 2;
inline constexpr int kMaxHalfPoints = 2 * largestRtfFontSize;
inline constexpr int kDefaultHalfPoints = 24;
inline constexpr double kPointsPerPixel = 0.75;

inline int clampTwips(int twips, int minimum)
{
    return std::clamp(twips, minimum, kMaxTwips);
}

inline qreal twipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

inline int pixelsToTwips(qreal pixels, int minimum)
{
    if (!std::isfinite(pixels))
        return std::max(0, minimum);
    const double twips = std::round(pixels * kTwipsPerPixel);
    return int(std::clamp(twips, double(minimum), double(kMaxTwips)));
}

inline int clampHalfPoints(int halfPoints)
{
    return std::clamp(halfPoints, kMinHalfPoints, kMaxHalfPoints);
}

inline int pointsToHalfPoints(qreal points)
{
    if (!std::isfinite(points))
        return kDefaultHalfPoints;
    const double half = std::round(points * 2.0);
    return int(std::clamp(half, double(kMinHalfPoints), double(kMaxHalfPoints)));
}

} // namespace zelvora::rtf
