/*
 * Checks the types that say how the ends of beams, braces and columns are connected. A member's
 * end parameter holds the id of a type, and the type in turn may hold the id of a family symbol
 * that must suit its kind of end. The first tests cover the rules for kinds, names and symbols,
 * the list of choices and pasting between projects. The last two turn the data of old files into
 * types: members and symbols are placed first, then the project is stored without its types, given
 * old values and opened again.
 */
#include "connections/StructConnectionTypeTracking.h"
#include "connections/StructuralConnectionType.h"
#include "database/files/StoredDocument.h"
#include "database/parameters/ParamTable.h"
#include "families/ObsoleteStructConnectionType.h"
#include "framing/StructFramUserData.h"
#include "settings/StructMgr.h"
#include "settings/StructuralSettings.h"
#include "src/columns/ColumnTest.h"

namespace trabeon {
namespace {

using enum StructuralConnectionApplyTo;
using ObsoleteStructConnectionType::SCT;

class EndConnectionType : public ColumnTest {
protected:
    const StructuralConnectionType& type(ElementId id) const { return project.get<StructuralConnectionType>(id); }

    // Follows the id in the member's parameter to the type. The end must have a type; for an end
    // without one, compare getConnectionType with kInvalidId instead.
    const StructuralConnectionType& typeAt(ElementId memberId, ElementId paramId) const {
        return type(project.parameter(memberId, paramId).asElementId());
    }

    // Removes the types, their tracking record and the later upgrades' mark together, so that the
    // types found after opening were made by the upgrades. Members and symbols placed before the
    // call stay in the file.
    StoredDocument fileWithoutTypes() {
        StoredDocument file(doc());
        file.setUpgradeNumber(2326).removeElements<StructuralConnectionType>();
        file.removeRecord<StructConnectionTypeTracking>();
        return file;
    }
};

TEST_F(EndConnectionType, ANewProjectHasFive) {
    Arr<StructuralConnectionApplyTo> kinds;
    Set<AString> names;
    for (const ElementId id : StructuralConnectionType::getAllStructuralConnectionTypeIds(doc())) {
        kinds.push_back(type(id).getApplyTo());
        names.insert(type(id).getName());
        EXPECT_EQ(type(id).getFamilySymbolId(), kInvalidId);
    }
    // The order counts here as well as the number: kinds follow the order of the ids in the set.
    EXPECT_EQ(kinds,
              (Arr<StructuralConnectionApplyTo>{BeamsAndBraces, BeamsAndBraces, ColumnTop, ColumnTop, ColumnBase}));
    EXPECT_EQ(names.size(), 5u);

    // Renamed, one may not take the name of another.
    const IdSet ids = StructuralConnectionType::getAllStructuralConnectionTypeIds(doc());
    // The first id belongs to a type for beams and braces and the last to one for column bases, so
    // a name must be unique across the kinds, not just within one.
    const AString taken = type(*ids.rbegin()).getName();
    EXPECT_TRUE(refuses<ArgumentException>([&] { rename(project, *ids.begin(), taken); }, "already in use"));
}

TEST_F(EndConnectionType, ItTakesOnlyASymbolForItsKindOfEnd) {
    const ElementId cap = connectionSymbol(ColumnTop, "Cap");
    const ElementId plate = addEndConnectionType(project, ColumnBase, "Plate");
    EXPECT_TRUE(
        refuses<ArgumentException>([&] { addEndConnectionType(project, ColumnBase, "A", cap); }, "to applyTo."));
    EXPECT_TRUE(refuses<ArgumentException>([&] { addEndConnectionType(project, ColumnTop, "A", ground); }));
    // The check on creation is repeated when the symbol of an existing type is changed.
    EXPECT_TRUE(refuses<ArgumentException>([&] { setEndConnectionSymbol(project, plate, cap); }, "applyTo property."));
    EXPECT_TRUE(refuses<ArgumentOutOfRangeException>(
        [&] { addEndConnectionType(project, StructuralConnectionApplyTo{4}, "A"); }, "StructuralConnectionApplyTo"));
}

TEST_F(EndConnectionType, ItLetsGoOfASymbolThatIsDeletedOrNoLongerSuits) {
    const ElementId symbol = connectionSymbol(ColumnTop, "Cap");
    const ElementId id = addEndConnectionType(project, ColumnTop, "Cap", symbol);

    // The type is not touched itself; it drops the symbol because the family now says column base.
    // One undo brings back both the trait and the symbol.
    setFamilyTraits(project, familyOf(project, symbol), {.structConnectionApplyTo = static_cast<int>(ColumnBase)});
    EXPECT_EQ(type(id).getFamilySymbolId(), kInvalidId);
    project.undo();
    EXPECT_EQ(type(id).getFamilySymbolId(), symbol);
    // The symbol goes with its family, while the type stays and merely loses it.
    project.remove(familyOf(project, symbol));
    EXPECT_EQ(type(id).getFamilySymbolId(), kInvalidId);
}

TEST_F(EndConnectionType, AnEndOffersItsOwnKindByName) {
    const ElementId ten = addEndConnectionType(project, ColumnBase, "B10");
    const ElementId two = addEndConnectionType(project, ColumnBase, "Z");
    // The new name must move the type in the list: as "Z" it would come after "B10", as "b2" it
    // comes before.
    project.set(two, ParamId::connectionEndTypeName, "b2");
    const auto& definition = dynamic_cast<const ParamDefCombo&>(*getParamDef(doc(), ParamId::baseConnectionType));
    const ComboChoiceList choices = definition.getChoiceList(doc(), {});
    // The four are no type, the two made here and the column base type that a new project starts
    // with.
    ASSERT_EQ(choices.size(), 4u);
    // Case is ignored and digits count as a number, so "b2" precedes "B10" because 2 is less than
    // 10. A plain comparison of characters would put "B10" first.
    EXPECT_EQ(ComboChoiceList(choices.begin(), choices.begin() + 3), (ComboChoiceList{kInvalidId, two, ten}));

    const ElementId id = column();
    EXPECT_EQ(instance(id).getParameterText(ParamId::baseConnectionType), "None");
    project.setText(id, ParamId::baseConnectionType, "B10");
    EXPECT_EQ(data(id).getConnectionType(kBaseEnd), ten);
    // The type is for a column base, so the top of the same column refuses it.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(id, ParamId::topConnectionType, ten); }));
    EXPECT_FALSE(getParamDef(doc(), ParamId::connectionSymbol));
}

TEST_F(EndConnectionType, APastedMemberFindsItsTypeByNameOrBringsItAlong) {
    const ElementId id = column();
    project.set(id, ParamId::topConnectionType,
                addEndConnectionType(project, ColumnTop, "Cap", connectionSymbol(ColumnTop, "Cap")));
    project.set(id, ParamId::baseConnectionType, addEndConnectionType(project, ColumnBase, "Plate"));
    Project other = app.newProject();
    // The other project gets a "Plate" of its own but no "Cap", so one paste covers both cases:
    // the base takes the type found by name, and the top brings its type and symbol along.
    const ElementId itsPlate = addEndConnectionType(other, ColumnBase, "Plate");

    const ElementId copy = other.paste(project, {id}).at(id);
    EXPECT_EQ(other.parameter(copy, ParamId::baseConnectionType), ParameterValue(itsPlate));
    const auto& cap =
        other.get<StructuralConnectionType>(other.parameter(copy, ParamId::topConnectionType).asElementId());
    EXPECT_EQ(cap.getName(), "Cap");
    EXPECT_TRUE(other.contains(cap.getFamilySymbolId()));
}

TEST_F(EndConnectionType, OldKindsBecomeTypesWithTheSymbolsOfTheSettings) {
    const ElementId ofManager = connectionSymbol(ColumnBase, "Old plate");
    const ElementId ofSettings = connectionSymbol(ColumnBase, "Newer plate");
    const ElementId moment = connectionSymbol(BeamsAndBraces, "Moment");
    const ElementId plated = column();
    const ElementId welded = column({10, 0, 0});
    const ElementId girder = beam({0, 0, 12}, {10, 0, 12});

    StoredDocument file = fileWithoutTypes();
    // The column plate is named here and again in the settings below, with different symbols; the
    // one from the settings has to win.
    file.record<StructMgr>().set("m_columnPlate", ofManager).set("m_momentConnectionNotFilled", moment);
    file.record<StructMgr>().set("m_columnWeldMoment", moment);
    // An id that belongs to no element, standing for a symbol deleted long ago.
    file.record<StructMgr>().set("m_momentConnectionFilled", ElementId{987654});
    file.objects<StructuralSettings>().at(0)->set("m_columnPlate", ofSettings);
    file.objectIn<StructColumnUserData>(plated).set("m_plateConnection", true).set("m_weldConnection", false);
    file.objectIn<StructColumnUserData>(welded).set("m_weldSCT", 6);
    // One entry for each end, start first: the start has no connection and the end has the
    // unfilled moment connection, which is why endConnectionType is read below.
    file.objectIn<StructFramUserData>(girder).set(
        "m_connectionType", std::array{kInvalidId, ObsoleteStructConnectionType::encodeSCT(SCT::MomentNotFilled)});
    continueWith(file.open());

    // A plate connection goes to the base of the column and a weld to its top. This column has the
    // plate alone, so its top stays without a type.
    EXPECT_EQ(typeAt(plated, ParamId::baseConnectionType).getFamilySymbolId(), ofSettings);
    EXPECT_EQ(data(plated).getConnectionType(kTopEnd), kInvalidId);
    EXPECT_EQ(typeAt(girder, ParamId::endConnectionType).getFamilySymbolId(), moment);
    // A symbol for beams does not suit a column.
    const StructuralConnectionType& weld = typeAt(welded, ParamId::topConnectionType);
    EXPECT_EQ(weld.getName(), ObsoleteStructConnectionType::getSCTName(SCT::ColumnWeldMoment));
    EXPECT_EQ(weld.getFamilySymbolId(), kInvalidId);
    // Nor does a symbol that is gone: the type comes all the same, without one.
    const IdSet endTypes = StructuralConnectionType::getAllStructuralConnectionTypeIds(doc());
    // No member uses this kind, so its type cannot be reached through a parameter and is looked up
    // by name.
    const auto filled = std::ranges::find_if(endTypes, [&](ElementId id) {
        return project.get(id).getName() == ObsoleteStructConnectionType::getSCTName(SCT::MomentFilled);
    });
    ASSERT_NE(filled, endTypes.end());
    EXPECT_EQ(project.get<StructuralConnectionType>(*filled).getFamilySymbolId(), kInvalidId);
}

TEST_F(EndConnectionType, AVeryOldFamilyTellsByItsParameters) {
    FamilyDefinition family = rectangularFamily(MemberKind::Column);
    family.name = "Very old";
    family.traits.symbolicRepType = SymbolicRepType::FromFamily;
    // Plate is 0 and welded is 1, so the column should get a weld at its top and nothing at its
    // base.
    family.parameters.insert(family.parameters.end(), {{"Plate Connection", 0, true}, {"Welded Connection", 1, true}});
    const ElementId id = placeColumn(project, addType(project, family), {0, 0, 0}, 12.0);

    // Has to be announced before the file is opened, as the warning comes during the upgrade.
    expectDebugWarning("Very old family");
    continueWith(fileWithoutTypes().open());
    EXPECT_EQ(data(id).getConnectionType(kBaseEnd), kInvalidId);
    EXPECT_EQ(typeAt(id, ParamId::topConnectionType).getName(),
              ObsoleteStructConnectionType::getSCTName(SCT::ColumnWeld));
}

}  // namespace
}  // namespace trabeon
