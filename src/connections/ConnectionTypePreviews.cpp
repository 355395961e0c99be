// The previews and descriptions that the type browser shows of connection types: the provider's, kept with the
// document, for a detailed type; built-in ones for generic and custom types. Also what a view's preview leaves out of
// connections, and the preview of a detailed type on a picked connection.

#include <cmath>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/ElementTypePreviews.h"
#include "database/failures/AsyncWarnings.h"
#include "database/ids/CategoryId.h"
#include "database/records/SymbolIdMgr.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/views/DBView.h"
#include "essentials/views/ViewPreview.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/Resources.h"
#include "graphics/Pick.h"
#include "steel/SteelModelAccess.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {
namespace {

const ResourceTable kPreviewTexts{
    {"String_Structural_StructuralConnectionTypeGenericDescription",
     "A connection that shows where members meet, without fabrication details."},
    {"String_Structural_StructuralConnectionTypeCustomDescription",
     "A connection that the user assembled from plates, bolts, welds and cuts."},
    {"IDS_MODIFY_TYPE_ATTRIB", " (preview)"},
};

// The built-in pictures: a column and a beam meeting, with a light box for a generic connection and a light plate with
// dark bolts for a custom one.
ARasterImage drawBuiltInPreview(int size, bool custom) {
    // The picture is one grey byte per pixel, stored row by row, and starts as a plain light
    // background.
    Arr<unsigned char> pixels(static_cast<std::size_t>(size * size), 0xD0);
    // Takes a rectangle as fractions of the side, so one drawing serves all sizes. Products are
    // cut down to whole pixels and the upper bound is left out: at size 32, 0.10 to 0.30 gives 3.2
    // and 9.6, so columns 3 to 8. The write has no bounds check, so the fractions must stay
    // between 0 and 1.
    const auto fill = [&](double x0, double y0, double x1, double y1, unsigned char shade) {
        for (int y = static_cast<int>(y0 * size); y < static_cast<int>(y1 * size); ++y) {
            for (int x = static_cast<int>(x0 * size); x < static_cast<int>(x1 * size); ++x) {
                pixels[static_cast<std::size_t>(y * size + x)] = shade;
            }
        }
    };
    fill(0.10, 0.05, 0.30, 0.95, 0x30);
    fill(0.30, 0.40, 0.95, 0.55, 0x30);
    // Later fills overwrite earlier ones, so the box has to follow the two members to cover their
    // joint. At size 64 it takes columns 14 to 29 and rows 20 to 39.
    fill(0.22, 0.32, 0.48, 0.63, 0xF8);
    if (custom) {
        // The bolts come last, or the plate would hide them. At size 32 the first shrinks to a
        // single pixel (column 8, row 11) and the second to two (columns 12 and 13, row 17), so
        // much smaller fractions could vanish.
        fill(0.26, 0.36, 0.30, 0.40, 0x10);
        fill(0.40, 0.55, 0.44, 0.59, 0x10);
    }
    return ARasterImage::fromGrey(size, size, pixels);
}

// Each entry holds a function, so no picture is drawn while the table is built. The names must
// match those in the two arrays below, by which the pictures are looked up.
const BitmapResourceTable kBuiltInPreviews{
    {"IDB_TSPREVIEW_STRUCT_CONN_GENERIC32", [] { return drawBuiltInPreview(32, false); }},
    {"IDB_TSPREVIEW_STRUCT_CONN_GENERIC64", [] { return drawBuiltInPreview(64, false); }},
    {"IDB_TSPREVIEW_STRUCT_CONN_GENERIC", [] { return drawBuiltInPreview(128, false); }},
    {"IDB_TSPREVIEW_STRUCT_CONN_CUSTOM32", [] { return drawBuiltInPreview(32, true); }},
    {"IDB_TSPREVIEW_STRUCT_CONN_CUSTOM64", [] { return drawBuiltInPreview(64, true); }},
    {"IDB_TSPREVIEW_STRUCT_CONN_CUSTOM", [] { return drawBuiltInPreview(128, true); }},
};

// Listed from small to large, so that a tie in the choice below goes to the larger picture.
constexpr std::array<const char*, 3> kGenericPreviews{
    "IDB_TSPREVIEW_STRUCT_CONN_GENERIC32", "IDB_TSPREVIEW_STRUCT_CONN_GENERIC64", "IDB_TSPREVIEW_STRUCT_CONN_GENERIC"};
constexpr std::array<const char*, 3> kCustomPreviews{
    "IDB_TSPREVIEW_STRUCT_CONN_CUSTOM32", "IDB_TSPREVIEW_STRUCT_CONN_CUSTOM64", "IDB_TSPREVIEW_STRUCT_CONN_CUSTOM"};

/// A detailed preview is taken from this size on.
constexpr int kDetailedPreviewSize = 64;

// Both providers use this as their first filter, so modifier connections are served just like
// ordinary structural ones.
bool isConnectionTypeCategory(ElementId categoryId) {
    return categoryId == CategoryId::structuralConnections || categoryId == CategoryId::modifierConnections;
}

/// Of the built-in bitmaps, the one whose width is nearest the requested width by ratio; a later one wins a tie.
Err loadStandardConnectionPreviewBitmap(const std::array<const char*, 3>& names, int width, BitmapHandle& bitmap) {
    double bestScore = 1e30;
    BitmapHandle chosen;
    for (const char* name : names) {
        BitmapHandle loaded = loadBitmapResource(name);
        if (!loaded || loaded->getWidth() <= 0) {
            continue;
        }
        const double ratio = static_cast<double>(width) / loaded->getWidth();
        // A requested width of zero would divide by zero below, and a negative one would give a
        // negative score that beats every real match. Such widths skip all bitmaps and end in
        // `Failed`.
        if (ratio <= 1e-9) {
            continue;
        }
        // Taking the larger of the ratio and its inverse treats shrinking and enlarging alike; 1
        // is a perfect fit. For width 48 the bitmaps of 32, 64 and 128 score 1.5, 1.33 and 2.67,
        // so 64 is chosen.
        const double score = std::max(ratio, 1 / ratio);
        if (bestScore + 1e-9 > score) {
            bestScore = score;
            chosen = std::move(loaded);
        }
    }
    // The caller's bitmap is assigned only on success and keeps its old value here.
    if (!chosen) {
        return Err::Failed;
    }
    bitmap = std::move(chosen);
    return Err::Ok;
}

// Tells apart three cases: custom types, generic types, and detailed types whose picture comes
// from the style stored for their GUID. `NothingToDo` means that this provider has no picture to
// give, and leaves the output as it was.
class StructuralConnectionHandlerTypePreviewImageProvider final : public CustomPreviewImageProvider {
public:
    Err getPreviewImage(const Element& element, const ADocument& doc, int width, int height,
                        BitmapHandle& bitmap) const override {
        const auto* type = dynamic_cast<const StructuralConnectionHandlerType*>(&element);
        if (!isConnectionTypeCategory(element.getCategoryId()) || !type) {
            return Err::NothingToDo;
        }
        // This must precede the GUID test: custom types have a null GUID too and would otherwise
        // get the generic picture.
        if (type->isCustom()) {
            return loadStandardConnectionPreviewBitmap(kCustomPreviews, width, bitmap);
        }
        if (type->getConnectionGuid().isNull()) {
            return loadStandardConnectionPreviewBitmap(kGenericPreviews, width, bitmap);
        }
        const StructuralConnectionStyleInfo* style =
            StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(type->getConnectionGuid(), doc);
        if (!style) {
            return Err::NothingToDo;
        }
        // One side of 64 is enough for the detailed picture: 32 by 64 takes it, 63 by 63 does not.
        // The built-in pictures above are chosen by width alone.
        Owner<ARasterImage> image = width >= kDetailedPreviewSize || height >= kDetailedPreviewSize
                                        ? style->getDetailedPreviewImage()
                                        : style->getPreviewImage();
        if (!image->isValid()) {
            return Err::NothingToDo;
        }
        bitmap = std::move(image);
        return Err::Ok;
    }

    // Answers from category and class alone, without looking up the style. A caller must therefore
    // still expect `getPreviewImage` to give nothing, as when the document holds no style for a
    // detailed type.
    Err hasPreviewImage(const Element& element, const ADocument&, bool& has) const override {
        if (!isConnectionTypeCategory(element.getCategoryId()) ||
            !dynamic_cast<const StructuralConnectionHandlerType*>(&element)) {
            return Err::NothingToDo;
        }
        has = true;
        return Err::Ok;
    }
};

class StructuralConnectionHandlerTypeDescriptionProvider final : public CustomDescriptionProvider {
public:
    Err getDescription(const Element& element, const ADocument& doc, AString* text) const override {
        const auto* type = dynamic_cast<const StructuralConnectionHandlerType*>(&element);
        if (!isConnectionTypeCategory(element.getCategoryId()) || !type) {
            return Err::NothingToDo;
        }
        // A null GUID covers both generic and custom types, so a second question, asked by type
        // id, picks the text.
        if (type->getConnectionGuid().isNull()) {
            const char* resource = StructuralConnectionUtil::isCustomConnectionType(doc, type->getId())
                                       ? "String_Structural_StructuralConnectionTypeCustomDescription"
                                       : "String_Structural_StructuralConnectionTypeGenericDescription";
            const std::optional<AString> loaded = findString(resource);
            if (!text || !loaded) {
                return Err::Failed;
            }
            *text = *loaded;
            return Err::Ok;
        }
        const StructuralConnectionStyleInfo* style =
            StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(type->getConnectionGuid(), doc);
        // Tested before the output pointer, so a style that is missing or has no description gives
        // `NothingToDo` even when `text` is null.
        if (!style || style->getDescription().empty()) {
            return Err::NothingToDo;
        }
        // Without an output nothing is given, as for the built-in descriptions.
        if (!text) {
            return Err::Failed;
        }
        *text = style->getDescription();
        return Err::Ok;
    }
};

const StructuralConnectionHandlerTypePreviewImageProvider kPreviewImageProvider;
const StructuralConnectionHandlerTypeDescriptionProvider kDescriptionProvider;

// Initialising this constant is what registers the providers. It must stay below them, because the
// namespace-scope objects of one source file are initialised from top to bottom.
const bool kProvidersAdded = [] {
    getCustomDescriptionProviders().addDefinition(kDescriptionProvider);
    getCustomPreviewImageProviders().addDefinition(kPreviewImageProvider);
    return true;
}();

/// Whether a preview of the view shows connections only as fully detailed ones, without warnings.
bool showsOnlyDetailedConnections(const ADocument& doc, const DBView& view, const AsyncWarnings& warnings) {
    // At any coarser level the answer is no, whatever the connections are like.
    if (view.getViewDetailLevel(CategoryId::structuralConnections) != DetailLevel::Fine) {
        return false;
    }
    for (const ElementId id : doc.getIdsOfCategory(CategoryId::structuralConnections)) {
        const auto* connection = doc.get<StructuralConnectionHandler>(id);
        // Hidden connections have no say. A view at fine detail that shows no connection at all
        // therefore gives true.
        if (!connection || !view.isElementVisible(id)) {
            continue;
        }
        if (!warnings.getWarnings(id).empty() || !connection->isDetailed()) {
            return false;
        }
    }
    return true;
}

// The symbols, failure marks and failed connections say little in a small picture, unless there is nothing else.
const EventObserver<PreparePreviewEvent> kOnPreparePreviewEvent{
    "OnPreparePreviewEvent", [](PreparePreviewEvent& event) {
        const AsyncWarnings* warnings = AsyncWarnings::get(event.doc);
        // Returning here hides nothing: the marks stay when the document has no warnings record or
        // when each visible connection is detailed and free of warnings.
        if (!warnings || showsOnlyDetailedConnections(event.doc, event.view, *warnings)) {
            return;
        }
        for (const ElementId category :
             {CategoryId::connectionSymbols, CategoryId::connectionFailureMarks, CategoryId::failedConnections}) {
            // A category that this view does not allow to be hidden is passed over, and the others
            // are still handled.
            if (event.view.canCategoryBeHiddenInHouse(category)) {
                event.addCategoryToHide(category);
            }
        }
    }};

// Copies the type, lets the steel model build the preview elements, then gives the copy to the
// connections among them. The refusals all come before the first id is added, so false means an
// unchanged `createdIds`. On success the copied type is the last entry.
bool createPreviewDetailedConnection_(ADocument& doc, const Pick& selected, ElementType& elementType,
                                      Arr<ElementId>& createdIds) {
    auto* connection = doc.get<StructuralConnectionHandler>(selected.getElementId());
    if (inCustomConnectionEditing(doc)) {
        return false;
    }
    auto* type = dynamic_cast<StructuralConnectionHandlerType*>(&elementType);
    // These tests come before the duplication, so that a refused pick leaves no stray type in the
    // document.
    if (!connection || connection->getFailed() || connection->getCategoryId() == CategoryId::modifierConnections ||
        !type) {
        return false;
    }
    // The suffix keeps the copy's name apart from the original's: with the text above, "Plate"
    // becomes "Plate (preview)".
    ElementType* duplicate = type->duplicate(type->getName() + loadString("IDS_MODIFY_TYPE_ATTRIB"));
    if (!duplicate) {
        return false;
    }
    IdSet created;
    // Without a steel model `created` stays empty, and the call still succeeds with the copied
    // type as its only result.
    if (ISteelModelCallback* model = steelModelCallback()) {
        // The model places the copied members as new elements, which must not become the defaults of their categories.
        const ElementId defaultBeam = SymbolIdMgr::getDefaultFamilySymbolId(doc, CategoryId::structuralFraming);
        const ElementId defaultColumn = SymbolIdMgr::getDefaultFamilySymbolId(doc, CategoryId::structuralColumns);
        model->createPreviewDetailedConnection(doc, selected, created);
        for (const auto& [category, id] : {std::pair{CategoryId::structuralFraming, defaultBeam},
                                           std::pair{CategoryId::structuralColumns, defaultColumn}}) {
            if (id.isValid() && SymbolIdMgr::getDefaultFamilySymbolId(doc, category) != id) {
                SymbolIdMgr::setDefaultFamilySymbolId(doc, category, id);
            }
        }
    }
    for (const ElementId id : created) {
        // The model may also have created members, which keep their own types; only connections
        // take the copied one.
        if (doc.get<StructuralConnectionHandler>(id)) {
            doc.require(id).changeTypeId(duplicate->getId());
        }
        createdIds.push_back(id);
    }
    createdIds.push_back(duplicate->getId());
    return true;
}

}  // namespace

bool StructuralConnectionUtil::createPreviewDetailedConnection(ADocument& doc, const Pick& selectedElem,
                                                               ElementType& elementType, Arr<ElementId>& createdIds) {
    // Emptied first, so that ids from an earlier call do not survive a refusal.
    createdIds.clear();
    return createPreviewDetailedConnection_(doc, selectedElem, elementType, createdIds);
}

}  // namespace trabeon
