/*
 * Exercises the parts of detailed steel connections: how they are keyed, picked, drawn, changed,
 * deleted, listed and numbered. The fixtures install a model and then build a connection, whose
 * parts the tests reach by key through the factory, a helper or a project command. Values that the
 * model knows go to its own objects, while others are kept with the connection until their part is
 * gone. Items and graphics are cached in between, so some tests compare pointers to tell reuse
 * from a rebuild. A second fixture wraps chosen model objects to falsify single answers and shows
 * how the callers cope.
 */
#include "addins/steel_model/SteelModel.h"
#include "app/Settings.h"
#include "app/SteelConnections.h"
#include "app/SteelParts.h"
#include "app/Views.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerSubelementHelper.h"
#include "database/Transaction.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/MaterialElem.h"
#include "database/deletion/DeletionArgs.h"
#include "database/events/DocumentEvents.h"
#include "database/helpers/AsyncModelHelper.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamElem.h"
#include "database/parameters/SubelementParametersCell.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelSubelementUtils.h"
#include "foundation/Events.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GFilter.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/Pick.h"
#include "src/steel/SteelTest.h"
#include "steel/SteelConnectionSubelementUtil.h"
#include "steel/SteelConnectionUtil.h"
#include "steel/SteelSubElementUtl.h"
#include "steel/TemporarySteelProxyElement.h"
#include "support/DetailedConnections.h"

namespace trabeon {
namespace {

using namespace SteelConnectionSubelementUtil;

/// With the steel model installed: the clip K1 on C and B1 has its plate 3 on the column, the bolts 7 in that plate
/// and the weld 9.
class SteelParts : public ProviderFirst, public SteelTest {
protected:
    // The edit hands out what its lambda returns, so the new connection leaves the edit as an id,
    // and the tests look the element up by that id whenever they need it.
    ElementId connect(const Arr<ElementId>& members) {
        return project.edit("Connect", [&] {
            return createDetailedConnection(doc(), members, steel_model::ConnectionTypeIds::clip).getId();
        });
    }
    SteelSubelementFactory& factory() { return *SteelSubelementFactory::getFactory(); }
    // Asks the factory anew on each call, so a test sees the items as they are after an edit, an
    // undo or a reopening. The result is null while no model is installed, which callers must
    // allow for.
    SubelementItems* items(ElementId id) { return factory().getSubelementItems(cellOf(id)); }
    // Missing items and items without parts both come out as an empty list. A test that has to
    // tell the two apart looks at the items themselves, as the one that reopens without the model
    // does.
    Arr<int> keys(ElementId id) {
        SubelementItems* found = items(id);
        return found ? found->getKeys() : Arr<int>{};
    }
    // A failed lookup is reported but does not stop the test, since the ASSERT macros need a
    // function that returns nothing. The caller then goes on with the box as it was constructed.
    Outline boxOfPart(ElementId id, int key) {
        Outline box;
        const SubelementItem* item = factory().getSubelementItem(cellOf(id), key);
        EXPECT_TRUE(item && item->getBoundingBox(box)) << "no box of part " << key;
        return box;
    }

    steel_model::SteelModel model;
    // Members are initialised in the order of their declaration, so this comma expression installs
    // the model after it is built and before k1 is made. Moved below k1, it would let the
    // connection be created with no model installed. The value itself is of no interest.
    const bool installed = (model.install(), true);
    const ElementId k1 = connect({c, b1});
};

TEST_F(SteelParts, TheItemsOfAConnectionAreItsPartsWithTheCategoriesOfTheirKinds) {
    ASSERT_TRUE(cellOf(k1) && cellOf(c) && cellOf(b1));
    EXPECT_EQ(keys(k1), (Arr<int>{3, 7, 9}));
    const struct {
        int key;
        ElementId category;
    } expected[] = {{3, CategoryId::steelPlates}, {7, CategoryId::steelBolts}, {9, CategoryId::steelJoiningParts}};
    for (const auto& [key, category] : expected) {
        EXPECT_EQ(items(k1)->getItem(key)->getCategoryId(), category) << key;
    }
    EXPECT_EQ(items(k1)->getItem(65535), nullptr);
    // A key path runs from the nearest parent upwards and ends in 65535 for the element. Plate 3
    // hangs directly on the connection, so its path is that one entry; bolts 7 sit in the plate,
    // so 3 comes first. The part's own key is not in its path, and a key without a part gives an
    // empty path.
    EXPECT_EQ(items(k1)->getKeyPath(3), Arr<int>{65535});
    EXPECT_EQ(items(k1)->getKeyPath(7), (Arr<int>{3, 65535}));
    EXPECT_TRUE(items(k1)->getKeyPath(4).empty());

    // The plate stands on the column's face at x 0.5 and goes along when the members move.
    EXPECT_DOUBLE_EQ(boxOfPart(k1, 3).getMinimumPoint().x, 0.5);
    // Both members go 5 along x, which takes the plate's near side from 0.5 to 5.5. The keys have
    // to survive the move, since picks and kept values refer to parts by key, and the undo has to
    // bring the box back too.
    project.move({c, b1}, {5, 0, 0});
    EXPECT_DOUBLE_EQ(boxOfPart(k1, 3).getMinimumPoint().x, 5.5);
    EXPECT_EQ(keys(k1), (Arr<int>{3, 7, 9}));
    project.undo();
    EXPECT_DOUBLE_EQ(boxOfPart(k1, 3).getMinimumPoint().x, 0.5);
}

TEST_F(SteelParts, ThePickOfANestedPartNamesItsWholePathAndGivesItsKeyBack) {
    const Owner<Pick> pick = factory().getSubelementPick(cellOf(k1), 7);
    ASSERT_TRUE(pick && pick->isSubelement());
    // A part's pick holds two references to the same element. The first stands for the instance
    // with its single tag 65534, the second carries the way down to the part.
    ASSERT_EQ(pick->size(), 2);
    EXPECT_EQ((*pick)[0].getElementId(), k1);
    EXPECT_EQ((*pick)[0].getKind(), PickKind::Instance);
    EXPECT_EQ((*pick)[0].getTags(), Arr<int>{65534});
    EXPECT_EQ((*pick)[1].getElementId(), k1);
    // These tags are the key path of part 7 turned round with its own key added: the path {3,
    // 65535} becomes 65535, 3, 7. The key that is read back is the last of them.
    EXPECT_EQ((*pick)[1].getTags(), (Arr<int>{65535, 3, 7}));
    EXPECT_EQ(factory().getSubelementKey(cellOf(k1), pick.get()), 7);

    // The pick and the pair of element and key are two names for the same bolts, so converting one
    // way and back must give an equal pick. The fabrication id must also be the same whether it is
    // asked from the pair or from the pick.
    EXPECT_EQ(SteelSubElementUtl::convert(doc(), *pick), InputMemberId(k1, 7));
    const InputMemberId bolts{k1, 7};
    EXPECT_EQ(*bolts.toReference(doc()), *pick);
    EXPECT_EQ(bolts.toFabricationUniqueId(doc()), model.findPart(doc(), cellOf(k1)->getExtId(), 7)->m_guid);
    // Key -1 means the connection as a whole, so the answer is the id by which the cell links the
    // connection to the model. A pick of the bare element, further down, gives the same id.
    EXPECT_EQ(InputMemberId(k1, -1).toFabricationUniqueId(doc()), cellOf(k1)->getExtId());
    EXPECT_EQ(SteelElementCell::getFabricationUniqueID(&doc(), pick.get()), bolts.toFabricationUniqueId(doc()));
    const Pick whole(k1);
    EXPECT_EQ(SteelElementCell::getFabricationUniqueID(&doc(), &whole), cellOf(k1)->getExtId());

    // The same tags on a pick that is not a part's name nothing; nor do a missing key and key -1.
    Pick surface = *pick;
    surface.setSurface();
    EXPECT_EQ(factory().getSubelementKey(cellOf(k1), &surface), -1);
    EXPECT_TRUE(factory().getSubelementPick(cellOf(k1), 4)->isEmpty());
    EXPECT_TRUE(factory().getSubelementPick(cellOf(k1), -1)->isEmpty());
    // A missing part is answered in two ways: the factory returns a pick that exists but is empty,
    // whereas this conversion returns null. A caller has to check for the form that belongs to the
    // method it uses.
    EXPECT_EQ(InputMemberId(k1, 4).toReference(doc()), nullptr);
}

TEST_F(SteelParts, ADeletedPartLeavesTheOthersAndComesBackWithUndo) {
    ASSERT_TRUE(project.edit("Delete part", [&] { return factory().deleteSubelement(cellOf(k1), 7); }));
    EXPECT_EQ(keys(k1), (Arr<int>{3, 9}));
    project.undo();
    EXPECT_EQ(keys(k1), (Arr<int>{3, 7, 9}));
    // Key 4 belongs to no part. The deletion answers false instead of throwing, and the edit
    // passes that answer out.
    EXPECT_FALSE(project.edit("Delete part", [&] { return factory().deleteSubelement(cellOf(k1), 4); }));
}

TEST_F(SteelParts, TheDeletePartCommandTakesThePickedPartOnlyAndOneUndoBringsItBack) {
    const Owner<Pick> bolts = factory().getSubelementPick(cellOf(k1), 7);
    ASSERT_TRUE(bolts);
    // The command is called outside any edit and a single undo reverses it, so it brings its own
    // undo step. The factory's deletion in the test before is wrapped in an edit by its caller.
    EXPECT_TRUE(deletePart(project, *bolts));
    EXPECT_EQ(keys(k1), (Arr<int>{3, 9}));
    EXPECT_TRUE(project.contains(k1));
    project.undo();
    EXPECT_EQ(keys(k1), (Arr<int>{3, 7, 9}));

    // The connection itself is no part.
    EXPECT_TRUE(throws<ArgumentException>([&] { deletePart(project, Pick(k1)); }, "no part"));
    EXPECT_EQ(keys(k1), (Arr<int>{3, 7, 9}));
}

TEST_F(SteelParts, ThePublicSubelementFormsRefuseNullsAndAnswerAsTheirBodies) {
    // Each refusal is matched against the quoted name of the null argument, and the names differ
    // between the methods: pElement, pDoc and steelElement. Renaming one of them in a message
    // breaks its expectation here.
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] { SteelSubElementUtl::getElementOutline(static_cast<const Element*>(nullptr)); }, "\"pElement\""));
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] {
            SteelSubElementUtl::getInputMemberCategory(static_cast<const ADocument*>(nullptr), {k1, 3});
        },
        "\"pDoc\""));
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] {
            SteelSubElementUtl::getInputMemberOutline(static_cast<const ADocument*>(nullptr), {k1, 3});
        },
        "\"pDoc\""));
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] { SteelSubElementUtl::getSubelementKeys(static_cast<Element*>(nullptr)); }, "\"steelElement\""));

    EXPECT_EQ(SteelSubElementUtl::getSubelementKeys(&doc().require(k1)), (Arr<int>{3, 7, 9}));
    EXPECT_EQ(SteelSubElementUtl::getInputMemberCategory(&doc(), {k1, 7}), CategoryId::steelBolts);
    EXPECT_DOUBLE_EQ(SteelSubElementUtl::getInputMemberOutline(&doc(), {k1, 3}).getMinimumPoint().x, 0.5);
    EXPECT_FALSE(SteelSubElementUtl::getElementOutline(&doc().require(k1)).isEmpty());
}

TEST_F(SteelParts, AMaterialGivenToAPartIsKeptByTheModelUnderItsUniqueId) {
    const ElementId m2 = addMaterial(project, "M2");
    const Err result = project.edit("Material", [&] {
        // The value lives only until the lambda returns. The part must still answer with M2 after
        // the edit, so nothing may go on pointing to this object.
        const ParameterValue value{m2};
        return factory().setParameterValue(&doc().require(k1), 3, ParamId::structuralMaterial, &value);
    });
    EXPECT_EQ(result, Err::Ok);
    Owner<ParameterValue> value;
    EXPECT_EQ(factory().getParameterValue(cellOf(k1), 3, ParamId::structuralMaterial, &value), Err::Ok);
    EXPECT_EQ(*value, ParameterValue(m2));
    // The model's side names a material by the unique id of its element and not by its element id,
    // so the two must lead to each other.
    EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), m2), project.get<MaterialElem>(m2).getUniqueId());

    // What the part does not have, or a part that is not there, is not its to answer.
    EXPECT_EQ(factory().getParameterValue(cellOf(k1), 3, ParamId::mark, &value), Err::NotFound);
    EXPECT_EQ(factory().getParameterValue(cellOf(k1), 4, ParamId::structuralMaterial, &value), Err::NotFound);
    // A null place for the answer is a mistake of the caller and has a code of its own. An unknown
    // parameter and an unknown part, just above, both give NotFound.
    EXPECT_EQ(factory().getParameterValue(cellOf(k1), 3, ParamId::structuralMaterial, nullptr), Err::BadArguments);
    const ParameterValue text{"A1"};
    // The factory passes on only what the model's object can take, and the bolts have no mark
    // there. The connection's helper accepts the same mark for the same part, because it keeps
    // such values with the connection.
    EXPECT_EQ(factory().setParameterValue(&doc().require(k1), 7, ParamId::mark, &text), Err::NotFound);
}

TEST_F(SteelParts, APickOfAPartsGeometryNamesThePartByItsFourthTag) {
    // As a click on the bolts' face gives it: one reference with the tags from the instance down.
    Pick face(k1);
    // The tags lead from the instance 65534 and the element 65535 through plate 3 to bolts 7,
    // which are therefore fourth. The two zeros lie below the part and must not disturb the key
    // that is read.
    for (const int tag : {65534, 65535, 3, 7, 0, 0}) {
        face.pushTag(tag);
    }
    face.setSurface();
    EXPECT_EQ(factory().getSubelementKey(cellOf(k1), &face), -1);
    // Until this mark is set, the tags are not read as naming a part and the key is -1. The mark
    // leaves the kind of the pick alone, so it is still a pick of a surface and names the bolts as
    // well.
    face.markSubelement();
    EXPECT_EQ(factory().getSubelementKey(cellOf(k1), &face), 7);
    EXPECT_EQ(face.getKind(), PickKind::Surface);
    EXPECT_EQ(SubelementHelper::getCategoryId(doc(), face), CategoryId::steelBolts);

    Pick copy = face;
    // Clearing has to take the part mark along with the references; a mark left behind would make
    // an empty pick claim to be a part.
    copy.clear();
    EXPECT_FALSE(copy.isSubelement());
}

TEST_F(SteelParts, AFabricatedInstanceHasTheModelsPartsAndAnUnfabricatedOneNone) {
    ASSERT_TRUE(cellOf(b1));
    // b2 is in no connection, so it gets no helper at all. b1 is joined by k1, so it gets one, and
    // that helper lists the same keys as the factory does.
    EXPECT_EQ(SubelementHelper::createHelper(doc().require(b2)), nullptr);
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(doc().require(b1));
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->getHelperModeValue(), PartsDisplay::computed);
    EXPECT_EQ(helper->getSubelements(), keys(b1));
    // Key 42 belongs to no part, and each method says so in its own way: an invalid category id, a
    // null pick and a refused deletion. None of them throws.
    EXPECT_EQ(helper->getCategoryId(42), kInvalidId);
    EXPECT_EQ(helper->getSubelementPick(42), nullptr);
    EXPECT_FALSE(helper->deleteSubelement(42));
}

/// Scenario 2 of the parts: what the connection's helper tells of them, the mark that it keeps for a part, and
/// what goes with a deleted part.
TEST_F(SteelParts, AConnectionsHelperKeepsAMarkForAPartUntilThePartIsGone) {
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(doc().require(k1));
    ASSERT_TRUE(dynamic_cast<StructuralConnectionHandlerSubelementHelper*>(helper.get()));
    EXPECT_EQ(helper->getSubelements(), (Arr<int>{3, 7, 9}));
    EXPECT_EQ(helper->getCategoryId(7), CategoryId::steelBolts);
    EXPECT_EQ(SubelementHelper::getCategoryId(doc().require(k1), 3), CategoryId::steelPlates);
    const Owner<Pick> pick = helper->getSubelementPick(7);
    ASSERT_TRUE(pick);
    EXPECT_EQ((*pick)[1].getTags(), (Arr<int>{65535, 3, 7}));
    EXPECT_EQ(helper->getSubelementKey(*pick), 7);
    EXPECT_EQ(SteelElementCell::getBrelmBuiltInCategory(&doc(), k1, 9), CategoryId::steelJoiningParts);
    EXPECT_TRUE(helper->areSubelementsEnabled());
    EXPECT_TRUE(helper->isHelperFlagSet());
    EXPECT_EQ(helper->getHelperModeValue(), PartsDisplay::computed);
    const Owner<ScheduleHelper> schedule = ScheduleHelper::createHelper(doc().require(k1));
    ASSERT_TRUE(dynamic_cast<StructuralConnectionHandlerScheduleHelper*>(schedule.get()));
    EXPECT_EQ(&schedule->getElement(), &doc().require(k1));
    EXPECT_TRUE(schedule->isSchedulable());
    // Each request makes a helper of its own, bound to the connection.
    const Owner<SubelementHelper> another = SubelementHelper::createHelper(doc().require(k1));
    EXPECT_NE(another.get(), helper.get());
    EXPECT_EQ(&another->getElement(), &helper->getElement());
    Arr<Atom> atoms;
    // The call takes no key: a change to a parameter of any part is announced as one change of the
    // whole connection. Whatever depends on a single part has to watch the connection.
    EXPECT_EQ(helper->getParameterChangeAtoms(&atoms), Err::Ok);
    EXPECT_EQ(atoms, Arr<Atom>{Atom(AtomKind::connectionChanged, k1)});

    // The mark comes after the model's parameters and before a project parameter of bolts.
    const ElementId painted = project.edit("Parameter", [&] {
        return doc()
            .addElement(std::make_unique<ParamElemProject>(ParamDescription{"Painted", ParamKind::YesNo},
                                                           IdSet{CategoryId::steelBolts}))
            .getId();
    });
    Arr<ElementId> params;
    helper->listParams(7, &params);
    Arr<ElementId> expected;
    // The first stretch of the expected list is taken from the model itself, so the test fixes
    // only what the helper adds and where. The mark and the project parameter must follow in this
    // order.
    SteelSubelementUtils::listParams(doc().require(k1), 7, &expected);
    expected.insert(expected.end(), {ParamId::mark, painted});
    EXPECT_EQ(params, expected);
    EXPECT_TRUE(helper->isParameterModifiable(7, ParamId::mark, false));
    EXPECT_TRUE(helper->isParameterModifiable(7, painted, false));

    const ParameterValue a1{"A1"};
    const ParameterValue yes{1};
    EXPECT_EQ(project.edit("Mark", [&] { return helper->setParameterValue(7, ParamId::mark, &a1); }), Err::Ok);
    EXPECT_EQ(project.edit("Paint", [&] { return helper->setParameterValue(7, painted, &yes); }), Err::Ok);
    // Only what was stored in the document survives this, so the values read afterwards do not
    // come from memory. The first helper is bound to the element as it was before, which is why a
    // new one is made.
    reopen();
    const Owner<SubelementHelper> reopened = SubelementHelper::createHelper(doc().require(k1));
    ASSERT_TRUE(reopened->getParameterValue(7, ParamId::mark));
    EXPECT_EQ(*reopened->getParameterValue(7, ParamId::mark), a1);
    EXPECT_EQ(*reopened->getParameterValue(7, painted), yes);
    // Values are kept by key, so a mark on the bolts must not show on the plate that holds them.
    EXPECT_EQ(reopened->getParameterValue(3, ParamId::mark), nullptr);

    // Once part 7 is gone, the next write drops what was kept for it.
    EXPECT_TRUE(project.edit("Delete part", [&] { return reopened->deleteSubelement(7); }));
    const ElementId m2 = addMaterial(project, "M2");
    const ParameterValue material{m2};
    EXPECT_EQ(project.edit("Material",
                           [&] { return reopened->setParameterValue(3, ParamId::structuralMaterial, &material); }),
              Err::Ok);
    EXPECT_EQ(reopened->getSubelements(), (Arr<int>{3, 9}));
    // The list is empty for two reasons. The mark and the painted value went with part 7, and the
    // material just given to part 3 went to the model's object, so it leaves no key here either.
    EXPECT_TRUE(SubelementParametersCell::getCell(doc().require(k1))->getAllSubelementKeys().empty());
    EXPECT_EQ(reopened->getParameterValue(7, ParamId::mark), nullptr);
}

/// A schedule asks each element whether it may be listed, and lists the parts that the element shows after it.
TEST_F(SteelParts, AScheduleListsTheConnectionsWithTheirPartsAndTheMembersWithoutTheirType) {
    const ElementId generic = placeGenericConnection(project, {c, b2});
    const ElementId connections = addSchedule(project, "Connections", CategoryId::structuralConnections);
    // A row names an element, or an element and the key of one of its parts. The parts of k1
    // follow it in the order of their keys, before the next element. The generic connection has a
    // row of its own but shows no parts.
    EXPECT_EQ(scheduleRows(project, connections), (Arr<ScheduleRow>{{k1}, {k1, 3}, {k1, 7}, {k1, 9}, {generic}}));
    const ElementId framing = addSchedule(project, "Framing", CategoryId::structuralFraming);
    EXPECT_EQ(scheduleRows(project, framing), (Arr<ScheduleRow>{{b1}, {b2}}));

    // Only the row of the bolts may go. The schedule is not touched, so its rows must come from
    // the connection as it is now.
    ASSERT_TRUE(deletePart(project, *SubelementHelper::createHelper(doc().require(k1))->getSubelementPick(7)));
    EXPECT_EQ(scheduleRows(project, connections), (Arr<ScheduleRow>{{k1}, {k1, 3}, {k1, 9}, {generic}}));
    EXPECT_THROW(addSchedule(project, "Nothing", ElementId(-7777777)), ArgumentException);
}

/// Scenario 2 of the parts through the commands: a value that the model does not know is kept for the part until the
/// part is gone, also when each write touches the connection.
TEST_F(SteelParts, TheCommandsKeepAValueForAPartUntilThePartIsDeleted) {
    // The pick is returned by value, because the helper and the pick it hands out both die with
    // the lambda. The helper is made on each call, so that it is bound to the present element even
    // after the reopening.
    const auto partPick = [&](int key) {
        return *SubelementHelper::createHelper(doc().require(k1))->getSubelementPick(key);
    };
    const ParameterValue a1{"A1"};
    setPartParameter(project, {partPick(7)}, ParamId::mark, a1);
    reopen();
    ASSERT_TRUE(SubelementHelper::createHelper(doc().require(k1))->getParameterValue(7, ParamId::mark));
    EXPECT_EQ(*SubelementHelper::createHelper(doc().require(k1))->getParameterValue(7, ParamId::mark), a1);

    ASSERT_TRUE(deletePart(project, partPick(7)));
    // Writing to part 3 is what drops the mark kept for part 7. This command and the deletion
    // before it are separate steps, so the check below also covers a cleanup that works across
    // commands.
    setPartParameter(project, {partPick(3)}, ParamId::structuralMaterial, ParameterValue{addMaterial(project, "M2")});
    EXPECT_EQ(keys(k1), (Arr<int>{3, 9}));
    EXPECT_TRUE(SubelementParametersCell::getCell(doc().require(k1))->getAllSubelementKeys().empty());
}

TEST_F(SteelParts, OnlyAPartThatIsAConnectionMayTakeAConnectionType) {
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(doc().require(k1));
    // The connection's own type is a genuine connection type, so the two refusals that follow are
    // due to the part: 3 is a plate and 4 does not exist. The last one offers the column itself,
    // which is not a type.
    const Element& genericType = doc().require(doc().require(k1).getTypeId());
    EXPECT_FALSE(helper->isTypeAllowed(3, genericType));
    EXPECT_FALSE(helper->isTypeAllowed(4, genericType));
    EXPECT_FALSE(helper->isTypeAllowed(3, doc().require(c)));
}

/// The group of the key below the node, found through the groups of other parts.
const GNode* partGroupOf(const GNode& root, int key) {
    // Only a single match counts. None and several both give null, so a caller's check also
    // catches a part that hangs in two places. The second argument is false for the root key
    // alone, whose group does not carry the subelement flag.
    Arr<const GNode*> found;
    SubelemGraphicsFinder(key, key != kRootKey, found).find(root);
    return found.size() == 1 ? found.front() : nullptr;
}

// Lists the direct children only, in their order. Comparing the result therefore fixes both which
// parts hang under a node and how they are sorted.
Arr<int> tagsOfSubNodes(const GNode& node) {
    Arr<int> tags;
    for (int i = 0; i < node.numSubNodes(); ++i) {
        tags.push_back(node.getSubNode(i)->getTag());
    }
    return tags;
}

// The walk does not descend into a solid it has found, so each one is listed once and nothing
// inside it is. The pointers are borrowed from the tree and are good only as long as the tree
// stands.
Arr<const Geometry*> solidsOf(const GNode& node) {
    Arr<const Geometry*> solids;
    walkGNodes(node, [&](const GNode& visited, const GVisitor&) {
        if (const auto* solid = dynamic_cast<const Geometry*>(&visited)) {
            solids.push_back(solid);
            return Walk::Past;
        }
        return Walk::Into;
    });
    return solids;
}

TEST_F(SteelParts, TheGraphicsOfAConnectionHangEachPartUnderItsParentAndAPickOfTheirGeometryNamesThePart) {
    const GNode* graphics = getSteelElementGraphics(&doc().require(k1));
    ASSERT_TRUE(graphics);
    // The graphics come as an instance whose symbol is the drawing proper. That matches the picks,
    // whose tags begin with one for the instance and go on from the element.
    const auto* instance = dynamic_cast<const GInstance*>(graphics);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->getTag(), kInstanceTag);
    const auto* rep = dynamic_cast<const GRep*>(instance->getSymbol().get());
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->getElementId(), k1);
    EXPECT_EQ(rep->getObjectType(), GObjectType::ViewSpecificModel);
    EXPECT_FALSE(rep->getBBox().isEmpty());

    // Under the element: its detail container, then the plate and the weld; the bolts hang under the plate.
    const GNode* root = partGroupOf(*rep, kRootKey);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->hasFlag(NodeFlag::Subelement));
    // Tag 0 is the container of the element's own geometry, and the parts directly under it follow
    // by key. Key 7 is absent because the bolts appear one level down, among the children of the
    // plate.
    EXPECT_EQ(tagsOfSubNodes(*root), (Arr<int>{0, 3, 9}));
    const GNode* plate = partGroupOf(*root, 3);
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->hasFlag(NodeFlag::Subelement));
    EXPECT_EQ(tagsOfSubNodes(*plate), (Arr<int>{0, 7}));
    const GNode* container = plate->getSubNode(0);
    ASSERT_TRUE(dynamic_cast<const GFilter*>(container->getSubNode(0)));
    EXPECT_EQ(container->getSubNode(0)->getSubNode(0)->getTag(), 0) << "the fine geometry comes first";
    // Items that were never set up for an element have nothing to draw, and they answer with null
    // instead of an empty group.
    EXPECT_EQ(SteelSubelementItems().buildGraphics(false), nullptr);

    // The box of the whole is that of what the fine geometry shows.
    EXPECT_EQ(getSteelElementOutline(&doc().require(k1)), cellOf(k1)->getBoundingBox());
    EXPECT_TRUE(getSteelElementOutline(&doc().require(k1)).containsOtherOutline(boxOfPart(k1, 3)));

    // A click on a face of the bolts, as the connection's drawing holds them.
    GRep drawn(k1);
    // A copy is attached, so the cached graphics stay where they are; they are compared by address
    // further down.
    drawn.attachSubNode(graphics->copyNode());
    std::optional<Pick> click;
    walkGNodes(drawn, [&](const GNode& node, const GVisitor& visitor) {
        // Tag 7 on the way down tells that a solid belongs to the bolts. The first such solid sets
        // the click, and later ones leave it alone although the walk goes on.
        if (!click && dynamic_cast<const Geometry*>(&node) && visitor.getPath().size() > 6 &&
            std::ranges::any_of(visitor.getPath(), [](const GNode* on) { return on->getTag() == 7; })) {
            // The visitor builds the pick from the path it has walked. The pick must still name a
            // part after it is turned into one of a surface, as the checks below require.
            click = visitor.makePick();
            click->setSurface();
        }
        return Walk::Into;
    });
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->isSubelement());
    EXPECT_EQ(factory().getSubelementKey(cellOf(k1), &*click), 7);
    EXPECT_EQ(SteelSubElementUtl::convert(doc(), *click), InputMemberId(k1, 7));

    // Key -1 asks for the whole connection and gets the cached graphics themselves, with nothing
    // owned. Geometry for one part is owned by the result instead. A caller who keeps either must
    // know which of the two it holds.
    const MatchingGeometry whole = getGeometryForMatching(&doc().require(k1), -1);
    EXPECT_EQ(whole.get(), graphics);
    EXPECT_EQ(whole.owned, nullptr);
    const MatchingGeometry bolts = getGeometryForMatching(&doc().require(k1), 7);
    ASSERT_TRUE(bolts.owned);
    EXPECT_FALSE(solidsOf(*bolts.get()).empty());
    // The warning has to be announced before the call that raises it. A part that is not there
    // then gives null geometry.
    expectDebugWarning("The subelement item not found for the element/subelement!");
    EXPECT_EQ(getGeometryForMatching(&doc().require(k1), 4).get(), nullptr);
}

/// The fine geometry group of a part, below its detail container and the filter of the fine level.
const GNode* fineGroupOf(const GNode& graphics, int key) {
    // Each step takes the first child and gives null when a level is missing, so callers need a
    // single check. It relies on the container being the part's first child and on the fine level
    // being the container's first, which the graphics test fixes.
    const GNode* part = partGroupOf(graphics, key);
    const GNode* container = part && part->numSubNodes() > 0 ? part->getSubNode(0) : nullptr;
    const GNode* filter = container && container->numSubNodes() > 0 ? container->getSubNode(0) : nullptr;
    return filter && filter->numSubNodes() > 0 ? filter->getSubNode(0) : nullptr;
}

TEST_F(SteelParts, APlateShowsEachEdgeOfItsSolidAsALineOfItsOwnWhileBoltsAndWeldsShowOnlyTheirSolids) {
    const GNode* graphics = getSteelElementGraphics(&doc().require(k1));
    ASSERT_TRUE(graphics);

    // The plate is a box: after its solid come its twelve edges, each a line under the edge's tag, there to be
    // measured to and never drawn.
    const GNode* plate = fineGroupOf(*graphics, 3);
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->hasFlag(NodeFlag::Referenceable));
    // One solid and the twelve edges of a box make thirteen nodes. The solid must come first,
    // since the comparison below counts on it.
    ASSERT_EQ(plate->numSubNodes(), 13);
    const auto* solid = dynamic_cast<const Geometry*>(plate->getSubNode(0));
    ASSERT_TRUE(solid);
    Arr<int> edgeTags;
    for (const Edge* edge : solid->getEdges()) {
        edgeTags.push_back(edge->getTag());
    }
    // Starts at 1 to pass over the solid, so node i stands for edge i - 1: node 1 carries the tag
    // of the first edge and node 12 that of the twelfth.
    for (int i = 1; i < plate->numSubNodes(); ++i) {
        const auto* line = dynamic_cast<const GLine*>(plate->getSubNode(i));
        ASSERT_TRUE(line) << "node " << i;
        EXPECT_EQ(line->getTag(), edgeTags[i - 1]);
        EXPECT_TRUE(line->hasFlag(NodeFlag::Referenceable));
        EXPECT_EQ(line->getVisibleType(), VisibleType::Seam);
    }

    for (const int key : {7, 9}) {
        const GNode* fine = fineGroupOf(*graphics, key);
        ASSERT_TRUE(fine) << key;
        // The group of bolts or weld can still be referred to as a whole; it is only the lines for
        // single edges that must be missing.
        EXPECT_TRUE(fine->hasFlag(NodeFlag::Referenceable));
        for (int i = 0; i < fine->numSubNodes(); ++i) {
            EXPECT_FALSE(dynamic_cast<const GLine*>(fine->getSubNode(i))) << "part " << key << " node " << i;
        }
    }
}

/// Scenario 4 on a part: the material of a part is the render style of each of its faces, and a change of the
/// material's pattern restyles the graphics without the model computing anything.
TEST_F(SteelParts, AMaterialOfAPartStylesEveryFaceOfItAndAPatternChangeRestylesWithoutTheModel) {
    const ElementId m2 = addMaterial(project, "M2");
    const ParameterValue material{m2};
    project.edit("Material", [&] {
        return factory().setParameterValue(&doc().require(k1), 3, ParamId::structuralMaterial, &material);
    });
    const GNode* graphics = getSteelElementGraphics(&doc().require(k1));
    ASSERT_TRUE(graphics);
    const GNode* plate = partGroupOf(*graphics, 3);
    ASSERT_TRUE(plate);
    // Only the first child, the plate's own container, is searched. The bolts hang under the plate
    // as well, so a search from the plate itself would find their solids too, and those must not
    // have this material.
    const Arr<const Geometry*> solids = solidsOf(*plate->getSubNode(0));
    ASSERT_FALSE(solids.empty());
    for (const Geometry* solid : solids) {
        // The material changes only the render style of the faces. The graphics style of the solid
        // still comes from the category of plates.
        EXPECT_EQ(solid->getGStyleId(), doc().getCategoryTable().getGStyleId(CategoryId::steelPlates));
        for (const Face* face : solid->getFaces()) {
            EXPECT_EQ(face->getRenderStyleId(), m2);
        }
    }
    for (const Geometry* solid : solidsOf(*partGroupOf(*graphics, 7))) {
        for (const Face* face : solid->getFaces()) {
            EXPECT_NE(face->getRenderStyleId(), m2) << "the bolts keep their own";
        }
    }
    IdSet materials;
    cellOf(k1)->getStructuralMaterials(materials);
    EXPECT_TRUE(materials.contains(m2));
    Map<int, ElementId> byKey;
    // The cast is needed because the factory hands out the base class. Besides the set of
    // materials, this fills a map from part key to material, which shows that M2 belongs to the
    // plate.
    dynamic_cast<SteelSubelementItems*>(items(k1))->collectMaterials(materials, &byKey);
    EXPECT_EQ(byKey.at(3), m2);

    // Read after the material was given, so that the difference below is due to the pattern change
    // alone.
    const int stamp = cellOf(k1)->getMaterialChange();
    // The model renews the cached parts of whatever it computes.
    const SubelementItems* cached = items(k1);
    project.edit("Pattern", [&] { doc().require<MaterialElem>(m2).setSurfacePattern(Brush::Pattern::Crosshatch); });
    EXPECT_EQ(cellOf(k1)->getMaterialChange(), stamp + 1);
    EXPECT_EQ(items(k1), cached);
    EXPECT_EQ(getSteelElementGraphics(&doc().require(k1)), graphics) << "restyled, not rebuilt";
    // The items carry a stamp of their own, and it must have caught up with the cell's. Equal
    // stamps tell that the graphics show the present pattern, so no further restyling is due.
    EXPECT_EQ(dynamic_cast<SteelSubelementItems*>(items(k1))->getMaterialStamp(), stamp + 1);

    // A copy takes the material along; a deletion does not depend on it.
    DeletionParents forCopy{.forCopy = true};
    cellOf(k1)->addDeletionParents(forCopy);
    EXPECT_TRUE(forCopy.essential.contains(m2));
    // A second collector is used, because the first already holds M2 and would hide the difference
    // between copying and deleting.
    DeletionParents forDeletion;
    cellOf(k1)->addDeletionParents(forDeletion);
    EXPECT_FALSE(forDeletion.essential.contains(m2));

    // Opened again, the connection follows the material's pattern as before.
    reopen();
    // The count is read afresh, since nothing here requires it to continue from its value before
    // the reopening. Only the step of one matters.
    const int reopened = cellOf(k1)->getMaterialChange();
    project.edit("Pattern", [&] { doc().require<MaterialElem>(m2).setSurfacePattern(Brush::Pattern::Diagonal); });
    EXPECT_EQ(cellOf(k1)->getMaterialChange(), reopened + 1);

    // Losing the material must cost the connection neither its existence nor any of its parts.
    project.edit("Delete", [&] { doc().deleteElements({m2}); });
    EXPECT_TRUE(project.contains(k1));
    EXPECT_EQ(keys(k1), (Arr<int>{3, 7, 9}));
}

/// Scenario 14 on a connection: opened without the model, the link stays and the parts are gone; opened with it
/// again, all is back.
TEST_F(SteelParts, WithoutTheModelAConnectionKeepsItsLinkAndHasNoParts) {
    // The model goes before the reopening, so the document is opened with nothing to answer for
    // its steel objects.
    model.uninstall();
    reopen();
    // The link is looked up from the fabrication id back to the element, and it works without the
    // model. It is what lets the parts be found again later.
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), cellOf(k1)->getExtId()), k1);
    EXPECT_EQ(items(k1), nullptr);
    EXPECT_EQ(getSteelElementGraphics(&doc().require(k1)), nullptr);
    // A helper is still made for the connection and simply lists nothing, whereas the factory has
    // no items at all and answers with null.
    EXPECT_TRUE(SubelementHelper::createHelper(doc().require(k1))->getSubelements().empty());
    // The model has to be back before the document is opened again, since the parts and graphics
    // are expected directly afterwards.
    model.install();
    reopen();
    EXPECT_EQ(keys(k1), (Arr<int>{3, 7, 9}));
    EXPECT_TRUE(getSteelElementGraphics(&doc().require(k1)));
}

/// Scenario 14 on a connection: while the model is busy the connection keeps its old graphics as temporary ones,
/// and the drained queue hands over the new.
TEST_F(SteelParts, WhileTheModelIsBusyTheOldGraphicsAreTemporaryUntilTheQueueHandsOverTheNew) {
    const double before = getSteelElementOutline(&doc().require(k1)).getMinimumPoint().x;
    // Set before the move, so that the new position is asked of a model that cannot answer yet.
    // The outline then has to stay at its old place although the members have moved.
    model.setBusy(doc(), true);
    project.move({c, b1}, {5, 0, 0});
    EXPECT_TRUE(getSteelElementGraphics(&doc().require(k1)));
    EXPECT_TRUE(cellOf(k1)->getHasTemporaryGraphics());
    EXPECT_DOUBLE_EQ(getSteelElementOutline(&doc().require(k1)).getMinimumPoint().x, before);
    // The connection waits for the model, as a fabricated connection does; a member is not drawn from its parts.
    EXPECT_TRUE(isAwaitingAsyncModel(doc().require(k1)));
    EXPECT_FALSE(isAwaitingAsyncModel(doc().require(b1)));

    // The model hands over what it computed when the program is idle, once it is done and nothing holds idle work.
    int changed = 0;
    const EventObserver<DocumentSubelementsChanged> counter{"Count", [&](DocumentSubelementsChanged&) { ++changed; }};
    // Three idle calls in a row must hand over nothing, each for one reason alone: here the model
    // is still busy, next idle work is blocked by signal, and last a transaction group is open.
    project.idle();
    model.setBusy(doc(), false);
    SteelConnectionUtil::signalIdleBlocked(doc(), true);
    project.idle();
    SteelConnectionUtil::signalIdleBlocked(doc(), false);
    {
        // The group lives only inside these braces. It must be closed before the next idle call,
        // which is the one that is expected to deliver.
        const TransactionGroup open(doc());
        project.idle();
    }
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(cellOf(k1)->getHasTemporaryGraphics());
    // Nothing holds the queue any more, so this call delivers. There is exactly one event, the
    // temporary state ends, and the outline lies 5 further along x, as far as the members were
    // moved.
    project.idle();
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(getSteelElementGraphics(&doc().require(k1)));
    EXPECT_FALSE(cellOf(k1)->getHasTemporaryGraphics());
    EXPECT_FALSE(isAwaitingAsyncModel(doc().require(k1)));
    EXPECT_DOUBLE_EQ(getSteelElementOutline(&doc().require(k1)).getMinimumPoint().x, before + 5);
}

TEST_F(SteelParts, OnlyAConnectionThatTheModelKeepsIsDrawnFromIt) {
    const ElementId generic = placeGenericConnection(project, {c, b2});
    // There are three answers to tell apart: a generic connection has a helper that says no, a
    // detailed one has a helper that says yes, and a framing member has no helper.
    const Owner<AsyncModelHelper> genericHelper = AsyncModelHelper::createHelper(doc().require(generic));
    ASSERT_TRUE(genericHelper);
    EXPECT_FALSE(genericHelper->isASyncModel());
    EXPECT_TRUE(AsyncModelHelper::createHelper(doc().require(k1))->isASyncModel());
    EXPECT_EQ(AsyncModelHelper::createHelper(doc().require(b1)), nullptr);
}

/// An object whose account of its parts does not hold together, one parent short, or that draws nothing finely; or a
/// part that leaves its connection as it takes a value, and a connection that then lists no parts.
class ShortOfAParent final : public ISteelElement {
public:
    // Each value bends one answer: the first and the last that of getSubelementsIds, the second
    // that of getGraphics, the third that of getDeletionChildrenIds and the fourth what follows a
    // write. Everything else is passed to the wrapped object, so it behaves like the real one.
    enum class Muddle { shortOfAParent, withoutFineGeometry, withDependents, leavesOnWrite, withoutParts };

    ShortOfAParent(Owner<ISteelElement> object, Muddle muddle, Arr<ElementId> dependents = {})
        : m_object(std::move(object)), m_muddle(muddle), m_dependents(std::move(dependents)) {}

    bool isValid() const override { return m_object->isValid(); }
    GUIDvalue getUniqueId() const override { return m_object->getUniqueId(); }
    GeomObjectType getObjectType() const override { return m_object->getObjectType(); }
    // The wrapped object fills all three lists before they are bent. For three parts, dropping the
    // last parent leaves three ids and three keys but two parents. The check for an empty list is
    // needed because pop_back on one is undefined.
    void getSubelementsIds(Arr<GUIDvalue>& ids, Arr<int>& keys, Arr<GUIDvalue>& parentIds) const override {
        m_object->getSubelementsIds(ids, keys, parentIds);
        if (m_muddle == Muddle::shortOfAParent && !parentIds.empty()) {
            parentIds.pop_back();
        }
        if (m_muddle == Muddle::withoutParts) {
            ids.clear();
            keys.clear();
            parentIds.clear();
        }
    }
    bool hasNonModifierSubelements() const override { return m_object->hasNonModifierSubelements(); }
    Arr<GUIDvalue> getModifiers(bool all) const override { return m_object->getModifiers(all); }
    bool isModifierCreatedByConn() const override { return m_object->isModifierCreatedByConn(); }
    Arr<GUIDvalue> getConnectedElementsUids() const override { return m_object->getConnectedElementsUids(); }
    Arr<GUIDvalue> getConnectionInputIds() const override { return m_object->getConnectionInputIds(); }
    ElementId getDriverId() const override { return m_object->getDriverId(); }
    bool isSubelementOfCustomConnection(ElementId id) const override {
        return m_object->isSubelementOfCustomConnection(id);
    }
    bool isSketchEditable() const override { return m_object->isSketchEditable(); }
    Arr<ElementId> getDeletionChildrenIds() const override {
        return m_muddle == Muddle::withDependents ? m_dependents : m_object->getDeletionChildrenIds();
    }
    // The fine geometry is emptied after the wrapped object filled the data, and its answer is
    // returned unchanged. The caller is thus told that there are graphics and finds only the other
    // levels of detail.
    bool getGraphics(bool direct, SteelElementGeometryData& data) const override {
        const bool found = m_object->getGraphics(direct, data);
        if (m_muddle == Muddle::withoutFineGeometry) {
            data.fine.clear();
        }
        return found;
    }
    std::optional<Trf> getTrickTransform() const override { return m_object->getTrickTransform(); }
    std::optional<XYZ> getNormal() const override { return m_object->getNormal(); }
    OwnerArr<CurveLoop> getSketchedOutline() const override { return m_object->getSketchedOutline(); }
    Arr<ElementId> listParams() const override { return m_object->listParams(); }
    Arr<ElementId> listAllParams() const override { return m_object->listAllParams(); }
    bool isParameterValid(ElementId id) const override { return m_object->isParameterValid(id); }
    bool isParameterModifiable(ElementId id) const override { return m_object->isParameterModifiable(id); }
    std::optional<ParameterValue> getParameterValue(ElementId id) const override {
        return m_object->getParameterValue(id);
    }
    // The callback runs after the wrapped object took the value, and only if it did, so a refused
    // write has no side effect. It may be unset, and calling an empty std::function would throw.
    bool setParameterValue(ElementId id, const ParameterValue& value) override {
        const bool set = m_object->setParameterValue(id, value);
        if (set && m_muddle == Muddle::leavesOnWrite && onWrite) {
            onWrite();
        }
        return set;
    }
    void updateFrom(ElementId id) override { m_object->updateFrom(id); }
    // Counting is added to the real notice and does not replace it. The wrapped object is told
    // whether or not a counter is set.
    void elementHardChanged() override {
        if (hardChanges) {
            ++*hardChanges;
        }
        m_object->elementHardChanged();
    }
    void transformBy(const Trf& trf) override { m_object->transformBy(trf); }
    void setUserDefinedPointPosition(const XYZ& position) override { m_object->setUserDefinedPointPosition(position); }

    std::function<void()> onWrite;
    /// Counts the hard changes that the object is told of.
    int* hardChanges = nullptr;

private:
    Owner<ISteelElement> m_object;
    Muddle m_muddle;
    Arr<ElementId> m_dependents;
};

/// A model that, once told, gives a muddled account of the parts of one object.
class MuddledModel final : public steel_model::SteelModel {
public:
    // The settings are read at each opening, so a test steers later calls by assigning the fields,
    // while a wrapper that is already open keeps its muddle and its callback. An object that was
    // not found is passed on as null. Should one id be set as both muddled and partless, the
    // muddle wins.
    Owner<ISteelElement> openObject(ADocument& doc, const GUIDvalue& guid) override {
        Owner<ISteelElement> object = SteelModel::openObject(doc, guid);
        if (object && guid == muddled) {
            auto wrapped = std::make_unique<ShortOfAParent>(std::move(object), muddle, dependents);
            wrapped->onWrite = onWrite;
            wrapped->hardChanges = &hardChanges;
            return wrapped;
        }
        if (object && guid == partless) {
            return std::make_unique<ShortOfAParent>(std::move(object), ShortOfAParent::Muddle::withoutParts);
        }
        return object;
    }

    GUIDvalue muddled;
    ShortOfAParent::Muddle muddle = ShortOfAParent::Muddle::shortOfAParent;
    /// The elements that the muddled object says cannot stay without it.
    Arr<ElementId> dependents;
    /// What the muddled object does once it took a value.
    std::function<void()> onWrite;
    /// The hard changes that the muddled object was told of.
    int hardChanges = 0;
    /// The object that lists no parts.
    GUIDvalue partless;
};

class MuddledParts : public ProviderFirst, public SteelTest {
protected:
    MuddledModel model;
    const bool installed = (model.install(), true);
    // The connection is built before a test sets any muddle, because the ids of its objects are
    // known only once it exists.
    const ElementId k1 = project.edit("Connect", [&] {
        return createDetailedConnection(doc(), {c, b1}, steel_model::ConnectionTypeIds::clip).getId();
    });
};

TEST_F(MuddledParts, ValuesKeptForPartsStayWhileThePartsCannotBeRead) {
    SteelSubelementFactory& factory = *SteelSubelementFactory::getFactory();
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(doc().require(k1));
    const ParameterValue a1{"A1"};
    EXPECT_EQ(project.edit("Mark", [&] { return helper->setParameterValue(7, ParamId::mark, &a1); }), Err::Ok);

    const GUIDvalue guid = cellOf(k1)->getExtId();
    // The account is falsified for the connection's own object, the one that lists the parts.
    model.muddled = guid;
    // Without this, the items cached from the sound account would go on answering and the muddle
    // would not be noticed.
    factory.dropSubelementItems(doc(), {guid});
    expectDebugWarning("Inconsistent steel subelement info");
    EXPECT_TRUE(helper->getSubelements().empty());
    const ParameterValue b{"B"};
    // A write normally drops what is kept for parts that are gone. While the parts cannot be read,
    // their absence proves nothing, so the mark of part 7 has to stay beside the new one of part
    // 3.
    EXPECT_EQ(project.edit("Mark", [&] { return helper->setParameterValue(3, ParamId::mark, &b); }), Err::Ok);
    EXPECT_EQ(SubelementParametersCell::getCell(doc().require(k1))->getAllSubelementKeys(), (Arr<int>{3, 7}));

    // The sound account is back, and the cached items are dropped once more so that it is read.
    // The next write may clean up again but finds all three parts, so all three marks remain.
    model.muddled = {};
    factory.dropSubelementItems(doc(), {guid});
    EXPECT_EQ(project.edit("Mark", [&] { return helper->setParameterValue(9, ParamId::mark, &b); }), Err::Ok);
    EXPECT_EQ(SubelementParametersCell::getCell(doc().require(k1))->getAllSubelementKeys(), (Arr<int>{3, 7, 9}));
    EXPECT_EQ(*helper->getParameterValue(7, ParamId::mark), a1);
}

TEST_F(MuddledParts, AHoleIsDrawnFinelyOnlyToBePickedAndAPartWithoutFineGeometryIsDrawnAllTheSame) {
    SteelSubelementFactory& factory = *SteelSubelementFactory::getFactory();
    const GUIDvalue plate = factory.getSubelementItem(cellOf(k1), 3)->getUniqueId();
    // The plate's object, shown as a hole.
    SteelSubelementItem hole(&doc(), 3, plate, cellOf(k1)->getExtId(), CategoryId::steelHoles);
    Owner<GNode> fine;
    Owner<GNode> medium;
    Owner<GNode> coarse;
    Owner<Trf> transform;
    ASSERT_TRUE(hole.getGeometry(true, fine, medium, coarse, transform));
    ASSERT_TRUE(fine && medium);
    // The fine drawing of a hole is there for reference only, and the medium one is visible as
    // usual.
    EXPECT_EQ(fine->getVisibleType(), VisibleType::Reference);
    EXPECT_EQ(medium->getVisibleType(), VisibleType::Visible);

    model.muddled = plate;
    model.muddle = ShortOfAParent::Muddle::withoutFineGeometry;
    // The same variables go in again, still holding the first results. The fine one must come back
    // null, so the call has to clear what it does not fill.
    ASSERT_TRUE(hole.getGeometry(true, fine, medium, coarse, transform));
    EXPECT_EQ(fine, nullptr);
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->getVisibleType(), VisibleType::Visible);
}

TEST_F(MuddledParts, APartTakesTheElementsThatCannotStayWithoutItAlongInOneStep) {
    SteelSubelementFactory& factory = *SteelSubelementFactory::getFactory();
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(doc().require(k1));
    // The muddle is put on the bolts' own object, since it is the part being deleted that is asked
    // which elements cannot stay without it.
    model.muddled = model.findPart(doc(), cell->getExtId(), 7)->m_guid;
    model.muddle = ShortOfAParent::Muddle::withDependents;
    // b2 is not a member of k1, so nothing but this list can make it go along with the bolts.
    model.dependents = {b2};
    const Owner<Pick> bolts = factory.getSubelementPick(cell, 7);
    ASSERT_TRUE(bolts);
    EXPECT_TRUE(deletePart(project, *bolts));
    EXPECT_FALSE(project.contains(b2));
    EXPECT_EQ(factory.getSubelementItems(cellOf(k1))->getKeys(), (Arr<int>{3, 9}));
    // One undo has to restore both the part and the beam, which shows that they were deleted in
    // the same step.
    project.undo();
    EXPECT_TRUE(project.contains(b2));
    EXPECT_EQ(factory.getSubelementItems(cellOf(k1))->getKeys(), (Arr<int>{3, 7, 9}));
}

/// A part is told of the value it took, unless taking it made the part leave its element: then nothing is left to tell.
TEST_F(MuddledParts, APartThatLeavesItsConnectionAsItTakesAValueIsToldNothingMore) {
    SteelSubelementFactory& factory = *SteelSubelementFactory::getFactory();
    const GUIDvalue connection = cellOf(k1)->getExtId();
    model.muddled = model.findPart(doc(), connection, 3)->m_guid;
    model.muddle = ShortOfAParent::Muddle::leavesOnWrite;
    const auto giveMaterial = [&](const AString& name) {
        const ParameterValue material{addMaterial(project, name)};
        return project.edit("Material", [&] {
            return factory.setParameterValue(&doc().require(k1), 3, ParamId::structuralMaterial, &material);
        });
    };
    // No callback is set yet, so the plate stays in its connection after the write and is told of
    // the change once.
    EXPECT_EQ(giveMaterial("M2"), Err::Ok);
    EXPECT_EQ(model.hardChanges, 1);

    // Runs in the middle of the write: the connection now lists no parts, and its cached items are
    // dropped so that the factory notices. When the write returns, part 3 can no longer be found.
    model.onWrite = [&] {
        model.partless = connection;
        factory.dropSubelementItems(doc(), {connection});
    };
    // The value was taken before the part left, so the write still counts as a success. The count
    // stays at 1, because there is no part left to tell.
    EXPECT_EQ(giveMaterial("M3"), Err::Ok);
    EXPECT_EQ(model.hardChanges, 1);
    EXPECT_TRUE(factory.getSubelementItems(cellOf(k1))->getKeys().empty());
}

TEST_F(MuddledParts, AValueForAPartIsRefusedWhenThereIsNone) {
    SteelSubelementFactory& factory = *SteelSubelementFactory::getFactory();
    // Part 3 exists, and only the value is missing. Writing without a value gives NotFound, unlike
    // reading without a place for the answer, which gives BadArguments.
    EXPECT_EQ(
        project.edit(
            "Set", [&] { return factory.setParameterValue(&doc().require(k1), 3, ParamId::steelThickness, nullptr); }),
        Err::NotFound);
    EXPECT_EQ(factory.setParameterValue(nullptr, 3, ParamId::steelThickness, nullptr), Err::NotFound);
}

/// Items read from GUIDs that the model does not hold, so that the parents can be anything.
TEST_F(SteelParts, AKeyPathWalksUpTheParentsAndTakesAPartOnACycleOrUnderAnUnknownParentForOneUnderTheElement) {
    const GUIDvalue root{"00000000-0000-0000-0000-0000000000B0"};
    // Makes a distinct id from a small number, so the table below can name parents by number. No
    // part is given 99, so a parent with that number is unknown.
    const auto guid = [](int n) { return GUIDvalue(0, static_cast<std::uint64_t>(n)); };
    SteelSubelementItems parts;
    parts.init(&doc(), k1, kRootKey, root, {}, CategoryId::structuralConnections);
    // Parts 1, 2 and 3 form a chain, 4 and 5 are each other's parent, 7 hangs under that pair, and
    // 6 names a parent that does not exist.
    const struct {
        int key;
        int parent;  // 0 for the element
    } tree[] = {{1, 0}, {2, 1}, {3, 2}, {4, 5}, {5, 4}, {6, 99}, {7, 5}};
    for (const auto& [key, parent] : tree) {
        parts.addItem(std::make_unique<SteelSubelementItem>(&doc(), key, guid(key), parent ? guid(parent) : root,
                                                            CategoryId::steelPlates));
    }
    // A second item under key 1 is ignored and the first one stays, as its category shows.
    parts.addItem(std::make_unique<SteelSubelementItem>(&doc(), 1, guid(8), root, CategoryId::steelBolts));
    EXPECT_EQ(parts.getItem(1)->getCategoryId(), CategoryId::steelPlates);

    EXPECT_EQ(parts.getKeyPath(1), Arr<int>{65535});
    // Going up from 3 meets 2, then 1, then the element, and the path keeps that order.
    EXPECT_EQ(parts.getKeyPath(3), (Arr<int>{2, 1, 65535}));
    EXPECT_EQ(parts.getKeyPath(4), Arr<int>{65535});
    // The way up leads from 7 to 5, to 4 and back to 5. The parents met so far are dropped as
    // well, so the path is that of a part directly under the element, and the walk comes to an
    // end.
    EXPECT_EQ(parts.getKeyPath(7), Arr<int>{65535});
    EXPECT_EQ(parts.getKeyPath(6), Arr<int>{65535});
}

TEST_F(SteelParts, NumberingGivesAlikeConnectionsAndTheirPartsTheSameNumbersWhereverTheyLie) {
    // K2 is K1 turned a quarter about the column: its plate, bolts and weld are made alike.
    const ElementId k2 = connect({c, b2});
    const IdSet all{c, b1, b2, k1, k2};
    // The expected rows follow the ids upwards and new numbers are given out in that order, so the
    // list below holds only if the elements were created in this sequence.
    ASSERT_TRUE(c < b1 && b1 < b2 && b2 < k1 && k1 < k2);
    // A row holds the element, the part key with -1 for the element itself, and the number. The
    // eleven rows need only six numbers: b2 repeats the 2 of b1, and k2 with its parts repeats the
    // 3 to 6 of k1.
    const Arr<NumberedPart> expected{{c, -1, 1}, {b1, -1, 2}, {b2, -1, 2}, {k1, -1, 3}, {k1, 3, 4}, {k1, 7, 5},
                                     {k1, 9, 6}, {k2, -1, 3}, {k2, 3, 4},  {k2, 7, 5},  {k2, 9, 6}};
    EXPECT_EQ(numberElementsAndParts(project, all), expected);

    // A shorter beam is made otherwise; its clip, which depends only on the beam's section, is not.
    moveEnd(project, b2, 1, {0, 15, 10});
    const Arr<NumberedPart> numbered = numberElementsAndParts(project, all);
    ASSERT_EQ(numbered.size(), expected.size());
    // The shortened beam no longer matches b1 and takes the next free number, 3. Whatever is
    // numbered after it moves up by one: the connections from 3 to 4, the plates from 4 to 5 and
    // the welds from 6 to 7.
    EXPECT_EQ(numbered[2], (NumberedPart{b2, -1, 3}));
    EXPECT_EQ(numbered[7], (NumberedPart{k2, -1, 4}));
    EXPECT_EQ(numbered[8], (NumberedPart{k2, 3, 5}));
    EXPECT_EQ(numbered[10], (NumberedPart{k2, 9, 7}));

    // An id without an element makes the whole call fail, even though the column beside it could
    // be numbered.
    EXPECT_THROW(numberElementsAndParts(project, {c, ElementId(999999)}), ArgumentException);
}

/// Without the model, members are compared by their own graphics.
using PlainNumbering = SteelTest;

TEST_F(PlainNumbering, MembersOfOneTypeAndLengthShareANumberHoweverTheyAreTurned) {
    EXPECT_EQ(numberElementsAndParts(project, {c, b1, b2}), (Arr<NumberedPart>{{c, -1, 1}, {b1, -1, 2}, {b2, -1, 2}}));
    // Moving one end shortens b2, so it no longer shares the 2 of b1 and gets a 3. Before that,
    // the two beams shared a number although they point in different directions.
    moveEnd(project, b2, 1, {0, 15, 10});
    EXPECT_EQ(numberElementsAndParts(project, {c, b1, b2}), (Arr<NumberedPart>{{c, -1, 1}, {b1, -1, 2}, {b2, -1, 3}}));
}

}  // namespace
}  // namespace trabeon
