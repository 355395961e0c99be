// Older projects lack the styles of analytical nodes, draw node points in the styles of other node categories, and
// show the planes of node points.

#include "database/categories/CategoryTable.h"
#include "database/categories/GStyleElem.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AtomKind.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/points/PointElement.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "shared/Trabeon.h"

namespace trabeon {

namespace {

constexpr std::array kNodeCategories{CategoryId::analyticalNodes, CategoryId::analyticalNodePoints,
                                     CategoryId::analyticalNodeLines, CategoryId::analyticalNodePlanes};

void addCategoryAnalyticalNodes(ADocument& doc) {
    for (const ElementId category : kNodeCategories) {
        doc.getCategoryTable().addNewGStyles(category);
    }
}

/// Node points are drawn in the category of the nodes, with the styles that they had in that of the points.
void convertNodeGStyles(ADocument& doc) {
    const CategoryTable& table = doc.getCategoryTable();
    for (const GStyleType type : {GStyleType::Cut, GStyleType::Projection}) {
        const GStyleElem* points = table.getGStyleElem(CategoryId::analyticalNodePoints, type);
        GStyleElem* nodes = table.getGStyleElem(CategoryId::analyticalNodes, type);
        if (points && nodes) {
            nodes->setGStyle(points->getGStyle());
        }
    }
}

/// Points whose graphics still use a style of the other node categories are drawn again.
void fixAnalyticalNodeCategory(ADocument& doc) {
    const CategoryTable& table = doc.getCategoryTable();
    IdSet oldStyles;
    for (const ElementId category :
         {CategoryId::analyticalNodePlanes, CategoryId::analyticalNodePoints, CategoryId::analyticalNodeLines}) {
        if (const ElementId style = table.getGStyleId(category, GStyleType::Projection); style.isValid()) {
            oldStyles.insert(style);
        }
    }
    for (const PointElement* point : doc.getAll<PointElement>()) {
        bool found = false;
        if (const GRep* graphics = point->getGRep()) {
            walkGNodes(*graphics, [&](const GNode& node, const GVisitor&) {
                found = found || oldStyles.contains(node.getGStyleId());
                return found ? Walk::Stop : Walk::Into;
            });
        }
        if (found) {
            point->markAtomTouched(AtomKind::element);
        }
    }
}

void neverShowAnalyticalNodePlanes(ADocument& doc) {
    for (PointElement* point : doc.getAll<PointElement>()) {
        if (point->getCategoryId() == CategoryId::analyticalNodes) {
            point->setShowPlanes(CoordinatePlaneVisibility::never);
        }
    }
}

const NamedUpgrade kAddCategoryAnalyticalNodes{
    {"AddCategoryAnalyticalNodes", ReleaseVersion{4}, "15E54CE4-500A-4657-8446-1AE2E7BFCFF1"},
    onDocument(addCategoryAnalyticalNodes)};
const NamedUpgrade kAnalyticalNodeCategoryUpgrade{
    {"AnalyticalNodeCategoryUpgrade", ReleaseVersion{5}, "9A28C903-F475-45CA-9EDC-5A7E86074580"},
    onDocument(fixAnalyticalNodeCategory)};
const NamedUpgrade kConvertNodeGStyles{
    {"ConvertNodeGStyles", ReleaseVersion{5}, "FA281AE6-E8F9-4AB4-B1E3-99A7BE696B49"}, onDocument(convertNodeGStyles)};
const NamedUpgrade kNeverShowPlanes{{"NeverShowPlanes", ReleaseVersion{5}, "F29856A3-3771-4825-96B6-5F5F0FA84F08"},
                                    onDocument(neverShowAnalyticalNodePlanes)};

}  // namespace

}  // namespace trabeon
