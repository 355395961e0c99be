/*
 * Defines the element type that beam systems refer to: how it is stored, named, grouped and
 * recognised. The type holds no layout settings, as each system carries its own. One group number
 * ties together the default type, its table entry and the placing command, so these must keep
 * using the same constant. joistSystemAttrTest is the one test of what counts as such a type, and
 * JoistSystem uses it too when it checks a type.
 */
#include "beam_systems/JoistSystemAttr.h"

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/ids/CategoryId.h"
#include "database/records/SymbolIdMgr.h"
#include "foundation/Resources.h"

namespace trabeon {

namespace {

/// The group of beam-system types among the document's default types.
constexpr int kBeamSystemTypeGroup = 54;
/// The view type in which no beam-system type shows.
constexpr int kRejectedViewType = 7;
/// The kind of partition of beam-system types.
constexpr PartitionType kBeamSystemPartitionType = 64;
/// A transfer of project standards takes beam-system types along.
constexpr std::uint16_t kBeamSystemTransferMode = TransferProjectStandardsOptions::kTakeAlong;

// The keys are looked up as strings elsewhere in this file, so a key changed here must be changed
// there as well.
const ResourceTable kJoistSystemAttrTexts{
    {"String_Structural_StructuralJoistSystem", "Beam System"},
    {"String_Structural_StructuralJoistSystemXxx", "Beam System %d"},
    {"IDS_STRUCTURAL_JOIST_SYSTEMS", "Structural Beam Systems"},
};

// An id is accepted as default only when it is valid and leads to a JoistSystemAttr; an element of
// another class is refused.
const SymbolIdMgrTableInit kBeamSystemTypes{{
    .number = kBeamSystemTypeGroup,
    .internalName = "BeamSystemType",
    .displayNameResource = "IDS_STRUCTURAL_JOIST_SYSTEMS",
    .acceptsDefault = [](const ADocument& doc,
                         ElementId id) { return id.isValid() && doc.get<JoistSystemAttr>(id) != nullptr; },
}};

const HelperFactory<PartitionHelper, JoistSystemAttr, JoistSystemAttrPartitionHelper> kJoistSystemAttrPartitionHelper;

}  // namespace

const PersistentClass<JoistSystemAttr, ElementType> JoistSystemAttr::kClass{
    "JoistSystemAttr",
    Version{2},
    {
        // The layout settings moved to each system.
        droppedField("m_layoutRule"),
        droppedField("m_newBeamType"),
    }};

// The type has to be in the document before it can become the default, because the default is
// stored by its id. The document takes ownership, so `type` is empty after the move and only
// `added` may be used. The number 1 makes the name "Beam System 1".
JoistSystemAttr& JoistSystemAttr::addDefaultType(ADocument& doc) {
    auto type = std::make_unique<JoistSystemAttr>(doc);
    type->setName(formatRes("String_Structural_StructuralJoistSystemXxx", 1));
    JoistSystemAttr& added = doc.addElement(std::move(type));
    SymbolIdMgr::setDefaultElementTypeId(doc, kBeamSystemTypeGroup, added.getId());
    return added;
}

ElementId JoistSystemAttr::getDefaultTypeId(const ADocument& doc) {
    return SymbolIdMgr::getDefaultElementTypeId(doc, kBeamSystemTypeGroup);
}

ElementId JoistSystemAttr::getCategoryId() const {
    return CategoryId::beamSystems;
}

// Adds one view type to the rules of the base class, which stay in force.
RejectedViewRules JoistSystemAttr::getRejectedViewRules() const {
    RejectedViewRules rules = ElementType::getRejectedViewRules();
    rules.reject(kRejectedViewType);
    return rules;
}

AString JoistSystemAttr::getFamilyName() const {
    return loadString("String_Structural_StructuralJoistSystem");
}

// Each output may be null, so a caller can ask for just the parts it needs. Of the options only
// the mode is set; the rest stays as the caller left it.
void JoistSystemAttr::getFamilyNameAndPartitionType(AString* name, PartitionType* type,
                                                    TransferProjectStandardsOptions* options) const {
    if (name) {
        *name = getFamilyName();
    }
    if (type) {
        *type = kBeamSystemPartitionType;
    }
    if (options) {
        options->mode = kBeamSystemTransferMode;
    }
}

// Replaces whatever `prep` held with one that carries this type's id, so the command starts with
// this type. The instance plays no part.
CoreId JoistSystemAttr::getCreateInstanceCommand(const Element* /*instance*/, Owner<SIMPrep>& prep) const {
    prep = std::make_unique<SIMPrepGen>(kBeamSystemTypeGroup, getId());
    return CoreId::PlaceBeamSystem;
}

bool JoistSystemAttr::isSimilarTypeImpl(const Element& other) const {
    return joistSystemAttrTest(other);
}

// Gives the same answer for every type and leaves both outputs as they are.
bool JoistSystemAttrPartitionHelper::goesToSystemPartition(PartitionType* /*type*/,
                                                           TransferProjectStandardsOptions* /*options*/) const {
    return false;
}

// Goes by the class, not the category: beam systems share the category of their types but fail
// this test. A class derived from JoistSystemAttr passes.
bool joistSystemAttrTest(const Element& element) {
    return dynamic_cast<const JoistSystemAttr*>(&element) != nullptr;
}

}  // namespace trabeon
