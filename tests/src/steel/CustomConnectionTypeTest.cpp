// What a custom connection type keeps of its template, the warnings about custom connections, and the rules that do
// not need the steel fabrication model.

#include "app/Building.h"
#include "app/SteelConnections.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "database/Cell.h"
#include "database/failures/PostedWarnings.h"
#include "database/files/StoredDocument.h"
#include "database/regeneration/AtomKind.h"
#include "module/TrabeonFailures.h"
#include "src/steel/SteelTest.h"
#include "steel/CustomConnectionTypeCell.h"
#include "steel/CustomConnectionUtils.h"
#include "steel/CustomConnectionWarning.h"

namespace trabeon {
namespace {

// Exercises custom connection types from creation through template storage, pasting and loading
// from a file, together with the warnings on custom connections and the checks on which elements
// may be combined. Several tests begin with custom(), which returns the id of the new connection
// and not of its type; typeOf() and cellOf() then walk from the connection to its type and to the
// cell on that type. Template data is written inside project.edit(), which hands back the result
// of its lambda, so success flags and new ids reach the assertions. Output variables are often
// preset to a marker, so that an overwritten value can be told from an untouched one.
class CustomConnectionType : public SteelTest {
protected:
    /// A custom connection of two generic ones, on the column and both beams.
    ElementId custom() {
        const ElementId first = placeGenericConnection(project, {c, b1});
        const ElementId second = placeGenericConnection(project, {c, b2});
        // The two connections share c, so the custom one joins three distinct members, c, b1 and
        // b2, and not four. That is the 3 later read from the cell.
        return project.edit("Custom", [&] {
            return StructuralConnectionHandler::createCustom(doc(), IdSet{first, second})->getId();
        });
    }
    const StructuralConnectionHandlerType& typeOf(ElementId connectionId) {
        return project.get<StructuralConnectionHandlerType>(
            project.get<StructuralConnectionHandler>(connectionId).getTypeId());
    }
    // The cell pointer is dereferenced unchecked, so call this just for connections whose type
    // holds the cell. The type of a generic connection does not.
    const CustomConnectionTypeCell& cellOf(ElementId connectionId) {
        return *typeOf(connectionId).getCell<CustomConnectionTypeCell>();
    }
    bool store(ElementId connectionId, const AString& bytes, const AString& hash, const GUIDvalue& uniqueId) {
        return project.edit("Store", [&] {
            // typeOf() gives a const reference, so the type is fetched again by id through the
            // document to get one that can be changed.
            auto& type = doc().require<StructuralConnectionHandlerType>(typeOf(connectionId).getId());
            return type.setCustomConnectionTemplateData(bytes.data(), static_cast<int>(bytes.size()), hash, uniqueId);
        });
    }

    // Two different ids, so that a test can tell which of two stored templates was kept.
    static inline const GUIDvalue u1{"00000000-0000-0000-0000-0000000000B1"};
    static inline const GUIDvalue u2{"00000000-0000-0000-0000-0000000000B2"};
};

TEST_F(CustomConnectionType, ANewCustomTypeHasAnEmptyCellThatCountsTheMembersOfItsConnection) {
    const ElementId id = custom();
    const StructuralConnectionHandlerType& type = typeOf(id);
    EXPECT_TRUE(type.isCustom());
    EXPECT_FALSE(type.isGeneric());
    EXPECT_FALSE(type.isDetailed());
    EXPECT_EQ(type.getName(), "Custom Connection");
    EXPECT_EQ(cellOf(id).getConnectedElemsNumber(), 3);
    EXPECT_EQ(type.getCustomConnectionTemplateDataSize(), 0);
    char byte = 'x';
    // With no template stored, reading the bytes fails and leaves the buffer alone, even though
    // the buffer has room. The hash and the unique id below are read with success instead, and
    // replace their presets with empty values.
    EXPECT_FALSE(type.getCustomConnectionTemplateData(&byte, 1));
    EXPECT_EQ(byte, 'x');
    AString hash = "old";
    EXPECT_TRUE(type.getCustomConnectionTemplateDataHash(&hash));
    EXPECT_EQ(hash, "");
    GUIDvalue uniqueId = u1;
    EXPECT_TRUE(type.getCustomConnectionTemplateUniqueId(&uniqueId));
    EXPECT_TRUE(uniqueId.isNull());
    EXPECT_THROW(type.getCustomConnectionTemplateUniqueId(nullptr), ArgumentNullException);

    // A second custom type takes the next free name.
    const ElementId other = custom();
    EXPECT_EQ(typeOf(other).getName(), "Custom Connection 1");

    // Counting a wall's members fails and leaves the count.
    const ElementId wall = placeBeam(project, beamType, {0, 50, 0}, {10, 50, 0});
    // The warning is announced before the edit that raises it. The id passed below belongs to a
    // beam, for which no connection handler is found, so the update returns false.
    expectDebugWarning("Could not get Structural Connection Handler.");
    EXPECT_FALSE(project.edit("Count", [&] {
        return CustomConnectionTypeCell::updateCell(&doc().require<StructuralConnectionHandlerType>(typeOf(id).getId()),
                                                    wall);
    }));
    EXPECT_EQ(cellOf(id).getConnectedElemsNumber(), 3);
}

TEST_F(CustomConnectionType, TheFirstTemplateIsKeptAndLaterOnesOnlyUnderAnotherHash) {
    const ElementId id = custom();
    // Even with an empty hash, which a new cell holds too, the first bytes are kept.
    EXPECT_TRUE(store(id, "abc", "", u1));
    EXPECT_EQ(typeOf(id).getCustomConnectionTemplateDataSize(), 3);
    // The call reports success although nothing is replaced, so a true result does not mean that
    // the new bytes were taken. Both templates are 3 bytes long, which is why the content and the
    // unique id are compared and not the size.
    EXPECT_TRUE(store(id, "xyz", "", u2));
    AString bytes(3, '\0');
    EXPECT_TRUE(typeOf(id).getCustomConnectionTemplateData(bytes.data(), 3));
    EXPECT_EQ(bytes, "abc");
    GUIDvalue uniqueId;
    typeOf(id).getCustomConnectionTemplateUniqueId(&uniqueId);
    EXPECT_EQ(uniqueId, u1);

    // The hash changes from empty to "h2", so the bytes and the unique id are replaced along with
    // it.
    EXPECT_TRUE(store(id, "defg", "h2", u2));
    // A buffer of 3 bytes for a template of 4 is refused outright, not filled in part: it still
    // holds "abc" from the earlier read.
    EXPECT_FALSE(typeOf(id).getCustomConnectionTemplateData(bytes.data(), 3)) << "one byte too few";
    EXPECT_EQ(bytes, "abc");
    AString four(4, '\0');
    EXPECT_TRUE(typeOf(id).getCustomConnectionTemplateData(four.data(), 4));
    EXPECT_EQ(four, "defg");
    typeOf(id).getCustomConnectionTemplateUniqueId(&uniqueId);
    EXPECT_EQ(uniqueId, u2);

    // A negative size stores nothing.
    EXPECT_FALSE(project.edit("Store", [&] {
        auto& type = doc().require<StructuralConnectionHandlerType>(typeOf(id).getId());
        // Called directly because store() takes the size from the string and so cannot pass a
        // negative one. The size of 4 and the hash "h2" from the previous store must survive.
        return type.setCustomConnectionTemplateData("zz", -2, "h3", u1);
    }));
    EXPECT_EQ(typeOf(id).getCustomConnectionTemplateDataSize(), 4);
    AString hash;
    typeOf(id).getCustomConnectionTemplateDataHash(&hash);
    EXPECT_EQ(hash, "h2");
}

TEST_F(CustomConnectionType, ATypeWithoutTheCellHasNoTemplate) {
    const ElementId generic = placeGenericConnection(project, {c, b1});
    const StructuralConnectionHandlerType& type = typeOf(generic);
    expectDebugWarning("Could not get CustomConnectionTypCell.");
    EXPECT_EQ(type.getCustomConnectionTemplateDataSize(), 0);
    AString hash;
    // False tells a missing cell from an empty one, for which the same call returns true and gives
    // an empty hash. The size is 0 in both cases and cannot tell them apart.
    EXPECT_FALSE(type.getCustomConnectionTemplateDataHash(&hash));
    EXPECT_FALSE(store(generic, "abc", "h", u1));
}

TEST_F(CustomConnectionType, AnOldFileNamesItsTemplateByAGuidThatBecomesItsText) {
    const ElementId id = custom();
    store(id, "abc", "", u1);
    const ElementId typeId = typeOf(id).getId();
    // A set GUID turns into its text, while a default one turns into an empty hash and not into a
    // printed GUID. The set case uses u2 because u1 is already the unique id of the template, so
    // the two cannot be mistaken for each other.
    for (const auto& [stored, expected] : {std::pair{u2, u2.asAString()}, std::pair{GUIDvalue{}, AString()}}) {
        StoredDocument file(doc());
        // Rewrites the stored cell into its version 2 form, with the hash as a GUID field in place
        // of the string field. Each pass starts from a fresh stored copy, so the first case does
        // not affect the second.
        file.objectIn<CustomConnectionTypeCell>(typeId)
            .setVersion(2)
            .remove("m_extTemplateDataHashAString")
            .set("m_extTemplateDataHash", stored);
        const Owner<ADocument> opened = file.open();
        // The marker shows that an empty result was really written by the call and is not just the
        // initial value.
        AString hash = "unread";
        opened->require<StructuralConnectionHandlerType>(typeId).getCustomConnectionTemplateDataHash(&hash);
        EXPECT_EQ(hash, expected);
    }
}

TEST_F(CustomConnectionType, TheWarningsNameTheirFailureAndOrderByTypeThenIds) {
    using Type = CustomConnectionWarning::Type;
    // There is no second element here, so the message has c as its failing element and no
    // references to show. The tooFar warning below has b1 as its second element and shows it as a
    // reference.
    const CustomConnectionWarning wrongType(Type::WrongCustomType, c, kInvalidId);
    const std::optional<FailureMessage> message = wrongType.createBasicFailureMessage(doc());
    ASSERT_TRUE(message);
    // Addresses are compared, so the message must refer to the registered definition itself and
    // not to a copy.
    EXPECT_EQ(&message->getDefinition(), &StructuralCustomConnectionFailures::StructuralCustomConnectionWrongType);
    EXPECT_EQ(message->getFailingElements(), IdSet{c});
    EXPECT_TRUE(message->getRefsToShow().empty());
    const CustomConnectionWarning tooFar(Type::SimpleConnTooFarRefs, c, b1);
    EXPECT_EQ(&tooFar.createBasicFailureMessage(doc())->getDefinition(),
              &StructuralCustomConnectionFailures::SimpleConnectionTooFarRefs);
    EXPECT_EQ(tooFar.createBasicFailureMessage(doc())->getRefsToShow(), IdSet{b1});

    // The type is compared first: SimpleConnTooFarRefs sorts ahead of WrongCustomType even though
    // the ids differ as well. With equal types and the same first element, the second id decides,
    // so b1 comes before b2.
    EXPECT_LT(CustomConnectionWarning(Type::SimpleConnTooFarRefs, b2, b2).internalCompare(wrongType), 0);
    EXPECT_GT(wrongType.internalCompare(tooFar), 0);
    EXPECT_LT(CustomConnectionWarning(Type::SimpleConnTooFarRefs, c, b1)
                  .internalCompare(CustomConnectionWarning(Type::SimpleConnTooFarRefs, c, b2)),
              0);
    EXPECT_EQ(tooFar.internalCompare(CustomConnectionWarning(Type::SimpleConnTooFarRefs, c, b1)), 0);

    EXPECT_EQ(CustomConnectionWarning::getTypeName(Type::WrongCustomType), AString("WrongCustomType"));
    // The value 2 is no warning type. Asking for its name yields null, while building a warning
    // with it throws.
    EXPECT_EQ(CustomConnectionWarning::getTypeName(static_cast<Type>(2)), nullptr);
    EXPECT_THROW(CustomConnectionWarning(static_cast<Type>(2), c, b1), ArgumentOutOfRangeException);
}

TEST_F(CustomConnectionType, AWarningGoesWithItsOtherElementAndAFileWithAnUnknownTypeIsDamaged) {
    const ElementId connection = placeGenericConnection(project, {c, b1});
    project.edit("Warn", [&] {
        CustomConnectionWarning(CustomConnectionWarning::Type::SimpleConnTooFarRefs, connection, b2)
            .updateWarning(doc(), true);
    });
    EXPECT_EQ(PostedWarnings::of(doc()).getOfType(WarningType::customConnection).size(), 1u);

    StoredDocument file(doc());
    // Changes just the stored copy, so the warning in the open document remains for the removal
    // below.
    file.objects<CustomConnectionWarning>().at(0)->set("m_type", 2);
    EXPECT_THROW(file.open(), CorruptDataException);

    // The connection joins c and b1, so b2 is tied to it by the warning alone. Removing b2 is
    // enough to take the warning away.
    project.remove(b2);
    EXPECT_TRUE(PostedWarnings::of(doc()).getOfType(WarningType::customConnection).empty());
}

TEST_F(CustomConnectionType, NamesOfCustomTypesHoldNoForbiddenCharacterAndAreUnique) {
    // Takes the name "Custom Connection", which is what makes the last row of the table invalid;
    // that name holds no forbidden character.
    custom();
    for (const auto& [name, valid] : Arr<std::pair<AString, bool>>{{"Knee", true},
                                                                   {"", false},
                                                                   {"Knee;2", false},
                                                                   {"Knee{2}", false},
                                                                   {"A|B", false},
                                                                   {"Custom Connection", false}}) {
        EXPECT_EQ(CustomConnectionUtils::isTypeNameValidForCustomConnection(&doc(), name), valid) << name;
    }
    EXPECT_EQ(CustomConnectionUtils::getCustomConnectionNameValidator()->getForbiddenCharacters().size(), 16u);
}

TEST_F(CustomConnectionType, APastedCustomTypeComesAlongUnderANameOfItsOwn) {
    const ElementId id = custom();
    Project target = app.newProject();
    const SteelFrame theirs(target, 10);
    const ElementId theirOwn = placeGenericConnection(target, {theirs.column, theirs.beam});
    const ElementId theirCustom = target.edit("Custom", [&] {
        // Returns the id of the type, unlike custom(), which returns that of the connection.
        return StructuralConnectionHandler::createCustom(target.document(), IdSet{theirOwn})->getTypeId();
    });
    // The name must already be taken in the target, or the paste below would meet no clash.
    ASSERT_EQ(target.document().require(theirCustom).getName(), "Custom Connection");

    // The result maps source ids to the ids of their copies, which is how the pasted connection is
    // found.
    const Map<ElementId, ElementId> pasted = target.paste(project, {id, c, b1, b2});
    const ElementId pastedType = target.get<StructuralConnectionHandler>(pasted.at(id)).getTypeId();
    EXPECT_NE(pastedType, theirCustom) << "a custom type is never matched";
    EXPECT_EQ(target.document().require(pastedType).getName(), "Custom Connection 1");
    EXPECT_EQ(target.document().require(theirCustom).getName(), "Custom Connection");
    EXPECT_EQ(typeOf(id).getName(), "Custom Connection") << "the source keeps its name";
}

TEST_F(CustomConnectionType, ACustomConnectionIsMadeOfOneToThreeMembersOfItsConnections) {
    const ElementId first = placeGenericConnection(project, {c, b1});
    const ElementId second = placeGenericConnection(project, {b1, b2});
    const ElementId b3 = placeBeam(project, beamType, {0, 0, 10}, {-20, 0, 10});
    const ElementId third = placeGenericConnection(project, {b2, b3});
    // Members are counted once across the connections: first and second give c, b1 and b2, which
    // is three and allowed, while first and third give c, b1, b2 and b3, which is one too many.
    const auto applicable = [&](const Arr<ElementId>& ids) {
        return CustomConnectionUtils::areElementsApplicableForCreatingCustomConnection(&doc(), ids);
    };
    EXPECT_FALSE(applicable({first})) << "a single element";
    EXPECT_FALSE(applicable({c, b1})) << "no connection";
    EXPECT_TRUE(applicable({first, second}));
    EXPECT_FALSE(applicable({first, third})) << "four members";
    // The category check is looser than the one above: it accepts an empty list, and a connection
    // together with a plain beam.
    EXPECT_TRUE(CustomConnectionUtils::areElementsCategoriesApplicableCustomConnection(&doc(), {}));
    EXPECT_TRUE(CustomConnectionUtils::areElementsCategoriesApplicableCustomConnection(&doc(), {first, b3}));
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {40, 40, 0}, {60, 40, 0}, 10);
    EXPECT_FALSE(CustomConnectionUtils::areElementsCategoriesApplicableCustomConnection(&doc(), {first, wall}))
        << "a wall is none of the categories named to the user";
    const ElementId made = project.edit("Custom", [&] {
        return StructuralConnectionHandler::createCustom(doc(), IdSet{first, second})->getId();
    });
    // The same beam passed together with a generic connection above, so it is the custom
    // connection that is refused here.
    EXPECT_FALSE(CustomConnectionUtils::areElementsCategoriesApplicableCustomConnection(&doc(), {made, b3}));
    EXPECT_FALSE(StructuralConnectionHandler::canCustomizeConnections(doc(), IdSet{third, made}));
}

}  // namespace
}  // namespace trabeon
