/*
 * Registers the icon's own fields for storage and wraps a single icon in graphics of its own, for
 * controls that need nothing else.
 */
#include "graphics/GBitmap.h"

#include "foundation/PersistentClass.h"
#include "graphics/GRep.h"

namespace brelm {

const PersistentClass<GBitmap, GMarker> GBitmap::kClass{"GBitmap",
                                                        Version{1},
                                                        {
                                                            field("m_type", &GBitmap::m_type),
                                                            field("m_screenOffset", &GBitmap::m_screenOffset),
                                                        }};

Owner<GRep> generateControlGRep(BitmapType type, const XYZ& position, CoreId command, const UV& screenOffset) {
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    // Set on the whole representation, so the icon isn't hidden behind the model.
    graphics->setFlag(NodeFlag::OnTop);
    // `add` hands back the new node, which lets the offset be set in place.
    graphics->add<GBitmap>(type, position, command).setScreenOffset(screenOffset);
    return graphics;
}

}  // namespace brelm
