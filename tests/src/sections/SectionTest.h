// Families whose profiles are given in section coordinates, and short ways to read their sections.
#pragma once

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sections.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "sections/shapes/StructuralSectionShapes.h"
#include "support/ModelTest.h"

namespace trabeon {

/// A corner of a profile in section coordinates, with the fillet that rounds it.
struct SectionCorner {
    double x = 0;
    double y = 0;
    double fillet = 0;
};

class SectionTest : public ModelTest {
protected:
    static constexpr double kExact = 1e-9;

    /// The I family: 0.5 wide, 1 high, flanges of 0.05 and a web of 0.03, parameters "b", "h", "tf" and "tw". At fine
    /// detail it has root radii of 0.04 and toe radii of 0.02.
    static FamilyDefinition iFamily(MemberKind kind, const AString& name = "I") {
        FamilyDefinition family = profileFamily(kind, name, {iLoop(0, 0)}, {iLoop(0.04, 0.02)});
        family.parameters = {{"b", 0.5}, {"h", 1.0}, {"tf", 0.05}, {"tw", 0.03}};
        return family;
    }

    static ProfileLoop iLoop(double root, double toe) {
        const Formula halfWidth = Formula::parameter("b") * 0.5;
        const Formula halfHeight = Formula::parameter("h") * 0.5;
        const Formula inside = halfHeight + Formula::parameter("tf") * -1;
        const Formula halfWeb = Formula::parameter("tw") * 0.5;
        const auto neg = [](const Formula& f) { return f * -1; };
        return {
            {neg(halfWidth), neg(halfHeight)}, {halfWidth, neg(halfHeight)},      {halfWidth, neg(inside), toe},
            {halfWeb, neg(inside), root},      {halfWeb, inside, root},           {halfWidth, inside, toe},
            {halfWidth, halfHeight},           {neg(halfWidth), halfHeight},      {neg(halfWidth), inside, toe},
            {neg(halfWeb), inside, root},      {neg(halfWeb), neg(inside), root}, {neg(halfWidth), neg(inside), toe},
        };
    }

    /// A column profile, whose section coordinates are the family's x and y.
    static ProfileLoop loopOf(const Arr<SectionCorner>& corners, const Trf& placed = {}) {
        ProfileLoop loop;
        for (const SectionCorner& corner : corners) {
            const XYZ at = placed.transformPoint({corner.x, corner.y, 0});
            loop.push_back({at.x, at.y, corner.fillet});
        }
        return loop;
    }

    ElementId columnTypeOf(const AString& name, const Profile& medium, const Profile& fine = {}) {
        return addType(project, profileFamily(MemberKind::Column, name, medium, fine));
    }

    template <class Shape>
    static const Shape& as(const Owner<StructuralSection>& section) {
        const auto* shape = dynamic_cast<const Shape*>(section.get());
        if (!shape) {
            throw std::runtime_error("The section is of another class.");
        }
        return *shape;
    }

    ElementId ground = addLevel(project, "Ground", 0);
    ElementId roof = addLevel(project, "Roof", 12);
};

}  // namespace trabeon
