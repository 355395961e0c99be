/*
 * Decides what may go into or out of a custom steel connection, lists its parts, and has the steel
 * model build its template. The checks change nothing and answer yes or no; they share the rule
 * that a connection joins one to three distinct members and keeps at least one component.
 * `getCustomConnectionComponents` is the base for the removal checks, for the picks and for
 * `createCustomConnectionTemplate`, which merges the picks, asks the model through
 * `CustomConnectionTemplate` and stores the result in the connection's type. Picks of whole
 * elements and picks of parts are judged by separate rules.
 */
#include "steel/CustomConnectionUtils.h"

#include <algorithm>
#include <utility>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelProxyElement.h"

namespace trabeon {

namespace {

/// Sixteen characters that no name of a custom connection type may hold.
constexpr const char* kForbiddenNameCharacters = "{}[];`~\\/:*?\"<>|";

// Adds the forbidden characters to the filter for names. Whether a name is already taken is tested
// apart, in `isTypeNameValidForCustomConnection`.
class CustomConnectionNameValidator : public StringValidator {
public:
    CustomConnectionNameValidator() : StringValidator(Filter::name, kForbiddenNameCharacters) {}
};

/// The categories of the parts that a custom connection may take in, in the order in which they are tested.
bool isAcceptedPartCategory(ElementId category) {
    return category == CategoryId::steelAnchors || category == CategoryId::steelBolts ||
           category == CategoryId::steelJoiningParts || category == CategoryId::steelHoles ||
           category == CategoryId::steelModifiers;
}

bool isBeamOrColumn(const Element& element) {
    const ElementId category = element.getCategoryId();
    return category == CategoryId::structuralFraming || category == CategoryId::structuralColumns;
}

Set<InputMemberId> membersOf(const StructuralConnectionHandler& connection) {
    return {connection.getInputMemberIds().begin(), connection.getInputMemberIds().end()};
}

/// Whether the object of the pick is a cut that a connection made.
bool isModifierMadeByConnection(ADocument& doc, const Pick& pick) {
    const Owner<ISteelElement> object = steelObject(doc, SteelElementCell::getFabricationUniqueID(&doc, &pick));
    // A pick for which the model gives no object counts as not made by a connection.
    return object && object->isModifierCreatedByConn();
}

/// The key of the part that the pick names, or nothing when no factory, cell or key can be had.
std::optional<int> pickedKey(const Element& element, const Pick& pick) {
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(element);
    if (!factory || !cell) {
        return std::nullopt;
    }
    return factory->getSubelementKey(cell, &pick);
}

/// Whether taking out the component members leaves at least one of the connection's components.
template <class Members>
bool leavesAComponent(const StructuralConnectionHandler& connection, const Members& removed) {
    // A member that is not a component fails the whole request. With components 1, 2 and 3,
    // removing 1 and 2 leaves 3 and passes; removing all three fails, and so does removing 7.
    // Naming a component twice does no harm, as erasing from the set again changes nothing. An
    // empty request passes if there is a component at all.
    const Arr<InputMemberId> components = CustomConnectionUtils::getCustomConnectionComponents(&connection);
    Set<InputMemberId> remaining(components.begin(), components.end());
    for (const InputMemberId& member : removed) {
        if (std::ranges::find(components, member) == components.end()) {
            return false;
        }
        remaining.erase(member);
    }
    return !remaining.empty();
}

}  // namespace

bool isSteelProxyElement(const Element& element) {
    return dynamic_cast<const SteelProxyElement*>(&element) != nullptr;
}

bool deleteComponentPart(ADocument& doc, const InputMemberId& part) {
    const Element* owner = doc.getElement(part.getElementId());
    const Owner<SubelementHelper> helper = owner ? SubelementHelper::createHelper(*owner) : nullptr;
    // The tests run from left to right, so the part is deleted only when the owner exists, has a
    // helper and has its subelements enabled.
    return helper && helper->areSubelementsEnabled() && helper->deleteSubelement(part.getSubelementKey());
}

bool CustomConnectionUtils::isCustomStructuralConnectionHandler(const StructuralConnectionHandler* connection) {
    return requireNonNull(connection, "structuralConnectionHandler").isCustom();
}

bool CustomConnectionUtils::areElementsApplicableForCreatingCustomConnection(const ADocument* document,
                                                                             const Arr<ElementId>& ids) {
    const ADocument& doc = requireNonNull(document, "document");
    if (ids.size() < 2) {
        return false;
    }
    // A set, because connections may share members: one joining A and B with one joining B and C
    // gives three and passes, while A, B with C, D gives four and fails. Elements that are not
    // connections add nothing, so a selection without a connection is refused.
    Set<InputMemberId> members;
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        if (!element) {
            return false;
        }
        if (const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(element)) {
            members.insert(connection->getInputMemberIds().begin(), connection->getInputMemberIds().end());
        }
    }
    return !members.empty() && members.size() <= 3;
}

bool CustomConnectionUtils::areElementsCategoriesApplicableCustomConnection(const ADocument* document,
                                                                            const Arr<ElementId>& ids) {
    const ADocument& doc = requireNonNull(document, "document");
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        if (!element) {
            return false;
        }
        if (const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(element)) {
            // A connection that is already custom cannot be taken into another; connections that
            // are not custom pass.
            if (connection->isCustom()) {
                return false;
            }
        } else if (isSteelProxyElement(*element) || isBeamOrColumn(*element)) {
            // A beam, column or steel proxy is refused once a detailed connection holds it, and a
            // proxy also when it is a hole.
            if (StructuralConnectionUtil::isConnectedByDetailedConnection(*element) ||
                element->getCategoryId() == CategoryId::steelHoles) {
                return false;
            }
        } else {
            // Walls, floors and the rest are none of the categories that the user is told of.
            return false;
        }
    }
    // Reached with an empty list too, which therefore passes.
    // `areElementsOrSubelementsCategoriesApplicableCustomConnection` relies on that when the picks
    // name only parts.
    return true;
}

bool CustomConnectionUtils::areElementsOrSubelementsCategoriesApplicableCustomConnection(
    const StructuralConnectionHandler* connection, const OwnerArr<Pick>& picks) {
    const StructuralConnectionHandler& self = requireNonNull(connection, "structuralConnectionHandler");
    const ADocument& doc = self.getDocument();
    Arr<ElementId> wholeElements;
    bool allPassed = true;
    for (const Owner<Pick>& pick : picks) {
        if (!pick || pick->isEmpty()) {
            continue;
        }
        if (pick->isWholeElement()) {
            // Whole elements are gathered and judged together at the end, by the rules for
            // elements.
            wholeElements.push_back(pick->getElementId());
            continue;
        }
        SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
        const Element* element = doc.getElement(pick->getElementId());
        const SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(*element) : nullptr;
        // A pick that cannot be looked up, for want of a factory, an element or a cell, is passed
        // over and does not count against the selection.
        if (!factory || !cell) {
            continue;
        }
        const SubelementItem* item = factory->getSubelementItem(cell, factory->getSubelementKey(cell, pick.get()));
        // By contrast, a part whose item is not found is refused, just like one of another
        // category.
        if (!item || !isAcceptedPartCategory(item->getCategoryId())) {
            allPassed = false;
        }
    }
    return allPassed && areElementsCategoriesApplicableCustomConnection(&doc, wholeElements);
}

bool CustomConnectionUtils::areElementsOrSubelementsValidForAddingToCustomConnection(
    StructuralConnectionHandler* connection, const OwnerArr<Pick>& picks) {
    StructuralConnectionHandler& self = requireNonNull(connection, "structuralConnectionHandler");
    ADocument& doc = self.getDocument();
    const Set<InputMemberId> members = membersOf(self);
    // `members` stays as the connection has it now and serves the membership tests; `all` grows
    // with the members of each added connection and serves the limit at the end.
    Set<InputMemberId> all = members;
    for (const Owner<Pick>& pick : picks) {
        if (!pick || pick->isEmpty()) {
            continue;
        }
        const ElementId id = pick->getElementId();
        if (pick->isWholeElement()) {
            const Element* element = doc.getElement(id);
            // An element that is already a member as a whole cannot be added again.
            if (!element || members.contains({id, InputMemberId::kWholeElement})) {
                return false;
            }
            if (const auto* added = dynamic_cast<const StructuralConnectionHandler*>(element)) {
                // Another connection may be added unless it is generic; it brings its own members
                // into the count.
                if (added->isGeneric()) {
                    return false;
                }
                all.insert(added->getInputMemberIds().begin(), added->getInputMemberIds().end());
            }
            continue;
        }
        // A part can be added only if the element it belongs to is already a member of this
        // connection.
        if (std::ranges::none_of(members, [&](const InputMemberId& member) { return member.getElementId() == id; })) {
            return false;
        }
        const Element* element = doc.getElement(id);
        // A cut that a connection made cannot be taken from a member. Parts of an element in the
        // structural connections category are spared this test, and the model is not asked about
        // them.
        if (element && element->getCategoryId() != CategoryId::structuralConnections &&
            isModifierMadeByConnection(doc, *pick)) {
            return false;
        }
    }
    // A connection of A and B that takes in one of B and C ends with three members and passes;
    // taking in one of C and D makes four and fails.
    return !all.empty() && all.size() <= 3;
}

bool CustomConnectionUtils::areRefsValidForRemovingFromCustomConnection(StructuralConnectionHandler* connection,
                                                                        const OwnerArr<Pick>& picks) {
    const StructuralConnectionHandler& self = requireNonNull(connection, "structuralConnectionHandler");
    Arr<InputMemberId> removed;
    for (const Owner<Pick>& pick : picks) {
        if (!pick || pick->isEmpty()) {
            continue;
        }
        // Only parts of this very connection can be removed, never a whole element or a part of
        // another one.
        if (pick->isWholeElement() || pick->getElementId() != self.getId()) {
            return false;
        }
        // A pick without a key is left out of the request and does not fail it.
        if (const std::optional<int> key = pickedKey(self, *pick)) {
            removed.emplace_back(self.getId(), *key);
        }
    }
    return leavesAComponent(self, removed);
}

bool CustomConnectionUtils::areSubelementsValidForRemovingFromCustomConnection(StructuralConnectionHandler* connection,
                                                                               const Arr<InputMemberId>& subelements) {
    const StructuralConnectionHandler& self = requireNonNull(connection, "structuralConnectionHandler");
    Arr<InputMemberId> removed;
    for (const InputMemberId& part : subelements) {
        // Parts whose element is no longer in the document are dropped. Those of other existing
        // elements stay in the list and make `leavesAComponent` fail, since they are not
        // components of this connection.
        if (self.getDocument().getElement(part.getElementId())) {
            removed.push_back(part);
        }
    }
    return leavesAComponent(self, removed);
}

bool CustomConnectionUtils::isTypeNameValidForCustomConnection(const ADocument* document, const AString& name) {
    const ADocument& doc = requireNonNull(document, "document");
    // The name must be non-empty, pass the validator and be unique among the connection types of
    // the document, tested in that order.
    return !name.empty() && getCustomConnectionNameValidator()->isValid(name) &&
           StructuralConnectionHandlerType::isConnectionTypeUnique(doc, name);
}

Arr<InputMemberId> CustomConnectionUtils::getCustomConnectionComponents(const StructuralConnectionHandler* connection) {
    Arr<InputMemberId> components;
    const SteelElementCell* cell = connection ? SteelElementCell::getSteelElementProperties(*connection) : nullptr;
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const SubelementItems* items = cell && factory ? factory->getSubelementItems(cell) : nullptr;
    if (!items) {
        return components;
    }
    Arr<int> keys = items->getKeys();
    // Sorting by key makes the order independent of how the items are stored.
    // `getCustomConnectionMemberPickPos` returns positions in this order.
    std::ranges::sort(keys);
    for (const int key : keys) {
        const SubelementItem* item = items->getItem(key);
        // Only items whose parent is the connection's own cell are components; an item that names
        // another parent is left out.
        if (item && item->getParentUniqueId() == cell->getExtId()) {
            components.emplace_back(connection->getId(), key);
        }
    }
    return components;
}

OwnerArr<Pick> CustomConnectionUtils::getCustomConnectionComponentPicks(const StructuralConnectionHandler* connection) {
    OwnerArr<Pick> picks;
    if (!connection) {
        return picks;
    }
    for (const InputMemberId& component : getCustomConnectionComponents(connection)) {
        Owner<Pick> pick = component.toReference(connection->getDocument());
        // A component that yields no reference gets an empty pick in its place, so the picks keep
        // the same positions as the components and none of them is null.
        picks.push_back(pick ? std::move(pick) : std::make_unique<Pick>());
    }
    return picks;
}

int CustomConnectionUtils::getCustomConnectionMemberPickPos(const StructuralConnectionHandler* connection,
                                                            const Owner<Pick>& pick) {
    if (!connection || !pick || pick->isEmpty()) {
        return -1;
    }
    const OwnerArr<Pick> picks = getCustomConnectionComponentPicks(connection);
    for (std::size_t i = 0; i < picks.size(); ++i) {
        if (!picks[i]->isEmpty() && picks[i]->equalTo(*pick)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<CustomConnectionTemplate> CustomConnectionTemplate::request(ISteelModelCallback& model, ADocument& doc,
                                                                          ElementId connectionId,
                                                                          const OwnerArr<Pick>& components,
                                                                          const OwnerArr<Pick>& removed,
                                                                          bool creating) {
    // Made before the call so that it owns whatever buffer the model hands out: if the model
    // reports failure after setting one, the destructor gives it back.
    CustomConnectionTemplate made(model);
    if (!model.createUserConnectionTemplate(doc, connectionId, components, removed, creating, made.m_buffer,
                                            made.m_size, made.m_hash, made.m_uniqueId, made.m_inputPositions)) {
        return std::nullopt;
    }
    return made;
}

CustomConnectionTemplate::CustomConnectionTemplate(CustomConnectionTemplate&& other) noexcept
    : m_model(other.m_model),
      m_buffer(std::exchange(other.m_buffer, nullptr)),
      m_size(other.m_size),
      m_hash(std::move(other.m_hash)),
      m_uniqueId(other.m_uniqueId),
      m_inputPositions(std::move(other.m_inputPositions)) {}

CustomConnectionTemplate::~CustomConnectionTemplate() {
    if (m_buffer) {
        // The model handed out the buffer, so it goes back to the model and not to `delete`. The
        // model must therefore outlive the template.
        m_model->freeBuffer(m_buffer);
    }
}

bool CustomConnectionTemplate::storeIn(StructuralConnectionHandlerType& type) const {
    // Without a buffer the type is not called and the answer is false.
    return m_buffer && type.setCustomConnectionTemplateData(m_buffer, m_size, m_hash, m_uniqueId);
}

Owner<StringValidator> CustomConnectionUtils::getCustomConnectionNameValidator() {
    return std::make_unique<CustomConnectionNameValidator>();
}

// When creating, the components are just the picks to add. Otherwise they are the present ones
// less the removed, then the added: A, B, C without B and with D gives A, C, D. A null pick to
// remove matches nothing.
bool CustomConnectionUtils::createCustomConnectionTemplate(StructuralConnectionHandler* connection,
                                                           OwnerArr<Pick>&& toAdd, const OwnerArr<Pick>& toRemove,
                                                           bool creating) {
    StructuralConnectionHandler& self = requireNonNull(connection, "structuralConnectionHandler");
    ADocument& doc = self.getDocument();
    OwnerArr<Pick> components;
    if (!creating) {
        for (Owner<Pick>& component : getCustomConnectionComponentPicks(&self)) {
            const bool removed = std::ranges::any_of(
                toRemove, [&](const Owner<Pick>& pick) { return pick && component->equalTo(*pick); });
            if (!removed) {
                components.push_back(std::move(component));
            }
        }
    }
    for (Owner<Pick>& pick : toAdd) {
        // The picks are moved out and the caller's list is emptied, even if a later step fails and
        // the result is false.
        components.push_back(std::move(pick));
    }
    toAdd.clear();
    ISteelModelCallback* model = steelModelCallback();
    if (!model) {
        dbgWarn("Null ExtModelCallback pointer.");
        return false;
    }
    auto* type = doc.get<StructuralConnectionHandlerType>(self.getTypeId());
    if (!type) {
        return false;
    }
    // `made` owns the model's buffer to the end of the function, so it is still held while
    // `storeIn` hands it to the type. The removed picks are passed on as well, beside the merged
    // list that already lacks them.
    const std::optional<CustomConnectionTemplate> made =
        CustomConnectionTemplate::request(*model, doc, self.getId(), components, toRemove, creating);
    if (!made) {
        return false;
    }
    // What the type made of it is not asked: the model holds the template either way.
    made->storeIn(*type);
    return true;
}

}  // namespace trabeon
