/*
 * Keeps the state of a steel connection: an ordered list of members, the points placed on them,
 * and a type id from which its kind is worked out on request. Setters write through the parameter
 * and field helpers or call preTouchElement before changing a container, then mark the atom that
 * regeneration depends on. Changing the type revises the points and the checking status before the
 * members may go to the fabrication model. Deletion works in two halves: one method names the
 * watched elements, the other drops those that went. Moved points are fitted onto their member's
 * curve and passed on to the steel object of the same id.
 */
#include "connections/StructuralConnectionHandler.h"

#include <optional>
#include <ostream>

#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionHandlerSubelementHelper.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/AsyncWarnings.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/Resources.h"
#include "geometry/curves/GCurve.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

// The name strings are given apart from the member pointers and need not match them, as
// singleElementEndIdx shows, so renaming a member is no reason to change its string.
const PersistentClass<StructuralConnectionHandler, Element> StructuralConnectionHandler::kClass{
    "StructuralConnectionHandler",
    Version{9},
    {
        field("m_connElemSymbolsInvisible", &StructuralConnectionHandler::m_connElemSymbolsInvisible),
        field("m_inputMemberIds", &StructuralConnectionHandler::m_inputMemberIds),
        field("m_inputPoints", &StructuralConnectionHandler::m_inputPoints),
        field("m_approvalStatus", &StructuralConnectionHandler::m_approvalStatus),
        field("m_connectionSymbolId", &StructuralConnectionHandler::m_connectionSymbolId),
        field("m_gStyleId", &StructuralConnectionHandler::m_gStyleId),
        field("m_typeId", &StructuralConnectionHandler::m_typeId),
        field("m_codeCheckingStatus", &StructuralConnectionHandler::m_codeCheckingStatus),
        field("singleElementEndIdx", &StructuralConnectionHandler::m_singleElementEndIdx),
        field("m_failed", &StructuralConnectionHandler::m_failed),
        field("m_isDisconnectedIntentionally", &StructuralConnectionHandler::m_isDisconnectedIntentionally),
        field("m_overrideTypeParams", &StructuralConnectionHandler::m_overrideTypeParams),
        // Before members could be parts of other elements, a connection kept only element ids.
        detachedField<Arr<ElementId>>("m_elemIds", &StructuralConnectionHandler::upgrade_m_elemIds),
    }};

namespace {

DebugModes::DebugMode EnableStructuralConnectionViewRefreshOptimization{
    "EnableStructuralConnectionViewRefreshOptimization", DebugModeCategory::Graphics,
    "Prevent redrawing of Structural connection on any secondary data change"};

}  // namespace

// The switch has no default, so a value cast from outside the enumeration, such as 3, falls
// through to the null at the end. setCodeCheckingStatus uses that null as its range test: a new
// enumerator without a case here would be refused there.
const char* getName(StructuralConnectionCodeCheckingStatus status) {
    switch (status) {
        case StructuralConnectionCodeCheckingStatus::NotCalculated: return "NotCalculated";
        case StructuralConnectionCodeCheckingStatus::OkChecked: return "OkChecked";
        case StructuralConnectionCodeCheckingStatus::CheckingFailed: return "CheckingFailed";
    }
    return nullptr;
}

StructuralConnectionHandler::StructuralConnectionHandler(ADocument& doc, ElementId typeId)
    : Element(doc), m_typeId(typeId) {}

bool StructuralConnectionHandler::isGeneric() const {
    return StructuralConnectionUtil::isGenericConnectionType(getDocument(), m_typeId);
}

// A missing type answers false here, while isDetailed answers true for it, so neither result
// proves that the type can be fetched.
bool StructuralConnectionHandler::isCustom() const {
    const auto* type = getDocument().get<StructuralConnectionHandlerType>(m_typeId);
    if (!type) {
        dbgWarn("Could not get StructuralConnectionHandlerType.");
        return false;
    }
    return type->isCustom();
}

bool StructuralConnectionHandler::isDetailed() const {
    const ADocument& doc = getDocument();
    return !StructuralConnectionUtil::isGenericConnectionType(doc, m_typeId) &&
           !StructuralConnectionUtil::isCustomConnectionType(doc, m_typeId);
}

bool StructuralConnectionHandler::isApplicable() const {
    return StructuralConnectionUtil::isConnectionApplicable(getDocument(), getDesignOptionId());
}

bool StructuralConnectionHandler::needsInputPoints() const {
    const auto* type = getDocument().get<StructuralConnectionHandlerType>(m_typeId);
    return type && type->needsInputPoints();
}

// Asks the document's AsyncWarnings for entries under this connection's id each time; m_failed
// plays no part in the answer. A document without an AsyncWarnings object counts as not failed.
bool StructuralConnectionHandler::getFailed() const {
    const AsyncWarnings* warnings = AsyncWarnings::get(getDocument());
    return warnings && !warnings->getWarnings(getId()).empty();
}

void StructuralConnectionHandler::setApprovalTypeId(ElementId approvalTypeId) {
    setParameterField(*this, m_approvalStatus, approvalTypeId, ParamId::connectionApprovalStatus);
}

void StructuralConnectionHandler::setCodeCheckingStatus(StructuralConnectionCodeCheckingStatus status) {
    // The qualified name reaches the free function even where a member called getName would hide
    // it.
    requireNamedValue(trabeon::getName(status) != nullptr, "codeCheckingStatus",
                      "StructuralConnectionCodeCheckingStatus");
    setParameterField(*this, m_codeCheckingStatus, status, ParamId::connectionCodeCheckingStatus);
}

void StructuralConnectionHandler::setConnectionSymbolId(ElementId symbolId) {
    setParameterField(*this, m_connectionSymbolId, symbolId, ParamId::connectionSymbol);
}

// Accepts 0 and 1 only, so the initial -1, which stands for no single end, cannot be restored
// through this setter.
void StructuralConnectionHandler::setSingleElementEndIndex(int singleElementEndIndex) {
    if (!isValidSingleElementEndIdx(singleElementEndIndex)) {
        throw ArgumentException("singleElementEndIndex", "singleElementEndIndex is not a valid end index.");
    }
    setField(*this, m_singleElementEndIdx, singleElementEndIndex, AtomKind::connectionChanged);
}

void StructuralConnectionHandler::setOverrideTypeParams(bool value, bool saveParametersToType) {
    // An unchanged value ends here, before anything is saved to the type, touched or journaled.
    if (value == m_overrideTypeParams) {
        return;
    }
    // A type without parameters of its own takes them from its connections before one of them stops speaking for
    // it.
    if (saveParametersToType) {
        StructuralConnectionUtil::saveDetailedConnectionParametersToType(getDocument(), m_typeId, false);
    }
    setParameterField(*this, m_overrideTypeParams, value, ParamId::connectionOverridesTypeParams);
    // Switching the override off touches the definition atom in addition to the parameter write;
    // switching it on does not.
    if (!value) {
        markAtomTouched(AtomKind::definition);
    }
    JournalData::record("DetailedSteelDesign", "SCH_OverrideTypeParams", m_overrideTypeParams ? "1" : "0");
}

// Parts are skipped, so positions here need not match those in m_inputMemberIds. Members A, a part
// of B, and C give A and C, with C at 1 here but at 2 in the member list. An element that is a
// member twice is listed twice.
Arr<ElementId> StructuralConnectionHandler::getConnectedElementIds() const {
    Arr<ElementId> ids;
    for (const InputMemberId& member : m_inputMemberIds) {
        if (!member.isSubelement()) {
            ids.push_back(member.getElementId());
        }
    }
    return ids;
}

// Since the caller owns a copy, moving it changes nothing in the connection until it is handed to
// updateInputPoint.
Owner<ConnectionInputPoint> StructuralConnectionHandler::getInputPoint(const GUIDvalue& id) const {
    for (const ConnectionInputPoint& point : m_inputPoints) {
        if (point.getId() == id) {
            return std::make_unique<ConnectionInputPoint>(point);
        }
    }
    return {};
}

// Only the position is taken over, and a point whose id is not stored is ignored without an error.
void StructuralConnectionHandler::updateInputPoint(const ConnectionInputPoint& point) {
    for (ConnectionInputPoint& stored : m_inputPoints) {
        if (stored.getId() == point.getId()) {
            preTouchElement();
            // The raw position has to be stored first, because validatePoint reads it back from
            // the list and projects from there.
            stored.setPoint(point.getPoint());
            validatePoint(point.getId());
            markAtomTouched(AtomKind::connectionChanged);
            return;
        }
    }
}

// Fits one point onto the member that the type assigns to it. The point's place in m_inputPoints
// selects the entry of the type's point info, and that entry names the member by index: for the
// second point, entry 1 with member index 0 means projection onto m_inputMemberIds[0]. The order
// of both lists therefore matters. Without a type, a matching entry, a family instance or a curve,
// the position stays as it is.
void StructuralConnectionHandler::validatePoint(const GUIDvalue& id) {
    const auto found = std::find_if(m_inputPoints.begin(), m_inputPoints.end(),
                                    [&](const ConnectionInputPoint& point) { return point.getId() == id; });
    if (found == m_inputPoints.end() || m_inputMemberIds.empty()) {
        return;
    }
    XYZ position = found->getPoint();
    const auto* type = getDocument().get<StructuralConnectionHandlerType>(m_typeId);
    const auto index = static_cast<std::size_t>(found - m_inputPoints.begin());
    if (type && index < type->getInputPointsInfo().size()) {
        const int memberIndex = type->getInputPointsInfo()[index].getInputMemberIndex();
        // The index comes from the type and may be negative or beyond the members this connection
        // has now, so both bounds are tested before the cast to an unsigned position.
        if (memberIndex >= 0 && memberIndex < static_cast<int>(m_inputMemberIds.size())) {
            // A point on a framing member or column lies on its curve.
            const InputMemberId& member = m_inputMemberIds[static_cast<std::size_t>(memberIndex)];
            // The record owns the curve, so it has to outlive its use.
            const auto* instance = getDocument().get<FamilyInstance>(member.getElementId());
            const std::optional<ConnectedMemberGeometry> geometry =
                instance ? std::optional<ConnectedMemberGeometry>(std::in_place, *instance, member.getSubelementKey())
                         : std::nullopt;
            if (const GCurve* curve = geometry ? geometry->getCurve() : nullptr) {
                position = curve->projectPoint(position).point;
            }
        }
    }
    // The element is touched only if the projection moved the point, so refitting a point that
    // already lies on its curve leaves the connection unmodified.
    if (position != found->getPoint()) {
        preTouchElement();
        found->setPoint(position);
    }
    // The steel object is looked up by the point's own id and gets the position even when the
    // stored point did not change, which brings it in line after updateInputPoint has stored a new
    // position.
    if (const Owner<ISteelElement> object = steelObject(getDocument(), id); object && object->isValid()) {
        object->setUserDefinedPointPosition(position);
    }
}

// Ids missing from the map stay as they are. Each point is looked up once by its present id, so a
// map of A to B and B to C turns A into B, not into C.
void StructuralConnectionHandler::updateInputPointsIdsAfterPaste(const Map<GUIDvalue, GUIDvalue>& newIds) {
    for (ConnectionInputPoint& point : m_inputPoints) {
        if (const auto found = newIds.find(point.getId()); found != newIds.end()) {
            point.setId(found->second);
        }
    }
}

ElementId StructuralConnectionHandler::getCategoryId() const {
    // A connection built by the default constructor has neither type nor document, so this test
    // must come before getDocument is used.
    if (!m_typeId.isValid() || !hasDocument()) {
        return CategoryId::structuralConnections;
    }
    // A type that is gone leaves the connection in the structural connection category.
    const Element* type = getDocument().getElement(m_typeId);
    if (!type) {
        return CategoryId::structuralConnections;
    }
    const ElementId category = type->getCategoryId();
    if (!category.isValid()) {
        dbgWarn("Could not get category id for connection type.");
    }
    return category;
}

// The category compared against is that of the present type, so a connection can only change to a
// type of the same category, or to one of the structural connection category when its present type
// is gone.
bool StructuralConnectionHandler::isValidTypeImpl(const Element& type) const {
    return dynamic_cast<const StructuralConnectionHandlerType*>(&type) && type.getCategoryId() == getCategoryId();
}

// Both tests run before any change, so a refused type leaves the connection untouched. Choosing
// the present type again succeeds without effect.
Err StructuralConnectionHandler::changeTypeIdImpl(ElementId typeId) {
    if (typeId == m_typeId) {
        return Err::Ok;
    }
    ADocument& doc = getDocument();
    if (!isValidType(doc, typeId) || !allowDetailedStructuralConnection(doc, typeId)) {
        return Err::Failed;
    }
    // Must come before m_typeId is replaced: switching the override off may save parameters to the
    // type in m_typeId, which has to be the old one they belong to.
    setOverrideTypeParams(false);
    preTouchElement();
    m_typeId = typeId;
    const auto& type = doc.require<StructuralConnectionHandlerType>(typeId);
    // Points are matched to the type's point info by position, so they are kept only if the new
    // type needs points and asks for the same number. Three points survive a change to a type with
    // three entries and are cleared for one with two.
    if (!type.needsInputPoints() || m_inputPoints.size() != type.getInputPointsInfo().size()) {
        m_inputPoints.clear();
    }
    // This already judges by the new type, so a change to a generic or custom type keeps the
    // earlier checking status.
    if (isDetailed()) {
        setCodeCheckingStatus(StructuralConnectionCodeCheckingStatus::NotCalculated);
    }
    markAtomTouched(AtomKind::definition);
    StructuralConnectionUtil::updateSortOrderOfConnectedElements(*this);
    // Members are handed to the fabrication model only for a placed, lasting connection that is
    // not generic and has no steel properties yet. The other cases are complete at this point,
    // which is why they also answer Ok.
    if (isTransient() || isDummy() || isUnplaced() || isGeneric() ||
        SteelElementCell::getSteelElementProperties(*this)) {
        return Err::Ok;
    }
    handMembersToModel(*this);
    return Err::Ok;
}

// Works as a pair with updateForDeletion: each id watched here is one that the other method knows
// how to drop. A new reference of this kind needs an entry in both.
void StructuralConnectionHandler::addDeletionParents(DeletionParents& parents) const {
    // A connection outlives its members: it hears of their deletion and lets go of them.
    for (const InputMemberId& member : m_inputMemberIds) {
        parents.addWatched(member.getElementId());
    }
    for (const ElementId id : m_connElemSymbolsInvisible) {
        parents.addWatched(id);
    }
    parents.addWatched(m_approvalStatus);
    Element::addDeletionParents(parents);
}

void StructuralConnectionHandler::updateForDeletion(UpdateForDeletionArgs& args) {
    // Has to run while the member list is still whole, because the loop below erases the members
    // that the paste needs to hear about.
    if (args.isForCopy()) {
        handOverToPaste(args);
    }
    // Runs from the back so that an erasure shifts only positions already visited. With members A,
    // B, A and A deleted, position 2 goes first, then 0, and B remains. Counting up would skip the
    // member that moves into the gap.
    for (auto member = m_inputMemberIds.size(); member-- > 0;) {
        if (!args.isDeleted(m_inputMemberIds[member].getElementId())) {
            continue;
        }
        preTouchElement();
        m_inputMemberIds.erase(m_inputMemberIds.begin() + static_cast<std::ptrdiff_t>(member));
        if (!SteelElementCell::getSteelElementProperties(*this)) {
            markAtomTouched(AtomKind::connectionChanged);
        }
        // A copy reports nothing, since there the members are merely left behind. Otherwise one
        // error is posted for each erased member, chosen after the erasure: if a connection loses
        // both of its two members, the first reports SetOfRefsChanged and the second, which
        // empties the list, NoSingleRef.
        if (!args.isForCopy() && getDocument().isModifiable()) {
            StructuralConnectionUtil::handleError(getDocument(),
                                                  m_inputMemberIds.empty()
                                                      ? StructuralConnectionErrorType::NoSingleRef
                                                      : StructuralConnectionErrorType::SetOfRefsChanged,
                                                  getId());
        }
    }
    // Tested before erasing so that the element is touched only when a hidden-symbol entry really
    // goes.
    if (std::any_of(m_connElemSymbolsInvisible.begin(), m_connElemSymbolsInvisible.end(), args.getDeletionTest())) {
        preTouchElement();
        std::erase_if(m_connElemSymbolsInvisible, args.getDeletionTest());
    }
    if (args.isDeleted(m_approvalStatus)) {
        setApprovalTypeId(kInvalidId);
    }
    Element::updateForDeletion(args);
}

void StructuralConnectionHandler::dumpElem(std::ostream& out) const {
    Element::dumpElem(out);
    if (m_inputMemberIds.empty()) {
        return;
    }
    out << "\tConnected Elements:\n";
    for (std::size_t i = 0; i < m_inputMemberIds.size(); ++i) {
        const InputMemberId& member = m_inputMemberIds[i];
        out << formatString("\t\tid[%d] : %I64d", i, member.getElementId());
        if (member.isSubelement()) {
            out << " (subpart)";
        }
        out << '\n';
    }
}

// True only for a detailed or custom connection whose helper finds no subelements other than
// modifiers. A missing helper is logged and answers false, the same as for a generic connection.
bool StructuralConnectionHandler::isNonSubpartConnection() const {
    // The helper is held by this owner until the method returns; the cast pointer below only
    // borrows it.
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(*this);
    const auto* connectionHelper = dynamic_cast<const StructuralConnectionHandlerSubelementHelper*>(helper.get());
    if (!connectionHelper) {
        dbgWarn("Where is SubelementHelper for StructuralConnectionHandler?");
        return false;
    }
    if (!isDetailed() && !isCustom()) {
        return false;
    }
    return !connectionHelper->hasNonModifierSubelements();
}

// Receives the id list stored under the old field name and turns each id into a whole-element
// member, keeping order and duplicates. It appends, so members already in the list stay in front.
void StructuralConnectionHandler::upgrade_m_elemIds(Arr<ElementId>&& elemIds) {
    for (const ElementId id : elemIds) {
        m_inputMemberIds.emplace_back(id, InputMemberId::kWholeElement);
    }
}

Arr<AString> StructuralConnectionHandler::buildSecondaryDataDescription() const {
    const AString displayName = loadString("IDS_STRUCT_CONNECTIONS");
    // Without a document or a type the name becomes an empty string rather than being left out, so
    // the list still has four entries and the class name stays last.
    const auto* type = hasDocument() ? getDocument().get<StructuralConnectionHandlerType>(m_typeId) : nullptr;
    return {displayName, type ? type->getName() : AString(), displayName, "SteelConnectionsSecondaryData"};
}

}  // namespace trabeon
