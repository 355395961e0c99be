// Making an instance, its type and its parts, and what it does when others are deleted or it is copied.

#include "families/instances/FamilyInstance.h"

#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/Regenerator.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/datums/Phases.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/steel/SteelSubelementUtils.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "families/solids/SketchedFormGStep.h"
#include "families/types/ComputedSymbols.h"
#include "families/types/FamilySymbol.h"
#include "geometry/curves/GLine.h"

namespace brelm {

const PersistentClass<FamilyInstance, Element> FamilyInstance::kClass{
    "FamilyInstance",
    Version{1},
    {
        field("m_typeId", &FamilyInstance::m_typeId),
        field("m_computedSymbolId", &FamilyInstance::m_computedSymbolId),
        field("m_categoryId", &FamilyInstance::m_categoryId),
        field("m_hostId", &FamilyInstance::m_hostId),
        field("m_ownerElemId", &FamilyInstance::m_ownerElemId),
        field("m_superComponentId", &FamilyInstance::m_superComponentId),
        field("m_subComponentIds", &FamilyInstance::m_subComponentIds),
        field("m_structType", &FamilyInstance::m_structType),
        field("m_structUsage", &FamilyInstance::m_structUsage),
        field("m_refIds", &FamilyInstance::m_refIds),
        field("m_refOffsets", &FamilyInstance::m_refOffsets),
        field("m_sketchPlaneId", &FamilyInstance::m_sketchPlaneId),
        field("m_analyticalPlanes", &FamilyInstance::m_analyticalPlanes),
        field("m_origin", &FamilyInstance::m_origin),
        field("m_refDir", &FamilyInstance::m_refDir),
        field("m_normal", &FamilyInstance::m_normal),
        field("m_height", &FamilyInstance::m_height),
        field("m_trf", &FamilyInstance::m_trf),
        field("m_localBox", &FamilyInstance::m_localBox),
        field("m_solidLength", &FamilyInstance::m_solidLength),
        field("m_graphicsArePlaced", &FamilyInstance::m_graphicsArePlaced),
        field("m_mirrored", &FamilyInstance::m_mirrored),
        field("m_flippedY", &FamilyInstance::m_flippedY),
        field("m_invisible", &FamilyInstance::m_invisible),
        field("m_useOffsetPos", &FamilyInstance::m_useOffsetPos),
        field("m_rigidLinks", &FamilyInstance::m_rigidLinks),
        field("m_curveDriver", &FamilyInstance::m_curveDriver),
        field("m_userData", &FamilyInstance::m_userData),
    }};

namespace {

// The category cannot tell a brace from a beam, so framing starts as a beam; the create that takes
// a curve, or setStructType, makes it a brace.
StructType structTypeOfCategory(ElementId categoryId) {
    if (categoryId == CategoryId::structuralFraming) {
        return StructType::Beam;
    }
    if (categoryId == CategoryId::structuralColumns) {
        return StructType::Column;
    }
    return categoryId == CategoryId::structuralFoundations ? StructType::Footing : StructType::NonStructural;
}

// Beams start as Other, while footings and non-structural instances have no usage at all.
StructuralInstanceUsage defaultUsageOf(StructType type) {
    switch (type) {
        case StructType::Beam: return StructuralInstanceUsage::Other;
        case StructType::Brace: return StructuralInstanceUsage::Brace;
        case StructType::Column: return StructuralInstanceUsage::Column;
        default: return StructuralInstanceUsage::Undefined;
    }
}

bool isFramingType(StructType type) {
    return type == StructType::Beam || type == StructType::Brace;
}

/// An instance that the steel model keeps has the holes and cuts of the model as parts; any other has none.
const bool kSteelSubelementHelper = [] {
    // Runs once while the program's static objects are initialised; the constant exists only to
    // trigger it. The factory looks at the element itself, so two instances of this class can get
    // different answers.
    HelperRegistry::add(typeid(SubelementHelper), ARuntimeClass::of<FamilyInstance>(),
                        [](Element& element) -> Owner<ElementHelper> {
                            if (!SteelElementCellBase::find(element)) {
                                return nullptr;
                            }
                            return std::make_unique<SteelSubelementHelper>(element);
                        });
    return true;
}();

}  // namespace

FamilyInstance::FamilyInstance() = default;
FamilyInstance::FamilyInstance(ADocument& doc) : Element(doc) {}
// Destroying the owned curve driver and user data needs their complete types, which the includes
// above bring in.
FamilyInstance::~FamilyInstance() = default;

// Makes an instance that has a type, a category and parameters but no position, and that is not
// yet added to the document. Both public makers start here and must place it before they return
// it.
Owner<FamilyInstance> FamilyInstance::createUnplaced(ADocument& doc, ElementId typeId, ElementId hostId) {
    const auto* type = doc.get<FamilySymbol>(typeId);
    if (!type || type->isSecondary()) {
        return nullptr;
    }
    Owner<FamilyInstance> instance(new FamilyInstance(doc));
    instance->m_typeId = typeId;
    instance->m_hostId = hostId;
    instance->m_structType = structTypeOfCategory(type->getCategoryId());
    instance->m_structUsage = defaultUsageOf(instance->m_structType);
    instance->setCreatedPhaseId(getPhaseForNewElements(doc));
    instance->setDesignOptionId(getActiveDesignOption(doc));
    // Needs m_typeId, since it reads the category and the instance parameters from that type.
    instance->updateForType();
    return instance;
}

Owner<FamilyInstance> FamilyInstance::create(ADocument& doc, const XYZ& point, ElementId typeId, const XYZ& refDir,
                                             ElementId hostId) {
    Owner<FamilyInstance> instance = createUnplaced(doc, typeId, hostId);
    // A null direction is refused here because unit() below could not give it a length of 1.
    if (!instance || !point.isFinite() || !refDir.isFinite() || vecIsNull(refDir)) {
        return nullptr;
    }
    const double length = instance->getPrimaryFamilySymbol().getMemberLength();
    // A curve-driven family is laid along a line of the type's member length. With length 10,
    // point (0, 0, 0) and refDir (0, 2, 0), the line ends at (0, 10, 0). The instance made above
    // is dropped, and the other overload makes its own.
    if (instance->getFamily().isCrvDriven()) {
        return create(doc, std::make_unique<GLine>(point, point + refDir.unit() * length), typeId, StructType::Beam,
                      hostId);
    }
    // Only a point column gets a height. The offsets are measured afterwards, because they depend
    // on where the instance stands.
    instance->placeAt(point, instance->isPointColumn() ? length : 0);
    instance->measureOffsets();
    // The driver is built from the placed column's own curve, so this must follow placeAt. Once
    // the driver is set, isPointColumn answers false.
    if (instance->isPointColumn() && StructColumnCurveDriver::areCurveDrivenVerticalColumnsEnabled()) {
        instance->setCurveDriver(std::make_unique<StructColumnCurveDriver>(instance->getCurve()));
    }
    instance->setRefDir(refDir);
    return instance;
}

Owner<FamilyInstance> FamilyInstance::create(ADocument& doc, Owner<GCurve> curve, ElementId typeId,
                                             StructType structType, ElementId hostId) {
    Owner<FamilyInstance> instance = createUnplaced(doc, typeId, hostId);
    if (!instance || !curve) {
        return nullptr;
    }
    Owner<StructCurveDriverBase> driver;
    // Until m_structType is set below, the instance still has the type of its category. A framing
    // family asked for as a column therefore fails isPointColumn, gets no driver and is refused.
    // The curve was passed by value and is used up even then.
    if (isFramingType(structType) && instance->getFamily().isCrvDriven()) {
        driver = std::make_unique<FamInstCurveDriver>(std::move(curve));
        instance->addCell(std::make_unique<GeomPositioningCell>());
    } else if (structType == StructType::Column && instance->isPointColumn()) {
        driver = std::make_unique<StructColumnCurveDriver>(std::move(curve), SlantedOrVericalColumnType::SlantedByEnds);
    }
    if (!driver || !driver->isValidCurve(*driver->getDriveCurve())) {
        return nullptr;
    }
    // Set before the driver is installed, so that the binding and placement inside setCurveDriver
    // already see the final type.
    instance->m_structType = structType;
    instance->m_structUsage = defaultUsageOf(structType);
    instance->setCurveDriver(std::move(driver));
    instance->measureOffsets();
    return instance;
}

// A null driver takes the present one away. The element is announced as changing before the swap,
// and the new driver is bound before updatePlacement, so that it knows its element by then.
void FamilyInstance::setCurveDriver(Owner<StructCurveDriverBase> driver) {
    preTouchElement();
    m_curveDriver = std::move(driver);
    bindParts();
    markAtomTouched(AtomKind::curve);
    updatePlacement();
}

// Runs anew whenever one part is replaced, so binding must bear repetition: new user data also
// binds the unchanged driver once more.
void FamilyInstance::bindParts() {
    Element::bindParts();
    if (m_curveDriver) {
        m_curveDriver->bindTo(*this);
    }
    if (m_userData) {
        m_userData->bindTo(*this);
    }
}

// Works from the outside in: references, then placement, then the symbol, then copied geometry and
// nested parts, each relying on the step before. Outside a document or during regeneration it
// stops after the placement, because the later steps can create and delete elements.
Err FamilyInstance::makeConsistent() {
    if (const Err err = followReferences(); failed(err)) {
        return err;
    }
    updatePlacement();
    if (!isInDocument() || getDocument().isInRegen()) {
        return Err::Ok;
    }
    markAtomTouched(AtomKind::origin);
    if (isCurveDrivenColumnSlanted()) {
        getStructColumnCurveDriverForWrite()->addEndGeometryIfMissing();
    }
    // The length of a beam's solid is known only once its joins are.
    if (!isCurveDrivenFramer()) {
        updateComputedSymbol();
    }
    // These follow the symbol because nested parts are positioned with the formula values of the
    // computed symbol.
    updateCopyStep(*this);
    updateSubComponents();
    return Err::Ok;
}

const FamilySymbol& FamilyInstance::getPrimaryFamilySymbol() const {
    return getDocument().require<FamilySymbol>(m_typeId);
}

// Falls back to the type both when no computed symbol was chosen and when the stored id leads to
// none, so callers always get a symbol as long as the type exists.
const FamilySymbol& FamilyInstance::getComputedSymbol() const {
    const auto* computed = getDocument().get<FamilySymbol>(m_computedSymbolId);
    return computed ? *computed : getPrimaryFamilySymbol();
}

const Family& FamilyInstance::getFamily() const {
    return getPrimaryFamilySymbol().getSymbolFamily();
}

AString FamilyInstance::getName() const {
    return getPrimaryFamilySymbol().getName();
}

// The category must stay the same because the structural type and the module's data were chosen
// from it. In-place and loaded families do not replace each other.
bool FamilyInstance::isValidTypeImpl(const Element& type) const {
    const auto* symbol = classCast<const FamilySymbol*>(&type);
    return symbol && !symbol->isSecondary() && symbol->getCategoryId() == m_categoryId &&
           symbol->getSymbolFamily().isInPlace() == isInPlace();
}

Err FamilyInstance::changeTypeIdImpl(ElementId typeId) {
    const Element* type = getDocument().getElement(typeId);
    if (!type || !isValidTypeImpl(*type)) {
        return Err::BadArguments;
    }
    // Taking the same type again succeeds without touching the element.
    if (typeId == m_typeId) {
        return Err::Ok;
    }
    preTouchElement();
    if (m_userData) {
        m_userData->preGoodSymbol();
    }
    // A value survives only where the new type has the same instance parameter. With depth and
    // width before and only depth in the new type, depth keeps its value and width is removed.
    // This must run while m_typeId still names the old type; updateForType later adds what is
    // missing.
    const FamilyParams& newParams = static_cast<const FamilySymbol*>(type)->getParams();
    for (const FamilyParam& param : getPrimaryFamilySymbol().getParams().listFamParams()) {
        if (param.isInstance && !newParams.isInstanceParam(param.id)) {
            removeParam(param.id);
        }
    }
    // The exchange clears the field before release runs, so this instance no longer refers to the
    // symbol by then. The next updateComputedSymbol chooses a new one.
    ComputedSymbols::release(getDocument(), std::exchange(m_computedSymbolId, kInvalidId));
    m_typeId = typeId;
    markAtomTouched(AtomKind::instanceType);
    updateForType();
    updatePlacement();
    return Err::Ok;
}

void FamilyInstance::updateForType() {
    const FamilySymbol& type = getPrimaryFamilySymbol();
    setField(*this, m_categoryId, type.getCategoryId());
    for (const FamilyParam& param : type.getParams().listFamParams()) {
        // Values that the instance already holds are left alone, so calling this again changes
        // nothing; missing ones start from the type's value.
        if (param.isInstance && !getStoredParams().has(param.id)) {
            addParam(param.id, type.getParams().getParam(param.id));
        }
    }
}

ComputedSymbolKey FamilyInstance::getComputedSymbolKey() const {
    const FamilySymbol& type = getPrimaryFamilySymbol();
    // Members and point columns are told apart by the length of their solid. Anything else uses
    // the type's own length, so length never separates two instances of one type there.
    const bool hasLength = m_curveDriver || isPointColumn();
    ComputedSymbolKey key{m_typeId, hasLength ? m_solidLength : type.getMemberLength(), {}};
    for (const FamilyParam& param : type.getParams().listFamParams()) {
        if (!param.isInstance) {
            continue;
        }
        // A parameter without a value stays out of the key; if none has one, an instance without a
        // length of its own needs no computed symbol.
        if (const ParameterValue value = getStoredParams().getParameterValue(param.id); value.hasValue()) {
            key.instanceValues.setParameterValue(param.id, value);
        }
    }
    return key;
}

// Answers false when no symbol could be had for the key, and then leaves the old one in place.
// During regeneration existing symbols are only searched, so a length seen for the first time can
// end here.
bool FamilyInstance::updateComputedSymbol() {
    const ComputedSymbolKey key = getComputedSymbolKey();
    // With no computed symbol this compares against the type itself.
    if (key.matches(getComputedSymbol())) {
        return true;
    }
    ADocument& doc = getDocument();
    ElementId symbolId;
    // An instance without a length or values of its own skips this with an invalid id: it draws
    // from its type, and a computed symbol it still had is released below.
    if (m_curveDriver || isPointColumn() || !key.instanceValues.empty()) {
        symbolId = doc.isInRegen() ? ComputedSymbols::find(doc, key) : ComputedSymbols::findOrCreate(doc, key);
        if (!symbolId.isValid()) {
            return false;
        }
    }
    const ElementId oldId = m_computedSymbolId;
    // The old symbol is released only after the field names the new one. Graphics already placed
    // came from the old symbol, so they no longer count as placed.
    if (setField(*this, m_computedSymbolId, symbolId, AtomKind::computedSymbol)) {
        ComputedSymbols::release(doc, oldId);
        m_graphicsArePlaced = false;
        updatePlacement();
    }
    return true;
}

void FamilyInstance::updateSubComponents() {
    const Arr<NestedInstance>& nested = getFamily().getGeometry().nested;
    ADocument& doc = getDocument();
    // A family that nests nothing any more still goes on while old parts remain, since they must
    // be deleted.
    if (nested.empty() && m_subComponentIds.empty()) {
        return;
    }
    const FormulaValues values = getComputedSymbol().getFormulaValues();
    // Starts with every present part; those that are kept are struck out, and the rest are deleted
    // at the end.
    IdSet unused(m_subComponentIds.begin(), m_subComponentIds.end());
    Arr<ElementId> ids;
    for (const NestedInstance& wanted : nested) {
        const XYZ point = m_trf.transformPoint(wanted.position.evaluate(values));
        // Parts are matched by position in the list. One id is added per round, so ids.size() is
        // the index of the nested instance in hand: with two ids collected, the third stored part
        // is considered.
        auto* part =
            ids.size() < m_subComponentIds.size() ? doc.get<FamilyInstance>(m_subComponentIds[ids.size()]) : nullptr;
        // A part of another type is not converted: a new one takes its position in the list, and
        // the old one stays in `unused`.
        if (!part || part->m_typeId != wanted.typeId) {
            part = &doc.addElement(create(doc, point, wanted.typeId));
            setField(*part, part->m_superComponentId, getId());
            part->setOwnerDBView(getOwnerDBViewId());
            createFamInstUserData(*part);
        }
        // Orientation and mirroring are handed down before placeAt, so that the placing already
        // works with them.
        setField(*part, part->m_refDir, getRefDir());
        setField(*part, part->m_normal, getPlacementNormal());
        setField(*part, part->m_mirrored, m_trf.hasReflection());
        part->placeAt(point, 0);
        part->measureOffsets();
        // A part brings its own nested instances up to date in the same way, so this descends
        // through all levels of nesting.
        part->makeConsistent();
        unused.erase(part->getId());
        ids.push_back(part->getId());
    }
    setField(*this, m_subComponentIds, std::move(ids));
    // Deleting comes after the new list is stored, so this instance no longer names the parts that
    // go.
    doc.deleteElements(unused);
}

// Switches only between beam and brace. A request that involves a column, a footing or a
// non-structural instance is ignored without an error.
void FamilyInstance::setStructType(StructType type) {
    if (!isFramingType(type) || !isFramingType(m_structType) || type == m_structType) {
        return;
    }
    // Only the ends of a beam are extended, and they start so.
    DLLAccess_Trabeon* module = m_userData && m_curveDriver ? &DLLAccess_Trabeon::getInstance() : nullptr;
    // The extensions are reset while the instance is still a beam, and in the other direction they
    // are turned on only once it is one. The module is reached without asking whether it is
    // loaded, because user data on the instance implies it.
    if (module && type == StructType::Brace) {
        module->setDefaultExtensionStatus(*this, 0);
        module->setDefaultExtensionStatus(*this, 1);
    }
    setField(*this, m_structType, type, AtomKind::definition);
    markAtomTouched(AtomKind::curve);
    if (module && type == StructType::Beam) {
        module->setExtendAtEnd(*this, 0, true);
        module->setExtendAtEnd(*this, 1, true);
    }
}

void FamilyInstance::setStructUsage(StructuralInstanceUsage usage) {
    setParameterField(*this, m_structUsage, usage, ParamId::structuralUsage);
}

StructuralMaterialType FamilyInstance::structMaterial() const {
    return getFamily().getStructMaterialType();
}

bool FamilyInstance::isInPlace() const {
    return getFamily().isInPlace();
}

bool FamilyInstance::isInPlaceStructuralFraming() const {
    return !m_curveDriver && m_categoryId == CategoryId::structuralFraming && isInPlace();
}

// A column that has been given a driver no longer counts, which is why code that means both kinds
// tests the driver as well.
bool FamilyInstance::isPointColumn() const {
    return m_structType == StructType::Column && !m_curveDriver && !isInPlace();
}

bool FamilyInstance::isJoistSystemBeam(bool* enforcesPhases) const {
    // Cleared first, so that the caller reads false even when the module is never asked.
    if (enforcesPhases) {
        *enforcesPhases = false;
    }
    return m_hostId.isValid() && DLLAccess_Trabeon::isLoaded() &&
           DLLAccess_Trabeon::getInstance().isJoistSystemHostedBeam(*this, enforcesPhases);
}

void FamilyInstance::notifyElementOnLock(bool locked) {
    Element* host = getDocument().getElement(m_hostId);
    if (!host || !DLLAccess_Trabeon::isLoaded()) {
        return;
    }
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    // The lock is recorded by the host, not here: a joist system and a truss each keep it for
    // their member. The touched atoms let whatever depends on the held position follow. Any other
    // host is told nothing.
    if (isJoistSystemBeam()) {
        module.setJoistSystemBeamDriven(*host, getId(), locked);
        markAtomTouched(AtomKind::heldBeamElevation);
        markAtomTouched(AtomKind::heldBeamPosition);
    } else if (module.isTrussElement(host)) {
        module.setTrussMemberLockedToSystem(*host, getId(), locked);
        markAtomTouched(AtomKind::trussMember);
    }
}

FamInstUserData* FamilyInstance::getFamInstUserDataForWrite() {
    // Writes through the returned pointer cannot be noticed here, so the element is announced as
    // changing before it is handed out.
    preTouchElement();
    return m_userData.get();
}

void FamilyInstance::setFamInstUserData(Owner<FamInstUserData> data) {
    // Null removes the data. An instance that has none and is given none is not touched.
    if (data || m_userData) {
        preTouchElement();
        m_userData = std::move(data);
        bindParts();
        markAtomTouched(AtomKind::element);
    }
}

const CurveDriver* FamilyInstance::getCurveDriver() const {
    return m_curveDriver.get();
}

CurveDriver* FamilyInstance::getCurveDriverForWrite() {
    return getStructCurveDriverBaseForWrite();
}

// The other getters for writing a driver pass through here, so the element counts as changing even
// where their cast then gives null.
StructCurveDriverBase* FamilyInstance::getStructCurveDriverBaseForWrite() {
    if (m_curveDriver) {
        preTouchElement();
    }
    return m_curveDriver.get();
}

const FamInstCurveDriver* FamilyInstance::getFamInstCurveDriver() const {
    // Null both without a driver and with a driver of another class.
    return classCast<const FamInstCurveDriver*>(m_curveDriver.get());
}

FamInstCurveDriver* FamilyInstance::getFamInstCurveDriverForWrite() {
    return classCast<FamInstCurveDriver*>(getStructCurveDriverBaseForWrite());
}

const StructColumnCurveDriver* FamilyInstance::getStructColumnCurveDriver() const {
    return classCast<const StructColumnCurveDriver*>(m_curveDriver.get());
}

StructColumnCurveDriver* FamilyInstance::getStructColumnCurveDriverForWrite() {
    return classCast<StructColumnCurveDriver*>(getStructCurveDriverBaseForWrite());
}

namespace {

bool isAttachedAndActive(const FamilyInstance& column, int end, bool includeMissed) {
    const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(column, end);
    // With includeMissed the mere presence of an attachment is enough and the hit is not computed;
    // otherwise an attachment whose centre misses its target counts as inactive.
    return attachment && (includeMissed || attachment->calculateCenterHitInfo());
}

}  // namespace

void FamilyInstance::putRightAfterLoading() {
    letGoOfMissedColumnAttachmentsOnOpening(*this);
}

bool FamilyInstance::topIsAttachedAndActive(bool includeMissed) const {
    return isAttachedAndActive(*this, kTopEnd, includeMissed);
}

bool FamilyInstance::bottomIsAttachedAndActive(bool includeMissed) const {
    return isAttachedAndActive(*this, kBaseEnd, includeMissed);
}

void FamilyInstance::setHostId(ElementId hostId) {
    setField(*this, m_hostId, hostId, AtomKind::element);
}

const Element* FamilyInstance::getRef() const {
    return getDocument().getElement(m_hostId);
}

void FamilyInstance::setOwnerElemId(ElementId ownerId) {
    setField(*this, m_ownerElemId, ownerId);
}

void FamilyInstance::setInvisible(bool invisible) {
    setField(*this, m_invisible, invisible, AtomKind::element);
}

void FamilyInstance::setUseOffsetPos(bool use) {
    setParameterField(*this, m_useOffsetPos, use, ParamId::movesWithGrids);
}

ElementId FamilyInstance::getAnalyticalModelId() const {
    return m_userData ? m_userData->getAnalyticalModelId() : kInvalidId;
}

void FamilyInstance::createAnalyticalModelElement() {
    if (DLLAccess_LoadwiseDB::isLoaded()) {
        DLLAccess_LoadwiseDB::getInstance().createAnalyticalModel(*this);
    }
}

void FamilyInstance::setRigidLinks(bool rigidLinks) {
    setField(*this, m_rigidLinks, rigidLinks, AtomKind::rigidLinks);
}

void FamilyInstance::setTopAnalyticalPlane(ElementId planeId) {
    setField(*this, m_analyticalPlanes[kTopEnd], planeId);
}

void FamilyInstance::setBottomAnalyticalPlane(ElementId planeId) {
    setField(*this, m_analyticalPlanes[kBaseEnd], planeId);
}

void FamilyInstance::setAnalyticalPlanesMigrated() {
    // Both plane ids are overwritten by a marker value, so whoever still needs the old ids must
    // read them first.
    setTopAnalyticalPlane(AnalyticalPlaneId::keptInCell);
    setBottomAnalyticalPlane(AnalyticalPlaneId::keptInCell);
}

void FamilyInstance::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // These three are tied to the instance's existence, while the ids below are only watched. A
    // watched id that is deleted is let go of in releaseDeletedReferences, so an id added to one
    // place needs handling in the other.
    parents.addEssential(m_hostId);
    parents.addEssential(m_superComponentId);
    parents.addEssential(m_sketchPlaneId);
    for (const ElementId id :
         {m_computedSymbolId, m_refIds[0], m_refIds[1], m_analyticalPlanes[0], m_analyticalPlanes[1]}) {
        parents.addWatched(id);
    }
    for (const ElementId id : m_subComponentIds) {
        parents.addWatched(id);
    }
    if (m_curveDriver) {
        m_curveDriver->addDeletionParents(parents);
    }
    if (m_userData) {
        m_userData->addDeletionParents(parents);
        m_userData->getDependencyParents(parents);
    }
}

void FamilyInstance::updateForDeletion(UpdateForDeletionArgs& args) {
    // A miter step goes with its partner, before the steps themselves are told.
    if (instanceHasOwnGeometry(*this) && DLLAccess_Trabeon::isLoaded()) {
        DLLAccess_Trabeon::getInstance().removeMiterGSteps(*this, args.getDeletionTest());
    }
    // Whoever deletes the analytical model wants none.
    if (args.isDeleted(getAnalyticalModelId()) && !args.isForCopy()) {
        // A copy made without the analytical model is excluded, because there the model is merely
        // left behind and nobody asked to do without it.
        addParam(ParamId::enableAnalyticalModel, false);
    }
    Element::updateForDeletion(args);
    // The instance's own references are released before the driver and the user data are told, so
    // that both find it without the deleted ids.
    releaseDeletedReferences(args);
    if (m_curveDriver) {
        m_curveDriver->updateForDeletion(args);
    }
    if (m_userData) {
        m_userData->updateForDeletionIfNeeded(args);
    }
}

void FamilyInstance::releaseDeletedReferences(const UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_computedSymbolId)) {
        setField(*this, m_computedSymbolId, kInvalidId, AtomKind::computedSymbol);
    }
    // What lies on a face goes with the face; all else outlives its levels and stays where it is.
    const bool isOnLevel = m_curveDriver || args.isDeleted(m_refIds[0]);
    // isOnLevel was read before the loop below clears the level ids, and must be. A beam therefore
    // loses the plane and stays, while an undriven instance whose level remains keeps the id,
    // except in a copy.
    if (args.isDeleted(m_sketchPlaneId) && (isOnLevel || args.isForCopy())) {
        setField(*this, m_sketchPlaneId, kInvalidId, AtomKind::workPlane);
    }
    for (const int end : {0, 1}) {
        if (args.isDeleted(m_refIds[end])) {
            setRefLevel(end, kInvalidId);
        }
        if (args.isDeleted(m_analyticalPlanes[end])) {
            // An end that loses its plane returns to automatic detection rather than to an invalid
            // id.
            setField(*this, m_analyticalPlanes[end], AnalyticalPlaneId::autodetect);
        }
    }
    // Filtered in a copy and stored through setField, so that a list that lost nothing does not
    // count as a change.
    Arr<ElementId> parts = m_subComponentIds;
    std::erase_if(parts, args.getDeletionTest());
    setField(*this, m_subComponentIds, std::move(parts));
    // A copy may be made without its host, and then stands free. The lock is lifted with it, since
    // it concerned the host that is no longer there.
    if (args.isForCopy() && args.isDeleted(m_hostId)) {
        m_hostId = kInvalidId;
        setLocked(false);
    }
    if (args.isForCopy() && args.isDeleted(m_superComponentId)) {
        m_superComponentId = kInvalidId;
    }
}

// Names what must be copied along with the instance. The host and the super component are not
// added here, which is why releaseDeletedReferences has to cope with copies that lack them.
void FamilyInstance::addCopyChildren(IdSet& children) const {
    Element::addCopyChildren(children);
    children.insert(m_subComponentIds.begin(), m_subComponentIds.end());
    if (const SketchedFormGStep* form = SketchedFormGStep::getFormStep(*this)) {
        children.insert(form->getSketchId());
    }
    if (getAnalyticalModelId().isValid()) {
        children.insert(getAnalyticalModelId());
    }
}

void FamilyInstance::getAllPrimaryIds(IdSet& ids) const {
    Element::getAllPrimaryIds(ids);
    if (m_userData) {
        m_userData->add2AllPrimaryIds(ids);
    }
}

Err FamilyInstance::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    // In another document the type may be a match of another size, and the levels may lie at other heights.
    updateForType();
    // The instance stays where it was pasted, and its offsets are measured anew against the levels
    // found here.
    measureOffsets();
    // A computed symbol that was made from another type than the one now in use is dropped, so
    // that a fitting one is chosen later.
    if (getComputedSymbol().getPrimarySymbolId() != m_typeId) {
        setField(*this, m_computedSymbolId, kInvalidId);
    }
    updatePlacement();
    markAtomTouched(AtomKind::origin);
    return Element::updateAfterPasteInto(args);
}

}  // namespace brelm
