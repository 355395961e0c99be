// How floors take part in annotating a view: each gets a span direction symbol at the middle of its top, unless the
// view shows one for it already.
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/links/LinkedDocumentSource.h"
#include "essentials/annotation/AnnotationHelper.h"
#include "essentials/views/DBView.h"
#include "foundation/Diagnostics.h"
#include "span_symbols/SpanDirectionSymbol.h"

namespace trabeon {

namespace {

class FloorAnnotationHelper : public AnnotationHelper {
public:
    using AnnotationHelper::AnnotationHelper;

    void placeAnnotation(ADocument& doc, ElementId viewId, ElementId symbolId,
                         const HostOrLinkElementId& host) const override {
        // Sections are let through here, though `SpanDirectionSymbol::create` refuses them.
        const auto* view = doc.get<DBView>(viewId);
        if (!view || (!isPlanViewType(view->getViewType()) && view->getViewType() != ViewType::Section) ||
            !dynamic_cast<const Floor*>(getElementFromCorrectDocument(doc, host))) {
            return;
        }
        const XYZ head = getLinkTrf(doc, host).transformPoint(SpanDirectionSymbol::getDefaultPlacementPoint(doc, host));
        auto& symbol = doc.addElement(std::make_unique<SpanDirectionSymbol>(doc, viewId, host, head, symbolId));
        symbol.createDummyInstance(doc);
    }

    bool hasAnnotation(const ADocument& doc, ElementId viewId, const HostOrLinkElementId& host) const override {
        const Element* floor = getElementFromCorrectDocument(doc, host);
        if (!dynamic_cast<const Floor*>(floor)) {
            dbgWarn("Invalid hostId argument.");
            return false;
        }
        if (!doc.get<DBView>(viewId)) {
            dbgWarn("Invalid viewId argument.");
            return false;
        }
        for (const ElementId id : IndependentTag::traverseDBViewForElements(doc, viewId)) {
            const auto* symbol = doc.get<SpanDirectionSymbol>(id);
            const HostOrLinkElementId tagged = symbol ? symbol->getFirstTaggedElementId() : HostOrLinkElementId();
            // Only the ids are compared, also across links.
            const ElementId taggedId = tagged.isInLink() ? tagged.getForeignElemRef().id() : tagged.getHostId();
            if (symbol && taggedId == floor->getId()) {
                return true;
            }
        }
        return false;
    }
};

const HelperFactory<AnnotationHelper, Floor, FloorAnnotationHelper> kFloorAnnotationHelper;

}  // namespace

}  // namespace trabeon
