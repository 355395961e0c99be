/*
 * Builds the solids and lines of a family's type from the family's formulas and the type's values,
 * and answers for its parameters. A primary symbol holds a value for every family parameter; a
 * secondary one holds a length and instance values and turns to its primary for the rest. Both are
 * added to the document first and then built by rebuildGeometry, which their regeneration step
 * runs again after changes. A change to the family reaches the primary symbols through its
 * definition atom, and the secondary ones through the last atom of their primary.
 */
#include "families/types/FamilySymbol.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/RegenStep.h"
#include "families/FamilyFailures.h"
#include "foundation/Exceptions.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"

namespace brelm {

const PersistentClass<FamilySymbol, ElementType> FamilySymbol::kClass{
    "FamilySymbol",
    Version{1},
    {
        field("m_symbolFamilyId", &FamilySymbol::m_symbolFamilyId),
        field("m_primaryId", &FamilySymbol::m_primaryId),
        field("m_categoryId", &FamilySymbol::m_categoryId),
        field("m_familyParams", &FamilySymbol::m_familyParams),
        field("m_length", &FamilySymbol::m_length),
        field("m_box", &FamilySymbol::m_box),
        field("m_origin", &FamilySymbol::m_origin),
    }};

namespace {

constexpr int kFirstRefFaceTag = 99'000;

// Rebuilds one symbol whenever the family or the values behind it change.
class SymbolGeometryStep : public RegenStep {
public:
    using RegenStep::RegenStep;

    /// A secondary symbol is built as it is made.
    bool isAboutToDoNothing(const ADocument& doc) const override {
        // Skips the build only if the symbol has graphics and its primary has not changed since.
        // One whose first build failed has no graphics, so it gets another try here.
        const FamilySymbol& symbol = doc.require<FamilySymbol>(getElementId());
        return symbol.isSecondary() && symbol.getGRep() &&
               !hasChanged(doc, symbol.getPrimarySymbol().getLastGStepAtom());
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // A non-null list asks only for what the step depends on, and nothing is built in that
        // call.
        if (parents) {
            const FamilySymbol& symbol = doc.require<FamilySymbol>(getElementId());
            if (symbol.isSecondary()) {
                // This one atom is enough, because the primary's own step already depends on the
                // family and on each parameter.
                parents->push_back(symbol.getPrimarySymbol().getLastGStepAtom());
                return Err::Ok;
            }
            parents->emplace_back(AtomKind::familyDefinition, symbol.getSymbolFamilyId());
            parents->push_back(Atom::parameter(symbol.getId(), ParamId::structuralMaterial));
            for (const FamilyParam& param : symbol.getParams().listFamParams()) {
                parents->push_back(Atom::parameter(symbol.getId(), param.id));
            }
            return Err::Ok;
        }
        FamilySymbol& symbol = doc.require<FamilySymbol>(getElementId());
        if (symbol.rebuildGeometry()) {
            return Err::Ok;
        }
        // Reported against the primary symbol, also when it is a secondary one that cannot be
        // built.
        doc.postFailure(FailureMessage{FamilyFailures::CannotMakeType, symbol.getPrimarySymbolId()}.setMessageString(
            symbol.getFullName()));
        return Err::Failed;
    }
};

}  // namespace

FamilySymbol& FamilySymbol::create(const Family& family, const AString& name,
                                   const Map<AString, ParameterValue>& values) {
    ADocument& doc = family.getDocument();
    const auto isNamesake = [&](ElementId id) { return doc.getElement(id)->getName() == name; };
    // Only primary types are compared, as getTypeIds leaves out the secondary symbols, which
    // answer with their primary's name.
    if (name.empty() || std::ranges::any_of(family.getTypeIds(), isNamesake)) {
        throw ArgumentException("name", "A type needs a name that no other type of its family has.");
    }
    auto created = std::make_unique<FamilySymbol>();
    created->setName(name);
    created->m_symbolFamilyId = family.getId();
    created->m_categoryId = family.getFamilyCategoryId();
    // Starts from all defaults, instance parameters included, so values need name only what
    // differs.
    created->m_familyParams = family.getDefaultParams();
    for (const auto& [paramName, given] : values) {
        const ParameterValue old = created->m_familyParams.getNamedParam(paramName);
        // A whole number is accepted for a measured parameter, 3 becoming 3.0. The reverse is
        // refused below, since 3.0 and an integer are stored differently. An unknown name looks up
        // the invalid id, whose value is not handled, and is refused as well.
        const ParameterValue value = old.isDouble() && given.isInteger() ? double(given.asInteger()) : given;
        if (!old.isHandled() || old.getStorageType() != value.getStorageType() || !std::isfinite(value.asDouble())) {
            throw ArgumentException("values",
                                    "The family has no parameter \"" + paramName + "\" that takes this value.");
        }
        created->m_familyParams.setParam(created->m_familyParams.lookup(paramName), value);
    }
    // The build needs the document to reach the family, so the symbol has to be added first.
    FamilySymbol& symbol = doc.addElement(std::move(created));
    if (!symbol.rebuildGeometry()) {
        throw ArgumentException("values", "These values make no solid.");
    }
    return symbol;
}

FamilySymbol& FamilySymbol::createSecondary(const FamilySymbol& primary, double length,
                                            const ParamSet& instanceValues) {
    auto created = std::make_unique<FamilySymbol>();
    created->m_symbolFamilyId = primary.m_symbolFamilyId;
    created->m_primaryId = primary.getId();
    created->m_categoryId = primary.m_categoryId;
    created->m_length = length;
    // Takes only values of parameters that the primary lists. The caller's set should hold no
    // others, because ComputedSymbolKey::matches compares the whole set with what is stored here.
    for (const FamilyParam& param : primary.getParams().listFamParams()) {
        if (instanceValues.has(param.id)) {
            created->m_familyParams.addParam(param, instanceValues.getParameterValue(param.id));
        }
    }
    FamilySymbol& symbol = primary.getDocument().addElement(std::move(created));
    // Where this fails, the symbol's step tries again and reports it.
    symbol.rebuildGeometry();
    // Only framing and column types get a section cell, and only while the module is loaded. It is
    // given the symbol after it has been added and built.
    if (symbol.getSymbolFamily().getLengthAxis() && DLLAccess_Trabeon::isLoaded()) {
        DLLAccess_Trabeon::getInstance().createStructuralSectionCell(&symbol);
    }
    return symbol;
}

const Family& FamilySymbol::getSymbolFamily() const {
    return getDocument().require<Family>(m_symbolFamilyId);
}

// A primary symbol returns itself, so callers need not tell the two kinds apart.
const FamilySymbol& FamilySymbol::getPrimarySymbol() const {
    return isSecondary() ? getDocument().require<FamilySymbol>(m_primaryId) : *this;
}

FamilyParams& FamilySymbol::getParamsForWrite() {
    preTouchElement();
    return m_familyParams;
}

FormulaValues FamilySymbol::getFormulaValues() const {
    FormulaValues values{{kMemberLengthName, m_length}};
    getPrimarySymbol().m_familyParams.addFormulaValues(values);
    if (isSecondary()) {
        m_familyParams.addFormulaValues(values);
    }
    return values;
}

std::optional<Plane> FamilySymbol::getRefFace(RefFace face) const {
    // The faces are numbered in threes, one group for each axis. Face 5 has axis 1 and place 2.
    const int axis = static_cast<int>(face) / 3;
    const int place = static_cast<int>(face) % 3;
    const Map<RefFace, Formula>& given = getSymbolFamily().getGeometry().refFaces;
    XYZ origin = m_origin;
    // A formula of the family takes precedence over the box, and so gives a plane even for a
    // symbol without any extent.
    if (const auto found = given.find(face); found != given.end()) {
        origin[axis] = found->second.evaluate(getFormulaValues());
    } else if (face != RefFace::CenterX && face != RefFace::CenterY) {
        // CenterX and CenterY never get here: without a formula they pass through the symbol's
        // origin, which need not be the middle of the box.
        if (m_box.isEmpty()) {
            return std::nullopt;
        }
        // Places 0, 1 and 2 become 0, 0.5 and 1 along the box. The division has to be by 2.0, as
        // whole numbers would turn the middle into 0.
        origin[axis] = m_box.span(axis).at(place / 2.0);
    }
    return Plane(Trf{}.basis[axis], origin);
}

// Face 4 gets the tag 99004, and findRefFace subtracts the same base to get it back.
int FamilySymbol::getRefFaceId(RefFace face) {
    return kFirstRefFaceTag + static_cast<int>(face);
}

// The test relies on Left being the lowest face and Top the highest. Any tag outside them belongs
// to something else and gives nothing.
std::optional<RefFace> FamilySymbol::findRefFace(int tag) {
    if (tag < getRefFaceId(RefFace::Left) || tag > getRefFaceId(RefFace::Top)) {
        return std::nullopt;
    }
    return static_cast<RefFace>(tag - kFirstRefFaceTag);
}

Arr<CategorizedCurve> FamilySymbol::getCurves() const {
    return getSymbolFamily().getGeometry().buildCurves(getFormulaValues());
}

// Everything is computed before the symbol is touched, so a result of false leaves the earlier
// graphics, box and origin as they were.
bool FamilySymbol::rebuildGeometry() {
    const Family& family = getSymbolFamily();
    const FormulaValues values = getFormulaValues();
    std::optional<Arr<DetailedSolid>> solids = family.getGeometry().buildSolids(values);
    if (!solids) {
        return false;
    }
    Owner<GRep> graphics = createBaseGRep();
    // Read as a parameter and not from the own values, so a secondary symbol gets the material of
    // its primary.
    const ElementId materialId = getElementIdParam(ParamId::structuralMaterial);
    for (DetailedSolid& built : *solids) {
        finishSolid(*built.solid, materialId);
        attachAtDetailLevels(*graphics, std::move(built.solid), built.levels);
    }
    for (CategorizedCurve& built : family.getGeometry().buildCurves(values)) {
        // A line without a category keeps the style that it was built with.
        if (built.categoryId.isValid()) {
            built.curve->setGStyleId(getDocument().getCategoryTable().getGStyleId(built.categoryId));
        }
        // The family's lines can be measured to and hosted on, as the edges of its solids can.
        built.curve->setFlag(NodeFlag::Referenceable);
        attachAtDetailLevels(*graphics, std::move(built.curve), built.levels);
    }
    // Has to come after the last solid and line are attached and before m_box is read from it.
    graphics->setBBox();

    preTouchElement();
    // Copied at each build, which is how a new category of the family arrives at its types.
    m_categoryId = family.getFamilyCategoryId();
    m_box = graphics->getBBox();
    m_origin = family.getGeometry().origin.evaluate(values);
    addGRep(std::move(graphics));
    markAtomTouched(AtomKind::solids);
    markAtomTouched(AtomKind::symbolDefinition);
    return true;
}

// Null while the module is not loaded, so callers have to check.
Owner<StructuralSection> FamilySymbol::getStructuralSection() const {
    if (!DLLAccess_Trabeon::isLoaded()) {
        return nullptr;
    }
    return DLLAccess_Trabeon::getInstance().getStructuralSection(&getDocument(), getId());
}

AString FamilySymbol::getName() const {
    return isSecondary() ? getPrimarySymbol().getName() : ElementType::getName();
}

// The geometry step sits on the symbol's first atom and goes ahead of the base class's steps,
// while secondary symbols wait for the last atom.
void FamilySymbol::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<SymbolGeometryStep>(getFirstGStepAtom()));
    ElementType::getDetermRegenSteps(steps);
}

bool FamilySymbol::takesBuiltInParam(ElementId paramId) const {
    if (paramId == ParamId::structuralMaterial) {
        return !getSymbolFamily().getGeometry().solids.empty();
    }
    const std::span<const ElementId> sectionParams = Family::getStructuralSectionParamsOrder();
    // Two comparisons cover all section parameters, because their ids run downwards without a gap:
    // if they went from 105 to 101, then 103 would pass and 106 would not.
    return paramId <= sectionParams.front() && paramId >= sectionParams.back() && getSymbolFamily().getLengthAxis();
}

// Goes through the primary because a secondary symbol stores only its instance values and would
// list too few.
void FamilySymbol::listParams(Arr<ElementId>& ids) const {
    for (const FamilyParam& param : getPrimarySymbol().getParams().listFamParams()) {
        ids.push_back(param.id);
    }
    if (takesBuiltInParam(ParamId::structuralMaterial)) {
        ids.push_back(ParamId::structuralMaterial);
    }
    if (getSymbolFamily().getLengthAxis()) {
        ids.push_back(ParamId::sectionShape);
        const std::span<const ElementId> sectionParams = Family::getStructuralSectionParamsOrder();
        ids.insert(ids.end(), sectionParams.begin(), sectionParams.end());
    }
    ElementType::listParams(ids);
}

ParameterValue FamilySymbol::getParameterValueImpl(ElementId paramId) const {
    // Own values come first, so a secondary symbol's instance value hides the one of its primary.
    if (m_familyParams.has(paramId)) {
        return m_familyParams.getParam(paramId);
    }
    if (paramId == ParamId::sectionShape && getSymbolFamily().getLengthAxis()) {
        return getSymbolFamily().getStructuralSectionShape();
    }
    const ParameterValue own = ElementType::getParameterValueImpl(paramId);
    if (own.isHandled()) {
        return own;
    }
    // Whatever a secondary symbol does not answer itself, such as a type parameter, is read from
    // its primary.
    if (isSecondary()) {
        return getPrimarySymbol().getParameterValue(paramId);
    }
    // A parameter that the type can take but has not been given yields an empty value, not the
    // base class's answer that it is unknown.
    return takesBuiltInParam(paramId) ? ParameterValue() : own;
}

// Writing to a secondary symbol changes its primary, and so every symbol derived from that. The
// section shape goes further up, to the family, and changes for all its types.
Err FamilySymbol::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (isSecondary()) {
        return getDocument().require<FamilySymbol>(m_primaryId).setParameterValue(paramId, value);
    }
    if (m_familyParams.has(paramId)) {
        // An equal value is accepted without touching the symbol.
        if (m_familyParams.getParam(paramId) != value) {
            getParamsForWrite().setParam(paramId, value);
        }
        return Err::Ok;
    }
    if (paramId == ParamId::sectionShape && getSymbolFamily().getLengthAxis()) {
        getDocument().require<Family>(m_symbolFamilyId).setStructuralSectionShape(value.asInteger());
        return Err::Ok;
    }
    if (takesBuiltInParam(paramId)) {
        addParam(paramId, value);
        return Err::Ok;
    }
    return ElementType::setParameterValueImpl(paramId, value);
}

bool FamilySymbol::isParameterModifiableImpl(ElementId paramId) const {
    return !isSecondary() && ElementType::isParameterModifiableImpl(paramId);
}

void FamilySymbol::addDeletionParents(DeletionParents& parents) const {
    ElementType::addDeletionParents(parents);
    // Forms a chain from secondary symbol to primary to family, each depending on the next.
    parents.addEssential(isSecondary() ? m_primaryId : m_symbolFamilyId);
    for (const auto& [paramId, elementId] : m_familyParams.getValues().getElementIdValues()) {
        // For copying only: losing such an element does not take the type with it, as
        // updateForDeletion clears the reference.
        parents.addEssentialForCopy(elementId);
    }
}

void FamilySymbol::updateForDeletion(UpdateForDeletionArgs& args) {
    ElementType::updateForDeletion(args);
    // Walks a copy, since setParam changes the very map that is being read.
    for (const auto& [paramId, elementId] :
         ParamSet::ById<ElementId>(m_familyParams.getValues().getElementIdValues())) {
        if (args.isDeleted(elementId)) {
            // The parameter stays, with the invalid id as its value, so it is still listed and can
            // be set again. The mark below then has a primary symbol rebuilt, as its step depends
            // on each parameter.
            getParamsForWrite().setParam(paramId, kInvalidId);
            markParameterTouched(paramId);
        }
    }
}

}  // namespace brelm
