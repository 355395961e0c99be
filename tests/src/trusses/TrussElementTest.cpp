// A truss as a whole: how it is placed and what it starts with, its parameters and the values it refuses, mirroring,
// and the warning about engineering types that trusses of different types share.

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Trusses.h"
#include "database/failures/HostFailures.h"
#include "database/failures/PostedWarnings.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/ElementTracking.h"
#include "essentials/datums/Level.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Options.h"
#include "geometry/curves/GLine.h"
#include "module/TrabeonFailures.h"
#include "support/ModelTest.h"
#include "trusses/ElementSystemRegenSteps.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussElementRegenSteps.h"

namespace trabeon {

namespace {

class TrussElementTest : public ModelTest {
protected:
    TrussElementTest() {
        level = addLevel(project, "Level 1", 0);
        steel = addRectangularType(project, MemberKind::Framing, 0.5, 1);
        trussType = addType(project, postTrussFamily(), "First");
        otherTrussType = addType(project, familyOf(project, trussType), "Second");
    }

    const TrussElement& truss(ElementId id) const { return project.get<TrussElement>(id); }
    ElementId placeT(ElementId type, double y = 0) { return placeTruss(project, type, level, {0, y, 0}, {20, y, 0}); }
    std::array<XYZ, 2> baseLine(ElementId id) const { return truss(id).getCurveDriver()->getEnds(); }

    ElementId level;
    ElementId steel;
    ElementId trussType;
    ElementId otherTrussType;
};

/// An element that another module files in the truss category.
class TrussCategoryStray : public Element {
public:
    static const PersistentClass<TrussCategoryStray, Element> kClass;

    ElementId getCategoryId() const override { return CategoryId::trusses; }
};

const PersistentClass<TrussCategoryStray, Element> TrussCategoryStray::kClass{"TrussCategoryStray"};

}  // namespace

// Only a system makes the step that adds and deletes its members: one under any other element is reported when it is
// asked for its parents, and names none.
TEST_F(TrussElementTest, TheMembersStepOfAnElementThatIsNoSystemIsReportedWhenItsParentsAreAsked) {
    ElementSystemAddDeleteMembersRegenStep step(level);
    Arr<Atom> parents;
    expectDebugWarning("Assertion failed");
    EXPECT_EQ(step.executeOrGetParents(doc(), &parents), Err::Ok);
    EXPECT_TRUE(parents.empty());
}

TEST_F(TrussElementTest, ANewTrussHasAHiddenInstanceOfItsTypeAndAnInfoForEachKindOfMember) {
    const ElementId id = placeT(trussType);
    const TrussElement& t = truss(id);
    EXPECT_EQ(t.getTypeId(), trussType);
    EXPECT_EQ(t.getAssocSketchPlaneId(), project.get<Level>(level).getSketchPlaneId());
    EXPECT_EQ(t.getCategoryId(), CategoryId::trusses);

    const auto& hidden = project.get<FamilyInstance>(t.getLayoutFamilyInstanceId());
    EXPECT_EQ(hidden.getTypeId(), trussType);
    EXPECT_EQ(hidden.getOwnerElemId(), id);
    EXPECT_TRUE(hidden.isInvisible());

    ASSERT_EQ(t.getTypeInfos().size(), 4u);
    for (const ElementTypeKey kind : {ElementTypeKey::TopChord, ElementTypeKey::BottomChord,
                                      ElementTypeKey::VerticalWeb, ElementTypeKey::DiagonalWeb}) {
        const ElemTypeInfo* info = t.getTypeInfo(kind);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getDefaultSymbolId(), steel);
    }

    EXPECT_EQ(project.parameter(id, ParamId::trussSpan), ParameterValue(20.0));
    // The family's default height.
    EXPECT_EQ(project.parameter(id, ParamId::trussHeight), ParameterValue(6.0));
    EXPECT_EQ(project.parameter(id, ParamId::trussReferenceLevel), ParameterValue(level));
    EXPECT_EQ(project.parameter(id, ParamId::trussStartOffset), ParameterValue(0.0));
    EXPECT_EQ(project.parameter(id, ParamId::trussStickJustification),
              ParameterValue(TrussStickJustification::DrivingChord));
    EXPECT_FALSE(project.document()
                     .getAppInfo<ElementTracking>()
                     ->getOpenedElemsOfType(CategoryId::trusses, ElemOrSymbol::element)
                     .empty());
}

TEST_F(TrussElementTest, CreationRefusesWhatCannotBeATruss) {
    ADocument& d = doc();
    const ElementId plane = project.get<Level>(level).getSketchPlaneId();
    const GLine line({0, 0, 0}, {20, 0, 0});
    const GLine offPlane({0, 0, 0}, {20, 0, 2e-9 * 1000});
    const GLine point({1, 1, 0}, {1, 1, 0});
    const auto create = [&](ElementId type, const GCurve* curve) {
        project.edit("Truss", [&] { TrussElement::create(&d, type, plane, curve); });
    };
    EXPECT_TRUE(refuses<ArgumentNullException>([&] { create(trussType, nullptr); }));
    EXPECT_TRUE(
        refuses<ArgumentException>([&] { create(steel, &line); }, "The element id should refer to a valid TrussType."));
    EXPECT_TRUE(refuses<ArgumentException>([&] { create(trussType, &offPlane); },
                                           "The curve is invalid to be the base curve of a truss."));
    EXPECT_TRUE(refuses<ArgumentException>([&] { create(trussType, &point); },
                                           "The curve is invalid to be the base curve of a truss."));
    ManageProductDisciplines::setStructuralEnabled(false);
    ManageProductDisciplines::setArchitecturalEnabled(false);
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { create(trussType, &line); }));
    ManageProductDisciplines::setStructuralEnabled(true);
    ManageProductDisciplines::setArchitecturalEnabled(true);
}

TEST_F(TrussElementTest, AnEndOffsetTakesTheTrussOffItsSketchPlaneAndIsMeasuredFromTheLevel) {
    const ElementId id = placeT(trussType);
    project.set(id, ParamId::trussEndOffset, 5.0);
    EXPECT_TRUE(truss(id).hasComputedSketchPlane());
    EXPECT_EQ(baseLine(id)[1], (XYZ{20, 0, 5}));
    EXPECT_EQ(project.parameter(id, ParamId::trussStartOffset), ParameterValue(0.0));
    EXPECT_EQ(project.parameter(id, ParamId::trussEndOffset), ParameterValue(5.0));
    EXPECT_DOUBLE_EQ(project.parameter(id, ParamId::trussSpan).asDouble(), std::sqrt(425.0));
    EXPECT_EQ(project.parameter(id, ParamId::trussReferenceLevel), ParameterValue(level));
}

TEST_F(TrussElementTest, TheRotationMustStayWithinAFullTurnEitherWay) {
    const ElementId id = placeT(trussType);
    project.edit("Rotate",
                 [&] { project.document().require<Element>(id).editParameter(ParamId::trussRotationAngle, -kPi / 6); });
    EXPECT_DOUBLE_EQ(truss(id).getRotAngle(false), -kPi / 6);
    for (const double angle : {2 * kPi, -2 * kPi}) {
        Owner<FailureMessage> why;
        EXPECT_FALSE(truss(id).isValidParameterValueImpl(ParamId::trussRotationAngle, angle, &why));
        ASSERT_NE(why, nullptr);
        EXPECT_EQ(why->getDefinition(), GeneralFailures::EnterValueBetween);
    }
    EXPECT_TRUE(truss(id).isValidParameterValueImpl(ParamId::trussRotationAngle, 2 * kPi - 1e-6, nullptr));
    // The offset across the line applies only to a truss that is not turned.
    project.set(id, ParamId::trussHorizontalOffset, 2.0);
    EXPECT_EQ(truss(id).getHorizOffset(true), 0.0);
    EXPECT_EQ(truss(id).getHorizOffset(false), 2.0);
}

TEST_F(TrussElementTest, AMirrorInAVerticalPlaneReflectsTheLineAndTurnsTheOffsetAround) {
    const ElementId id = placeT(trussType);
    project.set(id, ParamId::trussHorizontalOffset, 2.0);
    mirrorTruss(project, id, {0, 5, 0}, {0, 1, 0});
    EXPECT_TRUE(vecAlmostEqual(baseLine(id)[0], {0, 10, 0}));
    EXPECT_TRUE(vecAlmostEqual(baseLine(id)[1], {20, 10, 0}));
    EXPECT_EQ(project.parameter(id, ParamId::trussHorizontalOffset), ParameterValue(-2.0));

    EXPECT_ANY_THROW(mirrorTruss(project, id, {0, 0, 3}, {0, 0, 1}));
    EXPECT_TRUE(vecAlmostEqual(baseLine(id)[0], {0, 10, 0}));
}

// The warning stands exactly while trusses of two types share the text: changing, clearing or deleting takes it away.
TEST_F(TrussElementTest, AnEngineeringTypeSharedAcrossTrussTypesIsWarnedOfWhileItIsShared) {
    const ElementId first = placeT(trussType);
    const ElementId sameType = placeT(trussType, 10);
    const ElementId second = placeT(otherTrussType, 20);
    const auto warnings = [&] {
        return PostedWarnings::of(doc()).getOfType(WarningType::trussDuplicateEngineeringType).size();
    };
    const auto setText = [&](std::initializer_list<ElementId> trusses, const char* text) {
        for (const ElementId truss : trusses) {
            project.set(truss, ParamId::trussEngineeringType, text);
        }
    };
    // The one warning there is, shown to the user, names exactly these trusses.
    const auto expectShownFor = [&](const IdSet& trusses) {
        ASSERT_EQ(warnings(), 1u);
        const Arr<FailureMessage> shown = reported(TrussFailures::TrussDuplicateEngineeringType);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].getFailingElements(), trusses);
    };
    setText({first, sameType}, "T1");
    EXPECT_EQ(warnings(), 0u);

    setText({second}, "T1");
    expectShownFor({first, sameType, second});

    for (const auto& [text, expected] : {std::pair{"T2", 0u}, {"T1", 1u}, {"", 0u}, {"T1", 1u}}) {
        setText({second}, text);
        EXPECT_EQ(warnings(), expected) << '"' << text << '"';
    }

    // The type is what makes the text shared: a truss that takes the type of the others ends it, and undo brings it
    // back.
    project.changeType(second, trussType);
    EXPECT_EQ(warnings(), 0u);
    project.undo();
    EXPECT_EQ(warnings(), 1u);
    project.changeType(first, otherTrussType);
    project.changeType(sameType, otherTrussType);
    EXPECT_EQ(warnings(), 0u);
    project.undo();
    EXPECT_EQ(warnings(), 1u);
    project.undo();
    EXPECT_EQ(warnings(), 1u);

    project.remove(second);
    EXPECT_EQ(warnings(), 0u);

    // A text that no truss has any longer is found again once trusses of two types take it.
    setText({first, sameType}, "T3");
    const ElementId third = placeT(otherTrussType, 30);
    setText({third}, "T1");
    EXPECT_EQ(warnings(), 0u);
    setText({first}, "T1");
    expectShownFor({first, third});

    // Two texts shared at once are two warnings; one goes with the sharing of its own text.
    const ElementId fourth = placeT(otherTrussType, 40);
    setText({fourth}, "T3");
    EXPECT_EQ(warnings(), 2u);
    project.remove(fourth);
    const Arr<const PostedWarning*> left =
        PostedWarnings::of(doc()).getOfType(WarningType::trussDuplicateEngineeringType);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(dynamic_cast<const TrussDuplicateEngineeringTypeWarning&>(*left[0]).getEngType(), "T1");
}

// The trusses that may share a text are those that the document's element tracking lists in their category. An element
// there that is no truss is reported at each search, and left out. Where the tracking does not list the category, no
// trusses share a text.
TEST_F(TrussElementTest, TheTrussesThatShareAnEngineeringTypeAreThoseThatTheElementTrackingLists) {
    const ElementId first = placeT(trussType);
    const ElementId second = placeT(otherTrussType, 20);
    const auto warnings = [&] {
        return PostedWarnings::of(doc()).getOfType(WarningType::trussDuplicateEngineeringType).size();
    };
    for (const ElementId truss : {first, second}) {
        project.set(truss, ParamId::trussEngineeringType, "T1");
    }
    ASSERT_EQ(warnings(), 1u);

    expectDebugWarning("Not a truss");
    project.edit("Stray", [&] { doc().addElement(std::make_unique<TrussCategoryStray>()); });
    IdSet found;
    EXPECT_TRUE(findTrussesWithEngineeringType(doc(), "T1", &found));
    EXPECT_EQ(found, (IdSet{first, second}));
    EXPECT_EQ(warnings(), 1u);

    StoredDocument file(doc());
    file.record<ElementTracking>()["m_elements"].removeAll(CategoryId::trusses);
    continueWith(file.open());
    EXPECT_FALSE(findTrussesWithEngineeringType(doc(), "T1", &found));
    project.set(second, ParamId::trussEngineeringType, "T2");
    project.set(second, ParamId::trussEngineeringType, "T1");
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(TrussElementTest, ABeamOfNoTrussIsNoMemberAndItsOutputsSaySo) {
    const ElementId beam = placeBeam(project, steel, {0, 5, 0}, {10, 5, 0});
    ElementId trussId{77};
    bool locked = true;
    ElementTypeKey kind = ElementTypeKey::TopChord;
    EXPECT_FALSE(TrussElement::isTrussMember(&project.get<Element>(beam), &trussId, &locked, &kind));
    EXPECT_EQ(trussId, ElementId{77});
    EXPECT_FALSE(locked);
    EXPECT_EQ(kind, ElementTypeKey::None);
    EXPECT_FALSE(TrussElement::isTrussMember(nullptr));
}

}  // namespace trabeon
