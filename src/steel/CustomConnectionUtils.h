// The rules of custom connections: which elements and parts may form one, join one or leave one; the components of a
// custom connection; the template that the steel fabrication model builds of it; and the names its types may take.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/GUIDvalue.h"
#include "foundation/StringValidator.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class Element;
class ISteelModelCallback;
class Pick;
}  // namespace brelm

namespace trabeon {

class StructuralConnectionHandler;
class StructuralConnectionHandlerType;

/// A template that the steel fabrication model built of a custom connection. Its bytes go back to the model when it is
/// dropped.
class CustomConnectionTemplate {
public:
    /// Asks the model for the template of the connection with the given components, without the removed ones; nothing
    /// when the model refuses.
    static std::optional<CustomConnectionTemplate> request(ISteelModelCallback& model, ADocument& doc,
                                                           ElementId connectionId, const OwnerArr<Pick>& components,
                                                           const OwnerArr<Pick>& removed, bool creating);

    CustomConnectionTemplate(CustomConnectionTemplate&& other) noexcept;
    CustomConnectionTemplate& operator=(CustomConnectionTemplate&&) = delete;
    ~CustomConnectionTemplate();

    /// For each component that is a member of the connection, its position among the components, as the model gave
    /// them: unsorted, and perhaps repeated or out of range.
    const Arr<int>& getInputPositions() const { return m_inputPositions; }
    /// Keeps the template in the type; false when the model gave no bytes or the type would not take them.
    bool storeIn(StructuralConnectionHandlerType& type) const;

private:
    explicit CustomConnectionTemplate(ISteelModelCallback& model) : m_model(&model) {}

    ISteelModelCallback* m_model;
    std::uint8_t* m_buffer = nullptr;
    int m_size = 0;
    AString m_hash;
    GUIDvalue m_uniqueId;
    Arr<int> m_inputPositions;
};

/// Whether the element stands for a loose plate, bolts or cut of the steel fabrication model.
bool isSteelProxyElement(const Element& element);
/// Has the steel fabrication model delete the part of its element; false when the element has no such part.
bool deleteComponentPart(ADocument& doc, const InputMemberId& part);

class CustomConnectionUtils {
public:
    static bool isCustomStructuralConnectionHandler(const StructuralConnectionHandler* connection);
    /// At least two elements, among whose connections 1 to 3 different members are connected.
    static bool areElementsApplicableForCreatingCustomConnection(const ADocument* document, const Arr<ElementId>& ids);
    /// No custom connection, and no beam, column or loose part that a detailed connection holds or that is a hole.
    static bool areElementsCategoriesApplicableCustomConnection(const ADocument* document, const Arr<ElementId>& ids);
    /// Parts of the kinds that a custom connection takes, and whole elements by the rule above.
    static bool areElementsOrSubelementsCategoriesApplicableCustomConnection(
        const StructuralConnectionHandler* connection, const OwnerArr<Pick>& picks);
    /// Picks that add nothing the connection holds whole, no generic connection, parts only of its members and none
    /// that a connection cut; at most 3 members in all.
    static bool areElementsOrSubelementsValidForAddingToCustomConnection(StructuralConnectionHandler* connection,
                                                                         const OwnerArr<Pick>& picks);
    /// Picks of the connection's own components that leave at least one.
    static bool areRefsValidForRemovingFromCustomConnection(StructuralConnectionHandler* connection,
                                                            const OwnerArr<Pick>& picks);
    static bool areSubelementsValidForRemovingFromCustomConnection(StructuralConnectionHandler* connection,
                                                                   const Arr<InputMemberId>& subelements);
    /// Not empty, without characters that names may not hold, and no other connection type's.
    static bool isTypeNameValidForCustomConnection(const ADocument* document, const AString& name);

    /// The parts that lie directly in the connection, by key.
    static Arr<InputMemberId> getCustomConnectionComponents(const StructuralConnectionHandler* connection);
    /// One pick for each component; empty where it cannot be named.
    static OwnerArr<Pick> getCustomConnectionComponentPicks(const StructuralConnectionHandler* connection);
    /// The position of the first component pick equal to the pick; -1 for none.
    static int getCustomConnectionMemberPickPos(const StructuralConnectionHandler* connection, const Owner<Pick>& pick);
    static Owner<StringValidator> getCustomConnectionNameValidator();

    /// Has the steel fabrication model build the connection's template from its components, without those removed and
    /// with those added (only those added when `creating`), and keeps it in the connection's type. False when there is
    /// no model or it refuses.
    static bool createCustomConnectionTemplate(StructuralConnectionHandler* connection, OwnerArr<Pick>&& toAdd,
                                               const OwnerArr<Pick>& toRemove, bool creating);
};

}  // namespace trabeon
