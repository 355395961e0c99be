// Upgrades that give older documents the categories, graphics styles and view visibility of steel connections and
// their parts, and that tell the steel fabrication model of an older document.

#include <array>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/GStyleElem.h"
#include "database/ids/CategoryId.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/sections/StructuralSection.h"
#include "families/types/Family.h"
#include "sections/StructuralSectionUtils.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

namespace {

using namespace CategoryId;

// These ten categories go through addOrReloadCategories. Seven of them are hidden afterwards
// through kConnectionSubcategoriesToHide; connectionReferences, failedConnections and
// connectionFailureMarks keep whatever visibility the views give them.
constexpr std::array kConnectionRelatedCategories{
    connectionSymbols, connectionReferences, failedConnections, connectionMarkers, steelProfiles,
    steelPlates,       steelAnchors,         steelBolts,        steelOtherParts,   connectionFailureMarks};
// The first five entries are parts and their modifiers, the other seven are tags. The tags are
// absent from kSteelSubcategoriesToHide, so the hiding upgrade leaves them alone.
constexpr std::array kSteelSubcategories{
    steelShearStuds, steelHoles,      steelJoiningParts,  steelModifiers,       modifierConnections, steelPlateTags,
    steelBoltTags,   steelAnchorTags, steelShearStudTags, steelJoiningPartTags, steelHoleTags,       steelProfileTags};
// Each entry also stands in kSteelSubcategories. Keep it that way when extending the list, since
// the hiding upgrade relies on the adding upgrade for the categories it hides.
constexpr std::array kSteelSubcategoriesToHide{steelShearStuds, steelHoles, steelJoiningParts, steelModifiers};
constexpr std::array kConnectionSubcategoriesToHide{steelProfiles,   steelPlates,       steelAnchors,     steelBolts,
                                                    steelOtherParts, connectionSymbols, connectionMarkers};
// The main connection category is listed here itself; cut styles for its subcategories come from
// StructuralConnectionAddSubcategoryCutGStyles, which is registered to build on this step.
constexpr std::array kCategoriesWithCutStyles{structuralConnections, connectionHiddenLines};
// Profiles and plates are not in this list, so their styles keep the material they have.
constexpr std::array kCategoriesWithoutStyleMaterial{structuralConnections, steelAnchors,    steelBolts,
                                                     steelOtherParts,       steelShearStuds, steelHoles,
                                                     steelJoiningParts,     steelModifiers};

/// The sections of these shapes have sloped flanges, whose certified sections older releases did not store.
constexpr std::array kSlopedShapes{StructuralSectionShape::ISlopedFlange, StructuralSectionShape::CSlopedFlange,
                                   StructuralSectionShape::LAngle, StructuralSectionShape::ISplitSlopedFlange};

// Can be run again on the same document without harm: a category that the table already has gets
// its styles reloaded instead of being added a second time. N is deduced from the array, so lists
// of different lengths share this one body.
template <std::size_t N>
void addOrReloadCategories(ADocument& doc, const std::array<ElementId, N>& categories) {
    CategoryTable& table = doc.getCategoryTable();
    for (const ElementId category : categories) {
        if (table.hasCategory(category)) {
            table.reloadGStyles(category);
        } else {
            table.addNewGStyles(category);
        }
    }
}

// Hides the categories in every view, or, when onlyWhereHidden is given, just in the views that
// already hide that category. It never makes a category visible, so a choice to hide something
// survives the upgrade.
template <std::size_t N>
void hideInViews(ADocument& doc, const std::array<ElementId, N>& categories, ElementId onlyWhereHidden = kInvalidId) {
    for (DBView* view : doc.getAll<DBView>()) {
        // The default kInvalidId makes the first test false and switches the filter off. With
        // steelPlates given, a view that shows plates is skipped, while one that hides them goes
        // on to the loop below.
        if (onlyWhereHidden.isValid() && !view->isCategoryHidden(onlyWhereHidden)) {
            continue;
        }
        for (const ElementId category : categories) {
            view->setCategoryHiddenInHouse(category, true);
        }
    }
}

// Has to come before the hiding of connection subcategories, which names this upgrade in its
// registration. It makes no distinction between projects and families, so families get the
// categories too.
class AddStructuralConnectionRelatedCategories : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        addOrReloadCategories(context.getDocument(), kConnectionRelatedCategories);
        return DocumentUpgradeControl::done;
    }
};

class AddSteelSubcategoriesUpgrade : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        addOrReloadCategories(context.getDocument(), kSteelSubcategories);
        return DocumentUpgradeControl::done;
    }
};

// Hides the seven listed categories in every view of a project, whatever the view showed before.
// Documents owned by a family are left as they are, yet the upgrade still reports done for them.
class HideStructuralConnectionSubcategoriesUpgrade : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        if (!context.getDocument().isFamilyOwned()) {
            hideInViews(context.getDocument(), kConnectionSubcategoriesToHide);
        }
        return DocumentUpgradeControl::done;
    }
};

/// The new parts are hidden where the plates were.
class HideSteelSubcategoriesUpgrade : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        if (!context.getDocument().isFamilyOwned()) {
            // Plates serve as the model for the new parts. If a project has three views and one of
            // them hides plates, the four new categories become hidden in that one view and stay
            // as they are in the other two.
            hideInViews(context.getDocument(), kSteelSubcategoriesToHide, steelPlates);
        }
        return DocumentUpgradeControl::done;
    }
};

/// Asking for a certified section of a sloped-flange member is what stores it; the answer itself is not needed.
class StructuralConnectionCertifiedSectionUpgrader : public DocumentUpgrader {
public:
    // Walks from connections to their input members instead of over every family instance, so a
    // sloped member that no detailed connection uses is not touched. A member shared by two
    // connections is simply asked twice.
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        for (const StructuralConnectionHandler* connection : doc.getAll<StructuralConnectionHandler>()) {
            // Generic connections are passed over together with their members; a member is still
            // reached if another connection that is not generic also uses it.
            if (StructuralConnectionUtil::isGenericConnectionType(doc, connection->getTypeId())) {
                continue;
            }
            // The loop runs over its own copy of the member list, because the call in its body
            // stores data in the document and the iteration should not depend on the connection's
            // list staying unchanged meanwhile.
            for (const InputMemberId& member : Arr<InputMemberId>(connection->getInputMemberIds())) {
                const auto* instance = doc.get<FamilyInstance>(member.getElementId());
                // An input member need not be a family instance. The lookup then gives null, and
                // the test must come first because hasSlopedShape needs the family of a real
                // instance.
                if (instance && hasSlopedShape(instance->getFamily())) {
                    // The section is received into a local owner and released at the end of this
                    // block; nothing reads it. The call must stay even though its result looks
                    // unused.
                    Owner<StructuralSection> section;
                    StructuralSectionUtils::getCertifiedStructuralSection(&instance->getComputedSymbol(), &section,
                                                                          nullptr);
                }
            }
        }
        return DocumentUpgradeControl::done;
    }

private:
    // The family's value is cast to the enum before it is compared with the four listed shapes. A
    // shape outside the list gives false, and the member is then skipped.
    static bool hasSlopedShape(const Family& family) {
        return std::ranges::find(kSlopedShapes, static_cast<StructuralSectionShape>(
                                                    family.getStructuralSectionShape())) != kSlopedShapes.end();
    }
};

class RemoveSteelStaleCategory : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        CategoryTable& table = context.getDocument().getCategoryTable();
        // Asking first lets a document that never had the retired category, or has already lost
        // it, pass through unchanged.
        if (table.hasCategory(retiredSteelParts)) {
            table.removeCategory(retiredSteelParts);
        }
        return DocumentUpgradeControl::done;
    }
};

// Unlike addOrReloadCategories, this leaves a category with a valid cut style entirely alone, so
// existing settings of that style are kept.
class StructuralConnectionAddCutGStyles : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        CategoryTable& table = context.getDocument().getCategoryTable();
        for (const ElementId category : kCategoriesWithCutStyles) {
            if (!table.getGStyleId(category, GStyleType::Cut).isValid()) {
                // The style type is passed explicitly so that the request is for the cut style,
                // the one just found to be missing.
                table.addNewGStyles(category, GStyleType::Cut);
            }
        }
        return DocumentUpgradeControl::done;
    }
};

// The table does the work for the subcategories of structuralConnections. The registration names
// StructuralConnectionAddCutGStyles as its predecessor, so the parent category has been given its
// own cut style by then.
class StructuralConnectionAddSubcategoryCutGStyles : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        context.getDocument().getCategoryTable().addSubcategoryCutGStyles(structuralConnections);
        return DocumentUpgradeControl::done;
    }
};

/// The parts take their materials from the fabrication model, not from their categories.
class StructuralConnectionResetMaterialIdForSteelGStyles : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        const ADocument& doc = context.getDocument();
        // The presence of the table is tested before getCategoryTable is called in the loop. A
        // document without one has no styles to reset and finishes here.
        if (!doc.getAppInfo<CategoryTable>()) {
            return DocumentUpgradeControl::done;
        }
        for (const ElementId category : kCategoriesWithoutStyleMaterial) {
            // Both style types are tried for each of the eight categories, which makes sixteen
            // lookups. A category may have just one of the two styles, or none, so each result is
            // tested before use.
            for (const GStyleType type : {GStyleType::Projection, GStyleType::Cut}) {
                if (GStyleElem* style = doc.getCategoryTable().getGStyleElem(category, type)) {
                    // An invalid id means that the style names no material; the other properties
                    // of the style are not touched here.
                    style->setMaterialId(kInvalidId);
                }
            }
        }
        return DocumentUpgradeControl::done;
    }
};

// The same id registers the upgrade below and is passed to the steel model with the request, so
// the two must stay equal. Sharing one constant ensures that.
constexpr const char* kUnlinkedMaterialsGuid = "EC1F7D61-FA39-477A-ADF4-9C979825E346";

class UnlinkedBlmKXMaterialsUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        // Two conditions must hold before the request is made: a steel model callback is
        // registered, and the document is a project. Otherwise the upgrade does nothing and still
        // returns done.
        if (ISteelModelCallback* model = steelModelCallback(); model && !doc.isFamilyOwned()) {
            model->requestSteelModelUpdateOnUpgrader(doc, GUIDvalue(kUnlinkedMaterialsGuid));
        }
        return DocumentUpgradeControl::done;
    }
};

// The name is more than a label: kHideStructuralConnectionSubcategories refers to this upgrade by
// exactly this string, so both must change together.
const NamedUpgrade kAddStructuralConnectionRelatedCategories{
    {"AddStructuralConnectionRelatedCategories", ReleaseVersion{9}, "8527DF5C-E25D-4241-B1C7-163F27C7E027"},
    stage<AddStructuralConnectionRelatedCategories>()};
const NamedUpgrade kHideStructuralConnectionSubcategories{
    {"hideStructuralConnectionSubcategoriesUpgrade", ReleaseVersion{9}, "F32C5B75-CAA9-4299-96F5-8E40420157BD"},
    stage<HideStructuralConnectionSubcategoriesUpgrade>(),
    {"AddStructuralConnectionRelatedCategories"}};
const NamedUpgrade kAddSteelSubcategories{
    {"AddSteelSubcategoriesUpgrade", ReleaseVersion{10}, "315E33F3-BD34-44A1-847B-41E4CE73A120"},
    stage<AddSteelSubcategoriesUpgrade>()};
// The last argument names the upgrade that adds the steel subcategories, because there must be
// something to hide before views can hide it.
const NamedUpgrade kHideSteelSubcategories{
    {"hideSteelSubcategoriesUpgrade", ReleaseVersion{10}, "7FBE8D6A-8537-4905-9376-93ED788550D5"},
    stage<HideSteelSubcategoriesUpgrade>(),
    {"AddSteelSubcategoriesUpgrade"}};
const NamedUpgrade kCertifiedSections{
    {"StructuralConnectionCertifiedSectionUpgrader", ReleaseVersion{10}, "F828EEC8-212B-4273-AC46-9C87FDB18C49"},
    stage<StructuralConnectionCertifiedSectionUpgrader>()};
const NamedUpgrade kRemoveSteelStaleCategory{
    {"RemoveSteelStaleCategory", ReleaseVersion{12}, "09100485-B67D-42AA-87C4-55E0CEDCE4A2"},
    stage<RemoveSteelStaleCategory>()};
const NamedUpgrade kAddCutGStyles{
    {"StructuralConnectionAddCutGStyles", ReleaseVersion{5}, "EC89E57C-7418-4A01-A69E-B13B40CDAF00"},
    stage<StructuralConnectionAddCutGStyles>()};
// The order relative to kAddCutGStyles comes from the name in the last argument, not from the
// order of the constants here.
const NamedUpgrade kAddSubcategoryCutGStyles{
    {"StructuralConnectionAddSubcategoryCutGStyles", ReleaseVersion{5}, "047B7161-3D25-4572-A109-E5DF4E8FB1CD"},
    stage<StructuralConnectionAddSubcategoryCutGStyles>(),
    {"StructuralConnectionAddCutGStyles"}};
const NamedUpgrade kResetMaterialIdForSteelGStyles{
    {"StructuralConnectionResetMaterialIdForSteelGStyles", ReleaseVersion{14}, "684B8ADE-E954-4784-9D42-C822794DBF4C"},
    stage<StructuralConnectionResetMaterialIdForSteelGStyles>()};
const NamedUpgrade kUnlinkedMaterials{{"UnlinkedBlmKXMaterialsUpgrader", ReleaseVersion{14}, kUnlinkedMaterialsGuid},
                                      stage<UnlinkedBlmKXMaterialsUpgrader>()};

// These seven ids carry no stage, so no work is attached to them; they stand for upgrades that are
// declared obsolete.
const ObsoleteUpgrade kObsoleteConnectionUpgrades[]{
    ObsoleteUpgrade{"17A57E31-6150-41AA-9FC1-02952E16D9C5"}, ObsoleteUpgrade{"C9095A87-8E58-41C8-A941-8D992F0C861B"},
    ObsoleteUpgrade{"23FC6F71-3DAF-4F6A-A93C-7E9AEBED1C90"}, ObsoleteUpgrade{"08FA8890-7A66-4082-BDAD-2F21FEBC46A8"},
    ObsoleteUpgrade{"062C579E-68A4-4A62-8A18-B1B7DFD07EFA"}, ObsoleteUpgrade{"5EAE67E0-956F-46C8-A1C2-F48EC7A90FBE"},
    ObsoleteUpgrade{"2349BC05-E0AD-4EC1-9EC7-18BA62EADE58"},
};

}  // namespace

}  // namespace trabeon
