/*
 * Gives a fabrication object its behaviour as a document element, mostly by asking the object
 * through the element's steel cell and falling back to a default when there is no cell. Drawing
 * copies the node that the cell holds and cuts the copy for the view; parameters go to the cell
 * first and to the base element otherwise. A temporary proxy ends its life as a sketch in
 * finishCreation_, which has the model make or reshape the object, then touches the hosts, sets
 * the selection and copies parameters to the permanent proxy. The host list and the sketch id are
 * kept free of deleted elements by updateForDeletion.
 */
#include "steel/SteelProxyElement.h"

#include <cmath>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/PartitionHelper.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamSet.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/datums/Level.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchEditor.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/views/DBView.h"
#include "essentials/views/DBViewPlan.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "graphics/GRep.h"
#include "graphics/Pick.h"
#include "graphics/cutting/GRepCutVisitor.h"
#include "graphics/cutting/GenericCutterBase.h"
#include "steel/SteelConnectionSubelementUtil.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelElementsLinksTracker.h"
#include "steel/SteelModelAccess.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"
#include "steel/TemporarySteelProxyElement.h"

namespace trabeon {

const PersistentClass<SteelProxyElement, Element> SteelProxyElement::kClass{
    "SteelProxyElement",
    Version{3},
    {
        field("m_hostIdArr", &SteelProxyElement::m_hostIdArr),
        field("m_sketchId", &SteelProxyElement::m_sketchId),
        field("m_type", &SteelProxyElement::m_type),
    }};

// Saves no fields of its own, because addParentAtoms looks the materials up through the owning
// element's cell each time.
const PersistentClass<SteelProxyElementPatternHelper, PatternHelper> SteelProxyElementPatternHelper::kClass{
    "SteelProxyElementPatternHelper"};

namespace {

/// Plates saved before they had a pattern helper get one on opening.
const ElementClassUpgrade kProxyPatternHelper{
    "B526F046-30A9-4F91-A27C-F78D5658954E",
    forEachElement<SteelProxyElement>(&SteelProxyElement::upgradeSteelElementProxyToHavePatternHelper_)};

// Returns its argument so that the constructor can check the type while initialising m_type.
// create also calls it first, so a bad type throws before an element is made.
GeomObjectType checkedType(GeomObjectType type) {
    if (!isValidGeomObjectType(static_cast<std::int64_t>(type))) {
        throw ArgumentOutOfRangeException("type", "Please refer to GeomObjectType.");
    }
    return type;
}

/// A proxy is never drawn unless its shape is where the view looks.
bool liesOutside(const GenericCutterBase* cutter, const GRep& rep) {
    return cutter && cutter->outsideCutter(rep);
}

}  // namespace

bool selectsNewPart(GeomObjectType type) {
    return type == GeomObjectType::holes || type == GeomObjectType::contourCut ||
           type == GeomObjectType::faceContourCut;
}

Owner<Pick> subelementPick(ADocument& doc, ElementId elementId, int key) {
    const Element* element = doc.getElement(elementId);
    const Owner<SubelementHelper> helper = element ? SubelementHelper::createHelper(*element) : nullptr;
    return helper ? helper->getSubelementPick(key) : nullptr;
}

ElementId proxyCategoryOfObjectType(GeomObjectType type) {
    // The object of a placed connection is a part of a connection when it is one; a proxy of it is some other part.
    if (type == GeomObjectType::connectionBody) {
        return CategoryId::steelOtherParts;
    }
    return SteelConnectionSubelementUtil::categoryOfObjectType(type, false);
}

// Making it

SteelProxyElement::SteelProxyElement(ADocument& doc, GeomObjectType type) : Element(doc), m_type(checkedType(type)) {}

SteelProxyElement* SteelProxyElement::create(ADocument* aDoc, GeomObjectType type) {
    requireNonNull(aDoc, "aDoc");
    checkedType(type);
    return publicEntry([&] {
        SteelProxyElement& proxy = aDoc->addElement(std::make_unique<SteelProxyElement>(*aDoc, type));
        if (proxy.isPlate()) {
            // The constructor adds no helper, so a plate made in another way has none until
            // getOrCreatePatternHelper runs.
            proxy.getOrCreatePatternHelper();
        }
        return &proxy;
    });
}

// Judged by category, so any type that maps to the plate category counts. addDeletionParents is
// narrower and tests for the plate type itself.
bool SteelProxyElement::isPlate() const {
    return getCategoryId() == CategoryId::steelPlates;
}

const PatternHelper* SteelProxyElement::getOrCreatePatternHelper() {
    if (const PatternHelper* helper = getPatternHelper()) {
        return helper;
    }
    return &addCell(std::make_unique<SteelProxyElementPatternHelper>());
}

void SteelProxyElement::upgradeSteelElementProxyToHavePatternHelper_() {
    if (getPatternHelper() || !isPlate()) {
        return;
    }
    getOrCreatePatternHelper();
    // Reached only when a helper was just added, so a second run leaves the element untouched.
    markAtomTouched(AtomKind::element);
}

// Its fields

void SteelProxyElement::setSketchId(ElementId sketchId) {
    setField(*this, m_sketchId, sketchId);
}

void SteelProxyElement::setHostIds_(const Arr<InputMemberId>& hostIds) {
    // Replacing an empty list with an empty one is no change and touches nothing. Any other call
    // touches the element, even with the same hosts, and does so before the list changes.
    if (!m_hostIdArr.empty() || !hostIds.empty()) {
        preTouchElement();
    }
    m_hostIdArr = hostIds;
}

ElementId SteelProxyElement::getCategoryId() const {
    return proxyCategoryOfObjectType(m_type);
}

ElementId SteelProxyElement::getClosestLevelId_() const {
    const SteelElementCellBase* cell = SteelElementCellBase::find(*this);
    if (!cell) {
        return kInvalidId;
    }
    const Outline box = cell->getBoundingBox();
    if (box.isEmpty()) {
        return kInvalidId;
    }
    // Halving before adding keeps the sum of two huge coordinates from overflowing. A box from 2
    // to 6 gives 1 + 3 = 4.
    const double z = box.min.z / 2 + box.max.z / 2;
    ElementId closest;
    double best = 1e30;
    for (const Level* level : getDocument().getAll<Level>()) {
        const double difference = std::abs(level->getElevation() - z);
        // A later level wins only when it is nearer by more than the tolerance, so ties keep the
        // first level met. For z = 4 and levels at 0 and 10 the differences are 4 and 6, and the
        // level at 0 stays; for z = 5 both are 5, and the first one listed stays.
        if (difference < best - 1e-9) {
            best = difference;
            closest = level->getId();
        }
        if (best <= 1e-9) {
            break;
        }
    }
    return closest;
}

// Finishing a sketch

bool SteelProxyElement::finishCreation_(const OwnerArr<CurveLoop>& loops, const XYZ& normal) {
    const auto* temporary = dynamic_cast<const TemporarySteelProxyElement*>(this);
    ISteelModelCallback* callback = steelModelCallback();
    if (!temporary || !hasDocument() || !callback) {
        return false;
    }
    ADocument& doc = getDocument();

    ElementId permanentId = temporary->getAssociatedPermanentElemId();
    const Element* permanent = doc.getElement(permanentId);
    // A temporary proxy is a SteelProxyElement too, so it has to be ruled out explicitly.
    const bool isProxy = permanent && !dynamic_cast<const TemporarySteelProxyElement*>(permanent) &&
                         dynamic_cast<const SteelProxyElement*>(permanent);
    if (!isProxy && !dynamic_cast<const StructuralConnectionHandler*>(permanent)) {
        // Only a permanent proxy or a connection may receive the object. For anything else, a
        // missing element included, the model is given no element.
        permanentId = kInvalidId;
    }

    OwnerArr<Pick> hosts;
    for (const InputMemberId& host : m_hostIdArr) {
        Owner<Pick> pick = host.toReference(doc);
        // A host that yields no reference is passed as a pick of its element, so the picks keep
        // the number and order of the hosts.
        hosts.push_back(pick ? std::move(pick) : std::make_unique<Pick>(host.getElementId()));
    }
    const bool editingThisConnection =
        StructuralConnectionCustomEditModeMgr::isBeingEdited(doc.get<StructuralConnectionHandler>(permanentId));

    int key = -1;
    const GUIDvalue& guid = temporary->getExtGuid();
    bool made = false;
    // The GUID decides: without a valid one the model makes a new object, with one it reshapes the
    // object that has it.
    if (!guid.isValid()) {
        made = callback->createExternalElement(doc, permanentId, m_type, loops, hosts, normal, key);
    } else {
        made = callback->modifyExternalObject(doc, guid, hosts, m_type, loops, normal);
        // The element that shows the object takes its box from it, so it counts as changed.
        Element* shown = made ? doc.getElement(SteelElementsLinksTracker::getBrelmId(&doc, guid)) : nullptr;
        if (SteelElementCell* cell = shown ? SteelElementCell::getSteelElementProperties(shown) : nullptr) {
            cell->setChanged(SteelElementRegenChangeType::Touch);
        }
        if (!m_hostIdArr.empty()) {
            ElementId owner;
            // The key counts only within its owner, while the selection below looks it up in the
            // first host. If the object belongs to element 200 and the first host is 100, a key of
            // 4 would name an unrelated part of 100, so it is dropped.
            if (callback->getSubelementInfo(doc, guid, owner, key) && owner != m_hostIdArr.front().getElementId()) {
                key = -1;
            }
        }
    }
    for (const InputMemberId& host : m_hostIdArr) {
        if (const Element* element = doc.getElement(host.getElementId())) {
            element->markAtomTouched(AtomKind::steelGraphics);
        }
    }
    // A hole or cut becomes a part of its first host, and that part is what the user has selected afterwards.
    if ((selectsNewPart(m_type) || editingThisConnection) && !m_hostIdArr.empty()) {
        // Without a pick for the key, the selection stays as it was.
        if (const Owner<Pick> pick = subelementPick(doc, m_hostIdArr.front().getElementId(), key)) {
            selectSubelement(doc, *pick);
        }
    }
    // Only a permanent proxy takes over the parameters stored on the temporary one; a connection
    // does not.
    if (isProxy) {
        auto* target = doc.get<SteelProxyElement>(permanentId);
        for (const ElementId paramId : getStoredParams().getParamIds()) {
            target->addParam(paramId, getStoredParams().getParameterValue(paramId));
        }
    }
    return made;
}

// Drawing

Owner<GRep> SteelProxyElement::generateGRep(const DBView& view, bool& useModelGRep) const {
    // Set before the first return, so the caller gets an answer even when nothing is drawn.
    useModelGRep = false;
    const SteelElementCellBase* cell = SteelElementCellBase::find(*this);
    const GNode* node = cell ? cell->getViewIndependentGraphics() : nullptr;
    if (!node) {
        return nullptr;
    }
    auto rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
    rep->setGStyleId(getDocument().getCategoryTable().getGStyleId(getCategoryId(), GStyleType::Projection));
    // The node belongs to the cell, so the rep gets a copy and the cell's graphics stay whole for
    // other views.
    rep->attachSubNode(node->copyNode());
    rep->setBBox();

    const Owner<GenericCutterBase> cutter = view.getConstCutter();
    // Without a cutter the whole shape is drawn, and the view depth is not tested either.
    if (!cutter) {
        return rep;
    }
    if (liesOutside(cutter.get(), *rep) || liesOutside(view.getViewDepthCutter().get(), *rep)) {
        return nullptr;
    }
    // A shape wholly inside needs no cutting; only one that crosses the boundary gets here. For
    // anything but a plate the finisher stays empty.
    if (!cutter->insideCutter(*rep)) {
        FaceFinisher finisher;
        if (isPlate()) {
            // A plate's cut faces show the cut pattern of its material.
            finisher = [&](Geometry& piece, Face& cutFace) {
                StructuralConnectionUtil::finishCutGeometry(view, *this, piece, cutFace);
            };
        }
        rep = GRepCutVisitor::cutGRep(*cutter, *rep, finisher, view.initGFilterTestData(getCategoryId()));
    }
    return rep;
}

Outline SteelProxyElement::getBoundingBox() const {
    const SteelElementCellBase* cell = SteelElementCellBase::find(*this);
    return cell ? cell->getBoundingBox() : Outline{};
}

std::optional<XYZ> SteelProxyElement::getPreferredMoveNormVector(const Pick& pick) const {
    const SteelElementCellBase* cell = SteelElementCellBase::find(*this);
    if (!cell) {
        return Element::getPreferredMoveNormVector(pick);
    }
    const Owner<ISteelElement> object = steelObject(getDocument(), cell->getExtId());
    const std::optional<XYZ> normal = object ? object->getNormal() : std::nullopt;
    // Reached with a cell but possibly no object, or an object without a normal; the move is then
    // taken along Z. Only a proxy without a cell leaves the choice to the base class.
    return normal.value_or(kZAxis);
}

// Regeneration

void SteelProxyElement::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::steelProxyShape, getId());
    Element::getAllAtoms(atoms);
}

void SteelProxyElement::addAppearanceParents(Arr<Atom>& parents) const {
    Element::addAppearanceParents(parents);
    // Makes the appearance depend on the element itself, so touching its element atom, as the
    // pattern helper upgrade does, also refreshes the drawing.
    parents.emplace_back(AtomKind::element, getId());
}

// Parameters

ParameterValue SteelProxyElement::getParameterValueImpl(ElementId paramId) const {
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(*this);
    // setParameterValueImpl makes the same test. The two must agree, or a value would be written
    // in one place and read from another.
    if (cell && cell->isParameterValid_(paramId)) {
        return cell->getParameterValue(paramId);
    }
    return Element::getParameterValueImpl(paramId);
}

Err SteelProxyElement::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    SteelElementCell* cell = SteelElementCell::getSteelElementProperties(*this);
    if (cell && cell->isParameterValid_(paramId)) {
        // The cell's error is final: a refused value is not tried on the base element.
        return cell->setParameterValue(paramId, value);
    }
    return Element::setParameterValueImpl(paramId, value);
}

// Deletion

void SteelProxyElement::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    if (m_type == GeomObjectType::plate && hasDocument()) {
        const SteelElementCellBase* cell = SteelElementCellBase::find(*this);
        const Owner<ISteelElement> object = cell ? steelObject(getDocument(), cell->getExtId()) : nullptr;
        const std::optional<ParameterValue> material =
            object ? object->getParameterValue(ParamId::structuralMaterial) : std::nullopt;
        if (material) {
            // A copy takes the plate's material along; deleting the material leaves the plate.
            parents.addEssentialForCopy(material->asElementId());
        }
    }
    // The sketch and the hosts are watched because updateForDeletion has to clear them from the
    // fields when they go.
    parents.addWatched(m_sketchId);
    for (const InputMemberId& host : m_hostIdArr) {
        parents.addWatched(host.getElementId());
    }
}

void SteelProxyElement::updateForDeletion(UpdateForDeletionArgs& args) {
    if (m_sketchId.isValid() && args.isDeleted(m_sketchId)) {
        setSketchId(kInvalidId);
    }
    bool touched = false;
    // Runs from the back so that erasing does not shift entries still to be visited. With three
    // hosts, erasing index 1 moves only the old index 2, which is done. The rest keep their order,
    // so if the first host goes, the next one takes its place. An empty list ends the loop at
    // once.
    for (auto host = m_hostIdArr.size(); host-- > 0;) {
        if (args.isDeleted(m_hostIdArr[host].getElementId())) {
            if (!touched) {
                // Once is enough for several erased hosts, but it has to come before the first
                // erase.
                preTouchElement();
                touched = true;
            }
            m_hostIdArr.erase(m_hostIdArr.begin() + static_cast<std::ptrdiff_t>(host));
        }
    }
    Element::updateForDeletion(args);
}

// The pattern helper

void SteelProxyElementPatternHelper::addParentAtoms(Arr<Atom>& atoms) const {
    const Element* element = getElement();
    const SteelElementCellBase* cell = element ? SteelElementCellBase::find(*element) : nullptr;
    if (cell) {
        // As a set, it names a material shared by several parts once. Two valid materials and an
        // invalid id add six atoms, three for each valid one.
        IdSet materials;
        cell->getStructuralMaterials(materials);
        for (const ElementId material : materials) {
            if (material.isValid()) {
                atoms.emplace_back(AtomKind::element, material);
                atoms.emplace_back(AtomKind::materialAppearance, material);
                atoms.emplace_back(AtomKind::materialPattern, material);
            }
        }
    }
    PatternHelper::addParentAtoms(atoms);
}

}  // namespace trabeon
