/*
 * Builds the family of span direction symbols and places its symbols on floors, either one at a
 * time or on the floors of a view that have none yet. The family's lines are formulas over four
 * extent parameters, so they follow the values of the type. Placing on many floors first collects
 * what is tagged in the view, then works through the floors in a single command.
 */
#include "app/SpanSymbols.h"

#include "app/Families.h"
#include "building/floors/Floor.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/links/LinkedDocumentSource.h"
#include "essentials/annotation/AnnotationHelper.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"
#include "span_symbols/SpanDirectionSymbol.h"

namespace trabeon {

namespace {

constexpr char kLeft[] = "Left";
constexpr char kRight[] = "Right";
constexpr char kBehind[] = "Behind";
constexpr char kAhead[] = "Ahead";

FamilyParameter extent(const char* name, ElementId paramId) {
    return {name, SpanDirectionSymbol::kDefaultExtent, true, paramId};
}

}  // namespace

ElementId addSpanSymbolType(Project& project, const AString& familyName) {
    FamilyDefinition definition{familyName, CategoryId::spanDirectionSymbols};
    // Each name is tied to a built-in parameter, and the signs matter: left is the positive side
    // across the span and right the negative, as the cross line below runs from minus right to
    // plus left.
    definition.parameters = {
        extent(kLeft, ParamId::spanPositiveCrossExtent), extent(kRight, ParamId::spanNegativeCrossExtent),
        extent(kBehind, ParamId::spanNegativeSpanExtent), extent(kAhead, ParamId::spanPositiveSpanExtent)};
    // The span runs along the symbol's X, with an arrowhead at its far end; the cross line along its Y.
    const Formula ahead = Formula::parameter(kAhead);
    // In feet this is an eighth of an inch. It is a constant, so the arrowhead keeps its size when
    // the extents change: with 0.5 ahead, its strokes start at about 0.49 along X and 0.01 to
    // either side, and meet at 0.5.
    const Formula head = 1.0 / 96;
    definition.geometry.curves = {
        {.start = {-Formula::parameter(kBehind)}, .end = {ahead}},
        {.start = {0, -Formula::parameter(kRight)}, .end = {0, Formula::parameter(kLeft)}},
        {.start = {ahead - head, head}, .end = {ahead}},
        {.start = {ahead - head, -head}, .end = {ahead}},
    };
    return addType(project, definition);
}

ElementId placeSpanSymbol(Project& project, ElementId viewId, const HostOrLinkElementId& floor, ElementId typeId,
                          const std::optional<XYZ>& head) {
    ADocument& doc = project.document();
    // The default point is given in the coordinates of the floor's own document, so the link's
    // transform is applied to it. A head from the caller is used as it is and must already be in
    // this project's coordinates.
    const XYZ position =
        head ? *head : getLinkTrf(doc, floor).transformPoint(SpanDirectionSymbol::getDefaultPlacementPoint(doc, floor));
    return project.edit("Span direction symbol",
                        [&] { return SpanDirectionSymbol::create(doc, viewId, floor, position, typeId).getId(); });
}

Arr<ElementId> placeSpanSymbolsOnAllFloors(Project& project, ElementId viewId, ElementId typeId) {
    ADocument& doc = project.document();
    const DBView& view = project.get<DBView>(viewId);
    // Both checks stand before the edit, so a refused view or type opens no command.
    if (!SpanDirectionSymbol::isValidView(doc, viewId)) {
        throw ArgumentException("viewId", "The specified viewId should represent a Plan View.");
    }
    if (!SpanDirectionSymbol::isValidSymbol(doc, typeId)) {
        throw ArgumentException("typeId", "The type is no span direction symbol.");
    }
    // The view's symbols are looked at once, and not again for each floor.
    IdSet tagged;
    for (const ElementId id : IndependentTag::traverseDBViewForElements(doc, viewId)) {
        if (const auto* symbol = doc.get<SpanDirectionSymbol>(id)) {
            tagged.insert(symbol->getFirstTaggedElementId().getHostId());
        }
    }
    return project.edit("Span direction symbols", [&] {
        Arr<ElementId> placed;
        for (const Floor* floor : doc.getAll<Floor>()) {
            if (tagged.contains(floor->getId()) || !view.maybeVisibleInView(*floor)) {
                continue;
            }
            createHelper<AnnotationHelper>(*floor)->placeAnnotation(doc, viewId, typeId, floor->getId());
            // The new symbol is looked up among the floor's view children. Those include symbols
            // of other views, hence the test of the owner; floors already tagged in this view were
            // skipped above.
            for (const ElementId id : doc.viewChildren(floor->getId())) {
                if (const auto* symbol = doc.get<SpanDirectionSymbol>(id);
                    symbol && symbol->getOwnerDBViewId() == viewId) {
                    placed.push_back(id);
                }
            }
        }
        return placed;
    });
}

}  // namespace trabeon
