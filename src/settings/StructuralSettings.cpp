/*
 * Defines how the structural settings are stored, found, compared, carried to another project and
 * kept valid when elements they refer to are deleted. The persistence table reads current fields
 * into members and hands retired ones to upgraders. Lookup, registration and the helper for
 * transfers share one key, UniqueKey::structuralSettings. The symbol ids are also listed in
 * kSymbolSettings, which the comparison, the parent lists and the deletion code loop over, so a
 * new symbol needs a row there. A change to the hidden levels has to touch the element first,
 * which getHiddenLevelIdsForWrite() does.
 */
#include "settings/StructuralSettings.h"

#include <algorithm>
#include <tuple>

#include "connections/upgrades/StructConnectionTypeUpgrade.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/NamingHelper.h"
#include "database/ids/CategoryId.h"
#include "database/records/UniqueElementHelper.h"
#include "database/records/UniqueElementsTracking.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "settings/Abbreviations.h"
#include "settings/BoundaryConditionKinds.h"
#include "settings/SettingsDefaults.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

// One key serves getName() and both helpers below, so the settings carry the same label in each of
// these places.
constexpr const char* kSettingsName = "IDS_STRUCT_SETTINGS_WSNAME";
const ResourceTable kSettingsTexts{{kSettingsName, "Structural Settings"}};

// These symbols have no member here any more. The value leaves for the upgrader together with its
// kind, and the settings object stays unchanged.
auto oldSettingsSymbol(const char* name, OldConnectionKind kind) {
    return detachedField<ElementId>(
        name, [kind](StructuralSettings&, ElementId symbolId, const ClassUpgradeContext& context) {
            StructConnectionTypeUpgrade::addSettingsConnectionSymbol(context, kind, symbolId);
        });
}

// Of several settings in one document, the first that is read hands its abbreviations over.
using MovedAbbreviations = StoreMovedAbbreviationsToReinforcementSettings;

// Names and items are tested separately because they arrive as two fields. With one common test,
// the names of the first settings would keep out the items of those same settings.
void moveAbbreviationNames(StructuralSettings&, const Arr<AString>& names) {
    if (!MovedAbbreviations::hasNames())
        MovedAbbreviations::setAbbreviationNamesToMove(names);
}

void moveAbbreviationItems(StructuralSettings&, const Arr<AbbreviationItem>& items) {
    if (!MovedAbbreviations::hasItems())
        MovedAbbreviations::setAbbreviationItemsToMove(items);
}

// Lets code that knows only Element handle the settings. The overrides that receive elements cast
// them first, and for another class they answer false or do nothing.
class StructuralSettingsUniqueElementHelper : public UniqueElementHelper {
public:
    StructuralSettingsUniqueElementHelper()
        : UniqueElementHelper(StructuralSettings::kClass, UniqueKey::structuralSettings) {}

    AString getDisplayName() const override { return loadString(kSettingsName); }
    void setUp(ADocument& doc) const override { StructuralSettings::createStructuralSettings(doc); }
    void getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* options) const override {
        if (options) {
            options->transfer = true;
            // The name is a fixed text, the same for any settings element, so it could not tell
            // one from another.
            options->matchByName = false;
            options->setAllowTransferInBasicEdition(true, true);
        }
    }
    // Relies on StructuralSettings::operator==, so settings that differ only in their hidden
    // levels still count as an exact match.
    bool isExactMatch(const Element& source, const Element& target) const override {
        const auto* sourceSettings = dynamic_cast<const StructuralSettings*>(&source);
        const auto* targetSettings = dynamic_cast<const StructuralSettings*>(&target);
        return sourceSettings && targetSettings && *sourceSettings == *targetSettings;
    }
    // Reports the hidden levels, which belong to the source project. The counterpart is
    // afterTransferOverwrite(), by which the target keeps its own levels.
    void addRefsLeftBehind(const Element& element, IdSet& ids) const override {
        if (const auto* settings = dynamic_cast<const StructuralSettings*>(&element)) {
            ids.insert(settings->getHiddenLevelIds().begin(), settings->getHiddenLevelIds().end());
        }
    }
    void afterTransferOverwrite(const Element& previous, Element& overwritten) const override {
        const auto* before = dynamic_cast<const StructuralSettings*>(&previous);
        if (auto* settings = dynamic_cast<StructuralSettings*>(&overwritten); settings && before) {
            settings->afterTransferOverwrite(*before);
        }
    }
};
const StructuralSettingsUniqueElementHelper kSettingsUniqueElementHelper;

class StructuralSettingsNamingHelper : public NamingHelper {
public:
    using NamingHelper::NamingHelper;

    AString getDistinguishingText() const override { return loadString(kSettingsName); }
    void setName(const AString&) override {
        dbgWarn("StructuralSettingsNamingHelper::setName() is not properly implemented");
    }
};
const HelperFactory<NamingHelper, StructuralSettings, StructuralSettingsNamingHelper> kSettingsNamingHelper;

// Looks the id up in the document of the given settings, since an id means nothing in another
// project. An id without an element gives an empty name, so a symbol that is unset in both
// projects compares as equal.
AString nameOfSymbol(const StructuralSettings& settings, ElementId symbolId) {
    const Element* symbol = settings.getDocument().getElement(symbolId);
    return symbol ? symbol->getName() : AString();
}

}  // namespace

// The strings are the stored names, so renaming a member must leave its string alone. Reading
// starts from the default constructor, so its initialisers matter for old files:
// m_symbolicBraceCutback would begin at 0, which is why the class upgrade at the end fills it from
// the beam value. If beams had 0.01, braces get 0.01 too.
const PersistentClass<StructuralSettings, Element> StructuralSettings::kClass{
    "StructuralSettings",
    OlderName{"StructSettingsElem"},
    Version{25},
    {
        field("m_hiddenLevelIds", &StructuralSettings::m_hiddenLevelIds),
        field("m_parallelBraceOffset", &StructuralSettings::m_parallelBraceOffset),
        field("m_symbolicCutback", &StructuralSettings::m_symbolicCutback),
        field("m_symbolicBraceCutback", &StructuralSettings::m_symbolicBraceCutback),
        field("m_analyticalModelSnapDistance", &StructuralSettings::m_analyticalModelSnapDistance),
        field("m_columnCutback", &StructuralSettings::m_columnCutback),
        field("m_toleranceSupport", &StructuralSettings::m_toleranceSupport),
        field("m_toleranceDiscrepancy", &StructuralSettings::m_toleranceDiscrepancy),
        field("m_toleranceAutofixXY", &StructuralSettings::m_toleranceAutofixXY),
        field("m_toleranceAutofixZ", &StructuralSettings::m_toleranceAutofixZ),
        field("m_bcSpacing", &StructuralSettings::m_bcSpacing),
        field("m_braceReprType", &StructuralSettings::m_braceReprType),
        field("m_braceAbove", &StructuralSettings::m_braceAbove),
        field("m_braceBelow", &StructuralSettings::m_braceBelow),
        field("m_kickerBrace", &StructuralSettings::m_kickerBrace),
        field("m_bcFixedFamilyId", &StructuralSettings::m_bcFixedFamilyId),
        field("m_bcPinnedFamilyId", &StructuralSettings::m_bcPinnedFamilyId),
        field("m_bcRollerFamilyId", &StructuralSettings::m_bcRollerFamilyId),
        field("m_bcUserFamilyId", &StructuralSettings::m_bcUserFamilyId),
        field("m_showAnalyticalNodes", &StructuralSettings::m_showAnalyticalNodes),
        field("m_showBraceAbove", &StructuralSettings::m_showBraceAbove),
        field("m_showBraceBelow", &StructuralSettings::m_showBraceBelow),
        field("m_useLoadsDisplayScaling", &StructuralSettings::m_useLoadsDisplayScaling),
        field("m_boundarySetbackDisabledForSteelElements",
              &StructuralSettings::m_boundarySetbackDisabledForSteelElements),
        field("m_scaledPointLoadsIntensitySlope", &StructuralSettings::m_scaledPointLoadsIntensitySlope),
        field("m_scaledLineLoadsIntensitySlope", &StructuralSettings::m_scaledLineLoadsIntensitySlope),
        field("m_scaledAreaLoadsIntensitySlope", &StructuralSettings::m_scaledAreaLoadsIntensitySlope),
        field("m_scaledLoadsIntensityYIntercept", &StructuralSettings::m_scaledLoadsIntensityYIntercept),
        field("m_minLoadForce", &StructuralSettings::m_minLoadForce),
        field("m_maxLoadForce", &StructuralSettings::m_maxLoadForce),
        field("m_autoSupport", &StructuralSettings::m_autoSupport),
        field("m_autoConsistency", &StructuralSettings::m_autoConsistency),
        field("m_supportCycle", &StructuralSettings::m_supportCycle),
        field("m_consistencyDiscrepancy", &StructuralSettings::m_consistencyDiscrepancy),
        field("m_consistencyGap", &StructuralSettings::m_consistencyGap),
        field("m_consistencyBeamSlab", &StructuralSettings::m_consistencyBeamSlab),
        field("m_consistencyInstability", &StructuralSettings::m_consistencyInstability),
        field("m_enableAnalyticalModelDistance", &StructuralSettings::m_enableAnalyticalModelDistance),
        field("m_differentiateAnalyticalEnds", &StructuralSettings::m_differentiateAnalyticalEnds),
        field("m_checkAnalyticalModelAsset", &StructuralSettings::m_checkAnalyticalModelAsset),
        oldSettingsSymbol("m_momentConnectionFilled", OldConnectionKind::MomentFilled),
        oldSettingsSymbol("m_momentConnectionNotFilled", OldConnectionKind::MomentNotFilled),
        oldSettingsSymbol("m_columnPlate", OldConnectionKind::ColumnPlate),
        oldSettingsSymbol("m_columnWeld", OldConnectionKind::ColumnWeld),
        oldSettingsSymbol("m_columnWeldMoment", OldConnectionKind::ColumnWeldMoment),
        detachedField<Arr<AString>>("m_oAbbreviationNames", &moveAbbreviationNames),
        detachedField<Arr<AbbreviationItem>>("m_oAbbreviationItems", &moveAbbreviationItems),
        // Until then braces shared the cutback of beams.
        classUpgrade(4, [](StructuralSettings& self) { self.setSymbolicCutbackForBrace(self.m_symbolicCutback); }),
    }};

// One row for each symbol the settings refer to. It holds member pointers instead of ids, so a
// single static table serves any settings object. Read through symbolId, but change through set,
// because the setter also touches the element.
struct StructuralSettings::SymbolSetting {
    ElementId StructuralSettings::*symbolId;
    void (StructuralSettings::*set)(ElementId);
    /// Of the instances that are drawn with it.
    ElementId categoryId;
    /// The switch without which it is not used, if there is one.
    bool StructuralSettings::*isShown = nullptr;
};

// The size is repeated in the header and must match the number of rows. With 8 there and only 7
// rows here the code would still compile, but the last row would hold null member pointers, which
// the loops below would follow. The first three rows belong to framing and the last four to
// boundary conditions.
const std::array<StructuralSettings::SymbolSetting, 7> StructuralSettings::kSymbolSettings{{
    {&StructuralSettings::m_braceAbove, &StructuralSettings::setBraceAboveSymbol, CategoryId::structuralFraming,
     &StructuralSettings::m_showBraceAbove},
    {&StructuralSettings::m_braceBelow, &StructuralSettings::setBraceBelowSymbol, CategoryId::structuralFraming,
     &StructuralSettings::m_showBraceBelow},
    {&StructuralSettings::m_kickerBrace, &StructuralSettings::setKickerBraceSymbol, CategoryId::structuralFraming},
    {&StructuralSettings::m_bcFixedFamilyId, &StructuralSettings::setBoundaryConditionFamilySymbolFixed,
     CategoryId::boundaryConditions},
    {&StructuralSettings::m_bcPinnedFamilyId, &StructuralSettings::setBoundaryConditionFamilySymbolPinned,
     CategoryId::boundaryConditions},
    {&StructuralSettings::m_bcRollerFamilyId, &StructuralSettings::setBoundaryConditionFamilySymbolRoller,
     CategoryId::boundaryConditions},
    {&StructuralSettings::m_bcUserFamilyId, &StructuralSettings::setBoundaryConditionFamilySymbolUserDefined,
     CategoryId::boundaryConditions},
}};

// Braces start with the same cutback as beams. Members that are not listed keep their initialisers
// from the header, such as ParallelLine for braces in plan.
StructuralSettings::StructuralSettings(ADocument& doc)
    : Element(doc),
      m_parallelBraceOffset(SettingsDefaults::parallelBraceOffset),
      m_symbolicCutback(SettingsDefaults::symbolicCutback),
      m_symbolicBraceCutback(SettingsDefaults::symbolicCutback),
      m_analyticalModelSnapDistance(SettingsDefaults::tolerance),
      m_columnCutback(SettingsDefaults::columnCutback),
      m_toleranceSupport(SettingsDefaults::tolerance),
      m_toleranceDiscrepancy(SettingsDefaults::discrepancyTolerance),
      m_toleranceAutofixXY(SettingsDefaults::tolerance),
      m_toleranceAutofixZ(SettingsDefaults::tolerance),
      m_bcSpacing(SettingsDefaults::boundaryConditionSpacing) {
    // The default constructor does not make this call, so settings read from a file are not given
    // the scale of a new document.
    initLoadsDisplayScaling();
}

// Ownership passes to the document, and the reference is to the element that it now holds.
StructuralSettings& StructuralSettings::createStructuralSettings(ADocument& doc) {
    return doc.addElement(std::make_unique<StructuralSettings>(doc));
}

// Stores the id under the key that both forms of getStructuralSettings() ask for. If the document
// yields no tracking record, nothing is stored and no error is reported.
void StructuralSettings::registerStructuralSettings(ADocument& doc, ElementId settingsId) {
    if (auto* tracking = doc.getOrAddAppInfo<UniqueElementsTracking>())
        tracking->setElementId(UniqueKey::structuralSettings, settingsId);
}

const StructuralSettings* StructuralSettings::getStructuralSettings(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElement<StructuralSettings>(doc, UniqueKey::structuralSettings);
}

StructuralSettings* StructuralSettings::getStructuralSettings(ADocument& doc) {
    return UniqueElementHelper::getUniqueElement<StructuralSettings>(doc, UniqueKey::structuralSettings);
}

const StructuralSettings* StructuralSettings::getStructuralSettingsEvenIfInFamily(const ADocument& doc) {
    return getStructuralSettings(doc);
}

StructuralSettings* StructuralSettings::getStructuralSettingsEvenIfInFamily(ADocument& doc) {
    return getStructuralSettings(doc);
}

// The kind is content, which is also what touchStructuralSettings() marks when it is called
// without arguments. A setting that is touched under another kind needs its readers to depend on
// that kind instead.
Atom StructuralSettings::getAtomToDependOn(const ADocument& doc) {
    return {AtomKind::content, UniqueElementHelper::getUniqueElementId(doc, UniqueKey::structuralSettings)};
}

// Call this before changing a member, not after: preTouchElement() has to run while the old values
// are still in place.
void StructuralSettings::touchStructuralSettings(AtomKind kind, int index) {
    preTouchElement();
    markAtomTouched(kind, index);
}

// The touch happens even if the caller then changes nothing, so first find out whether there is
// something to change, as updateForDeletion() does.
IdSet& StructuralSettings::getHiddenLevelIdsForWrite() {
    touchStructuralSettings();
    return m_hiddenLevelIds;
}

// The switches play no part here: the symbol for braces above is visited even while
// m_showBraceAbove is off. An id that stands in two rows is visited twice, which
// addImplicitSymParents() evens out by collecting into a set.
void StructuralSettings::forEachImplicitSymParent(ElementId categoryId, FunctionRef<void(ElementId)> visit) const {
    for (const SymbolSetting& setting : kSymbolSettings) {
        // An unset symbol is skipped. For boundaryConditions only the last four rows can pass, and
        // for the invalid id all seven can.
        if ((!categoryId.isValid() || categoryId == setting.categoryId) && (this->*setting.symbolId).isElement())
            visit(this->*setting.symbolId);
    }
    // The levels are not filtered by category, so a call for boundary conditions visits them as
    // well.
    for (const ElementId id : m_hiddenLevelIds) {
        visit(id);
    }
}

// Compares in three ways: plain values exactly, the loads scale with a tolerance, and symbols by
// name. A new setting must join one of these groups, or two projects that differ in it will pass
// as equal.
bool StructuralSettings::operator==(const StructuralSettings& other) const {
    // The tuple holds references, so nothing is copied. Using one lambda for both sides keeps the
    // members in the same order. Doubles in this group must be identical to count as equal.
    const auto exactValues = [](const StructuralSettings& s) {
        return std::tie(s.m_symbolicCutback, s.m_symbolicBraceCutback, s.m_parallelBraceOffset, s.m_braceReprType,
                        s.m_showBraceBelow, s.m_showBraceAbove, s.m_useLoadsDisplayScaling,
                        s.m_boundarySetbackDisabledForSteelElements, s.m_analyticalModelSnapDistance, s.m_columnCutback,
                        s.m_toleranceSupport, s.m_toleranceDiscrepancy, s.m_autoSupport, s.m_autoConsistency,
                        s.m_supportCycle, s.m_consistencyDiscrepancy, s.m_consistencyGap, s.m_consistencyBeamSlab,
                        s.m_consistencyInstability, s.m_enableAnalyticalModelDistance, s.m_toleranceAutofixXY,
                        s.m_toleranceAutofixZ, s.m_bcSpacing, s.m_checkAnalyticalModelAsset, s.m_showAnalyticalNodes,
                        s.m_differentiateAnalyticalEnds);
    };
    // These six numbers are compared by scalarAlmostEqual, so a tiny rounding difference in a
    // slope does not make the settings differ. The switch m_useLoadsDisplayScaling is among the
    // exact values.
    const auto loadsValues = [](const StructuralSettings& s) {
        return std::array{s.m_scaledPointLoadsIntensitySlope,
                          s.m_scaledLineLoadsIntensitySlope,
                          s.m_scaledAreaLoadsIntensitySlope,
                          s.m_scaledLoadsIntensityYIntercept,
                          s.m_minLoadForce,
                          s.m_maxLoadForce};
    };
    // A symbol that is switched off does not count: if m_showBraceAbove is false, two different
    // symbols for braces above still match. Reading the switch of this side alone is enough,
    // because the exact values, which include both switches, have been found equal by then.
    const auto symbolMatches = [&](const SymbolSetting& setting) {
        const bool isUsed = !setting.isShown || this->*setting.isShown;
        return !isUsed || nameOfSymbol(*this, this->*setting.symbolId) == nameOfSymbol(other, other.*setting.symbolId);
    };
    // The order matters: symbolMatches relies on the exact values having been compared first. It
    // also leaves the lookups of symbols in both documents to the end.
    return exactValues(*this) == exactValues(other) &&
           std::ranges::equal(loadsValues(*this), loadsValues(other), scalarAlmostEqual) &&
           std::ranges::all_of(kSymbolSettings, symbolMatches);
}

AString StructuralSettings::getName() const {
    return loadString(kSettingsName);
}

// A kind passed to touchStructuralSettings() should have its atom in this list. The settings
// contribute ten: the content, the boundary condition symbols as a whole, four single symbols and
// four display or setback kinds. The base class then adds its own.
void StructuralSettings::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::content, getId());
    atoms.emplace_back(AtomKind::boundaryConditionSymbol, getId());
    // The index is the kind of support, so a reader of one symbol can depend on that symbol alone.
    for (const int kind : {kFixedSupport, kPinnedSupport, kRollerSupport, kUserDefinedSupport})
        atoms.emplace_back(AtomKind::boundaryConditionSymbol, getId(), kind);
    for (const AtomKind kind : {AtomKind::analyticalEndsDisplay, AtomKind::analyticalNodesDisplay,
                                AtomKind::loadsDisplay, AtomKind::boundarySetback})
        atoms.emplace_back(kind, getId());
    Element::getAllAtoms(atoms);
}

RejectedViewRules StructuralSettings::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

// Names the ids that updateForDeletion() later checks, so the two must cover the same members.
// Symbols are essential for a copy, while levels are only watched. The ids are passed on as they
// are, including unset ones.
void StructuralSettings::addDeletionParents(DeletionParents& parents) const {
    for (const SymbolSetting& setting : kSymbolSettings)
        parents.addEssentialForCopy(this->*setting.symbolId);
    for (const ElementId levelId : m_hiddenLevelIds)
        parents.addWatched(levelId);
    Element::addDeletionParents(parents);
}

// The settings outlive what they refer to: a deleted symbol is reset to the invalid id and a
// deleted level leaves the set. The reset goes through the setter, so the change is touched as it
// would be for any other caller.
void StructuralSettings::updateForDeletion(UpdateForDeletionArgs& args) {
    for (const SymbolSetting& setting : kSymbolSettings) {
        if (args.isDeleted(this->*setting.symbolId))
            (this->*setting.set)(kInvalidId);
    }
    // Tested first because getHiddenLevelIdsForWrite() touches the settings in any case. With
    // levels 10 and 11 hidden, deleting 11 leaves 10, while deleting 12 touches nothing here.
    if (std::ranges::any_of(m_hiddenLevelIds, args.getDeletionTest()))
        std::erase_if(getHiddenLevelIdsForWrite(), args.getDeletionTest());
    Element::updateForDeletion(args);
}

void StructuralSettings::getAllPrimaryIds(IdSet& ids) const {
    // Only the settings that the document finds under the unique key report their symbols and
    // levels. A further settings element in the same document adds just what the base class
    // reports.
    if (getStructuralSettings(getDocument()) == this) {
        // The warning changes nothing in the result; the ids are added either way.
        if (isInUserInaccessibleFamily())
            dbgWarn("Fishy StructuralSettings");
        // The invalid id stands for no filter, so the symbols of both categories are included.
        addImplicitSymParents(kInvalidId, ids);
    }
    Element::getAllPrimaryIds(ids);
}

}  // namespace trabeon
