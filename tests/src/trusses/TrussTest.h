// A truss of the stock family on a level, as the truss tests start from.
#pragma once

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Trusses.h"
#include "essentials/views/DBView.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "support/ModelTest.h"
#include "trusses/TrussElement.h"

namespace trabeon {

/// On a level at 0, the family of two chords, a post and two diagonals, and a truss T of it from (0, 0, 0) to
/// (20, 0, 0): chords 0.5 by 1, webs 0.5 by 0.5.
class TrussTest : public ModelTest {
protected:
    /// How near a member's ends must come to the points asked for.
    static constexpr double kPlaced = 1e-7;

    TrussTest() { truss = placeTruss(project, trussType, ground, {0, 0, 0}, {20, 0, 0}); }

    /// For a fixture that places its own truss of the family.
    struct Unplaced {};
    explicit TrussTest(Unplaced) {}

    const TrussElement& theTruss() const { return project.get<TrussElement>(truss); }

    /// The members that the truss holds, in record order.
    Arr<const FamilyInstance*> members() const {
        Arr<const FamilyInstance*> found;
        for (const HeldElement& record : theTruss().getHeldElems()) {
            if (const auto* member = project.document().get<FamilyInstance>(record.getElemId())) {
                found.push_back(member);
            }
        }
        return found;
    }

    /// The member whose location curve runs from `start` to `end`; null for none.
    const FamilyInstance* memberAt(const XYZ& start, const XYZ& end) const {
        for (const FamilyInstance* member : members()) {
            const auto [a, b] = member->getEnds();
            if (vecAlmostEqual(a, start, kPlaced) && vecAlmostEqual(b, end, kPlaced)) {
                return member;
            }
        }
        return nullptr;
    }

    bool hasMember(const XYZ& start, const XYZ& end) const { return memberAt(start, end) != nullptr; }

    /// The ends of the lines drawn for the truss in the view.
    Arr<std::array<XYZ, 2>> drawnLines(ElementId view) const {
        Arr<std::array<XYZ, 2>> lines;
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(view).getGRep(truss);
        EXPECT_TRUE(graphics);
        if (graphics) {
            for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
                if (placed.node->isDrawn()) {
                    lines.push_back(placed.copyInPlace()->getEnds());
                }
            }
        }
        return lines;
    }

    ElementId ground = addLevel(project, "Ground", 0);
    ElementId chordType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    ElementId webType = addRectangularType(project, MemberKind::Framing, 0.5, 0.5);
    ElementId trussType = addType(project, postTrussFamily(), "Standard",
                                  {{"Top Chord Framing Type", chordType},
                                   {"Bottom Chord Framing Type", chordType},
                                   {"Vertical Web Framing Type", webType},
                                   {"Diagonal Web Framing Type", webType}});
    ElementId truss;
};

}  // namespace trabeon
