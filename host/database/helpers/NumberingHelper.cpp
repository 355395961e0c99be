/*
 * Gives equal numbers to elements and parts whose graphics have the same measures. Each graphics
 * tree is reduced to a sorted list of measures that ignores position and direction, and two lists
 * are compared with a small tolerance. Numbering keeps one such list for each distinct shape met
 * during a call, so numbers have meaning only within that call's result.
 */
#include "database/helpers/NumberingHelper.h"

#include <algorithm>
#include <cmath>

#include "database/ADocument.h"
#include "database/helpers/SubelementHelper.h"
#include "database/steel/SteelElementCellBase.h"
#include "geometry/curves/GCurve.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GInstance.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"

namespace brelm {

namespace {

/// Relative to the size of what is compared.
constexpr double kMatchTolerance = 1e-9;

/// What stays of a solid, a curve or a point when it is moved or turned. A solid's faces and edges are sorted by size,
/// so that the order in which it was built does not count.
struct Measures {
    enum class Kind { solid, curve, point } kind;
    // A solid has its volume, face count, edge count, face areas and edge lengths, in that order;
    // a curve has its length; a point has none.
    Arr<double> values;

    auto operator<=>(const Measures&) const = default;
};

// Lengths take the scale once, areas twice and volumes three times: at scale 2, a unit cube gives
// volume 8, face areas 4 and edge lengths 2.
Measures measureSolid(const Geometry& solid, double scale) {
    Arr<double> faces;
    for (const Face* face : solid.getFaces()) {
        faces.push_back(face->area() * scale * scale);
    }
    Arr<double> edges;
    for (const Edge* edge : solid.getEdges()) {
        edges.push_back(edge->getCurve().length() * scale);
    }
    std::ranges::sort(faces);
    std::ranges::sort(edges);
    Arr<double> values{solid.volume() * scale * scale * scale, static_cast<double>(faces.size()),
                       static_cast<double>(edges.size())};
    values.insert(values.end(), faces.begin(), faces.end());
    values.insert(values.end(), edges.begin(), edges.end());
    return {Measures::Kind::solid, std::move(values)};
}

void collectMeasures(const GNode& node, double scale, Arr<Measures>& measures) {
    if (const auto* solid = dynamic_cast<const Geometry*>(&node)) {
        // An empty solid adds nothing, so it cannot tell two elements apart.
        if (!solid->geomIsEmpty()) {
            measures.push_back(measureSolid(*solid, scale));
        }
        return;
    }
    if (const auto* curve = dynamic_cast<const GCurve*>(&node)) {
        measures.push_back({Measures::Kind::curve, {curve->length() * scale}});
        return;
    }
    if (dynamic_cast<const GPoint*>(&node)) {
        // The point counts, but where it lies does not.
        measures.push_back({Measures::Kind::point, {}});
        return;
    }
    if (const auto* instance = dynamic_cast<const GInstance*>(&node)) {
        if (instance->getSymbol()) {
            // Scales of nested instances multiply: a symbol placed at scale 2 inside one placed at
            // 3 is measured at 6.
            collectMeasures(*instance->getSymbol(), scale * instance->getTrf().getScale(), measures);
        }
        return;
    }
    for (int i = 0; i < node.numSubNodes(); ++i) {
        if (const GNode* below = node.getSubNode(i)) {
            collectMeasures(*below, scale, measures);
        }
    }
}

Arr<Measures> measuresOf(const GNode& node) {
    Arr<Measures> measures;
    collectMeasures(node, 1, measures);
    // Puts the measures in one order, so that the order of the nodes in the tree does not count.
    std::ranges::sort(measures);
    return measures;
}

bool nearlyEqual(double a, double b) {
    // The floor of 1 makes the tolerance absolute for small values: 1e-9 for anything up to 1, but
    // 1e-6 for values near 1000.
    return std::abs(a - b) <= kMatchTolerance * std::max({1.0, std::abs(a), std::abs(b)});
}

bool alike(const Arr<Measures>& first, const Arr<Measures>& second) {
    // Lists of different length are never alike, so an extra curve or point is enough to part two
    // shapes.
    return std::ranges::equal(first, second, [](const Measures& a, const Measures& b) {
        return a.kind == b.kind && std::ranges::equal(a.values, b.values, nearlyEqual);
    });
}

}  // namespace

MatchingGeometry NumberingHelper::getGeometryForMatching(int subelementKey) const {
    const Element& element = getElement();
    if (const SteelElementCellBase* cell = SteelElementCellBase::find(element)) {
        return cell->getGeometryForMatching(subelementKey);
    }
    MatchingGeometry geometry;
    // Key -1 stands for the whole element. The node is borrowed from the element, so `owned` stays
    // null; for any other key the result is empty.
    if (subelementKey == -1) {
        geometry.node = element.getGRep();
    }
    return geometry;
}

// Two trees without anything to measure count as alike, since both lists are empty.
bool isGeometryAlike(const GNode& first, const GNode& second) {
    return alike(measuresOf(first), measuresOf(second));
}

Arr<NumberedPart> numberElementsAndParts(const ADocument& doc, const IdSet& ids) {
    struct Numbered {
        Arr<Measures> measures;
        int number;
    };
    Arr<Numbered> kinds;
    Arr<NumberedPart> numbered;
    // Takes the number of the first kind that matches, or else opens a new one. Shapes A, B, A met
    // in turn get 1, 2, 1.
    const auto numberOf = [&](const GNode& geometry) {
        Arr<Measures> measures = measuresOf(geometry);
        for (const Numbered& kind : kinds) {
            if (alike(kind.measures, measures)) {
                return kind.number;
            }
        }
        const int number = static_cast<int>(kinds.size()) + 1;
        kinds.push_back({std::move(measures), number});
        return number;
    };
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        if (!element) {
            continue;
        }
        const Owner<NumberingHelper> helper = createHelperOrDefault<NumberingHelper>(*element);
        // The whole element comes first, before its parts.
        Arr<int> keys{-1};
        if (const Owner<SubelementHelper> parts = SubelementHelper::createHelper(*element)) {
            Arr<int> partKeys = parts->getSubelements();
            // Sorted, so that the numbers do not depend on the order in which the helper lists the
            // parts.
            std::ranges::sort(partKeys);
            keys.insert(keys.end(), partKeys.begin(), partKeys.end());
        }
        for (const int key : keys) {
            // Kept in a local until the number is found, as it may own the graphics being
            // measured.
            const MatchingGeometry geometry = helper->getGeometryForMatching(key);
            if (geometry.get()) {
                numbered.push_back({id, key, numberOf(*geometry.get())});
            }
        }
    }
    return numbered;
}

}  // namespace brelm
