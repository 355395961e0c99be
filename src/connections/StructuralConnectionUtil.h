// What the connection element, the steel links and the framing and column data ask of steel connections: the kind of
// a connection type, which elements may take part in a connection, what a connection depends on, and how its errors
// reach the user. Points are feet and angles radians.
#pragma once

#include <array>
#include <functional>

#include "database/categories/GStyleType.h"
#include "foundation/Err.h"
#include "foundation/GUIDvalue.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class ADocument;
class Atom;
class DBView;
class Element;
class ElementType;
class FamilyInstance;
class Face;
class FindNewHostArgs;
class Geometry;
class Pick;
}  // namespace brelm

namespace trabeon {

class StructuralConnectionHandler;

/// A state in which a connection may not stay, and the failure that tells the user of it.
enum class StructuralConnectionErrorType {
    NoError = 0,
    NotEnoughRefs = 1,
    NoSingleRef = 2,
    SetOfRefsChanged = 3,
    CannotGenerate = 4,
    TooFarRefs = 5,
    TooFarAndNotEnoughRefs = 6,
    CannotReplaceRefs = 7,
    WrongType = 8,
    TypeChangedToGeneric = 9,
    TypeInfoNotAvailable = 10,
    WrongCustomType = 11,
    SectionHasIncompleteDefinition = 12,
    ForbiddenElementInGroup = 13,
    EmptyCustomConnection = 14,
    CannotCreateCustomConnection = 15,
    CustomConnectionComponentsRelationship = 16,
};

/// Null for a value outside the enumeration.
const char* getName(StructuralConnectionErrorType type);

namespace StructuralConnectionUtil {

// The kind of a connection type. Each answers false for an id that names no connection type.

bool isGenericConnectionType(const ADocument& doc, ElementId typeId);
bool isCustomConnectionType(const ADocument& doc, ElementId typeId);
/// Whether the registered connection-types provider offers the type's GUID.
bool isConnectionTypeSupportedByAddon(const ADocument& doc, ElementId typeId);
/// Whether the GUID can name a provider type: any but the invalid GUID.
bool isSimpleDetailedConnectionTypeGuid(const GUIDvalue& guid);

// Which types fit the members of connections.

/// The types that may be given to all the connections among the ids: Err::Ok, or `kNoConnectionSelected` when none
/// of the ids is a connection, or Err::NothingToDo for an element of a connection category that is no connection.
Err getStructuralConnectionMatchingTypes(const ADocument& doc, const Arr<ElementId>& ids, IdSet& typeIds);
inline constexpr Err kNoConnectionSelected = static_cast<Err>(102);
/// The member orders that the provider allows for the connection's type; false when it gave none.
bool getAllowedSortOrdersOfConnectedElements(const StructuralConnectionHandler& connection, Arr<Arr<int>>& sortOrders);
/// Puts the members in the first of those orders.
void updateSortOrderOfConnectedElements(StructuralConnectionHandler& connection);
/// Makes a copy of the picked connection with a copy of the type, through the fabrication model, so that the user
/// sees what the type would do; `createdIds` receives the copies and, last, the copied type.
bool createPreviewDetailedConnection(ADocument& doc, const Pick& selectedElem, ElementType& elementType,
                                     Arr<ElementId>& createdIds);
/// The document's types of the provider type.
void findConnectionTypes(const ADocument& doc, const GUIDvalue& guid, IdSet& typeIds);
/// The connections that speak for the type's parameters: its instances that do not override them (of a custom type
/// all), leaving out dummies and, with `skipFailed`, failed ones. When there are none, `ids` may receive one
/// connection of another type of the same provider type, and the answer is false all the same. The search stops at the
/// first connection that speaks for the type and that `enough` accepts, if it is given.
bool findConnectionsForTypeId(const ADocument& doc, ElementId typeId, bool skipFailed, IdSet& ids,
                              const std::function<bool(const StructuralConnectionHandler&)>& enough = {});
/// A detailed type without parameters takes those of one of its connections from the fabrication model. `touch` tells
/// the type's connections.
void saveDetailedConnectionParametersToType(ADocument& doc, ElementId typeId, bool touch);
/// How many members a custom type's connections take; -1 for a type that is not custom.
int getCustomConnectionTypeInputElementsNumber(const ADocument& doc, ElementId typeId);

/// Set by the upgrade that gave the fabrication model the connections of an older file, for the model's later
/// work on that file.
bool isDoc2017Upgrade();
void setDoc2017Upgrade(bool upgraded);

/// False only for a connection type of the modifier category, which is never duplicated or renamed.
bool canDuplicateSteelElementType(const Element& element);

// Which elements may take part in a connection.

bool isCategoryApplicableForConnection(ElementId categoryId);
/// Of an applicable category (of the foundations only family instances, wall foundations and floors), and referable
/// from the design option.
bool isElementApplicableForConnection(const ADocument& doc, ElementId designOptionId, const Element& element);
/// Whether a connection of the design option can be used from the option that the user works in.
bool isConnectionApplicable(const ADocument& doc, ElementId designOptionId);
bool isDesignOptionActive(const ADocument& doc);
/// True, with an error posted, for an element linked to the fabrication model that sits in a group.
bool denyGroupMembershipForSteelElements(const Element& element);
/// Whether the fabrication model has the element among the members of a detailed connection.
bool isConnectedByDetailedConnection(const Element& element);
/// True for an element linked to the fabrication model, whatever the end; `adjusted` is set false.
bool isElementEndAdjustedByDetailedConnection(const Element& element, int end, bool* adjusted = nullptr);
/// The end of the member nearer to the first point; with two points, the ends are first projected onto the plane of
/// that point and the normal given as the second. -1 without points or without a member curve.
int determineEndForSingleElementBasedConnection(const Element& element, const Arr<XYZ>& points);
/// The member that a pick names: the whole element, or a part of a connection.
InputMemberId pickToInputId(const ADocument& doc, const Pick& pick);
/// The type names of the connection's members, joined by ", ".
AString getInputElementsTypeNames(const ADocument& doc, ElementId connectionId);
/// The material of the category's graphics style of the kind; -1 for none.
ElementId getMaterialIdForCategory(const ADocument& doc, ElementId categoryId, GStyleType styleType);

// Simpler graphics of members where they appear small.

/// Whether the instance's graphics may be replaced by simpler ones at the view scale (paper over model): true while
/// its section spans fewer pixels than the option allows, at least 2. `threshold` receives the scale below which
/// that holds, or 0. Only the scale decides: the views that draw every member whole, such as a column schedule, are
/// refused by the members before they ask.
bool canElementGRepBeDrawnAsBox(const FamilyInstance& famInst, double viewScale, double& threshold);
/// The same for a member of a steel connection, whose details need at least 50 pixels.
bool canGRepOfConnectedElementBeDrawnAsBox(const FamilyInstance& famInst, double viewScale, double& threshold);

// What a connection and the elements that follow it depend on.

/// The atoms of an element that the steel model's picture of it follows.
void getStructuralElementParents(const Element& element, Arr<Atom>& atoms);
/// The atoms of the connections whose symbols take the place of a member's own end symbols.
void addAppearanceParents(const FamilyInstance& instance, Arr<Atom>& atoms);
/// Fills the face that the view's cut left in a plate or a connection linked to the fabrication model with the
/// material of the geometry's own faces; other elements keep their cut faces as they are.
void finishCutGeometry(const DBView& dbView, const Element& element, Geometry& geom, Face& cutFace);

// Symbols of connections at member ends.

/// Where the connection symbol sits at the end of a column, turned by 0. False for an end other than 0 and 1.
bool computeSymbolEndsAndAngleForColumn(const FamilyInstance& famInst, const DBView& dbView, int endIndex, XYZ& end,
                                        double* angle = nullptr);
/// Where it sits at the end of a beam or brace, and its turn from the view's right towards the member.
bool computeSymbolEndsAndAngleForFraming(const FamilyInstance& famInst, const DBView& dbView, int endIndex, XYZ& end,
                                         double* angle = nullptr);
/// Which ends of a fabricated member keep their own symbols: false where a connection's symbol takes the place.
void determineConnectionSymbolVisibility(const FamilyInstance& famInst, const DBView& dbView,
                                         std::array<bool, 2>& visible);
/// Tells the user when the active view shows nothing of the connection.
void checkConnectionSymbolVisibility(ADocument& doc, ElementId connectionId);

/// Answers what `measure` answers, run while members without curves go by without a warning: their graphics are
/// being tested for simplification, which does not need curves. Such runs may nest. Throws InternalException, once
/// `measure` has returned, if the count of runs has fallen below nought.
bool whileCurveWarningsSilenced(const std::function<bool()>& measure);

// Pasting.

/// Points the members of a pasted connection that lie on dummies at the elements that stand in their place at the new
/// place. Err::Ok when done or when nothing was to be done; Err::Failed, with the error posted, for a placed connection
/// that stays incomplete; Err::BadArguments for a null argument.
Err replaceConnectionDummyParents(ADocument& doc, StructuralConnectionHandler* connection, const IdSet& dummyIds,
                                  FindNewHostArgs* args);

// Errors.

/// Posts the failure of the error for the connection, with the resolution that it offers. `ids` are the members to
/// drop for a member too far off, and the group for a forbidden group membership.
void handleError(ADocument& doc, StructuralConnectionErrorType errorType, ElementId connectionId,
                 const Arr<ElementId>* ids = nullptr);
/// Gives the connection the generic type once the running regeneration is over.
void changeTypeToGenericAfterExecution(ADocument& doc, ElementId connectionId);

}  // namespace StructuralConnectionUtil

}  // namespace trabeon
