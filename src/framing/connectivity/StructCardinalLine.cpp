/*
 * Draws one reference line of a framing member's section as temporary graphics, either as a
 * symbolic curve or as a control point. A caller hands in the member, the shifted curve and a tag,
 * and can later refill the same element through set or hide it through setVisible. Drawing starts
 * from those stored values each time: generateGRep picks line or point, then applies the tag, the
 * style and the visibility. Writes follow one order: validate, announce the change, assign, then
 * mark the content touched.
 */
#include "framing/connectivity/StructCardinalLine.h"

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "foundation/Resources.h"
#include "framing/symbols/SymbolicNodes.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"

namespace trabeon {

const PersistentClass<StructCardinalLine, Element> StructCardinalLine::kClass{
    "StructCardinalLine",
    {
        unsavedField(&StructCardinalLine::m_curve),
        unsavedField(&StructCardinalLine::m_displayType),
        unsavedField(&StructCardinalLine::m_elemId),
        unsavedField(&StructCardinalLine::m_emphasised),
        unsavedField(&StructCardinalLine::m_visible),
        unsavedField(&StructCardinalLine::m_tag),
    }};

namespace {

/// By tag: the rows top, centre, origin and bottom, each with the columns left, centre, origin and right.
constexpr std::array<const char*, 16> kCardinalNames{
    "String_Structural_CardinalLineTopLeft",      "String_Structural_CardinalLineTopCenter",
    "String_Structural_CardinalLineTopOrigin",    "String_Structural_CardinalLineTopRight",
    "String_Structural_CardinalLineCenterLeft",   "String_Structural_CardinalLineCenterCenter",
    "String_Structural_CardinalLineCenterOrigin", "String_Structural_CardinalLineCenterRight",
    "String_Structural_CardinalLineOriginLeft",   "String_Structural_CardinalLineOriginCenter",
    "String_Structural_CardinalLineOriginOrigin", "String_Structural_CardinalLineOriginRight",
    "String_Structural_CardinalLineBottomLeft",   "String_Structural_CardinalLineBottomCenter",
    "String_Structural_CardinalLineBottomOrigin", "String_Structural_CardinalLineBottomRight",
};

// The keys must match kCardinalNames letter for letter, since getName looks the text up by them.
const ResourceTable kCardinalLineTexts{
    {"String_Structural_CardinalLineTopLeft", "Top left"},
    {"String_Structural_CardinalLineTopCenter", "Top center"},
    {"String_Structural_CardinalLineTopOrigin", "Top origin"},
    {"String_Structural_CardinalLineTopRight", "Top right"},
    {"String_Structural_CardinalLineCenterLeft", "Center left"},
    {"String_Structural_CardinalLineCenterCenter", "Center"},
    {"String_Structural_CardinalLineCenterOrigin", "Center origin"},
    {"String_Structural_CardinalLineCenterRight", "Center right"},
    {"String_Structural_CardinalLineOriginLeft", "Origin left"},
    {"String_Structural_CardinalLineOriginCenter", "Origin center"},
    {"String_Structural_CardinalLineOriginOrigin", "Origin"},
    {"String_Structural_CardinalLineOriginRight", "Origin right"},
    {"String_Structural_CardinalLineBottomLeft", "Bottom left"},
    {"String_Structural_CardinalLineBottomCenter", "Bottom center"},
    {"String_Structural_CardinalLineBottomOrigin", "Bottom origin"},
    {"String_Structural_CardinalLineBottomRight", "Bottom right"},
};

/// A line unless the view looks along it; always in 3D.
bool isCurvePerpendicularToView(const DBView& view, const GCurve& curve) {
    if (view.getViewType() == ViewType::ThreeD) {
        return true;
    }
    // Only the chord between the ends counts, so an arc is judged by its end points.
    const std::optional<XYZ> along = vecUnit(curve.getEnd(1) - curve.getEnd(0));
    const std::optional<XYZ> viewDirection = vecUnit(view.getViewDirection());
    // The bound on the cosine leaves about 0.0026 degrees around the view direction, in either
    // sense, where the curve counts as seen end-on. If either unit vector is missing the answer is
    // false, and an Auto line is drawn as a point.
    return along && viewDirection && std::abs(along->dot(*viewDirection)) <= 0.999999999;
}

void requireDisplayType(CardinalLineDisplayType display) {
    requireNamedValue(getNameAsConstChar(display) != nullptr, "display", "CardinalLineDisplayType");
}

}  // namespace

const char* getNameAsConstChar(CardinalLineDisplayType value) {
    switch (value) {
        case CardinalLineDisplayType::Auto: return "Auto";
        case CardinalLineDisplayType::Line: return "Line";
        case CardinalLineDisplayType::Point: return "Point";
    }
    // Reached by a number cast to the enum that has no enumerator, such as 3. requireDisplayType
    // relies on this null to refuse it.
    return nullptr;
}

StructCardinalLine::StructCardinalLine(ADocument& doc, ElementId memberId, const GCurve& curve, int tag,
                                       bool emphasised, CardinalLineDisplayType display)
    : Element(doc),
      m_curve(curve.copy()),
      m_displayType(display),
      m_elemId(memberId),
      m_emphasised(emphasised),
      m_tag(tag) {
    requireDisplayType(display);
}

void StructCardinalLine::set(ElementId memberId, const GCurve& curve, int tag, bool emphasised,
                             CardinalLineDisplayType display) {
    // Checked before anything is touched, so that a refused value leaves the line and its undo
    // state alone.
    requireDisplayType(display);
    // Has to precede the first assignment, as it announces the change; markAtomTouched closes it
    // once the fields hold their new values.
    preTouchElement();
    m_elemId = memberId;
    m_curve = curve.copy();
    m_tag = tag;
    m_emphasised = emphasised;
    m_displayType = display;
    markAtomTouched(AtomKind::content);
}

void StructCardinalLine::setVisible(bool visible) {
    preTouchElement();
    m_visible = visible;
    markAtomTouched(AtomKind::content);
}

// Tags count from 1 and the table from 0: tag 6 reads entry 5, "Center". A tag outside 1 to 16,
// such as the default 0, gets the base class's name.
AString StructCardinalLine::getName() const {
    return m_tag >= 1 && m_tag <= 16 ? loadString(kCardinalNames[m_tag - 1]) : Element::getName();
}

// This choice also decides the look, because generateGRep asks the category table for the style of
// this category.
ElementId StructCardinalLine::getCategoryId() const {
    return m_emphasised ? CategoryId::emphasisedGuideLines : CategoryId::guideLines;
}

void StructCardinalLine::addDeletionParents(DeletionParents& parents) const {
    // An essential parent takes the line with it when the member is deleted, so whoever keeps line
    // ids must expect some to be dead.
    parents.addEssential(m_elemId);
    Element::addDeletionParents(parents);
}

Owner<GRep> StructCardinalLine::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    // Nothing is drawn for a line whose member is gone, or for one made by the default
    // constructor, which has no curve yet.
    if (!getDocument().get<FamilyInstance>(m_elemId) || !m_curve) {
        return nullptr;
    }
    // Line and Point hold in whatever view is drawn; Auto is decided afresh for each view.
    const bool asLine = m_displayType == CardinalLineDisplayType::Line ||
                        (m_displayType == CardinalLineDisplayType::Auto && isCurvePerpendicularToView(view, *m_curve));
    Owner<GNode> node;
    if (asLine) {
        const ElementId style = getDocument().getCategoryTable().getGStyleId(getCategoryId());
        node = makeSymbolicCurve(*m_curve, m_tag, VisibleType::Visible, style, true, true);
    } else {
        // Seen end-on, both ends fall on the same spot, so the start point can stand for the whole
        // curve.
        auto point = std::make_unique<GBitmap>(
            m_emphasised ? BitmapType::EmphasisedControlPoint : BitmapType::ControlPoint, m_curve->getEnd(0));
        // The point carries the same tag as the curve would, so the line can be told by its tag in
        // either form.
        point->setTag(m_tag);
        point->setFlag(NodeFlag::Referenceable);
        node = std::move(point);
    }
    // A hidden line still yields graphics, with its node marked Hidden, rather than none at all.
    node->setVisibleType(m_visible ? VisibleType::Visible : VisibleType::Hidden);
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    graphics->attachSubNode(std::move(node));
    return graphics;
}

}  // namespace trabeon
