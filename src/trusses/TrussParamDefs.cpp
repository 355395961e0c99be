// The definitions of the truss's parameters and of those that a truss type gives each kind of member: the framing type,
// the two end releases, the angle and, for chords, the analytical projection.

#include <cmath>

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/parameters/ParamTable.h"
#include "essentials/views/DBView.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// Each row pairs a resource key with its text. The keys have to match, letter for letter, those
// that loadString and the choice lists below ask for: a beam type left unset, for example, is
// shown through "String_Structural_SetFramingType", which reads "<by category>".
const ResourceTable kTrussParamTexts{
    {"String_Structural_TrussDrivingChord", "Driving chord"},
    {"String_Structural_TrussTopChord", "Top chord"},
    {"String_Structural_TrussBottomChord", "Bottom chord"},
    {"String_Structural_TrussFamilyTopDriven", "Top"},
    {"String_Structural_TrussFamilyBottomDriven", "Bottom"},
    {"String_Structural_TrussFamilyVerticalTransformation", "Vertical"},
    {"String_Structural_TrussFamilyOrthogonalTransformation", "Orthogonal"},
    {"String_Structural_SetFramingType", "<by category>"},
    {"IDS_LOCATION_LINE", "Location line"},
    {"IDS_ANALYTICAL_PROJECTION_PLANE_TOP_OF_BEAM", "Top of beam"},
    {"IDS_ANALYTICAL_PROJECTION_PLANE_CENTER_OF_BEAM", "Center of beam"},
    {"IDS_ANALYTICAL_PROJECTION_PLANE_BOTTOM_OF_BEAM", "Bottom of beam"},
};

// Both tests must pass, so a secondary symbol is left out even when its category is structural
// framing. getChoiceList puts each family symbol of the document through this test, which makes it
// the one place that decides which beam types can be picked.
bool isFramingType(const FamilySymbol& symbol) {
    return symbol.getCategoryId() == CategoryId::structuralFraming && !symbol.isSecondary();
}

}  // namespace

/// The beam type that a truss type gives one kind of member; -1 leaves it to the category's default.
class ParamDefFarmingTypesCombo : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefFarmingTypesCombo, ParamDefCombo> kClass;

    // The id says which kind of member the parameter serves. One class does for vertical webs,
    // webs and both chords, because getChoiceList reads the current choice through getId() and not
    // through a fixed parameter.
    explicit ParamDefFarmingTypesCombo(ElementId id = kInvalidId) : ParamDefCombo(id) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }

    // The ids are those of the elements being edited, here truss types. They affect only whether
    // the unset entry is offered; the beam types that follow are the same for any selection.
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const override {
        ComboChoiceList choices;
        // An id that is not a family symbol counts as having nothing chosen, so it cannot by
        // itself remove the unset entry.
        const bool anyChosen = std::ranges::any_of(elementIds, [&](ElementId id) {
            const auto* symbol = doc.get<FamilySymbol>(id);
            return symbol && symbol->getElementIdParam(getId()).isElement();
        });
        // The unset entry stands first, and only while none of the edited types has a beam type.
        // With two types edited, one unset and one holding a beam type, anyChosen is true and the
        // list holds beam types alone.
        if (!anyChosen) {
            choices.emplace_back(kInvalidId);
        }
        for (const FamilySymbol* symbol : doc.getAll<FamilySymbol>()) {
            if (isFramingType(*symbol)) {
                choices.emplace_back(symbol->getId());
            }
        }
        return choices;
    }

    // The unset value has to be tested before the lookup, since it names no symbol and would
    // otherwise end as having no text. A beam type reads as family and type name joined by a
    // colon, such as "Beam:Large"; an id that finds no symbol gives no text.
    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override {
        const ElementId id = value.asElementId();
        if (id == kInvalidId) {
            return loadString("String_Structural_SetFramingType");
        }
        if (const auto* symbol = doc.get<FamilySymbol>(id)) {
            return symbol->getSymbolFamily().getName() + ":" + symbol->getName();
        }
        return std::nullopt;
    }
};

const PersistentClass<ParamDefFarmingTypesCombo, ParamDefCombo> ParamDefFarmingTypesCombo::kClass{
    "ParamDefFarmingTypesCombo", Version{0}};

/// The view in which the truss tags its new members: one that looks straight at the trusses being edited.
class ParamDefTrussTagNewMemViewCombo : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefTrussTagNewMemViewCombo, ParamDefCombo> kClass;

    ParamDefTrussTagNewMemViewCombo() : ParamDefCombo(ParamId::trussTaggingView) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }

    // An empty selection gives an empty list, without even the "none" entry. The early return also
    // protects addViewsFacingTrusses, which reads the first truss's normal after its loop and so
    // needs at least one id.
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const override {
        ComboChoiceList choices;
        if (elementIds.empty()) {
            return choices;
        }
        choices.emplace_back(kInvalidId);
        addViewsFacingTrusses(doc, elementIds, choices);
        // This has to come after the facing views, because addCommonView searches the choices
        // gathered so far to avoid listing a view twice.
        addCommonView(doc, elementIds, choices);
        return choices;
    }

    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override {
        const ElementId id = value.asElementId();
        if (id == kInvalidId) {
            return loadString("IDS_NONE");
        }
        if (const auto* view = doc.get<DBView>(id)) {
            return view->getTitle();
        }
        return std::nullopt;
    }

private:
    // Gives the horizontal direction square to the truss's base line, or nothing if the id is no
    // truss, the truss has no drive curve, or the direction cannot be found.
    static std::optional<XYZ> trussNormal(const ADocument& doc, ElementId id) {
        const auto* truss = doc.get<TrussElement>(id);
        if (!truss) {
            dbgWarn("Null Truss");
            return std::nullopt;
        }
        const TrussCurveDriver* driver = truss->getTrussCurveDriver();
        if (!driver || !driver->getDriveCurve()) {
            dbgWarn("Null TrussCurverDriver");
            return std::nullopt;
        }
        // The tangent at the start is crossed with the vertical axis. A truss running along X
        // gives (1,0,0) x (0,0,1) = (0,-1,0), so views looking along Y face it. A vertical tangent
        // gives a null vector, which would match no direction sensibly, hence the test on the next
        // line.
        const XYZ normal = driver->getTangAtEnd(0).cross(kZAxis).unit();
        return vecIsNull(normal) ? std::nullopt : std::optional<XYZ>(normal);
    }

    // Adds views only if every truss has a normal and all the normals are parallel. One truss that
    // breaks this ends the method with nothing added, since no single view could look straight at
    // them all.
    static void addViewsFacingTrusses(const ADocument& doc, const Arr<ElementId>& ids, ComboChoiceList& choices) {
        std::optional<XYZ> first;
        for (const ElementId id : ids) {
            const std::optional<XYZ> normal = trussNormal(doc, id);
            if (!normal) {
                return;
            }
            // Comparing each normal with the first is enough, as directions parallel to the same
            // one are parallel to each other. When the loop ends without returning, the first
            // normal is set, because the caller passes at least one id.
            if (!first) {
                first = normal;
            } else if (!vecsAreParallel(*first, *normal)) {
                return;
            }
        }
        for (const DBView* view : doc.getAll<DBView>()) {
            // Only section views are considered; a view of another type is passed over even if it
            // looks the right way.
            if (view->getViewType() == ViewType::Section && vecsAreParallel(view->getViewDirections().view, *first)) {
                choices.emplace_back(view->getId());
            }
        }
    }

    // Keeps the tagging view already in use on offer even when it does not face the trusses, so
    // that the current value can still be shown in the list. It is added only if all the trusses
    // share it: views 5 and 5 give 5, views 5 and 7 give nothing.
    static void addCommonView(const ADocument& doc, const Arr<ElementId>& ids, ComboChoiceList& choices) {
        std::optional<ElementId> common;
        for (const ElementId id : ids) {
            const auto* truss = doc.get<TrussElement>(id);
            if (!truss) {
                dbgWarn("Null Truss");
                return;
            }
            if (common && *common != truss->getTaggingViewId()) {
                return;
            }
            common = truss->getTaggingViewId();
        }
        // Trusses that all have no tagging view share an invalid id, which the "none" entry
        // already covers. The search keeps out a view that was added as a facing one.
        if (common && common->isValid() && std::ranges::find(choices, ParameterValue(*common)) == choices.end()) {
            choices.emplace_back(*common);
        }
    }
};

const PersistentClass<ParamDefTrussTagNewMemViewCombo, ParamDefCombo> ParamDefTrussTagNewMemViewCombo::kClass{
    "ParamDefTrussTagNewMemViewCombo", Version{0}};

/// Offers the engineering types of trusses of one type, while trusses of that type alone are edited.
class TrussEngineeringTypeValueListFilter : public ValueListFilter {
public:
    explicit TrussEngineeringTypeValueListFilter(ElementId commonTypeId) : m_commonTypeId(commonTypeId) {}

    // An invalid common type means no restriction, and then any candidate passes, truss or not.
    // Otherwise the candidate must be a truss as well as have the common type.
    bool accepts(const Element& candidate) const override {
        return m_commonTypeId == kInvalidId ||
               (dynamic_cast<const TrussElement*>(&candidate) && candidate.getTypeId() == m_commonTypeId);
    }

private:
    ElementId m_commonTypeId;
};

/// A free text that names what a truss is as built.
class ParamDefTrussEngineeringType : public ParamDefString {
public:
    static const PersistentClass<ParamDefTrussEngineeringType, ParamDefString> kClass;

    ParamDefTrussEngineeringType() : ParamDefString(ParamId::trussEngineeringType) {}

    // Reduces the selection to one truss type. Types A and A give A; A and B give the invalid id,
    // as does an empty selection or one that holds something other than a truss, and the filter
    // then accepts everything.
    Owner<ValueListFilter> getValueListFilter(const ADocument& doc, const Arr<ElementId>& selectedIds) const override {
        ElementId common = kInvalidId;
        for (std::size_t i = 0; i < selectedIds.size(); ++i) {
            const auto* truss = doc.get<TrussElement>(selectedIds[i]);
            // The first element sets the type that the later ones are compared with. If it is no
            // truss, the invalid id stands from the start.
            if (i == 0) {
                common = truss ? truss->getTypeId() : kInvalidId;
            } else if (!truss || truss->getTypeId() != common) {
                common = kInvalidId;
                break;
            }
        }
        return std::make_unique<TrussEngineeringTypeValueListFilter>(common);
    }
};

const PersistentClass<ParamDefTrussEngineeringType, ParamDefString> ParamDefTrussEngineeringType::kClass{
    "ParamDefTrussEngineeringType", Version{0}};

namespace {

// The parameter ids for one kind of member. The projection is set for the two chords and left
// empty for both kinds of web; addMemberKindParams tests it before use.
struct MemberKindParams {
    ElementId framingType;
    ElementId startRelease;
    ElementId endRelease;
    std::optional<ElementId> projection;
};

// The numbers are the values a release parameter holds, so changing one changes what an existing
// value means. Objects at namespace scope in one file are initialized in order of definition, so
// the list stands above kTrussParams, whose function reads it.
const Arr<ParamDefComboStatic::Choice> kReleaseChoices{{0, "String_Structural_StructuralReleaseFixed"},
                                                       {1, "String_Structural_StructuralReleasePinned"},
                                                       {2, "String_Structural_StructuralReleaseBendingmoment"},
                                                       {3, "String_Structural_StructuralReleaseUserDefined"}};

// Adds three parameters for a web and four for a chord, the fourth being the analytical
// projection. The angle of each kind is added apart from these, at the end of kTrussParams.
void addMemberKindParams(ParamTable& table, const MemberKindParams& kind) {
    table.add<ParamDefFarmingTypesCombo>(kind.framingType);
    if (kind.projection) {
        // These choices are keyed by element id and not by a plain number, which is why this combo
        // is of another class than the releases.
        table.add<ParamDefComboElementIdStatic>(
            *kind.projection, Arr<ParamDefComboStatic::Choice>{
                                  {AnalyticalPlaneId::autodetect, "IDS_ANALYTICAL_AUTODETECT"},
                                  {AnalyticalPlaneId::locationLine, "IDS_LOCATION_LINE"},
                                  {AnalyticalPlaneId::top, "IDS_ANALYTICAL_PROJECTION_PLANE_TOP_OF_BEAM"},
                                  {AnalyticalPlaneId::center, "IDS_ANALYTICAL_PROJECTION_PLANE_CENTER_OF_BEAM"},
                                  {AnalyticalPlaneId::bottom, "IDS_ANALYTICAL_PROJECTION_PLANE_BOTTOM_OF_BEAM"}});
    }
    table.addCombo(kind.startRelease, kReleaseChoices);
    table.addCombo(kind.endRelease, kReleaseChoices);
}

// The function fills the table it is given. Each choice value of a combo has to be one that the
// element can turn back into its own enumeration, as TrussElement does with asEnum when it sets a
// justification or the bearing chord.
const ParamTableInit kTrussParams{[](ParamTable& table) {
    table.add<ParamDefTrussEngineeringType>();
    table.addCombo(ParamId::trussBearingVerticalJustification, {{BearingVerticalJust::Center, "IDS_CENTER"},
                                                                {BearingVerticalJust::Top, "IDS_TOP"},
                                                                {BearingVerticalJust::Bottom, "IDS_BOTTOM"}});
    table.add<ParamDefLevel>(ParamId::trussReferenceLevel);
    table.addCombo(ParamId::trussStickJustification,
                   {{TrussStickJustification::DrivingChord, "String_Structural_TrussDrivingChord"},
                    {TrussStickJustification::TopChord, "String_Structural_TrussTopChord"},
                    {TrussStickJustification::BottomChord, "String_Structural_TrussBottomChord"}});
    table.addCombo(ParamId::trussBearingChord,
                   {{UseTopBottomChordEnum::Top, "String_Structural_TrussFamilyTopDriven"},
                    {UseTopBottomChordEnum::Bottom, "String_Structural_TrussFamilyBottomDriven"}});
    addMemberKindParams(table, {ParamId::trussVerticalWebFramingType, ParamId::trussVerticalWebStartRelease,
                                ParamId::trussVerticalWebEndRelease, std::nullopt});
    addMemberKindParams(table, {ParamId::trussWebFramingType, ParamId::trussWebStartRelease,
                                ParamId::trussWebEndRelease, std::nullopt});
    addMemberKindParams(table, {ParamId::trussTopChordFramingType, ParamId::trussTopChordStartRelease,
                                ParamId::trussTopChordEndRelease, ParamId::trussTopChordAnalyticalProjection});
    addMemberKindParams(table, {ParamId::trussBottomChordFramingType, ParamId::trussBottomChordStartRelease,
                                ParamId::trussBottomChordEndRelease, ParamId::trussBottomChordAnalyticalProjection});
    table.addCombo(ParamId::trussFamilyTransformation, {{0, "String_Structural_TrussFamilyVerticalTransformation"},
                                                        {1, "String_Structural_TrussFamilyOrthogonalTransformation"}});
    table.add<ParamDefTrussTagNewMemViewCombo>();

    // Measures and switches. All but the height take negative values.
    table.add<ParamDefValue>(ParamId::trussLength, SpecTypeId::Length, AllowedValues::Signed);
    // Signed values are allowed here, but the size is limited elsewhere:
    // TrussElement::isValidParameterValueImpl accepts only angles within one full turn either way.
    table.add<ParamDefValue>(ParamId::trussRotationAngle, SpecTypeId::Angle, AllowedValues::Signed);
    table.add<ParamDefYesNo>(ParamId::trussCreateTopChord);
    table.add<ParamDefYesNo>(ParamId::trussCreateBottomChord);
    // Both end offsets are heights measured from the reference level, so an end below that level
    // has a negative one.
    table.add<ParamDefValue>(ParamId::trussStartOffset, SpecTypeId::Length, AllowedValues::Signed);
    table.add<ParamDefValue>(ParamId::trussEndOffset, SpecTypeId::Length, AllowedValues::Signed);
    table.add<ParamDefYesNo>(ParamId::trussRotateChords);
    table.add<ParamDefValue>(ParamId::trussHeight, SpecTypeId::Length, AllowedValues::Unrestricted);
    table.add<ParamDefYesNo>(ParamId::trussWebsHaveSymbolicCutback);
    // Read-only because the span is worked out from the curves each time it is read; no field
    // stands behind it that could be set.
    table.add<ParamDefValue>(ParamId::trussSpan, SpecTypeId::Length, AllowedValues::Signed).setReadOnly();
    table.add<ParamDefValue>(ParamId::trussHorizontalOffset, SpecTypeId::Length, AllowedValues::Signed);
    for (const ElementId angle : {ParamId::trussVerticalWebAngle, ParamId::trussWebAngle, ParamId::trussTopChordAngle,
                                  ParamId::trussBottomChordAngle}) {
        table.add<ParamDefValue>(angle, SpecTypeId::Angle, AllowedValues::Signed);
    }
}};

}  // namespace

}  // namespace trabeon
