/*
 * Builds, evaluates, samples and reverses a curve of cubic pieces, each fixed by the points and
 * derivatives at its two ends. Knots, points and derivatives are parallel arrays, and
 * evaluateDerivatives turns two neighbouring entries into a cubic. getBreaks splits a range at the
 * knots, getTessParams samples each part by its bend, and spanAlong searches between those
 * samples. All of this relies on arrays of equal size, at least two entries and rising knots.
 */
#include "geometry/curves/GHermiteSpline.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/PersistentClass.h"
#include "foundation/persistence/Archive.h"
#include "geometry/curves/Sampling.h"

namespace brelm {
namespace {

// At each point the derivative of the parabola through it and its two neighbours.
Arr<XYZ> parabolicDerivatives(const Arr<double>& knots, const Arr<XYZ>& points, bool periodic) {
    const std::size_t last = points.size() - 1;
    const auto width = [&](std::size_t piece) { return knots[piece + 1] - knots[piece]; };
    const auto chord = [&](std::size_t piece) { return (points[piece + 1] - points[piece]) / width(piece); };
    // The slope at the middle point leans towards the chord of the narrower piece. With widths 1
    // and 3 and chord slopes 0 and 4, the weight is 1/4 and the slope 1.
    const auto blend = [&](std::size_t before, std::size_t after) {
        return interpolate(chord(before), chord(after), width(before) / (width(before) + width(after)));
    };
    Arr<XYZ> derivatives(points.size(), chord(0));
    for (std::size_t i = 1; i < last; ++i) {
        derivatives[i] = blend(i - 1, i);
    }
    if (periodic) {
        // Both ends are the same place, so they share the slope across the seam.
        derivatives[0] = derivatives[last] = blend(last - 1, 0);
    } else if (last > 1) {
        // On a parabola the slopes at a piece's two ends average to its chord. Two points alone
        // skip this step and keep the chord at both ends, which gives a straight line.
        derivatives[0] = 2 * chord(0) - derivatives[1];
        derivatives[last] = 2 * chord(last - 1) - derivatives[last - 1];
    }
    return derivatives;
}

}  // namespace

const PersistentClass<GHermiteSpline, GCurve> GHermiteSpline::kClass{
    "GHermiteSpline",
    Version{1},
    {
        field("m_knots", &GHermiteSpline::m_knots),
        field("m_points", &GHermiteSpline::m_points),
        field("m_derivatives", &GHermiteSpline::m_derivatives),
        field("m_periodic", &GHermiteSpline::m_periodic),
    }};

GHermiteSpline::GHermiteSpline(const Arr<XYZ>& points, Closure closure, int tag)
    : GCurve(tag), m_periodic(closure == Closure::Periodic) {
    const auto passThrough = [this](const XYZ& point) {
        // Comparing with the last point kept makes the knots rise strictly. Points at 0, 5, 5 and
        // 11 along a line give knots 0, 5 and 11.
        if (m_points.empty() || !vecAlmostEqual(point, m_points.back())) {
            m_knots.push_back(m_points.empty() ? 0 : m_knots.back() + vecDist(point, m_points.back()));
            m_points.push_back(point);
        }
    };
    std::ranges::for_each(points, passThrough);
    // This must come before the closing step, which reads points.front().
    if (m_points.size() < 2) {
        throw std::invalid_argument("A spline needs two distinct points.");
    }
    if (m_periodic) {
        passThrough(points.front());
    }
    m_derivatives = parabolicDerivatives(m_knots, m_points, m_periodic);
    setParams(getKnotRange());
}

GHermiteSpline::GHermiteSpline(Arr<double> knots, Arr<XYZ> points, Arr<XYZ> derivatives)
    : m_knots(std::move(knots)), m_points(std::move(points)), m_derivatives(std::move(derivatives)) {
    if (m_knots.size() < 2 || m_points.size() != m_knots.size() || m_derivatives.size() != m_knots.size()) {
        throw std::invalid_argument("A spline needs two points or more, each with a parameter and a derivative.");
    }
    setParams(getKnotRange());
}

GHermiteSpline GHermiteSpline::following(const Arr<double>& params, const std::function<XYZ(double)>& path) {
    const Interval range{params.front(), params.back()};
    const double step = range.length() * 1e-7;
    Arr<XYZ> points;
    Arr<XYZ> derivatives;
    for (const double param : params) {
        // Clamping makes the difference one-sided at the ends, so the path is not called outside
        // the range. A range of no length gets zero derivatives instead of a division by zero.
        const Interval around{range.clamp(param - step), range.clamp(param + step)};
        points.push_back(path(param));
        derivatives.push_back(step > 0 ? (path(around.high) - path(around.low)) / around.length() : XYZ{});
    }
    return {params, std::move(points), std::move(derivatives)};
}

CurveDerivatives GHermiteSpline::evaluateDerivatives(double param) const {
    const Interval knots = getKnotRange();
    if (m_periodic) {
        // Brings the parameter into the first lap: with knots from 0 to 10, 23 becomes 3 and -1
        // becomes 9.
        param -= knots.length() * std::floor((param - knots.low) / knots.length());
    } else if (!knots.contains(param, 0) || knots.length() == 0) {
        // An open curve runs on straight beyond its ends. A knot range of no length also comes
        // here, since the cubic below divides by the width.
        const std::size_t end = param < knots.low ? 0 : m_knots.size() - 1;
        return {m_points[end] + m_derivatives[end] * (param - m_knots[end]), m_derivatives[end], {}};
    }
    // Leaving the first and last knots out of the search keeps i on an existing piece. For knots
    // 0, 5 and 11, the parameters 5 and 11 both give piece 1.
    const std::size_t i = std::upper_bound(m_knots.begin() + 1, m_knots.end() - 1, param) - m_knots.begin() - 1;
    const double width = m_knots[i + 1] - m_knots[i];
    const XYZ chord = (m_points[i + 1] - m_points[i]) / width;
    const XYZ& linear = m_derivatives[i];
    // The two coefficients make the cubic arrive at the next point with the next derivative when t
    // equals the width. For width 1, chord 1 and zero end slopes they are 3 and -2.
    const XYZ square = (3 * chord - 2 * linear - m_derivatives[i + 1]) / width;
    const XYZ cubic = (linear + m_derivatives[i + 1] - 2 * chord) / (width * width);
    const double t = param - m_knots[i];
    return {m_points[i] + (linear + (square + cubic * t) * t) * t, linear + (2 * square + 3 * t * cubic) * t,
            2 * square + 6 * t * cubic};
}

Arr<double> GHermiteSpline::getBreaks(const Interval& params) const {
    const double period = getPeriod();
    const auto lapOf = [&](double param) { return m_periodic ? std::floor((param - m_knots.front()) / period) : 0; };
    Arr<double> breaks{params.low};
    // With periodic knots 0, 5 and 11, the range 8 to 20 touches laps 0 and 1 and gives 8, 11, 16
    // and 20. The comparison with the last break drops the seam's second copy.
    for (double lap = lapOf(params.low); lap <= lapOf(params.high); ++lap) {
        for (const double knot : m_knots) {
            const double param = knot + lap * period;
            if (param > breaks.back() + kEpsilon && param < params.high - kEpsilon) {
                breaks.push_back(param);
            }
        }
    }
    breaks.push_back(params.high);
    return breaks;
}

Interval GHermiteSpline::spanAlong(const XYZ& direction, const Interval& params) const {
    const Arr<double> samples = getTessParams(params, kSearchTols);
    Interval span = Interval::empty();
    // The second pass negates the slope, so its minima are the maxima.
    for (const double sign : {1.0, -1.0}) {
        const auto slope = [&](double param) { return sign * direction.dot(evaluateDerivatives(param).first); };
        for (const double param : findLocalMinima(slope, samples, true)) {
            span.add(direction.dot(evaluate(param)));
        }
    }
    return span;
}

Arr<double> GHermiteSpline::getTessParams(const Interval& params, const TessellationTols& tols) const {
    constexpr double kMaxSegmentsPerPiece = 256;
    const Arr<double> breaks = getBreaks(params);
    Arr<double> samples{params.low};
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        // A cubic bends most at one end of the piece.
        const Interval piece{breaks[i - 1], breaks[i]};
        // The probes lie just inside the piece, because at an inner knot evaluateDerivatives
        // answers for the piece that follows.
        const CurveDerivatives start = evaluateDerivatives(piece.at(0.01));
        const CurveDerivatives end = evaluateDerivatives(piece.at(0.99));
        const double bend = std::max(start.second.length(), end.second.length()) * piece.length();
        const double speed = std::max(std::min(start.first.length(), end.first.length()), kEpsilon);
        // The first count limits the turn of a segment, the second its sag, which falls with the
        // square of the count. A bend of 0.8 over length 10 with maxSag 0.01 needs 10 segments for
        // the sag.
        const double wanted = std::max(bend / speed / tols.maxTurn, std::sqrt(bend * piece.length() / 8 / tols.maxSag));
        const int segments = wanted > 1 ? static_cast<int>(std::ceil(std::min(wanted, kMaxSegmentsPerPiece))) : 1;
        for (int k = 1; k <= segments; ++k) {
            samples.push_back(piece.at(static_cast<double>(k) / segments));
        }
    }
    return samples;
}

void GHermiteSpline::rebind(Rebind cause) {
    // Evaluation indexes the three arrays together, so loaded data must meet the same size rule as
    // the constructor's arguments.
    if (cause == Rebind::Loaded &&
        (m_knots.size() < 2 || m_points.size() != m_knots.size() || m_derivatives.size() != m_knots.size())) {
        ArchiveReader::raiseCorruptDataException("a curve's points do not match its parameters");
    }
}

void GHermiteSpline::flip() {
    // Subtracting from this sum keeps the reversed knots rising over the same range: 2, 5 and 11
    // become 2, 8 and 11. Derivatives change sign because the parameter now runs the other way.
    const double sum = m_knots.front() + m_knots.back();
    std::ranges::reverse(m_knots);
    std::ranges::reverse(m_points);
    std::ranges::reverse(m_derivatives);
    for (std::size_t i = 0; i < m_knots.size(); ++i) {
        m_knots[i] = sum - m_knots[i];
        m_derivatives[i] = -m_derivatives[i];
    }
    if (isBound()) {
        setParams({sum - getEndParam(1), sum - getEndParam(0)});
    }
}

void GHermiteSpline::transform(const Trf& trf) {
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        m_points[i] = trf.transformPoint(m_points[i]);
        // The derivatives take up any scale, so knots and end parameters stay valid unchanged.
        m_derivatives[i] = trf.transformVector(m_derivatives[i]);
    }
}

}  // namespace brelm
