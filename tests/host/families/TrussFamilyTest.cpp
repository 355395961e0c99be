/*
 * Checks that the symbol computed for a truss instance takes its size from the instance and its
 * other values from the type. The fixture adds a truss type, places hidden instances of it, and
 * reads reference faces and curves back from their computed symbols. One test resizes a single
 * instance and compares its curves before and after by tag; the other compares two types of one
 * family at the same length. Both rest on tags staying the same when sizes or types change.
 */
#include "MemberTest.h"
#include "database/ids/CategoryId.h"
#include "families/definition/StockFamilies.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {
namespace {

class TrussFamilies : public MemberTest {
protected:
    /// A hidden instance of the type, as a truss keeps one, sized by its own parameters.
    ElementId hiddenInstance(ElementId typeId, double length) {
        return project.edit("Instance", [&] {
            Owner<FamilyInstance> made = FamilyInstance::create(doc(), kOrigin, typeId);
            // The document takes ownership here and leaves the pointer empty, so what follows goes
            // through the returned reference.
            FamilyInstance& added = doc().addElement(std::move(made));
            added.setInvisible(true);
            added.setParameterValue(ParamId::trussLength, length);
            return added.getId();
        });
    }

    // Gives one coordinate of the face's origin, with axis 0 for x and 1 for y. The face is
    // dereferenced unchecked, so the symbol must have it.
    double refFace(ElementId id, RefFace face, int axis) const {
        return instance(id).getComputedSymbol().getRefFace(face)->getOrigin()[axis];
    }

    // End points are copied out, so a map taken before an edit stays usable after the symbol is
    // computed anew. Two curves with the same tag would share one entry, so a size of 5 also shows
    // that the tags differ.
    Map<int, std::pair<XYZ, XYZ>> curvesByTag(ElementId id) const {
        Map<int, std::pair<XYZ, XYZ>> curves;
        for (const CategorizedCurve& built : instance(id).getComputedSymbol().getCurves()) {
            curves[built.curve->getTag()] = {built.curve->getEnd(0), built.curve->getEnd(1)};
        }
        return curves;
    }

    ElementId postTruss = addType(project, postTrussFamily());
};

TEST_F(TrussFamilies, TheComputedTypeFollowsTheInstancesLengthAndHeight) {
    const ElementId hidden = hiddenInstance(postTruss, 20);
    // The truss is centred on x = 0, so a length of 20 puts its ends at -10 and 10. Its height
    // runs up from y = 0 to 6, which nothing here sets on the instance.
    const struct {
        RefFace face;
        int axis;
        double at;
    } faces[] = {{RefFace::Left, 0, -10},
                 {RefFace::CenterX, 0, 0},
                 {RefFace::Right, 0, 10},
                 {RefFace::Front, 1, 0},
                 {RefFace::Back, 1, 6}};
    for (const auto& face : faces) {
        EXPECT_NEAR(refFace(hidden, face.face, face.axis), face.at, kExact);
    }
    const Map<int, std::pair<XYZ, XYZ>> before = curvesByTag(hidden);
    ASSERT_EQ(before.size(), 5);

    project.set(hidden, ParamId::trussLength, 30.0);
    project.set(hidden, ParamId::trussHeight, 8.0);
    EXPECT_NEAR(refFace(hidden, RefFace::Right, 0), 15, kExact);
    EXPECT_NEAR(refFace(hidden, RefFace::Back, 1), 8, kExact);
    const Map<int, std::pair<XYZ, XYZ>> after = curvesByTag(hidden);
    ASSERT_EQ(after.size(), 5);
    // With 5 entries on both sides, finding each old tag among the new ones proves the two sets
    // equal.
    for (const auto& [tag, ends] : before) {
        ASSERT_TRUE(after.contains(tag));
    }
    // The post's tag still names the post, now 8 high, and a diagonal still runs from the left end to its top.
    const auto post = std::ranges::find_if(after, [](const auto& entry) {
        // Only an upright curve at mid-length has both ends at x = 0; a chord or diagonal has at
        // least one end elsewhere.
        return std::abs(entry.second.first.x) < kExact && std::abs(entry.second.second.x) < kExact;
    });
    ASSERT_NE(post, after.end());
    EXPECT_NEAR(post->second.second.y, 8, kExact);
    // The same tag looked up in the earlier map gives the old top at 6, so the tag followed the
    // post through the resize.
    EXPECT_NEAR(before.at(post->first).second.y, 6, kExact);
}

TEST_F(TrussFamilies, EveryTypeOfTheFamilyHasTheSameCurvesAndCarriesItsMembersValues) {
    const ElementId other = addType(project, familyOf(project, postTruss), "Heavy",
                                    {{"Top Chord Framing Type", beamType}, {"Top Chord Angle", 0.5}});
    const ElementId first = hiddenInstance(postTruss, 20);
    const ElementId second = hiddenInstance(other, 20);
    Set<int> firstTags;
    Set<int> secondTags;
    for (const auto& [tag, ends] : curvesByTag(first)) {
        firstTags.insert(tag);
    }
    for (const auto& [tag, ends] : curvesByTag(second)) {
        secondTags.insert(tag);
    }
    EXPECT_EQ(firstTags, secondTags);

    const FamilySymbol& computed = instance(second).getComputedSymbol();
    EXPECT_EQ(computed.getParameterValue(ParamId::trussTopChordFramingType).asElementId(), beamType);
    EXPECT_DOUBLE_EQ(computed.getParameterValue(ParamId::trussTopChordAngle).asDouble(), 0.5);
    EXPECT_EQ(computed.getParameterValue(ParamId::trussFamilyTransformation).asInteger(), 0);
    // The first type was given no chord framing type, so its invalid id shows that the second
    // type's value did not leak into its sibling.
    EXPECT_FALSE(instance(first)
                     .getComputedSymbol()
                     .getParameterValue(ParamId::trussTopChordFramingType)
                     .asElementId()
                     .isValid());
    for (const CategorizedCurve& built : computed.getCurves()) {
        EXPECT_TRUE(built.categoryId == CategoryId::trussBottomChordCurves ||
                    built.categoryId == CategoryId::trussTopChordCurves ||
                    built.categoryId == CategoryId::trussVerticalWebCurves ||
                    built.categoryId == CategoryId::trussWebCurves);
    }
}

}  // namespace
}  // namespace trabeon
